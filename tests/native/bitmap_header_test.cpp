/*
 * Builds BMP blocks in memory, byte by byte, and checks how the bitmap code judges and rewrites
 * them before drawing. A block is the file without its 14-byte file header, so a pixel offset
 * taken from the file is 14 larger than the same place in the block, and 0 stands for no offset.
 * PrepareBitmapBlock works in place: it may fill in header fields, and it reports how many bytes
 * lie between the first 40 header bytes and the pixels. The short OS/2 headers go first through
 * ConvertedBitmapBlockSize, then ConvertBitmapBlock, and the result must still get through
 * PrepareBitmapBlock. Refusals are checked as closely as successes, since a refused call has to
 * leave its outputs as they were.
 */
#include "faxsheet/base/bitmap_header.h"

#include <gtest/gtest.h>

#include <cstring>
#include <initializer_list>
#include <iterator>
#include <memory>
#include <vector>

namespace {

// The cases fill this by position, so the order of the members matters. Members left out keep
// their defaults: {40, 3, 2, 1, 24} is an uncompressed image with neither an image size nor a
// colour count. It is not the layout in the file, where colorsUsed stands at byte 32, so Block
// writes each field to its own place.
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
    // Everything not written below stays zero, including the table or masks. For a header longer
    // than 40 bytes the extra part is counted in `tableBytes`: size 124 needs 84 there.
    std::vector<std::uint8_t> block(40 + tableBytes + pixelBytes, 0);
    // The number of bytes copied follows from the member's type, so changing a type in Header
    // would overwrite the neighbouring field or leave part of its own unset.
    auto put = [&](std::size_t at, auto value) { std::memcpy(block.data() + at, &value, sizeof value); };
    put(0, h.size);
    put(4, h.width);
    put(8, h.height);
    put(12, h.planes);
    put(14, h.bitCount);
    put(16, h.compression);
    put(20, h.imageSize);
    put(32, h.colorsUsed);
    // RLE pixels: ends of line, then the end of the bitmap.
    if ((h.compression == 1 || h.compression == 2) && pixelBytes >= 2)
        block[block.size() - 1] = 1;
    return block;
}

// Reads back the field that Block filled from imageSize, to see whether the call replaced a zero
// or kept a stated size.
std::uint32_t StoredImageSize(const std::vector<std::uint8_t>& block)
{
    std::uint32_t value;
    std::memcpy(&value, block.data() + 20, sizeof value);
    return value;
}

TEST(BitmapHeader, ComputesAMissingImageSizeAndTheColourTable)
{
    // Rows are padded to a multiple of 4 bytes: 3 pixels of 24 bits take 9 bytes, stored as 12,
    // and two rows make 24. At 1 bit, 33 pixels need 5 bytes, stored as 8, so two rows make 16. A
    // colour count of 0 at 8 bits means all 256 entries of 4 bytes, hence 1024. The 12 bytes of
    // bit-field masks are reported as colour table too.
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
        {"bit fields with masks", {40, 2, 2, 1, 32, 3}, 12, 16, 16, 12},
        {"32 bits", {40, 1, 1, 1, 32}, 0, 4, 4, 0},
    };
    for (const Case& c : cases) {
        auto block = Block(c.header, c.tableBytes, c.pixelBytes);
        // No case expects -1, so a call that succeeds without setting the result is noticed.
        std::int32_t tableBytes = -1;
        // The checks below mean nothing for a refused block, so a refusal ends the test here.
        ASSERT_TRUE(PrepareBitmapBlock(block.data(), block.size(), 0, &tableBytes)) << c.what;
        EXPECT_EQ(StoredImageSize(block), c.imageSize) << c.what;
        EXPECT_EQ(tableBytes, c.colorTableBytes) << c.what;
    }
}

