// CBitMatrix: a two-dimensional bit mask on a CBitArray; point (x, y) is bit y * width + x.
//
// File format (also what load reads):
//   byte 0: width / 255, byte 1: width mod 255, byte 2: height / 255, byte 3: height mod 255,
//   then the bit bytes as in memory.
// Sizes are two base-255 digits, so widths and heights up to 65279 can be written. A load whose bit
// block has the wrong length sets the error flag and leaves an empty 0 x 0 matrix, which no point hits.
#pragma once

#include "widgets/cbitarray.h"

#include <cstdint>

class CBitMatrix : public CBitArray {
public:
    // The largest width or height that the file format holds.
    static constexpr int64_t kMaxFileSize = 255 * 255 + 254;

    CBitMatrix(int64_t width, int64_t height);
    ~CBitMatrix() override = default;

    // False (nothing written) when x is outside [0, width) or y outside [0, height).
    bool set(int64_t x, int64_t y, bool value);
    // Outside the matrix: value false, result true.
    bool get(int64_t x, int64_t y, bool& value) const;
    // True only when the whole file was written and closed. Refuses (false, no file) a matrix wider or
    // taller than the format holds; does not write through a symbolic link.
    bool save(const char* path) const;
    // Four bytes or fewer change nothing.
    void load(const void* data, int64_t length);

    int64_t getWidth() const { return width; }
    int64_t getHeight() const { return height; }
    bool hasError() const { return error; }

protected:
    int64_t width = 0;
    int64_t height = 0;
    bool error = false;
};
