#include "faxsheet/base/bitmap_header.h"

#include <cstring>

namespace {

constexpr std::size_t kInfoHeaderBytes = 40;
enum : std::uint32_t { kRgb = 0, kRle8 = 1, kRle4 = 2, kBitFields = 3 };

template <typename T>
T ReadField(const std::uint8_t* block, std::size_t offset)
{
    T value;
    std::memcpy(&value, block + offset, sizeof value);
    return value;
}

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

} // namespace

bool PrepareBitmapBlock(std::uint8_t* block, std::size_t size, std::int32_t* colorTableBytes)
{
    if (block == nullptr || size < kInfoHeaderBytes)
        return false;
    const std::uint32_t headerSize = ReadField<std::uint32_t>(block, 0);
    const std::int32_t width = ReadField<std::int32_t>(block, 4);
    const std::int32_t height = ReadField<std::int32_t>(block, 8);
    const std::uint16_t bitCount = ReadField<std::uint16_t>(block, 14);
    const std::uint32_t compression = ReadField<std::uint32_t>(block, 16);
    const std::uint32_t statedSize = ReadField<std::uint32_t>(block, 20);
    const std::uint32_t colorsUsed = ReadField<std::uint32_t>(block, 32);

    if (headerSize < kInfoHeaderBytes || headerSize > size)
        return false;
    if (width <= 0 || width > kMaxBitmapSide)
        return false;
    if (height == 0 || height < -kMaxBitmapSide || height > kMaxBitmapSide)
        return false;
    if (!BitCountMatchesCompression(bitCount, compression))
        return false;

    const std::int64_t rows = height < 0 ? -static_cast<std::int64_t>(height) : height;
    const std::int64_t rowBytes = (static_cast<std::int64_t>(bitCount) * width + 7) / 8;
    const std::int64_t computedSize = (rowBytes + 3) / 4 * rows * 4;
    std::int64_t imageSize = statedSize;
    if (imageSize == 0) {
        if (compression == kRle8 || compression == kRle4)
            return false;
        imageSize = computedSize;
    } else if ((compression == kRgb || compression == kBitFields) && imageSize < computedSize) {
        return false;
    }

    const std::int64_t tableBytes = static_cast<std::int64_t>(size) - static_cast<std::int64_t>(kInfoHeaderBytes) - imageSize;
    if (tableBytes < 0)
        return false;

    // The drawing reads the colour table (or the bit-field masks) right after
    // the header, whatever its size: it must end before the pixels start.
    std::int64_t tableNeeded = compression == kBitFields && headerSize == kInfoHeaderBytes ? 12 : 0;
    if (bitCount <= 8) {
        const std::int64_t maxColors = std::int64_t{1} << bitCount;
        if (colorsUsed > maxColors)
            return false;
        tableNeeded += (colorsUsed == 0 ? maxColors : colorsUsed) * 4;
    } else {
        tableNeeded += static_cast<std::int64_t>(colorsUsed) * 4;
    }
    if (static_cast<std::int64_t>(headerSize) + tableNeeded >
        static_cast<std::int64_t>(size) - imageSize)
        return false;

    if (statedSize == 0) {
        const std::uint32_t stored = static_cast<std::uint32_t>(imageSize);
        std::memcpy(block + 20, &stored, sizeof stored);
    }
    *colorTableBytes = static_cast<std::int32_t>(tableBytes);
    return true;
}
