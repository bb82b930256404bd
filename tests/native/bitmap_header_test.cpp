#include "faxsheet/base/bitmap_header.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

struct Header {
    std::uint32_t size = 40;
    std::int32_t width = 3;
    std::int32_t height = 2;
    std::uint16_t planes = 1;
    std::uint16_t bitCount = 24;
    std::uint32_t compression = 0;
    std::uint32_t imageSize = 0;
    std::uint32_t colorsUsed = 0;
};

// A block as read after the file header: the information header, `tableBytes`
// of colour table and `pixelBytes` of pixels.
std::vector<std::uint8_t> Block(const Header& h, std::size_t tableBytes, std::size_t pixelBytes)
{
    std::vector<std::uint8_t> block(40 + tableBytes + pixelBytes, 0);
    auto put = [&](std::size_t at, auto value) { std::memcpy(block.data() + at, &value, sizeof value); };
    put(0, h.size);
    put(4, h.width);
    put(8, h.height);
    put(12, h.planes);
    put(14, h.bitCount);
    put(16, h.compression);
    put(20, h.imageSize);
    put(32, h.colorsUsed);
    return block;
}

std::uint32_t StoredImageSize(const std::vector<std::uint8_t>& block)
{
    std::uint32_t value;
    std::memcpy(&value, block.data() + 20, sizeof value);
    return value;
}

TEST(BitmapHeader, ComputesAMissingImageSizeAndTheColourTable)
{
    struct Case {
        const char* what;
        Header header;
        std::size_t tableBytes, pixelBytes;
        std::uint32_t imageSize;
        std::int32_t colorTableBytes;
    } cases[] = {
        {"24 bits 3x2: rows of 12 bytes", {40, 3, 2, 1, 24}, 0, 24, 24, 0},
        {"top-down rows count by magnitude", {40, 3, -2, 1, 24}, 0, 24, 24, 0},
        {"8 bits with a full palette", {40, 5, 1, 1, 8}, 1024, 8, 8, 1024},
        {"1 bit with two colours", {40, 33, 2, 1, 1, 0, 0, 2}, 8, 16, 16, 8},
        {"stated size kept", {40, 3, 2, 1, 24, 0, 30}, 0, 30, 30, 0},
        {"RLE8 with stated size", {40, 4, 4, 1, 8, 1, 10}, 1024, 10, 10, 1024},
        {"bit fields with masks", {40, 2, 2, 1, 16, 3}, 12, 8, 8, 12},
        {"32 bits", {40, 1, 1, 1, 32}, 0, 4, 4, 0},
    };
    for (const Case& c : cases) {
        auto block = Block(c.header, c.tableBytes, c.pixelBytes);
        std::int32_t tableBytes = -1;
        ASSERT_TRUE(PrepareBitmapBlock(block.data(), block.size(), &tableBytes)) << c.what;
        EXPECT_EQ(StoredImageSize(block), c.imageSize) << c.what;
        EXPECT_EQ(tableBytes, c.colorTableBytes) << c.what;
    }
}

TEST(BitmapHeader, RefusesHostileHeaders)
{
    struct Case {
        const char* what;
        Header header;
        std::size_t tableBytes, pixelBytes;
    } cases[] = {
        {"core header of 12 bytes", {12, 3, 2, 1, 24}, 0, 24},
        {"header larger than the block", {4000, 3, 2, 1, 24}, 0, 24},
        {"zero width", {40, 0, 2, 1, 24}, 0, 24},
        {"negative width", {40, -3, 2, 1, 24}, 0, 24},
        {"zero height", {40, 3, 0, 1, 24}, 0, 24},
        {"absurd width", {40, 100000, 1, 1, 1}, 0, 12504},
        {"absurd height", {40, 1, 0x7FFFFFFF, 1, 1}, 8, 64},
        {"most negative height", {40, 1, INT32_MIN, 1, 1}, 8, 64},
        {"bit count 0", {40, 3, 2, 1, 0}, 0, 24},
        {"bit count 7", {40, 3, 2, 1, 7}, 0, 24},
        {"JPEG compression", {40, 3, 2, 1, 24, 4, 24}, 0, 24},
        {"RLE8 with 24 bits", {40, 3, 2, 1, 24, 1, 24}, 0, 24},
        {"RLE without a size", {40, 4, 4, 1, 8, 1, 0}, 1024, 10},
        {"pixels missing", {40, 3, 2, 1, 24}, 0, 23},
        {"stated size past the data", {40, 3, 2, 1, 24, 0, 1000}, 0, 24},
        {"stated size smaller than the pixels", {40, 100, 100, 1, 24, 0, 4}, 0, 4},
        {"stated size beyond 2 GiB", {40, 3, 2, 1, 24, 0, 0xFFFFFFF0}, 0, 24},
        {"palette missing", {40, 5, 1, 1, 8}, 0, 8},
        {"more colours than the bit count allows", {40, 5, 1, 1, 8, 0, 0, 100000}, 1024, 8},
        {"colours used past the data", {40, 1, 1, 1, 24, 0, 0, 1000}, 0, 4},
        {"bit-field masks missing", {40, 2, 2, 1, 16, 3}, 0, 8},
        {"overflowing row size", {40, 16384, 16384, 1, 32}, 0, 16},
    };
    for (const Case& c : cases) {
        auto block = Block(c.header, c.tableBytes, c.pixelBytes);
        const auto original = block;
        std::int32_t tableBytes = 12345;
        EXPECT_FALSE(PrepareBitmapBlock(block.data(), block.size(), &tableBytes)) << c.what;
        EXPECT_EQ(tableBytes, 12345) << c.what;
        EXPECT_EQ(block, original) << c.what;
    }
}

TEST(BitmapHeader, RefusesBlocksShorterThanTheHeader)
{
    std::vector<std::uint8_t> block(39, 0);
    block[0] = 40;
    std::int32_t tableBytes = 0;
    EXPECT_FALSE(PrepareBitmapBlock(block.data(), block.size(), &tableBytes));
    EXPECT_FALSE(PrepareBitmapBlock(nullptr, 0, &tableBytes));
}

} // namespace