TEST(BitmapHeader, RefusesHostileHeaders)
{
    // Several cases sit right at a limit or just past it. A 3 x 2 image of 24 bits needs 24 bytes
    // and gets 23; a 100 x 100 one needs 300 bytes a row, yet states 4 in all. INT32_MIN has no
    // positive counterpart in 32 bits, so its magnitude cannot be taken by plain negation. The
    // length of RLE data does not follow from the width and height, which is why it must be
    // stated. In the last case 16384 x 16384 x 32 bits is 2 to the 33rd, more than 32 bits can
    // hold.
    struct Case {
        const char* what;
        Header header;
        std::size_t tableBytes, pixelBytes;
    } cases[] = {
        {"core header of 12 bytes, not converted", {12, 3, 2, 1, 24}, 0, 24},
        {"header larger than the block", {4000, 3, 2, 1, 24}, 0, 24},
        {"no plane", {40, 3, 2, 0, 24}, 0, 24},
        {"two planes", {40, 3, 2, 2, 24}, 0, 24},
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
        // The call may write into the block, so the copy has to be taken first; a refusal must not
        // leave a half-changed header behind.
        const auto original = block;
        // An arbitrary value that a refused call has to leave alone.
        std::int32_t tableBytes = 12345;
        EXPECT_FALSE(PrepareBitmapBlock(block.data(), block.size(), 0, &tableBytes)) << c.what;
        EXPECT_EQ(tableBytes, 12345) << c.what;
        EXPECT_EQ(block, original) << c.what;
    }
}

TEST(BitmapHeader, RefusesBlocksShorterThanTheHeader)
{
    // One byte short of the smallest header accepted here. The size field still says 40, so only
    // the length of the block gives it away, and reading the whole header would run past the end.
    std::vector<std::uint8_t> block(39, 0);
    block[0] = 40;
    std::int32_t tableBytes = 0;
    EXPECT_FALSE(PrepareBitmapBlock(block.data(), block.size(), 0, &tableBytes));
    // An empty block may come with a null pointer, which has to be refused before anything is
    // read.
    EXPECT_FALSE(PrepareBitmapBlock(nullptr, 0, 0, &tableBytes));
}

using Bytes = std::vector<std::uint8_t>;

// Joins the parts in the order given, without padding, so the sizes of the parts alone decide
// where each one starts.
Bytes Concat(std::initializer_list<Bytes> parts)
{
    Bytes all;
    for (const Bytes& part : parts)
        all.insert(all.end(), part.begin(), part.end());
    return all;
}

// Gives bytes that rise by 7 and wrap at 256: Counting(6, 1) is 1, 8, 15, 22, 29, 36. As 7 is odd,
// no value returns within 256 bytes, so a shifted, swapped or doubled stretch does not pass for
// the right one.
Bytes Counting(std::size_t count, std::uint8_t first)
{
    Bytes bytes(count);
    for (std::size_t i = 0; i < count; ++i)
        bytes[i] = static_cast<std::uint8_t>(first + i * 7);
    return bytes;
}

// Copies the bytes out because the address need not be aligned for a 32-bit read. The caller must
// see to it that `at` + 4 lies within the block.
std::int32_t Field32(const Bytes& block, std::size_t at)
{
    std::int32_t value;
    std::memcpy(&value, block.data() + at, sizeof value);
    return value;
}

