
// An opened editor for the path and lifecycle tests: the stand-in art, the plug-in (with its editor)
// started at a sample rate, the editor opened offscreen on this thread, and helpers to find rows on the frame.
#pragma once

#include "editor/gui/gui.h"
#include "editor/views/adshr_view.h"
#include "editor/views/param_eq_view.h"
#include "editor_art.h"
#include "editor_fixture.h"
#include "editor_plug.h"
#include "gui_test_support.h"
#include "platform/gui/cframe.h"
#include "platform/os/bundle_location.h"
#include "widgets/cviewcontainer1.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

namespace editortest {


class LiveEditor : public ::testing::Test {
protected:
    void SetUp() override {
        art = std::make_unique<FixtureArt>();
        rigHolder = std::make_unique<PlugWithEditor>();
        ASSERT_NE(rigHolder->gui, nullptr);
        rigHolder->gui->setScaleFactor(1.0f);
        startPlug(*rigHolder->plug, 48000.0f);
        open();
    }
    void TearDown() override {
        if (rigHolder && gui() && gui()->isOpened()) gui()->close();
        rigHolder.reset();
        art.reset();
    }
    void open() {
        ASSERT_TRUE(gui()->open(nullptr));
        ASSERT_NE(frame(), nullptr);
        host().calls.clear();
    }
    CGui* gui() const { return rigHolder->gui; }
    CPlug* plug() const { return rigHolder->plug; }
    RecordingHost& host() const { return rigHolder->host; }
    VSTGUI::CFrame* frame() const { return gui()->getFrame(); }
    VSTGUI::CControl* control(int64_t row) const { return gui()->getControl(row); }
    bool visible(int64_t row) const {
        VSTGUI::CControl* c = control(row);
        return c && c->isVisible();
    }
    // The row's rectangle in frame coordinates.
    VSTGUI::CRect frameRect(int64_t row) const {
        VSTGUI::CControl* c = control(row);
        if (!c) return VSTGUI::CRect();
        VSTGUI::CRect r = c->getViewSize();
        const CZemEditor::ControlRecord* rec = gui()->getRecord(row);
        if (rec && rec->page >= 0)
            if (CViewContainer1* page = gui()->getPage(rec->page)) {
                const VSTGUI::CRect& p = page->getViewSize();
                r.offset(p.left, p.top);
            }
        return r;
    }
    VSTGUI::CPoint centre(int64_t row) const {
        const VSTGUI::CRect r = frameRect(row);
        return VSTGUI::CPoint(std::floor((r.left + r.right) / 2), std::floor((r.top + r.bottom) / 2));
    }
    void press(VSTGUI::CPoint where) { frame()->platformOnMouseDown(where, VSTGUI::CButtonState(VSTGUI::kLButton)); }
    void moveTo(VSTGUI::CPoint where) { frame()->platformOnMouseMoved(where, VSTGUI::CButtonState(VSTGUI::kLButton)); }
    void release(VSTGUI::CPoint where) { frame()->platformOnMouseUp(where, VSTGUI::CButtonState(VSTGUI::kLButton)); }
    void click(int64_t row) {
        const VSTGUI::CPoint c = centre(row);
        press(c);
        release(c);
    }
    void idle() { gui()->idle(); }
    // The history's flags as two digits: can undo, can redo.
    std::string undoFlags() const {
        bool u = false, r = false;
        gui()->getUndoHistory().getFlags(u, r);
        return std::string(u ? "1" : "0") + (r ? "1" : "0");
    }
    // The undo and redo buttons, pressed with the mouse.
    void pressUndo() { click(kRowUndo); }
    void pressRedo() { click(kRowRedo); }

    std::unique_ptr<FixtureArt> art;
    std::unique_ptr<PlugWithEditor> rigHolder;
};

} // namespace editortest
