// A minimal PNG encoder: 8-bit RGB, no filtering, the image data in stored
// (uncompressed) deflate blocks. Plain rather than small files.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

// The PNG file for an image of `width` x `height` pixels given as rows of
// red, green and blue bytes, top row first, rows laid end to end.
std::vector<std::uint8_t> EncodePng(std::uint32_t width, std::uint32_t height, const std::uint8_t* rgb);

// The rows of red, green and blue bytes for EncodePng from the pixels of a
// 32-bit top-down DIB (blue, green, red, unused), each pixel enlarged to a
// `scale` x `scale` block.
std::vector<std::uint8_t> RgbFromDibPixels(const std::uint8_t* pixels, int width, int height, int scale);
