// A bitmap file as the library reads it: the pixel offset from its 14-byte
// file header, an OS/2 header converted to the 40-byte form, the checks that
// come before drawing, then the accepted image's width and height through the
// placement on the cover preview.
//
// Input: 16 bytes of preview settings (page left, top, right, bottom, zoom,
// X, Y, zoom limit: little-endian 16-bit, as the cover record keeps them),
// then the file from its file header on.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "faxsheet/base/bitmap_header.h"
#include "faxsheet/cover/preview_geometry.h"
#include "tests/fuzz/fuzz_check.h"

namespace {

constexpr std::size_t kSettingsBytes = 16;
constexpr std::size_t kInfoHeaderBytes = 40;
constexpr std::size_t kFileHeaderBytes = 14;

template <typename T>
T Field(const std::uint8_t* at, std::size_t offset)
{
    T value;
    std::memcpy(&value, at + offset, sizeof value);
    return value;
}

// Reads every byte in [from, to) as the drawing would; in an exactly sized
// block, AddressSanitizer stops at the first byte outside it.
std::uint32_t Touch(const std::uint8_t* block, std::int64_t from, std::int64_t to)
{
    std::uint32_t sum = 0;
    for (std::int64_t at = from; at < to; ++at)
        sum += block[at];
    return sum;
}

// What the drawing reads of an accepted block, from its header alone: the
// colour table (or bit-field masks) after the header, and the pixels where the
// caller puts them, at 40 + colour table bytes.
void CheckAccepted(const std::uint8_t* block, std::size_t size, std::uint32_t pixelOffset, std::int32_t tableBytes)
{
    const auto headerSize = Field<std::uint32_t>(block, 0);
    const auto width = Field<std::int32_t>(block, 4);
    const auto height = Field<std::int32_t>(block, 8);
    const auto bitCount = Field<std::uint16_t>(block, 14);
    const auto compression = Field<std::uint32_t>(block, 16);
    const auto imageSize = Field<std::uint32_t>(block, 20);
    const auto colorsUsed = Field<std::uint32_t>(block, 32);

    FUZZ_CHECK(size >= kInfoHeaderBytes && headerSize >= kInfoHeaderBytes && headerSize <= size);
    FUZZ_CHECK(Field<std::uint16_t>(block, 12) == 1);
    FUZZ_CHECK(headerSize == 40 || headerSize == 52 || headerSize == 56 || headerSize == 108 || headerSize == 124);
    FUZZ_CHECK(width >= 1 && width <= kMaxBitmapSide);
    FUZZ_CHECK(height != 0 && height >= -kMaxBitmapSide && height <= kMaxBitmapSide);
    FUZZ_CHECK(tableBytes >= 0);
    FUZZ_CHECK(imageSize > 0);
    // The image ends at the block's end, or where the pixels at the pixel
    // offset end; nothing after that is read.
    const std::size_t imageEnd = kInfoHeaderBytes + static_cast<std::size_t>(tableBytes) + imageSize;
    FUZZ_CHECK(imageEnd <= size);
    FUZZ_CHECK(imageEnd == size || kInfoHeaderBytes + static_cast<std::size_t>(tableBytes) + kFileHeaderBytes ==
                                       pixelOffset);

    const std::int64_t rows = height < 0 ? -std::int64_t{height} : height;
    const std::int64_t stride = (std::int64_t{bitCount} * width + 31) / 32 * 4;
    const bool compressed = compression == 1 || compression == 2;
    FUZZ_CHECK(compression <= 3);
    FUZZ_CHECK(compressed || imageSize >= stride * rows);
    FUZZ_CHECK(!compressed || height > 0);

    std::int64_t table = compression == 3 && headerSize == kInfoHeaderBytes ? 12 : 0;
    if (bitCount <= 8)
        table += (colorsUsed == 0 ? std::int64_t{1} << bitCount : std::int64_t{colorsUsed}) * 4;
    else
        table += std::int64_t{colorsUsed} * 4;
    const std::int64_t pixels = kInfoHeaderBytes + tableBytes;
    FUZZ_CHECK(headerSize + table <= pixels);
    volatile std::uint32_t sink = Touch(block, headerSize, headerSize + table);
    sink = sink + Touch(block, pixels, pixels + (compressed ? imageSize : stride * rows));
}

void PlaceImage(const std::uint8_t* settings, std::int32_t width, std::int32_t height)
{
    ImagePlacementInput input = {};
    input.page = {Field<std::int16_t>(settings, 0), Field<std::int16_t>(settings, 2), Field<std::int16_t>(settings, 4),
                  Field<std::int16_t>(settings, 6)};
    input.width = width;
    input.height = height;
    input.zoom = Field<std::int16_t>(settings, 8);
    input.x = Field<std::int16_t>(settings, 10);
    input.y = Field<std::int16_t>(settings, 12);
    input.zoomLimit = Field<std::int16_t>(settings, 14);
    const ImagePlacement placed = PlaceCoverImage(input);

    FUZZ_CHECK(placed.zoom == input.zoom || (placed.zoomLowered && placed.zoom == placed.zoomLimit));
    FUZZ_CHECK(!placed.zoomLowered || placed.zoomLimit < 400);
    FUZZ_CHECK(input.zoomLimit == 0 || placed.zoomLimit == input.zoomLimit);
    if (!placed.drawn)
        return;
    FUZZ_CHECK(placed.width > 0 && placed.height > 0);
    // Positions above 100 from a stored record are cut where the image meets
    // the page's edge, by a rule of their own; nothing more holds for them.
    const bool ordinary = placed.zoom > 0 && input.x >= 0 && input.x <= 100 && input.y >= 0 && input.y <= 100;
    if (ordinary) {
        // Positions of 0 to 100 keep the whole image on the page, drawn 2
        // units in from its top-left corner.
        const std::int64_t freeWidth = std::int64_t{input.page.right} - input.page.left - 4;
        const std::int64_t freeHeight = std::int64_t{input.page.bottom} - input.page.top - 4;
        FUZZ_CHECK(placed.width <= freeWidth && placed.height <= freeHeight);
        FUZZ_CHECK(placed.sourceWidth == width && placed.sourceHeight == std::abs(height));
        FUZZ_CHECK(placed.x >= input.page.left && placed.y >= input.page.top);
        FUZZ_CHECK(std::int64_t{placed.x} + 2 + placed.width < input.page.right);
        FUZZ_CHECK(std::int64_t{placed.y} + 2 + placed.height < input.page.bottom);
    }
}

// Converts a block with an OS/2 header as the library does, checking the
// converted header against the original's fields; the block is replaced by
// the converted one. Returns false when the block is left as it is.
bool ConvertShortHeader(std::unique_ptr<std::uint8_t[]>& block, std::size_t& size, std::uint32_t& pixelOffset)
{
    const std::size_t convertedSize = ConvertedBitmapBlockSize(block.get(), size, pixelOffset);
    std::uint32_t convertedOffset = 12345;
    if (convertedSize == 0) {
        std::uint8_t out[64];
        FUZZ_CHECK(!ConvertBitmapBlock(block.get(), size, pixelOffset, out, sizeof out, &convertedOffset));
        FUZZ_CHECK(convertedOffset == 12345);
        return false;
    }
    const auto headerSize = Field<std::uint32_t>(block.get(), 0);
    FUZZ_CHECK(headerSize == 12 || headerSize == 16);
    FUZZ_CHECK(size >= headerSize);
    // Exactly as large as asked for: the sanitizer sees a write past it.
    std::unique_ptr<std::uint8_t[]> converted(new std::uint8_t[convertedSize]);
    FUZZ_CHECK(!ConvertBitmapBlock(block.get(), size, pixelOffset, converted.get(), convertedSize - 1, &convertedOffset));
    FUZZ_CHECK(ConvertBitmapBlock(block.get(), size, pixelOffset, converted.get(), convertedSize, &convertedOffset));

    const std::uint8_t* from = block.get();
    const std::uint8_t* to = converted.get();
    const bool core = headerSize == 12;
    const std::int64_t width = core ? Field<std::uint16_t>(from, 4) : Field<std::int32_t>(from, 4);
    const std::int64_t height = core ? Field<std::uint16_t>(from, 6) : Field<std::int32_t>(from, 8);
    const std::uint16_t bitCount = Field<std::uint16_t>(from, core ? 10 : 14);
    const std::size_t entryBytes = core ? 3 : 4;
    FUZZ_CHECK(Field<std::uint32_t>(to, 0) == kInfoHeaderBytes);
    FUZZ_CHECK(Field<std::int32_t>(to, 4) == width && Field<std::int32_t>(to, 8) == height);
    FUZZ_CHECK(Field<std::uint16_t>(to, 12) == 1 && Field<std::uint16_t>(to, 14) == bitCount);
    FUZZ_CHECK(Field<std::uint32_t>(to, 16) == 0);
    const std::int64_t rows = height < 0 ? -height : height;
    FUZZ_CHECK(Field<std::uint32_t>(to, 20) == (std::int64_t{bitCount} * width + 31) / 32 * 4 * rows);
    const std::uint32_t entries = Field<std::uint32_t>(to, 32);
    FUZZ_CHECK(bitCount <= 8 ? entries >= 1 && entries <= (1u << bitCount) : entries == 0);
    FUZZ_CHECK(headerSize + entries * entryBytes <= size);
    for (std::uint32_t i = 0; i < entries; ++i) {
        FUZZ_CHECK(std::memcmp(to + kInfoHeaderBytes + i * 4, from + headerSize + i * entryBytes, 3) == 0);
        FUZZ_CHECK(to[kInfoHeaderBytes + i * 4 + 3] == 0);
    }
    // The pixels are the original's bytes from the pixel offset, or from the
    // end of the full colour table without one.
    const std::size_t pixelsFrom =
        convertedOffset != 0 ? pixelOffset - kFileHeaderBytes : headerSize + (std::size_t{entries} * entryBytes);
    const std::size_t pixelBytes = convertedSize - kInfoHeaderBytes - entries * 4;
    FUZZ_CHECK(convertedOffset == 0 || convertedOffset == kFileHeaderBytes + kInfoHeaderBytes + entries * 4);
    FUZZ_CHECK(pixelsFrom + pixelBytes <= size);
    FUZZ_CHECK(std::memcmp(to + kInfoHeaderBytes + entries * 4, from + pixelsFrom, pixelBytes) == 0);

    block = std::move(converted);
    size = convertedSize;
    pixelOffset = convertedOffset;
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < kSettingsBytes + kFileHeaderBytes)
        return 0;
    const std::uint8_t* settings = data;
    std::uint32_t pixelOffset = Field<std::uint32_t>(data + kSettingsBytes, 10);
    std::size_t blockSize = size - kSettingsBytes - kFileHeaderBytes;
    // Exactly as large as the file's rest, like the block the library reads.
    std::unique_ptr<std::uint8_t[]> block(new std::uint8_t[blockSize]);
    std::memcpy(block.get(), data + kSettingsBytes + kFileHeaderBytes, blockSize);
    ConvertShortHeader(block, blockSize, pixelOffset);
    std::unique_ptr<std::uint8_t[]> original(new std::uint8_t[blockSize]);
    std::memcpy(original.get(), block.get(), blockSize);