// The pixel offset of the file header: the rule takes the pixels from there
// when it is consistent, from the end of the block otherwise.
TEST(BitmapHeader, TakesThePixelsAtAConsistentPixelOffset)
{
    const Header rgb24 = {40, 3, 2, 1, 24};                 // 24 pixel bytes
    const Header pal8 = {40, 5, 1, 1, 8, 0, 0, 4};          // 16-byte table, 8 pixel bytes
    const Header fields = {40, 2, 2, 1, 32, 3};             // 12 bytes of masks, 16 pixel bytes
    // colorTableBytes is the distance from byte 40 to the pixels, so it includes a gap or stray
    // data. With offset 14 + 40 + 24 it is 24: 16 bytes of table and 8 of gap. When the last bytes
    // are taken instead, it follows from the block's size: 40 + 24 + 29 bytes, less 24 of pixels
    // and 40 of header, gives 29. In the last case the pixels at the end leave 8 bytes for a table
    // of 16, so neither way works and the block is refused.
    struct Case {
        const char* what;
        Header header;
        std::size_t tableBytes, pixelBytes, trailingBytes;
        std::uint32_t pixelOffset;
        std::int32_t colorTableBytes;  // -1: refused
    } cases[] = {
        {"no offset: the last bytes", rgb24, 0, 24, 0, 0, 0},
        {"offset right after the header", rgb24, 0, 24, 0, 54, 0},
        {"data after the pixels left out", rgb24, 0, 24, 29, 54, 0},
        {"data after the pixels, no offset: the last bytes", rgb24, 0, 24, 29, 0, 29},
        {"a gap after the colour table, data after the pixels", pal8, 16 + 8, 8, 5, 14 + 40 + 24, 24},
        {"offset inside the colour table: the last bytes", pal8, 16, 8, 4, 14 + 40 + 8, 20},
        {"offset inside the header: the last bytes", rgb24, 0, 24, 4, 14 + 20, 4},
        {"offset inside the masks: the last bytes", fields, 12, 16, 4, 14 + 40 + 8, 16},
        {"offset after the masks", fields, 12, 16, 4, 14 + 40 + 12, 12},
        {"offset past the end: the last bytes", rgb24, 0, 24, 6, 100000, 6},
        {"offset beyond 32 bits' worth: the last bytes", rgb24, 0, 24, 6, 0xFFFFFFFF, 6},
        {"offset leaving too little room: the last bytes", rgb24, 0, 24, 6, 14 + 40 + 8, 6},
        {"offset below the file header: the last bytes", rgb24, 0, 24, 6, 10, 6},
        {"offset inside the colour table, table cut by the pixels", pal8, 8, 8, 0, 14 + 40, -1},
    };
    for (const Case& c : cases) {
        // Block makes no difference between pixels and trailing bytes, all of them zero; only the
        // position reported by the call shows which ones were taken.
        Bytes block = Block(c.header, c.tableBytes, c.pixelBytes + c.trailingBytes);
        std::int32_t tableBytes = 12345;
        const bool accepted = PrepareBitmapBlock(block.data(), block.size(), c.pixelOffset, &tableBytes);
        EXPECT_EQ(accepted, c.colorTableBytes >= 0) << c.what;
        // A refused block must leave the 12345 in place, so both outcomes are checked by one line.
        EXPECT_EQ(tableBytes, accepted ? c.colorTableBytes : 12345) << c.what;
    }
}

TEST(BitmapHeader, ForgetsAColourProfileOutsideTheImage)
{
    // The image ends at byte 148, after 124 of header and 24 of pixels, and the block at 177. A
    // linked profile at 148 lies inside the block but outside the image, so it is dropped: both
    // numbers become 0 and the colour space becomes the one that the last case labels sRGB. An
    // embedded one at 100 to 108 stays. For sRGB the two numbers are left as they are, even though
    // 5000 is past the block.
    struct Case {
        const char* what;
        std::uint32_t colorSpace, profileData, profileSize;
        std::uint32_t expectedSpace, expectedData, expectedSize;
    } cases[] = {
        {"linked, after the pixels", 0x4C494E4B, 124 + 24, 29, 0x73524742, 0, 0},
        {"embedded, past the block", 0x4D424544, 124 + 24, 1000, 0x73524742, 0, 0},
        {"embedded, overflowing", 0x4D424544, 0xFFFFFFFF, 0xFFFFFFFF, 0x73524742, 0, 0},
        {"embedded, inside the header", 0x4D424544, 100, 8, 0x4D424544, 100, 8},
        {"sRGB with stray numbers", 0x73524742, 5000, 5, 0x73524742, 5000, 5},
    };
    for (const Case& c : cases) {
        // The 84 bytes passed as table complete the 124-byte header. Bytes 56, 112 and 116, set
        // below, lie in that part, which Block leaves zero.
        Bytes block = Concat({Block({124, 3, 2, 1, 24}, 84, 24), Bytes(29, 'x')});
        std::memcpy(&block[56], &c.colorSpace, 4);
        std::memcpy(&block[112], &c.profileData, 4);
        std::memcpy(&block[116], &c.profileSize, 4);
        std::int32_t tableBytes = -1;
        // The offset names the pixels exactly. Without it the last 24 bytes would be taken, which
        // here are all 'x'.
        ASSERT_TRUE(PrepareBitmapBlock(block.data(), block.size(), 14 + 124, &tableBytes)) << c.what;
        // 124 - 40: the rest of a longer header counts with the colour table.
        EXPECT_EQ(tableBytes, 84) << c.what;
        EXPECT_EQ(static_cast<std::uint32_t>(Field32(block, 56)), c.expectedSpace) << c.what;
        EXPECT_EQ(static_cast<std::uint32_t>(Field32(block, 112)), c.expectedData) << c.what;
        EXPECT_EQ(static_cast<std::uint32_t>(Field32(block, 116)), c.expectedSize) << c.what;
    }
}

