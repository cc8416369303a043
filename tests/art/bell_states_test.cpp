// "BELL_states.bin": a 40 x 40 disc in the bit-mask format.

#include "art_test_support.h"
#include "widgets/cbitmatrix.h"

#include <gtest/gtest.h>

using namespace arttest;

namespace {

// Bits follow the four header bytes row by row, lowest bit first, with no padding between rows.
// Pixel (20, 20) is bit 820: byte 4 + 102, shifted by 4.
bool bitAt(const std::string& file, int x, int y) {
    const int bit = y * 40 + x;
    return (static_cast<unsigned char>(file[4 + static_cast<size_t>(bit / 8)]) >> (bit % 8)) & 1;
}

} // namespace

TEST(BellStates, IsAFortyPixelDiscWithItsSizeHeader) {
    const std::string file = readFile(resourceFolder() + "BELL_states.bin");
    // 4 header bytes plus 40 * 40 / 8 = 200 bytes of mask. This has to stop the test on failure
    // because bitAt indexes the string without a check.
    ASSERT_EQ(file.size(), 204u);
    // Width and height as two base-255 digits each.
    EXPECT_EQ(static_cast<unsigned char>(file[0]), 0);
    EXPECT_EQ(static_cast<unsigned char>(file[1]), 40);
    EXPECT_EQ(static_cast<unsigned char>(file[2]), 0);
    EXPECT_EQ(static_cast<unsigned char>(file[3]), 40);
    // The centre is set and the disc reaches the left, top and right edges, while the corners
    // below stay clear.
    EXPECT_TRUE(bitAt(file, 20, 20));
    EXPECT_TRUE(bitAt(file, 0, 20));
    EXPECT_TRUE(bitAt(file, 20, 0));
    EXPECT_TRUE(bitAt(file, 39, 20));
    for (auto [x, y] : {std::make_pair(0, 0), std::make_pair(39, 0), std::make_pair(0, 39), std::make_pair(39, 39)})
        EXPECT_FALSE(bitAt(file, x, y)) << x << "," << y;
    // Symmetric about the centre.
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 40; ++x) ASSERT_EQ(bitAt(file, x, y), bitAt(file, 39 - x, 39 - y)) << x << "," << y;
}

TEST(BellStates, LoadsIntoABitMatrixWithoutErrorAsTheDisc) {
    const std::string file = readFile(resourceFolder() + "BELL_states.bin");
    // Starts at zero size, so the 40 x 40 checked below must come from the file's header.
    CBitMatrix mask(0, 0);
    mask.load(file.data(), static_cast<int64_t>(file.size()));
    EXPECT_FALSE(mask.hasError());
    ASSERT_EQ(mask.getWidth(), 40);
    ASSERT_EQ(mask.getHeight(), 40);
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 40; ++x) {
            bool value = false;
            ASSERT_TRUE(mask.get(x, y, value));
            // Comparing with bitAt ties the widget's bit order to the one the tests above assume.
            ASSERT_EQ(value, bitAt(file, x, y)) << x << "," << y;
        }
}
