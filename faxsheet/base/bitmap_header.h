// Checks of a bitmap file's contents before anything draws them.
#pragma once
#include <cstddef>
#include <cstdint>

// Largest width and height, in pixels, of an image we accept.
constexpr std::int32_t kMaxBitmapSide = 16384;

// `block` holds a bitmap file without its 14-byte file header: the information
// header, an optional colour table and the pixels at its end. Accepts the image
// only when Windows can draw it and every byte the drawing reads lies inside
// the block:
// - an information header of at least 40 bytes that fits in the block;
// - width 1..16384, height non-zero with magnitude up to 16384 (a negative
//   height is a top-down image);
// - bit count 1, 4, 8, 16, 24 or 32 with a matching compression (none,
//   RLE8 with 8 bits, RLE4 with 4 bits, bit fields with 16 or 32 bits);
// - pixels that fit: an image size field of 0 is computed from the dimensions
//   (row bytes rounded up to 4, times the height) and stored in the block; an
//   uncompressed image whose stated size is smaller than that is refused, as is
//   a compressed one that states no size;
// - a colour table (at most 2^bits entries for up to 8 bits) and bit-field
//   masks that fit between the header and the pixels.
// On success stores the number of bytes between the 40-byte header and the
// pixels (block size - 40 - image size) in `colorTableBytes` and returns true.
bool PrepareBitmapBlock(std::uint8_t* block, std::size_t size, std::int32_t* colorTableBytes);
