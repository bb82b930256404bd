// The sizes a bitmap font is made in, and whether a logical font asks for one
// of them. A bitmap font has a few sizes of its own; asked for any other, the
// system draws the nearest one, or one of them blown up by a whole factor, so
// its text no longer grows with the size asked.
#pragma once
#include <cstddef>
#include <cstdint>

// One size of a bitmap font, as the system reports it.
struct FontCellSize {
    std::int32_t cellHeight;       // the character cell, internal leading included
    std::int32_t internalLeading;  // the accent room at the cell's top
    std::int32_t averageWidth;     // of a character
};

// Whether a logical font of `height` and `width` asks for one of `sizes`. In
// the logical-font sense a positive height is the cell height, a negative
// one the character height (the cell less its internal leading), and 0 the
// face's default size; a width of 0 leaves the width to the size chosen,
// any other must be its average width. With no sizes known there is no
// other size to ask for: every font is the face's own.
bool IsOwnFontSize(const FontCellSize* sizes, std::size_t count, std::int32_t height, std::int32_t width);
