// Cutting a text to a byte budget without leaving half a UTF-8 character behind.
#pragma once

#include <cstddef>
#include <cstring>

// The number of leading bytes of the text to keep when at most maxBytes fit. That is the text's length
// when it fits, else maxBytes moved back to the start of the character that would be split.
inline std::size_t utf8CutLength(const char* text, std::size_t maxBytes) {
    if (!text) return 0;
    std::size_t n = 0;
    while (n <= maxBytes && text[n]) ++n;
    if (n <= maxBytes) return n;
    n = maxBytes;
    while (n > 0 && (static_cast<unsigned char>(text[n]) & 0xC0) == 0x80) --n;
    return n;
}

// Copies at most capacity - 1 bytes of the text (cut as above) and a terminating zero.
inline void utf8CopyCut(char* out, std::size_t capacity, const char* text) {
    if (!out || capacity == 0) return;
    const std::size_t n = utf8CutLength(text, capacity - 1);
    if (n > 0) std::memcpy(out, text, n);
    out[n] = 0;
}
