// bongrove_snapshot <bundle> <out-dir> [--about]: opens the plug-in's editor offscreen from the given
// bundle and writes what it shows as editor_1x.png and editor_2x.png (with --about, after a click on
// the logo, as about_1x.png and about_2x.png), making <out-dir> when it is missing. For reviews, run
// by hand. Silent when it succeeds; a failure is reported on standard error.

#include "editor/gui/gui.h"
#include "platform/gui/cbitmap.h"
#include "platform/gui/cframe.h"
#include "platform/os/bundle_location.h"
#include "plugin/plug.h"

#include <cairo.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include <sys/stat.h>

namespace {

VstIntPtr hostCallback(AEffect*, VstInt32 opcode, VstInt32, VstIntPtr, void*, float) {
    return opcode == audioMasterVersion ? 2400 : 0;
}

bool writeFrame(VSTGUI::CFrame* frame, const std::string& path) {
    frame->idle();
    cairo_surface_t* surface = frame->getBackingSurface();
    if (!surface || cairo_surface_write_to_png(surface, path.c_str()) != CAIRO_STATUS_SUCCESS) {
        std::fprintf(stderr, "bongrove_snapshot: cannot write %s\n", path.c_str());
        return false;
    }
    return true;
}

void click(VSTGUI::CFrame* frame, VSTGUI::CPoint where) {
    frame->platformOnMouseMoved(where, 0);
    frame->platformOnMouseDown(where, VSTGUI::kLButton);
    frame->platformOnMouseUp(where, VSTGUI::kLButton);
}

// Opens the editor at the scale, clicks the logo when asked, and writes the frame's pixels.
bool snapshot(CGui* gui, float scale, bool about, const std::string& path) {
    gui->setScaleFactor(scale);
    if (!gui->open(nullptr) || !gui->getFrame()) {
        std::fprintf(stderr, "bongrove_snapshot: the editor did not open (is back.png in %s?)\n",
                     getBundleResourceFolder().c_str());
        gui->close();
        return false;
    }
    VSTGUI::CFrame* frame = gui->getFrame();
    gui->idle();
    if (about) {
        if (VSTGUI::CControl* logo = gui->getControl(kRowLogo)) {
            const VSTGUI::CRect& r = logo->getViewSize();
            VSTGUI::CPoint centre((r.left + r.right) / 2, (r.top + r.bottom) / 2);
            logo->localToFrame(centre);
            click(frame, centre);
        } else {
            // Without the logo's control the about tag is sent as the logo would.
            gui->handleSpecialTag(CZemEditor::kTagOpenAbout, nullptr, 1.f);
        }
        gui->idle();
    }
    const bool ok = writeFrame(frame, path);
    gui->close();
    return ok;
}

} // namespace

int main(int argc, char** argv) {
    bool about = false;
    const char* bundle = nullptr;
    const char* outDir = nullptr;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--about") == 0)
            about = true;
        else if (!bundle)
            bundle = argv[i];
        else if (!outDir)
            outDir = argv[i];
    }
    if (!bundle || !outDir) {
        std::fprintf(stderr, "usage: bongrove_snapshot <bundle> <out-dir> [--about]\n");
        return 2;
    }
    // The output folder is made when it is missing (its parent must exist).
    if (mkdir(outDir, 0755) != 0 && errno != EEXIST) {
        std::fprintf(stderr, "bongrove_snapshot: cannot make %s\n", outDir);
        return 1;
    }
    setBundleResourceFolder(resourceFolderOf(bundle));
    VSTGUI::CBitmap::setResourcePathHook([](const char* name) {
        std::string path;
        return resourcePath(getBundleResourceFolder(), name, path) ? path : std::string();
    });

    setEditorFactory(&createEditorForEffect);
    CPlug* plug = new CPlug(hostCallback);
    plug->setSampleRate(44100.f);
    plug->setBlockSize(512);
    plug->resume();
    CGui* gui = dynamic_cast<CGui*>(plug->getEditor());
    // The editor finds its bundle from the module it runs in; here that is this tool, so it is told
    // the module of the bundle it renders.
    if (gui) gui->setModulePath(std::string(bundle) + "/Contents/x86_64-linux/bongrove.so");
    const std::string prefix = std::string(outDir) + (about ? "/about_" : "/editor_");
    int status = 1;
    // The editor reads its double-resolution images only when it draws at twice the scale, so each
    // picture comes from an opening at its own scale.
    if (gui && snapshot(gui, 1.f, about, prefix + "1x.png") && snapshot(gui, 2.f, about, prefix + "2x.png"))
        status = 0;
    delete plug;
    setEditorFactory(nullptr);
    return status;
}
