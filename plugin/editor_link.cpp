#include "plugin/editor_link.h"

#include <atomic>

namespace {
// Hosts may construct instances on several threads at once.
std::atomic<EditorFactory> installedFactory{nullptr};
} // namespace

void setEditorFactory(EditorFactory factory) {
    installedFactory.store(factory, std::memory_order_release);
}

EditorFactory getEditorFactory() {
    return installedFactory.load(std::memory_order_acquire);
}
