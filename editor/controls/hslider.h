// A horizontal slider that can lead a gang of followers: a press goes to whichever slider of the gang
// has its handle under the pointer, and the leader reports for the whole gang.
#pragma once

#include "platform/gui/cslider.h"

#include <cstdint>

class CHSlider : public VSTGUI::CHorizontalSlider {
public:
    static constexpr int kMaxFollowerSlots = 20;
    static constexpr int kMaxFollowers = 19;
    // Button bits kept when a leader hands a press or move to a follower: no double click.
    static constexpr int32_t kFollowerButtonMask = 0x3FE;

    CHSlider(const VSTGUI::CRect& size, VSTGUI::IControlListener* listener, int32_t tag, int32_t iMinPos,
             int32_t iMaxPos, VSTGUI::CBitmap* handle, VSTGUI::CBitmap* background,
             const VSTGUI::CPoint& offset = VSTGUI::CPoint(0, 0), int32_t style = VSTGUI::kLeft);
    CHSlider(const VSTGUI::CRect& size, VSTGUI::IControlListener* listener, int32_t tag,
             const VSTGUI::CPoint& offsetHandle, VSTGUI::CCoord rangeHandle, VSTGUI::CBitmap* handle,
             VSTGUI::CBitmap* background, const VSTGUI::CPoint& offset = VSTGUI::CPoint(0, 0),
             int32_t style = VSTGUI::kLeft);
    CHSlider(const CHSlider& s);
    ~CHSlider() override = default;

    // Joins the gang of `leader` (null: this slider leads or stands alone). A leader keeps at most 19
    // followers; later ones stay ganged but are never tested or moved. Free click goes off.
    void setLeader(CHSlider* leader);
    // True when the point (parent coordinates) lies on the handle at the current value.
    bool hitHandle(const VSTGUI::CPoint& where) const;

    void setValue(float val) override;
    VSTGUI::CMouseEventResult onMouseDown(VSTGUI::CPoint& where, const VSTGUI::CButtonState& buttons) override;
    VSTGUI::CMouseEventResult onMouseUp(VSTGUI::CPoint& where, const VSTGUI::CButtonState& buttons) override;
    VSTGUI::CMouseEventResult onMouseMoved(VSTGUI::CPoint& where, const VSTGUI::CButtonState& buttons) override;

    bool isTypeOf(const char* s) const override {
        return std::strcmp(s, "CHSlider") == 0 || CHorizontalSlider::isTypeOf(s);
    }
    VSTGUI::CBaseObject* newCopy() const override { return new CHSlider(*this); }

    CHSlider* getLeader() const { return leader; }
    int64_t getFollowerCount() const { return followerCount; }
    CHSlider* getFollower(int64_t i) const { return i >= 0 && i < followerCount ? followers[i] : nullptr; }
    bool isGanged() const { return ganged; }
    bool isPressed() const { return pressed; }

private:
    CHSlider* leader = nullptr;
    CHSlider* followers[kMaxFollowerSlots] = {};
    int64_t followerCount = 0;
    bool ganged = false;
    bool pressed = false;
};