// A block with the 12-byte OS/2 header, and one with the 16-byte header.
Bytes CoreHeader(std::uint16_t width, std::uint16_t height, std::uint16_t bitCount)
{
    // Width and height are unsigned 16-bit fields here, so this form cannot express a negative
    // width or a top-down image. Only the low bytes of the size and the plane count are set, the
    // others being zero already.
    Bytes header(12, 0);
    header[0] = 12;
    std::memcpy(&header[4], &width, 2);
    std::memcpy(&header[6], &height, 2);
    header[8] = 1;
    std::memcpy(&header[10], &bitCount, 2);
    return header;
}

Bytes ShortInfoHeader(std::int32_t width, std::int32_t height, std::uint16_t bitCount)
{
    // Unlike the 12-byte form, this one has signed 32-bit dimensions, which is what lets the cases
    // try a height of -1 and a negative width.
    Bytes header(16, 0);
    header[0] = 16;
    std::memcpy(&header[4], &width, 4);
    std::memcpy(&header[8], &height, 4);
    header[12] = 1;
    std::memcpy(&header[14], &bitCount, 2);
    return header;
}

// Takes its own copy, so the caller's bytes stay whole. A size above the current one would add
// zeros instead of cutting.
Bytes Cut(Bytes bytes, std::size_t size)
{
    bytes.resize(size);
    return bytes;
}

// The 40-byte header the conversion writes.
Bytes InfoHeader(std::int32_t width, std::int32_t height, std::uint16_t bitCount, std::uint32_t imageSize,
                 std::uint32_t colorsUsed)
{
    // With no table and no pixels the result is exactly 40 bytes, and compression 0 keeps Block
    // from adding an RLE ending.
    Bytes header = Block({40, width, height, 1, bitCount, 0, imageSize, colorsUsed}, 0, 0);
    return header;
}

// Entries of 3 bytes from `core`, each followed by a zero.
Bytes Widened(const Bytes& core)
{
    // The loop stops before an incomplete entry, so one or two bytes left over are dropped. From
    // 1, 8, 15, 22, 29, 36 it makes 1, 8, 15, 0, 22, 29, 36, 0.
    Bytes wide;
    for (std::size_t i = 0; i + 3 <= core.size(); i += 3)
        wide.insert(wide.end(), {core[i], core[i + 1], core[i + 2], 0});
    return wide;
}