    std::int32_t tableBytes = -1;
    const bool accepted = PrepareBitmapBlock(block.get(), blockSize, pixelOffset, &tableBytes);
    if (!accepted) {
        FUZZ_CHECK(tableBytes == -1);
        FUZZ_CHECK(blockSize == 0 || std::memcmp(block.get(), original.get(), blockSize) == 0);
        return 0;
    }
    // Only a missing image size is filled in, and a V5 header's colour profile
    // outside the image forgotten; nothing else changes.
    const bool sizeMissing = Field<std::uint32_t>(original.get(), 20) == 0;
    FUZZ_CHECK(std::memcmp(block.get(), original.get(), 20) == 0);
    FUZZ_CHECK(sizeMissing || std::memcmp(block.get() + 20, original.get() + 20, 4) == 0);
    const bool v5 = Field<std::uint32_t>(block.get(), 0) >= 124;
    const bool profileForgotten = v5 && std::memcmp(block.get() + 56, original.get() + 56, 4) != 0;
    if (profileForgotten) {
        FUZZ_CHECK(Field<std::uint32_t>(block.get(), 56) == 0x73524742);
        FUZZ_CHECK(Field<std::uint32_t>(block.get(), 112) == 0 && Field<std::uint32_t>(block.get(), 116) == 0);
        FUZZ_CHECK(std::memcmp(block.get() + 24, original.get() + 24, 56 - 24) == 0);
        FUZZ_CHECK(std::memcmp(block.get() + 60, original.get() + 60, 112 - 60) == 0);
        FUZZ_CHECK(std::memcmp(block.get() + 120, original.get() + 120, blockSize - 120) == 0);
    } else {
        FUZZ_CHECK(std::memcmp(block.get() + 24, original.get() + 24, blockSize - 24) == 0);
    }
    CheckAccepted(block.get(), blockSize, pixelOffset, tableBytes);

    PlaceImage(settings, Field<std::int32_t>(block.get(), 4), Field<std::int32_t>(block.get(), 8));
    return 0;
}
