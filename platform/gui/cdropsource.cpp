/*
 * Keeps its own copy of the bytes handed to a drag, so callers may free their buffers, and gives
 * them back by index with their type.
 */
#include "platform/gui/cdropsource.h"

namespace VSTGUI {

CDropSource::CDropSource(const void* buffer, uint32_t bufferSize, Type type) {
    add(buffer, bufferSize, type);
}

bool CDropSource::add(const void* buffer, uint32_t bufferSize, Type type) {
    // Null is accepted only with size 0, which adds an empty entry. The constructor ignores a
    // refusal, so the source then has no entries.
    if (!buffer && bufferSize > 0) return false;
    Entry e;
    e.type = type;
    const auto* bytes = static_cast<const unsigned char*>(buffer);
    if (bufferSize > 0) e.data.assign(bytes, bytes + bufferSize);
    entries.push_back(std::move(e));
    return true;
}

uint32_t CDropSource::getEntry(int32_t index, const void*& buffer, Type& type) const {
    if (index < 0 || index >= getCount()) {
        buffer = nullptr;
        type = kError;
        return 0;
    }
    const Entry& e = entries[static_cast<size_t>(index)];
    buffer = e.data.empty() ? nullptr : e.data.data();
    type = e.type;
    return static_cast<uint32_t>(e.data.size());
}

CDropSource::Type CDropSource::getEntryType(int32_t index) const {
    if (index < 0 || index >= getCount()) return kError;
    return entries[static_cast<size_t>(index)].type;
}

} // namespace VSTGUI
