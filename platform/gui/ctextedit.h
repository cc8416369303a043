// A text field edited in place. A left click on a field without the focus gives it the frame's focus
// and starts editing; keys then reach it through the frame. Return, Enter or Tab, a click elsewhere or
// any other loss of focus ends the editing: the edited text becomes the field's text and is reported
// (valueChanged inside an edit bracket). Escape ends it with the text from before the editing.
//
// Threads: setText and setValue (which formats the value into the text) change a string and belong to
// the user-interface thread.
#pragma once

#include "platform/gui/cparamdisplay.h"

#include <string>

namespace VSTGUI {

class CTextEdit : public CParamDisplay {
public:
    CTextEdit(const CRect& size, IControlListener* listener, int32_t tag, const char* txt = nullptr,
              CBitmap* background = nullptr, int32_t style = 0);
    CTextEdit(const CTextEdit& t);

    virtual void setText(const char* txt);
    virtual const char* getText() const { return text.c_str(); }
    // Stores the value and shows it as text (see CParamDisplay::setValueToStringFunction).
    void setValue(float val) override;

    bool isEditing() const { return editing; }
    // The text while it is being edited, and the caret's byte position in it.
    const std::string& getEditText() const { return editText; }
    size_t getCaret() const { return caret; }

    void draw(CDrawContext* context) override;
    CMouseEventResult onMouseDown(CPoint& where, const CButtonState& buttons) override;
    int32_t onKeyDown(VstKeyCode& keyCode) override;
    int32_t onKeyUp(VstKeyCode& keyCode) override;
    bool takeFocus() override;
    bool looseFocus() override;
    bool removed(CView* parent) override;

    CLASS_METHODS(CTextEdit, CParamDisplay)

protected:
    // Ends the editing through the frame (so that the frame's focus follows).
    void finishEditing();
    size_t caretFromX(CCoord x) const;

    std::string text;
    std::string editText;
    std::string textBeforeEdit;
    size_t caret = 0;
    bool editing = false;
};

} // namespace VSTGUI