TEST(BitmapHeader, ConvertsOs2HeadersToTheFortyByteForm)
{
    // Each table and pixel run starts from a different byte, so taking one for another, or pixels
    // from the wrong place, shows in the comparison. The pixel counts include the row padding: 3
    // pixels of 1 bit fill a 4-byte row, and two rows make 8.
    const Bytes table2 = Counting(2 * 3, 1), table16 = Counting(16 * 3, 2), table256 = Counting(256 * 3, 3);
    const Bytes table3of256 = Counting(3 * 3, 4);
    const Bytes pixels1 = Counting(8, 50), pixels4 = Counting(4, 60), pixels8 = Counting(8, 70);
    // The entries after a 16-byte header already have 4 bytes, so they are expected to be copied
    // without another widening.
    const Bytes pixels24 = Counting(8, 80), wide16 = Widened(Counting(16 * 3, 5));
    // A usable offset also tells the length of the table: 9 bytes between header and pixels are 3
    // entries, and 10 bytes are still 3, the odd byte being dropped. Then the new offset points
    // behind the widened table, as in 14 + 12 + 6 becoming 14 + 40 + 8. Without a usable offset
    // the table is taken as full, 2 entries at 1 bit, all that follows is copied, and the new
    // offset is 0.
    struct Case {
        const char* what;
        Bytes block;
        std::uint32_t pixelOffset;
        Bytes expected;
        std::uint32_t expectedOffset;
    } cases[] = {
        {"1 bit, 3 x 2", Concat({CoreHeader(3, 2, 1), table2, pixels1}), 14 + 12 + 6,
         Concat({InfoHeader(3, 2, 1, 8, 2), Widened(table2), pixels1}), 14 + 40 + 8},
        {"4 bits, 3 x 1", Concat({CoreHeader(3, 1, 4), table16, pixels4}), 14 + 12 + 48,
         Concat({InfoHeader(3, 1, 4, 4, 16), Widened(table16), pixels4}), 14 + 40 + 64},
        {"8 bits, 2 x 2", Concat({CoreHeader(2, 2, 8), table256, pixels8}), 14 + 12 + 768,
         Concat({InfoHeader(2, 2, 8, 8, 256), Widened(table256), pixels8}), 14 + 40 + 1024},
        {"24 bits, 2 x 1", Concat({CoreHeader(2, 1, 24), pixels24}), 14 + 12,
         Concat({InfoHeader(2, 1, 24, 8, 0), pixels24}), 14 + 40},
        {"8 bits, a sparse colour table of 3 entries", Concat({CoreHeader(2, 2, 8), table3of256, pixels8}),
         14 + 12 + 9, Concat({InfoHeader(2, 2, 8, 8, 3), Widened(table3of256), pixels8}), 14 + 40 + 12},
        {"an offset between two entries keeps the whole ones", Concat({CoreHeader(2, 2, 8), table3of256, {9}, pixels8}),
         14 + 12 + 10, Concat({InfoHeader(2, 2, 8, 8, 3), Widened(table3of256), pixels8}), 14 + 40 + 12},
        {"data after the pixels left out", Concat({CoreHeader(3, 2, 1), table2, pixels1, Bytes(7, 'x')}),
         14 + 12 + 6, Concat({InfoHeader(3, 2, 1, 8, 2), Widened(table2), pixels1}), 14 + 40 + 8},
        {"no offset: the full table, then the rest", Concat({CoreHeader(3, 2, 1), table2, pixels1, {1, 2}}), 0,
         Concat({InfoHeader(3, 2, 1, 8, 2), Widened(table2), pixels1, {1, 2}}), 0},
        {"offset past the end: the full table, then the rest", Concat({CoreHeader(3, 2, 1), table2, pixels1}), 9999,
         Concat({InfoHeader(3, 2, 1, 8, 2), Widened(table2), pixels1}), 0},
        {"offset inside the header: the full table, then the rest", Concat({CoreHeader(3, 2, 1), table2, pixels1}),
         14 + 4, Concat({InfoHeader(3, 2, 1, 8, 2), Widened(table2), pixels1}), 0},
        {"16-byte header, 4 bits", Concat({ShortInfoHeader(3, -1, 4), wide16, pixels4}), 14 + 16 + 64,
         Concat({InfoHeader(3, -1, 4, 4, 16), wide16, pixels4}), 14 + 40 + 64},
    };
    for (const Case& c : cases) {
        // The size has to be asked for first, with the same block and offset, because the
        // conversion accepts only a buffer of exactly that size.
        const std::size_t size = ConvertedBitmapBlockSize(c.block.data(), c.block.size(), c.pixelOffset);
        ASSERT_EQ(size, c.expected.size()) << c.what;
        // Filled with 0xEE rather than zeros, so that a zero the conversion should have written,
        // such as the fourth byte of an entry, cannot be there by chance.
        Bytes converted(size, 0xEE);
        std::uint32_t offset = 12345;
        ASSERT_TRUE(ConvertBitmapBlock(c.block.data(), c.block.size(), c.pixelOffset, converted.data(), size, &offset))
            << c.what;
        EXPECT_EQ(converted, c.expected) << c.what;
        EXPECT_EQ(offset, c.expectedOffset) << c.what;
        // A size other than the one asked for is refused and nothing written.
        Bytes wrong(size + 1, 0xEE);
        EXPECT_FALSE(ConvertBitmapBlock(c.block.data(), c.block.size(), c.pixelOffset, wrong.data(), wrong.size(),
                                        &offset))
            << c.what;
        EXPECT_EQ(wrong, Bytes(size + 1, 0xEE)) << c.what;
        // The converted block passes the checks: its pixels right after its
        // table, or without an offset its last image-size bytes.
        std::int32_t tableBytes = -1;
        ASSERT_TRUE(PrepareBitmapBlock(converted.data(), converted.size(), offset, &tableBytes)) << c.what;
        // With an offset the table is the colour count at byte 32 times 4. Without one the pixels
        // are the last image-size bytes, so stray data counts as table: the case ending in {1, 2}
        // has 58 bytes, and 58 - 40 - 8 gives 10, which is 8 of table and 2 more.
        EXPECT_EQ(tableBytes, offset != 0 ? Field32(converted, 32) * 4
                                          : static_cast<std::int32_t>(size) - 40 - Field32(converted, 20))
            << c.what;
    }
}

