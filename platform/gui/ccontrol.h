// A view with a value: range, default, listener and tag, and the edit bracket sent to the host.
//
// Threads: values, setDirty(false) and invalid() (which records the drawn value) belong to the
// user-interface thread; other threads may only raise the view's atomic flags (setDirty(true),
// setVisible). The control counts as dirty while its value differs from the value it was last drawn
// with (setDirty(false) records the drawn value).
#pragma once

#include "platform/gui/cview.h"

#include <vector>

namespace VSTGUI {

class CControl;

class IControlListener {
public:
    virtual ~IControlListener() = default;
    virtual void valueChanged(CControl* control) = 0;
    virtual void controlBeginEdit(CControl* /*control*/) {}
    virtual void controlEndEdit(CControl* /*control*/) {}
};

// Style bits of the kit's controls. For sliders: kLeft (8) puts value 0 at the left end of a horizontal
// travel (the default), kRight at the right end; kBottom (64) puts value 0 at the bottom end of a
// vertical travel, so that the top end is 1; without kBottom value 0 lies at the top (kTop).
enum CControlStyle : int32_t {
    kHorizontal = 1 << 0,
    kVertical = 1 << 1,
    kShadowText = 1 << 2,
    kLeft = 1 << 3,
    kRight = 1 << 4,
    kTop = 1 << 5,
    kBottom = 1 << 6,
    k3DIn = 1 << 7,
    k3DOut = 1 << 8,
    kPopupStyle = 1 << 9,
    kCheckStyle = 1 << 10,
    kNoTextStyle = 1 << 11,
    kNoDrawStyle = 1 << 12,
    kDoubleClickStyle = 1 << 13,
    kNoFrame = 1 << 14,
};

class CControl : public CView {
public:
    CControl(const CRect& size, IControlListener* listener = nullptr, int32_t tag = 0,
             CBitmap* background = nullptr);
    CControl(const CControl& c);
    ~CControl() override = default;

    // Clamps to [min, max]. Direct writes to `value` are not clamped.
    virtual void setValue(float val);
    virtual float getValue() const { return value; }
    // The value mapped to 0..1 and limited to it (0 for a value that is not a number or an empty range).
    float getValueNormalized() const;
    virtual void setMin(float val) { vmin = val; }
    virtual float getMin() const { return vmin; }
    virtual void setMax(float val) { vmax = val; }
    virtual float getMax() const { return vmax; }
    float getRange() const { return vmax - vmin; }
    virtual void setOldValue(float val) { oldValue = val; }
    virtual float getOldValue() const { return oldValue; }
    virtual void setDefaultValue(float val) { defaultValue = val; }
    virtual float getDefaultValue() const { return defaultValue; }
    virtual void setWheelInc(float val) { wheelInc = val; }
    virtual float getWheelInc() const { return wheelInc; }
    // Limits the value to [min, max].
    virtual void bounceValue();

    virtual void setTag(int32_t val) { tag = val; }
    virtual int32_t getTag() const { return tag; }
    virtual void setListener(IControlListener* l) { listener = l; }
    IControlListener* getListener() const { return listener; }

    // Tells the listener, then the dependents (notify with kMessageValueChanged).
    virtual void valueChanged();
    // Edit bracket: the first begin tells the listener and the frame (which tells the editor), the
    // matching last end tells them again. An end without an open edit does nothing.
    virtual void beginEdit();
    virtual void endEdit();
    bool isEditing() const { return editCount > 0; }
    int32_t getEditCount() const { return editCount; }

    // For exactly the left button with exactly Control: sets the default value (reported inside an
    // edit bracket when it changes the value) and returns true.
    virtual bool checkDefaultValue(CButtonState buttons);

    void setDirty(bool state = true) override;
    bool isDirty() const override;

    void addDependent(CBaseObject* dependent);
    void removeDependent(CBaseObject* dependent);

    VSTGUI_TYPE_METHODS(CControl, CView)
    // Only a subclass that supplies a copy can be created.
    CBaseObject* newCopy() const override = 0;

protected:
    // One wheel step (a tenth of it with Shift) as one complete edit; true when handled.
    bool stepByWheel(const float& distance, const CButtonState& buttons);

    IControlListener* listener;
    int32_t tag;
    float oldValue = 1.f;
    float defaultValue = 0.5f;
    float value = 0.f;
    float vmin = 0.f;
    float vmax = 1.f;
    float wheelInc = 0.1f;
    int32_t editCount = 0;
    std::vector<CBaseObject*> dependents;
};

} // namespace VSTGUI
