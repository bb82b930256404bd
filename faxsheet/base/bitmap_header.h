// Checks of a bitmap file's contents before anything draws them, and the
// conversion of the short OS/2 headers into the 40-byte form that is drawn.
#pragma once
#include <cstddef>
#include <cstdint>

// Largest width and height, in pixels, of an image we accept.
constexpr std::int32_t kMaxBitmapSide = 16384;

// Bytes of the file header that comes before the block.
constexpr std::uint32_t kBitmapFileHeaderBytes = 14;

// `block` holds a bitmap file without its 14-byte file header: the information
// header, an optional colour table and the pixels. `pixelOffset` is the file
// header's offset of the pixels from the start of the file (0: none known).
// Accepts the image only when Windows can draw it and every byte the drawing
// reads lies inside the block:
// - an information header of 40, 52, 56, 108 or 124 bytes (the sizes Windows
//   defines; others are read differently by different drawings) that fits in
//   the block; one plane;
// - width 1..16384, height non-zero with magnitude up to 16384 (a negative
//   height is a top-down image);
// - bit count 1, 4, 8, 16, 24 or 32 with a matching compression (none,
//   RLE8 with 8 bits, RLE4 with 4 bits, bit fields with 16 or 32 bits); RLE
//   images bottom-up only;
// - pixels that fit: an image size field of 0 is computed from the dimensions
//   (row bytes rounded up to 4, times the height) and stored in the block; an
//   uncompressed image whose stated size is smaller than that is refused, as is
//   a compressed one that states no size;
// - a colour table (at most 2^bits entries for up to 8 bits) and bit-field
//   masks that fit between the header and the pixels;
// - 16-bit bit fields in the 5-5-5 or 5-6-5 layout (other masks are expanded
//   to 8 bits differently by different drawings);
// - RLE pixels that stay inside the image: no runs or literals after the last
//   row (one that passes its row's end is cut there), moves that end inside
//   the image, literals whose bytes are there, and an end-of-bitmap code
//   inside the image size.
// Where the pixels are: at the pixel offset when it is consistent (at or after
// the end of the header, the colour table and the bit-field masks that follow
// a 40-byte header, with the image size fitting in the block after it); the
// bytes after the image (a linked colour profile, anything else) are then not
// part of the image. Otherwise the pixels are the last image-size bytes of the
// block. The image ends the block as the drawing sees it: the pixels are at
// 40 + `colorTableBytes`.
// A V5 header that names a colour profile lying outside the image's bytes is
// changed to name none (sRGB), so that no drawing goes looking for it.
// On success stores the number of bytes between the 40-byte header and the
// pixels in `colorTableBytes` and returns true; on failure changes nothing.
bool PrepareBitmapBlock(std::uint8_t* block, std::size_t size, std::uint32_t pixelOffset,
                        std::int32_t* colorTableBytes);

// The short headers of OS/2 bitmaps: the 12-byte one (16-bit width, height,
// planes and bit count, colour table entries of 3 bytes) and the 16-byte one
// (the first 16 bytes of the 40-byte header, the rest taken as zero, entries
// of 4 bytes). Such a block is converted into the 40-byte form before its
// checks: header of 40 bytes (no compression, image size computed, colours
// used = the entries kept), 4-byte colour table entries, then the file's bytes
// from its pixels on.
// Entries kept, for up to 8 bits: 2^bits, fewer when a consistent pixel offset
// leaves room for fewer (at least one); none above 8 bits. A consistent pixel
// offset lies at or after the colour table's start, inside the block, with the
// image size fitting after it; the pixels are copied from there. Otherwise the
// bytes after the full colour table are copied, and the converted form names
// no pixel offset (its pixels are the last image-size bytes).

// Size of the converted block; 0 when `block` has no short header or is too
// short to convert (the checks then refuse it as it is).
std::size_t ConvertedBitmapBlockSize(const std::uint8_t* block, std::size_t size, std::uint32_t pixelOffset);

// Writes the converted block into `out`, whose size must be exactly
// ConvertedBitmapBlockSize's answer, and stores the pixel offset that goes with
// it (0: none) in `convertedPixelOffset`. Returns false, writing nothing, when
// the sizes disagree.
bool ConvertBitmapBlock(const std::uint8_t* block, std::size_t size, std::uint32_t pixelOffset, std::uint8_t* out,
                        std::size_t outSize, std::uint32_t* convertedPixelOffset);
