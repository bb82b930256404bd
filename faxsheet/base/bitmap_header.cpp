/*
 * Checks bitmap blocks (header, colour table and pixels, without the file header) before they are
 * drawn. A block with a 12- or 16-byte header is first rewritten with a 40-byte one:
 * ConvertedBitmapBlockSize tells the buffer size, ConvertBitmapBlock fills it, and both rely on
 * LayoutOfShortHeader, so their figures agree. PrepareBitmapBlock then takes the block with the
 * pixel offset the conversion returned, checks it and adjusts a few header fields in place. Sizes
 * are computed in 64 bits, so that values from the file cannot overflow them.
 */
#include "faxsheet/base/bitmap_header.h"

#include <cstring>

namespace {

constexpr std::size_t kInfoHeaderBytes = 40;
constexpr std::size_t kCoreHeaderBytes = 12;
constexpr std::size_t kShortInfoHeaderBytes = 16;
enum : std::uint32_t { kRgb = 0, kRle8 = 1, kRle4 = 2, kBitFields = 3 };

// The V5 header's colour space fields.
constexpr std::size_t kV5HeaderBytes = 124;
constexpr std::size_t kColorSpaceAt = 56;
constexpr std::size_t kProfileDataAt = 112;
constexpr std::size_t kProfileSizeAt = 116;
constexpr std::uint32_t kProfileLinked = 0x4C494E4B;    // 'LINK'
constexpr std::uint32_t kProfileEmbedded = 0x4D424544;  // 'MBED'
constexpr std::uint32_t kColorSpaceSrgb = 0x73524742;   // 'sRGB'

// Copies the bytes because a field may lie at an unaligned address. There is no bounds check: the
// caller must know that the offset and the size of T fit in the block.
template <typename T>
T ReadField(const std::uint8_t* block, std::size_t offset)
{
    T value;
    std::memcpy(&value, block + offset, sizeof value);
    return value;
}

// Callers name T explicitly, since it sets how many bytes are written. Deduced from a std::size_t
// constant it could be 8 bytes and run over the next field.
template <typename T>
void WriteField(std::uint8_t* block, std::size_t offset, T value)
{
    std::memcpy(block + offset, &value, sizeof value);
}

// Any compression beyond these four is refused, and so is a bit count of 0.
bool BitCountMatchesCompression(std::uint16_t bitCount, std::uint32_t compression)
{
    switch (compression) {
    case kRgb:
        return bitCount == 1 || bitCount == 4 || bitCount == 8 || bitCount == 16 ||
               bitCount == 24 || bitCount == 32;
    case kRle8:
        return bitCount == 8;
    case kRle4:
        return bitCount == 4;
    case kBitFields:
        return bitCount == 16 || bitCount == 32;
    default:
        return false;
    }
}

// The header sizes Windows defines: the information header, with bit-field
// masks, with the alpha mask, V4 and V5.
bool KnownHeaderSize(std::uint32_t headerSize)
{
    // 12 and 16 are not among them, so PrepareBitmapBlock refuses a short header that has not been
    // converted.
    return headerSize == 40 || headerSize == 52 || headerSize == 56 || headerSize == 108 || headerSize == 124;
}

// 16-bit colours in the two layouts drawings expand exactly: 5-5-5 and 5-6-5.
bool StandardSixteenBitMasks(const std::uint8_t* masks)
{
    // Reads 12 bytes, one 32-bit mask each for red, green and blue.
    const std::uint32_t red = ReadField<std::uint32_t>(masks, 0), green = ReadField<std::uint32_t>(masks, 4),
                        blue = ReadField<std::uint32_t>(masks, 8);
    return blue == 0x001F && ((red == 0x7C00 && green == 0x03E0) || (red == 0xF800 && green == 0x07E0));
}

// Walks an RLE8 or RLE4 stream: no pixels after the last row, moves that stay
// inside the image, literals whose bytes are in the stream, and an
// end-of-bitmap code. A run or literal that passes its row's end is cut there
// by the drawing (some writers fill the row's padding that way), so the
// position stops at the row's end.
bool RunLengthStaysInside(const std::uint8_t* pixels, std::int64_t size, std::int64_t width, std::int64_t rows,
                          bool fourBits)
{
    // x may equal width and y may equal rows: these are the positions just past a row and past the
    // last row. They are allowed as long as no pixels follow there.
    std::int64_t x = 0, y = 0, at = 0;
    while (at + 2 <= size) {
        const std::uint8_t count = pixels[at], code = pixels[at + 1];
        at += 2;
        if (count > 0) {
            if (y >= rows)
                return false;
            x = x + count < width ? x + count : width;
        } else if (code == 0) {
            x = 0;
            // The end-of-line code after the last row brings y to rows and is accepted; one more
            // is not.
            if (++y > rows)
                return false;
        } else if (code == 1) {
            // Whatever follows the end-of-bitmap code is not looked at.
            return true;
        } else if (code == 2) {
            if (at + 2 > size)
                return false;
            // A move: the next two bytes go right and down. They are added to the position, so x
            // can pass the width even though each is at most 255.
            x += pixels[at];
            y += pixels[at + 1];
            at += 2;
            if (x > width || y > rows)
                return false;
        } else {
            if (y >= rows)
                return false;
            // Literals are padded to an even number of bytes. A code of 5 takes 3 bytes in RLE4,
            // padded to 4, and 5 bytes in RLE8, padded to 6.
            std::int64_t bytes = fourBits ? (code + 1) / 2 : code;
            bytes += bytes & 1;
            if (at + bytes > size)
                return false;
            at += bytes;
            x = x + code < width ? x + code : width;
        }
    }
    return false;
}

// Bytes of an uncompressed image: rows rounded up to 4 bytes.
std::int64_t UncompressedImageBytes(std::int64_t width, std::int64_t rows, std::int64_t bitCount)
{
    // Five pixels of 24 bits are 120 bits or 15 bytes, rounded up to 16 for each row.
    const std::int64_t rowBytes = (bitCount * width + 7) / 8;
    return (rowBytes + 3) / 4 * rows * 4;
}

// Where the pixels of a block with a short header are and how many colour
// table entries are kept.
struct ShortHeaderLayout {
    std::size_t headerBytes = 0;  // 12 or 16; 0: no convertible short header
    std::size_t entryBytes = 0;   // 3 or 4
    std::int32_t width = 0, height = 0;
    std::uint16_t bitCount = 0;
    std::int64_t imageBytes = 0;
    std::int64_t entries = 0;     // colour table entries kept
    std::int64_t pixelsFrom = 0;  // first byte copied after the colour table
    bool offsetConsistent = false;
};

// Returns a layout whose headerBytes is 0 when the block cannot be converted. Other fields may
// already be set by then, so callers must test headerBytes first.
ShortHeaderLayout LayoutOfShortHeader(const std::uint8_t* block, std::size_t size, std::uint32_t pixelOffset)
{
    ShortHeaderLayout layout;
    if (block == nullptr || size < kCoreHeaderBytes)
        return layout;
    const std::uint32_t headerSize = ReadField<std::uint32_t>(block, 0);
    std::int64_t width, height;
    std::uint16_t bitCount;
    // The 12-byte header holds unsigned 16-bit sides, so its height is never negative, and its
    // colour entries have 3 bytes. The 16-byte header has signed 32-bit sides and 4-byte entries.
    if (headerSize == kCoreHeaderBytes) {
        width = ReadField<std::uint16_t>(block, 4);
        height = ReadField<std::uint16_t>(block, 6);
        bitCount = ReadField<std::uint16_t>(block, 10);
        layout.entryBytes = 3;
    } else if (headerSize == kShortInfoHeaderBytes && size >= kShortInfoHeaderBytes) {
        width = ReadField<std::int32_t>(block, 4);
        height = ReadField<std::int32_t>(block, 8);
        bitCount = ReadField<std::uint16_t>(block, 14);
        layout.entryBytes = 4;
    } else {
        return layout;
    }
    if (width <= 0 || width > kMaxBitmapSide || height == 0 || height < -kMaxBitmapSide || height > kMaxBitmapSide)
        return layout;
    if (bitCount != 1 && bitCount != 4 && bitCount != 8 && bitCount != 24)
        return layout;

    const std::int64_t blockSize = static_cast<std::int64_t>(size);
    const std::int64_t imageBytes = UncompressedImageBytes(width, height < 0 ? -height : height, bitCount);
    const std::int64_t fullTable = bitCount <= 8 ? (std::int64_t{1} << bitCount) : 0;
    const std::int64_t leastTable = bitCount <= 8 ? 1 : 0;
    const std::int64_t pixelsAt = static_cast<std::int64_t>(pixelOffset) - kBitmapFileHeaderBytes;
    // The offset is used only if it leaves room for at least one colour entry (none at 24 bits)
    // and the whole image fits behind it. An offset smaller than the file header makes pixelsAt
    // negative and fails here too.
    layout.offsetConsistent = pixelOffset != 0 &&
                              pixelsAt >= static_cast<std::int64_t>(headerSize) + leastTable * static_cast<std::int64_t>(layout.entryBytes) &&
                              pixelsAt <= blockSize && imageBytes <= blockSize - pixelsAt;
    if (layout.offsetConsistent) {
        // The table may be shorter than the bit count allows. With a 12-byte header and pixels at
        // 42, (42 - 12) / 3 = 10 entries are kept of the 16 a 4-bit image can have; a wider gap is
        // capped at 16.
        const std::int64_t room = (pixelsAt - headerSize) / static_cast<std::int64_t>(layout.entryBytes);
        layout.entries = room < fullTable ? room : fullTable;
        layout.pixelsFrom = pixelsAt;
    } else {
        // Without a usable offset, a full table with the pixels right behind it is assumed: 12 +
        // 16 * 3 = 60 for a 4-bit image with a 12-byte header. Only the table must fit here; an
        // image cut short is left for PrepareBitmapBlock to refuse.
        layout.entries = fullTable;
        layout.pixelsFrom = headerSize + fullTable * static_cast<std::int64_t>(layout.entryBytes);
        if (layout.pixelsFrom > blockSize)
            return layout;
    }
    // Set only after all checks have passed, as this is what marks the layout as usable.
    layout.headerBytes = headerSize;
    layout.width = static_cast<std::int32_t>(width);
    layout.height = static_cast<std::int32_t>(height);
    layout.bitCount = bitCount;
    layout.imageBytes = imageBytes;
    return layout;
}

std::int64_t ConvertedPixelBytes(const ShortHeaderLayout& layout, std::size_t size)
{
    // With a consistent offset just the image is copied, otherwise everything behind the table,
    // which may be more or less than the image.
    return layout.offsetConsistent ? layout.imageBytes : static_cast<std::int64_t>(size) - layout.pixelsFrom;
}

} // namespace

