// The background of the row images: which pixels of a strip of square images
// are the paper around each picture rather than the picture itself.
#pragma once
#include <cstdint>
#include <vector>

// `pixels` holds `width` x `height` colours, top row first, one value per
// pixel; the strip is a row of images `cell` pixels wide. A pixel is
// background when it has the colour `paper` and is joined to an edge of its
// image through pixels of that colour, side by side (not corner to corner).
// Paper-coloured pixels that an outline encloses, such as the inside of a
// person drawn as an outline, belong to the picture.
// Gives one flag per pixel in the same order; all false when the sizes do
// not fit the pixels (a cell of 0, fewer pixels than width x height).
std::vector<bool> RowImageBackground(const std::vector<std::uint32_t>& pixels, int width, int height, int cell,
                                     std::uint32_t paper);
