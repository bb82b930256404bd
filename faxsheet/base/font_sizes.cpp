/*
 * Looks through a bitmap font's sizes for the first single entry that fits both the height and the
 * width asked.
 */
#include "faxsheet/base/font_sizes.h"

bool IsOwnFontSize(const FontCellSize* sizes, std::size_t count, std::int32_t height, std::int32_t width)
{
    if (sizes == nullptr || count == 0 || (height == 0 && width == 0))
        return true;
    for (std::size_t i = 0; i < count; ++i) {
        const FontCellSize& size = sizes[i];
        // Widening to 64 bits first keeps the negation of the lowest 32-bit height from
        // overflowing; height -13 fits a cell of 16 with leading 3.
        const bool heightFits = height == 0 || (height > 0 && height == size.cellHeight) ||
                                (height < 0 && -std::int64_t{height} == size.cellHeight - size.internalLeading);
        if (heightFits && (width == 0 || width == size.averageWidth))
            return true;
    }
    return false;
}