TEST(BitmapHeader, LeavesOtherAndBrokenShortHeadersUnconverted)
{
    // Size 0 means that there is nothing to convert, both for headers that are long enough already
    // and for broken short ones. The 20000-pixel row comes with all its 60000 bytes, so missing
    // data is not what stops it. An 8-bit table of 3-byte entries takes 768 bytes; 700 are too
    // few, and no offset says that the table is meant to be shorter.
    struct Case {
        const char* what;
        Bytes block;
    } cases[] = {
        {"a 40-byte header", Block({40, 3, 2, 1, 24}, 0, 24)},
        {"a 64-byte header", Block({64, 3, 2, 1, 24}, 24, 24)},
        {"empty", {}},
        {"11 bytes", Cut(CoreHeader(3, 2, 24), 11)},
        {"16-byte header cut to 12", Cut(ShortInfoHeader(3, 2, 24), 12)},
        {"width 0", Concat({CoreHeader(0, 2, 24), Bytes(8)})},
        {"height 0", Concat({CoreHeader(3, 0, 24), Bytes(8)})},
        {"width past the limit", Concat({CoreHeader(20000, 1, 24), Bytes(60000)})},
        {"bit count 16", Concat({CoreHeader(3, 2, 16), Bytes(16)})},
        {"bit count 2", Concat({CoreHeader(3, 2, 2), Bytes(16)})},
        {"16-byte header, negative width", Concat({ShortInfoHeader(-3, 2, 24), Bytes(24)})},
        {"16-byte header, most negative height", Concat({ShortInfoHeader(3, INT32_MIN, 24), Bytes(24)})},
        {"colour table cut short, no offset", Concat({CoreHeader(2, 2, 8), Bytes(700)})},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ConvertedBitmapBlockSize(c.block.data(), c.block.size(), 0), 0u) << c.what;
        // The call is made although the size was 0: it must refuse by itself and touch neither the
        // buffer nor the offset.
        Bytes out(64, 0xEE);
        std::uint32_t offset = 12345;
        EXPECT_FALSE(ConvertBitmapBlock(c.block.data(), c.block.size(), 0, out.data(), out.size(), &offset)) << c.what;
        EXPECT_EQ(out, Bytes(64, 0xEE)) << c.what;
        EXPECT_EQ(offset, 12345u) << c.what;
    }
    EXPECT_EQ(ConvertedBitmapBlockSize(nullptr, 0, 0), 0u);
}

