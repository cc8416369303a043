// Data handed to a drag: one or more entries, each a block of bytes with a type.
#pragma once

#include "platform/gui/cbaseobject.h"

#include <cstdint>
#include <vector>

namespace VSTGUI {

enum DragResult { kDragRefused = 0, kDragMoved, kDragCopied, kDragError = -1 };

class CDropSource : public CBaseObject {
public:
    // kFilePath: a zero-terminated UTF-8 file path; kText: UTF-8 text; kBinary: any bytes.
    enum Type { kFilePath = 0, kText, kBinary, kError };

    CDropSource() = default;
    CDropSource(const void* buffer, uint32_t bufferSize, Type type);

    bool add(const void* buffer, uint32_t bufferSize, Type type);
    int32_t getCount() const { return static_cast<int32_t>(entries.size()); }
    // The size of entry `index` (0 and kError when there is none); buffer points into the source.
    uint32_t getEntry(int32_t index, const void*& buffer, Type& type) const;
    Type getEntryType(int32_t index) const;

    bool isTypeOf(const char* s) const override {
        return std::strcmp(s, "CDropSource") == 0 || CBaseObject::isTypeOf(s);
    }

private:
    struct Entry {
        std::vector<unsigned char> data;
        Type type;
    };
    std::vector<Entry> entries;
};

} // namespace VSTGUI
