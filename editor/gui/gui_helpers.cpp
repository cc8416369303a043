// Further operations of the editor that its own layout does not call: value quantisation, number
// parsing for text fields, formatted values, animated knobs, modal pages and the file chooser.

#include "editor/gui/gui.h"
#include "platform/gui/cframe.h"
#include "platform/gui/ctextedit.h"
#include "widgets/canimknobzem.h"
#include "widgets/cviewcontainer1.h"
#include "widgets/index_step.h"

#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>

using namespace VSTGUI;

namespace {

// A power of two, so multiplying a float by it changes only the exponent and rounding cannot shift
// the index.
constexpr int kQuantiseSize = 8192;
constexpr int kQuantiseLevels = 190; // distinct values, 0.0 among them

// A staircase that never falls: 0.0 up to index 8, then 189 levels rising in two straight runs
// through 0.010310082 at index 9, 0.80421090 at index 4096 and 0.97948718 at index 8191.
const std::array<float, kQuantiseSize>& quantiseTable() {
    static const std::array<float, kQuantiseSize> table = [] {
        std::array<float, kQuantiseSize> t{};
        constexpr double a = 0.010310082, b = 0.80421090, c = 0.97948718;
        constexpr int middleLevel = 95, lastLevel = kQuantiseLevels - 1;
        for (int i = 0; i < kQuantiseSize; ++i) {
            if (i < 9) {
                t[i] = 0.0f;
            } else if (i <= 4096) {
                // Integer division gives each level a run of about 43 indexes: 9 to 52 are level
                // 1, 53 starts level 2, and 4096 reaches level 95 exactly.
                const int level = 1 + (i - 9) * (middleLevel - 1) / (4096 - 9);
                t[i] = static_cast<float>(a + (b - a) * (level - 1) / (middleLevel - 1));
            } else {
                // Level 95 carries on up to index 4139. Only index 8191 reaches level 189, since
                // 8190 gives 95 + 384836 / 4095 = 188.
                const int level = middleLevel + (i - 4096) * (lastLevel - middleLevel) / (8191 - 4096);
                t[i] = level == lastLevel ? static_cast<float>(c)
                                          : static_cast<float>(b + (c - b) * (level - middleLevel) /
                                                                       (lastLevel - middleLevel));
            }
        }
        return t;
    }();
    return table;
}

} // namespace

float CGui::quantiseValue(float v) {
    // Written as a negated range so that NaN, which fails both comparisons, also returns here and
    // never reaches the cast to int.
    if (!(v > 0.0f && v < 1.0f)) return 0.0f;
    // For example 0.5 gives index 4096 and so about 0.8042, while 0.001 gives index 8, still on
    // the zero step.
    int index = static_cast<int>(v * kQuantiseSize);
    if (index >= kQuantiseSize) index = kQuantiseSize - 1;
    return quantiseTable()[static_cast<std::size_t>(index)];
}

void CGui::redrawFrame() {
    if (frame) frame->setDirty(true);
}

// Reduces typed text to digits, one decimal point and a leading minus, so "-12,5 dB" becomes
// "-12.5" and "1.2.3" becomes "1.23". The result lies in a static buffer that the next call
// overwrites, so it has to be used before then.
const char* CGui::sanitizeNumber(const char* text) {
    static char buffer[128];
    int kept = 0;
    bool point = false;
    if (text) {
        // Stopping after 127 characters leaves room for the terminator even when every character
        // is kept.
        for (int i = 0; i < 127 && text[i]; ++i) {
            const char ch = text[i];
            if (ch >= '0' && ch <= '9') {
                buffer[kept++] = ch;
            } else if ((ch == '.' || ch == ',') && !point) {
                point = true;
                buffer[kept++] = '.';
            } else if (ch == '-' && kept == 0) {
                buffer[kept++] = '-';
            }
        }
    }
    buffer[kept] = '\0';
    return buffer;
}

// The text "50 %" gives 0.5. Nothing is clamped, so "250" gives 2.5, and text without digits gives
// 0.
float CGui::percentTextToValue(CTextEdit* field) {
    if (!field) return 0.0f;
    return static_cast<float>(std::atof(sanitizeNumber(field->getText())) * 0.01);
}