// Every cut of a sound OS/2 file is either left unconverted or converted into
// a block that the checks refuse: no pixels are made up.
TEST(BitmapHeader, RefusesTruncatedOs2Files)
{
    // The pixel counts are exact, so cutting a single byte already leaves the image short. At 5 x
    // 3 and 8 bits a row takes 8 bytes, 24 in all.
    const Bytes files[] = {
        Concat({CoreHeader(3, 2, 1), Counting(6, 1), Counting(8, 2)}),
        Concat({CoreHeader(5, 3, 8), Counting(768, 3), Counting(24, 4)}),
        Concat({CoreHeader(5, 3, 8), Counting(30, 3), Counting(24, 4)}),  // sparse
        Concat({CoreHeader(4, 2, 24), Counting(24, 5)}),
        Concat({ShortInfoHeader(3, 2, 4), Counting(64, 6), Counting(8, 7)}),
    };
    // Runs in parallel to `files`: entry f is the true pixel offset of file f, so the two arrays
    // must be changed together. The sparse one has 30 bytes of table, 10 entries.
    const std::uint32_t offsets[] = {14 + 12 + 6, 14 + 12 + 768, 14 + 12 + 30, 14 + 12, 14 + 16 + 64};
    for (std::size_t f = 0; f < std::size(files); ++f) {
        // Each file is also tried without its offset, when the table has to be taken as full.
        for (std::uint32_t offset : {offsets[f], 0u}) {
            // Starts with an empty block and stops one byte before the whole file, which would
            // rightly be accepted.
            for (std::size_t cut = 0; cut < files[f].size(); ++cut) {
                // Exactly sized, so that the sanitizer sees any read past the end.
                std::unique_ptr<std::uint8_t[]> block(new std::uint8_t[cut]);
                std::memcpy(block.get(), files[f].data(), cut);
                const std::size_t size = ConvertedBitmapBlockSize(block.get(), cut, offset);
                // Left unconverted is one of the two good outcomes, so there is nothing more to
                // check for this cut.
                if (size == 0)
                    continue;
                Bytes converted(size);
                std::uint32_t convertedOffset = 0;
                ASSERT_TRUE(ConvertBitmapBlock(block.get(), cut, offset, converted.data(), size, &convertedOffset));
                std::int32_t tableBytes = -1;
                // The first file cut by one byte may convert to 40 + 8 + 7 bytes. Its image needs
                // 8, so the pixels either run past the end or, without an offset, would begin
                // inside the table.
                EXPECT_FALSE(PrepareBitmapBlock(converted.data(), size, convertedOffset, &tableBytes))
                    << "file " << f << " cut to " << cut << " offset " << offset;
            }
        }
    }
}