std::size_t ConvertedBitmapBlockSize(const std::uint8_t* block, std::size_t size, std::uint32_t pixelOffset)
{
    const ShortHeaderLayout layout = LayoutOfShortHeader(block, size, pixelOffset);
    if (layout.headerBytes == 0)
        return 0;
    // Each entry takes 4 bytes after conversion, whatever it took before. A 4-bit image of 8 x 2
    // pixels with 16 entries needs 40 + 64 + 8 = 112 bytes.
    return kInfoHeaderBytes + static_cast<std::size_t>(layout.entries) * 4 +
           static_cast<std::size_t>(ConvertedPixelBytes(layout, size));
}

// Takes the same block, size and offset as the sizing call, and outSize must be exactly what that
// returned. The buffers must not overlap. The converted offset is written only on success; it is 0
// if the original one was not usable, which PrepareBitmapBlock reads as no offset.
bool ConvertBitmapBlock(const std::uint8_t* block, std::size_t size, std::uint32_t pixelOffset, std::uint8_t* out,
                        std::size_t outSize, std::uint32_t* convertedPixelOffset)
{
    const ShortHeaderLayout layout = LayoutOfShortHeader(block, size, pixelOffset);
    if (layout.headerBytes == 0 || out == nullptr)
        return false;
    const std::size_t tableBytes = static_cast<std::size_t>(layout.entries) * 4;
    const std::size_t pixelBytes = static_cast<std::size_t>(ConvertedPixelBytes(layout, size));
    if (outSize != kInfoHeaderBytes + tableBytes + pixelBytes)
        return false;

    // The fields not written below, such as the resolution, stay 0.
    std::memset(out, 0, kInfoHeaderBytes);
    WriteField<std::uint32_t>(out, 0, kInfoHeaderBytes);
    WriteField<std::int32_t>(out, 4, layout.width);
    WriteField<std::int32_t>(out, 8, layout.height);
    WriteField<std::uint16_t>(out, 12, 1);
    WriteField<std::uint16_t>(out, 14, layout.bitCount);
    WriteField<std::uint32_t>(out, 16, kRgb);
    WriteField<std::uint32_t>(out, 20, static_cast<std::uint32_t>(layout.imageBytes));
    // The count is stored because the kept table may be short: a 0 here would mean a full table,
    // and the first pixels would be read as colours.
    WriteField<std::uint32_t>(out, 32, static_cast<std::uint32_t>(layout.entries));
    for (std::int64_t i = 0; i < layout.entries; ++i) {
        const std::uint8_t* from = block + layout.headerBytes + i * layout.entryBytes;
        std::uint8_t* to = out + kInfoHeaderBytes + i * 4;
        // Blue, green and red have the same order in both entry sizes; the fourth byte is reserved
        // and set to 0.
        to[0] = from[0];
        to[1] = from[1];
        to[2] = from[2];
        to[3] = 0;
    }
    std::memcpy(out + kInfoHeaderBytes + tableBytes, block + layout.pixelsFrom, pixelBytes);
    *convertedPixelOffset =
        layout.offsetConsistent ? static_cast<std::uint32_t>(kBitmapFileHeaderBytes + kInfoHeaderBytes + tableBytes) : 0;
    return true;
}

