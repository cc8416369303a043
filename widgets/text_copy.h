// A zero-terminated copy of the first n bytes of a text.
#pragma once

#include <cstddef>
#include <cstring>
#include <new>

// A new[] array of n + 1 bytes, or null when memory runs out.
inline char* copyOfText(const char* text, std::size_t n) {
    char* s = new (std::nothrow) char[n + 1];
    if (!s) return nullptr;
    if (n > 0) std::memcpy(s, text, n);
    s[n] = 0;
    return s;
}