// Headers, masks and RLE streams that drawings read differently, or that
// would draw outside the image.
TEST(BitmapHeader, RefusesWhatDrawingsReadDifferently)
{
    // The three masks fill the 12 bytes after the header. A row of two 16-bit pixels takes 4
    // bytes, hence 8 of pixels.
    auto withMasks = [](std::uint32_t red, std::uint32_t green, std::uint32_t blue) {
        Bytes block = Block({40, 2, 2, 1, 16, 3}, 12, 8);
        std::memcpy(&block[40], &red, 4);
        std::memcpy(&block[44], &green, 4);
        std::memcpy(&block[48], &blue, 4);
        return block;
    };
    // An 8-bit 4 x 2 RLE8 image with a two-colour table and the given stream.
    auto rle8 = [](std::int32_t height, const Bytes& stream) {
        // Block is given no pixels, so that it does not write its own ending and the stream stays
        // as the case has it. The stated size is the stream's length, which makes the stream the
        // last bytes of the block when no offset is given.
        return Concat({Block({40, 4, height, 1, 8, 1, static_cast<std::uint32_t>(stream.size()), 2}, 8, 0), stream});
    };
    auto rle4 = [](const Bytes& stream) {
        return Concat({Block({40, 4, 2, 1, 4, 2, static_cast<std::uint32_t>(stream.size()), 2}, 8, 0), stream});
    };
    // In the streams a count and a value make a run; after a 0, a 0 ends the row, a 1 ends the
    // bitmap, a 2 moves by the next two bytes, and 3 or more starts a literal, padded to an even
    // length. A run of 6 in a row of 4 stops at column 4, which is accepted, but a move of 1 from
    // there leads to column 5, outside the image. In RLE4 a byte holds two pixels, so a literal of
    // 3 takes 2 bytes.
    struct Case {
        const char* what;
        Bytes block;
        bool accepted;
    } cases[] = {
        {"a 64-byte header", Block({64, 3, 2, 1, 24}, 24, 24), false},
        {"a 66-byte header", Block({66, 3, 2, 1, 24}, 26, 24), false},
        {"a 52-byte header", Block({52, 3, 2, 1, 24}, 12, 24), true},
        {"a 108-byte header", Block({108, 3, 2, 1, 24}, 68, 24), true},
        {"16 bits 5-6-5", withMasks(0xF800, 0x07E0, 0x001F), true},
        {"16 bits 5-5-5", withMasks(0x7C00, 0x03E0, 0x001F), true},
        {"16 bits 2-3-1", withMasks(0x0030, 0x000E, 0x0001), false},
        {"16 bits 4-4-4", withMasks(0x0F00, 0x00F0, 0x000F), false},
        {"16 bits 8-8-0", withMasks(0xFF00, 0x00FF, 0), false},
        {"16 bits, masks all zero", withMasks(0, 0, 0), false},
        {"RLE8: runs, end of line, end of bitmap", rle8(2, {4, 1, 0, 0, 2, 0, 2, 1, 0, 1}), true},
        {"RLE8: a literal and a move", rle8(2, {0, 3, 1, 0, 1, 0, 0, 2, 0, 1, 1, 1, 0, 1}), true},
        {"RLE8: a run past the row's end, cut there", rle8(2, {6, 1, 0, 0, 4, 1, 0, 1}), true},
        {"RLE8: a literal past the row's end, cut there", rle8(2, {2, 1, 0, 3, 1, 1, 1, 0, 0, 1}), true},
        {"RLE8: a move from a cut row's end past the image", rle8(2, {6, 1, 0, 2, 1, 0, 0, 1}), false},
        {"RLE8: a literal cut by the stream's end", rle8(2, {0, 4, 1, 1}), false},
        {"RLE8: a move past the image", rle8(2, {0, 2, 0, 3, 0, 1}), false},
        {"RLE8: a move cut by the stream's end", rle8(2, {0, 2, 0}), false},
        {"RLE8: a row past the image", rle8(2, {0, 0, 0, 0, 1, 1, 0, 1}), false},
        {"RLE8: no end of bitmap", rle8(2, {4, 1, 0, 0, 4, 1, 0, 0}), false},
        {"RLE8: top-down", rle8(-2, {4, 1, 0, 0, 4, 1, 0, 1}), false},
        {"RLE4: a literal of 3 in 2 bytes", rle4({0, 3, 0x12, 0x30, 0, 1}), true},
        {"RLE4: a run past the row's end, cut there", rle4({5, 0x11, 0, 1}), true},
        {"RLE4: a run after the last row", rle4({0, 0, 0, 0, 1, 0x11, 0, 1}), false},
    };
    for (const Case& c : cases) {
        // The call needs a writable block, and the case is const.
        Bytes block = c.block;
        std::int32_t tableBytes = -1;
        EXPECT_EQ(PrepareBitmapBlock(block.data(), block.size(), 0, &tableBytes), c.accepted) << c.what;
    }
}

} // namespace