// Changes the block only after every check has passed, so on false both the block and
// colorTableBytes are as they were. On success colorTableBytes holds the distance from byte 40 to
// the pixels.
bool PrepareBitmapBlock(std::uint8_t* block, std::size_t size, std::uint32_t pixelOffset,
                        std::int32_t* colorTableBytes)
{
    if (block == nullptr || size < kInfoHeaderBytes)
        return false;
    const std::uint32_t headerSize = ReadField<std::uint32_t>(block, 0);
    const std::int32_t width = ReadField<std::int32_t>(block, 4);
    const std::int32_t height = ReadField<std::int32_t>(block, 8);
    const std::uint16_t planes = ReadField<std::uint16_t>(block, 12);
    const std::uint16_t bitCount = ReadField<std::uint16_t>(block, 14);
    const std::uint32_t compression = ReadField<std::uint32_t>(block, 16);
    const std::uint32_t statedSize = ReadField<std::uint32_t>(block, 20);
    const std::uint32_t colorsUsed = ReadField<std::uint32_t>(block, 32);

    if (!KnownHeaderSize(headerSize) || headerSize > size || planes != 1)
        return false;
    if (width <= 0 || width > kMaxBitmapSide)
        return false;
    if (height == 0 || height < -kMaxBitmapSide || height > kMaxBitmapSide)
        return false;
    if (!BitCountMatchesCompression(bitCount, compression))
        return false;
    // Run-length images exist only bottom-up, so a negative height is refused for them.
    const bool runLength = compression == kRle8 || compression == kRle4;
    if (runLength && height < 0)
        return false;

    const std::int64_t rows = height < 0 ? -static_cast<std::int64_t>(height) : height;
    const std::int64_t computedSize = UncompressedImageBytes(width, rows, bitCount);
    std::int64_t imageSize = statedSize;
    // A stated size of 0 can be replaced by the computed one for uncompressed pixels. The length
    // of a run-length stream does not follow from the sides, so there it must be stated.
    if (imageSize == 0) {
        if (compression == kRle8 || compression == kRle4)
            return false;
        imageSize = computedSize;
    } else if ((compression == kRgb || compression == kBitFields) && imageSize < computedSize) {
        return false;
    }

    // The drawing reads the colour table (or the bit-field masks) right after
    // the header, whatever its size: it must end before the pixels start.
    std::int64_t tableNeeded = compression == kBitFields && headerSize == kInfoHeaderBytes ? 12 : 0;
    if (bitCount <= 8) {
        const std::int64_t maxColors = std::int64_t{1} << bitCount;
        if (colorsUsed > maxColors)
            return false;
        // A count of 0 means the full table, such as 256 entries or 1024 bytes at 8 bits. Above 8
        // bits a table is optional and just the stated entries count.
        tableNeeded += (colorsUsed == 0 ? maxColors : colorsUsed) * 4;
    } else {
        tableNeeded += static_cast<std::int64_t>(colorsUsed) * 4;
    }

    // A consistent pixel offset ends the image where its pixels end; whatever
    // the file holds after them is left out.
    std::int64_t imageEnd = static_cast<std::int64_t>(size);
    // For a block of 1000 bytes with pixels at 104 and an image of 800, the end moves to 904 and
    // the last 96 bytes are ignored. If the offset is 0 or does not fit, the image is taken to be
    // the last imageSize bytes of the block.
    const std::int64_t pixelsAt = static_cast<std::int64_t>(pixelOffset) - kBitmapFileHeaderBytes;
    if (pixelOffset != 0 && pixelsAt >= static_cast<std::int64_t>(headerSize) + tableNeeded &&
        pixelsAt <= imageEnd && imageSize <= imageEnd - pixelsAt)
        imageEnd = pixelsAt + imageSize;

    // Counted from byte 40 whatever the header size, so it includes the rest of a longer header:
    // 84 bytes for a 124-byte header with the pixels right behind it.
    const std::int64_t tableBytes = imageEnd - static_cast<std::int64_t>(kInfoHeaderBytes) - imageSize;
    if (tableBytes < 0)
        return false;
    if (static_cast<std::int64_t>(headerSize) + tableNeeded > imageEnd - imageSize)
        return false;
    // The masks follow a 40-byte header or end the longer ones: bytes 40 to 51.
    if (compression == kBitFields && bitCount == 16 && !StandardSixteenBitMasks(block + kInfoHeaderBytes))
        return false;
    // Comes after the checks that place the stream inside the block, because the walk reads the
    // bytes themselves.
    if (runLength && !RunLengthStaysInside(block + (imageEnd - imageSize), imageSize, width, rows, compression == kRle4))
        return false;

    if (statedSize == 0) {
        const std::uint32_t stored = static_cast<std::uint32_t>(imageSize);
        std::memcpy(block + 20, &stored, sizeof stored);
    }
    if (headerSize >= kV5HeaderBytes) {
        const std::uint32_t colorSpace = ReadField<std::uint32_t>(block, kColorSpaceAt);
        // The profile's offset counts from the start of the header. The sum is made in 64 bits, as
        // two large 32-bit values would wrap and pass the comparison.
        const std::uint64_t profileEnd = std::uint64_t{ReadField<std::uint32_t>(block, kProfileDataAt)} +
                                         ReadField<std::uint32_t>(block, kProfileSizeAt);
        // A profile reaching past the image's end, including one in the bytes left out above, is
        // replaced by plain sRGB. The image is kept, and nothing looks for a profile beyond its
        // end.
        if ((colorSpace == kProfileLinked || colorSpace == kProfileEmbedded) &&
            profileEnd > static_cast<std::uint64_t>(imageEnd)) {
            WriteField<std::uint32_t>(block, kColorSpaceAt, kColorSpaceSrgb);
            WriteField<std::uint32_t>(block, kProfileDataAt, 0);
            WriteField<std::uint32_t>(block, kProfileSizeAt, 0);
        }
    }
    *colorTableBytes = static_cast<std::int32_t>(tableBytes);
    return true;
}