// Zero maps to 0.5, which a missing field also returns. With big set, -18.06 to 18.06 spans 0 to
// 1, otherwise -3.01 to 3.01 does; larger numbers fall outside.
float CGui::gainTextToValue(CTextEdit* field, bool big) {
    if (!field) return 0.5f;
    const double n = std::atof(sanitizeNumber(field->getText()));
    return static_cast<float>(big ? n / (2 * 18.06) + 0.5 : n / (2 * 3.01) + 0.5);
}

// The result points into a member that the next call overwrites. It is empty when the row has no
// control, and the fraction is cut off, not rounded.
const char* CGui::formatControlValue(int64_t row) {
    formattedValue[0] = '\0';
    if (CControl* c = getControl(row))
        std::snprintf(formattedValue, sizeof formattedValue, "%d", static_cast<int>(c->getValue() * widgets::kIndexReadBack));
    return formattedValue;
}

bool CGui::setKnobAnimated(int64_t row, bool on) {
    if (CAnimKnobZem* knob = dynamic_cast<CAnimKnobZem*>(getControl(row))) {
        if (knob->hasAltBitmap()) {
            knob->setAnimated(on);
            return true;
        }
    }
    return false;
}

// Page -100 changes nothing, any other negative number closes the modal page, and a known page is
// centred in the frame and made modal.
void CGui::showModalPage(int64_t page) {
    if (page == -100 || !frame) return;
    if (page < 0) {
        frame->setModalView(nullptr);
        frame->setDirty(true);
        modalPage = -1;
        return;
    }
    CViewContainer1* view = getPage(page);
    if (!view) return;
    const CRect& outer = frame->getViewSize();
    CRect r = view->getViewSize();
    const CCoord w = r.getWidth(), h = r.getHeight();
    // Truncated to whole pixels: a page 401 wide in a frame 970 wide starts at 284, not 284.5. The
    // right and bottom edges follow from the size, which stays the same.
    r.left = std::trunc((outer.getWidth() - w) / 2);
    r.top = std::trunc((outer.getHeight() - h) / 2);
    r.right = r.left + w;
    r.bottom = r.top + h;
    view->setViewSize(r);
    // The mouse area is stored apart from the view's rectangle, so it has to be moved along with
    // it.
    view->setMouseableArea(r);
    frame->setModalView(nullptr);
    frame->setModalView(view);
    modalPage = page;
}

// Returns how many files were chosen, 0 on cancel. A single file goes to request.path even in
// multiple selection and leaves request.paths as it was, so callers have to go by the count.
int32_t CGui::chooseFiles(CFileRequest& request) {
    if (!frame) return 0;
    const CNewFileSelector::Style style =
        request.mode == 1 ? CNewFileSelector::kSelectSaveFile : CNewFileSelector::kSelectFile;
    CNewFileSelector* selector = CNewFileSelector::create(frame, style);
    if (!selector) return 0;
    selector->setTitle(request.title.c_str());
    selector->setInitialDirectory(request.initialFolder.c_str());
    for (std::size_t i = 0; i < request.extensions.size(); ++i) {
        if (i == 0)
            selector->setDefaultExtension(request.extensions[i]);
        else
            selector->addFileExtension(request.extensions[i]);
    }
    selector->setAllowMultiFileSelection(request.mode == 2);
    int32_t chosen = 0;
    if (selector->runModal()) {
        const int32_t count = selector->getNumSelectedFiles();
        if (count == 1) {
            if (const char* p = selector->getSelectedFile(0)) {
                request.path = p;
                chosen = 1;
            }
        } else if (count > 1) {
            request.paths.clear();
            // At most 100 paths are taken. Null entries are skipped, so the count returned is that
            // of the paths stored.
            for (int32_t i = 0; i < count && i < 100; ++i)
                if (const char* p = selector->getSelectedFile(i)) request.paths.emplace_back(p);
            chosen = static_cast<int32_t>(request.paths.size());
        }
    }
    selector->forget();
    return chosen;
}
