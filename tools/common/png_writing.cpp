/*
 * Turns canvas pixels into a complete PNG file in memory. RgbFromDibPixels reorders and enlarges
 * the pixels; EncodePng puts a filter byte before each row, wraps the rows in a zlib stream and
 * writes them between the header and end chunks. Two checksums are involved: each chunk carries a
 * CRC-32, and the zlib stream inside the data chunk ends with its own Adler-32.
 */
#include "tools/common/png_writing.h"

namespace {

// The complement on entry and exit cancels out between calls, so passing an earlier result as
// `crc` continues that checksum over more data.
std::uint32_t Crc32(const std::uint8_t* data, std::size_t size, std::uint32_t crc = 0)
{
    crc = ~crc;
    for (std::size_t i = 0; i < size; ++i) {
        crc ^= data[i];
        // The mask is all ones when the lowest bit is set and zero otherwise, which applies the
        // polynomial without a branch.
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

void PutBigEndian32(std::vector<std::uint8_t>& out, std::uint32_t value)
{
    out.push_back(static_cast<std::uint8_t>(value >> 24));
    out.push_back(static_cast<std::uint8_t>(value >> 16));
    out.push_back(static_cast<std::uint8_t>(value >> 8));
    out.push_back(static_cast<std::uint8_t>(value));
}

// Length, type, data, then the CRC over type and data.
void PutChunk(std::vector<std::uint8_t>& out, const char type[4], const std::vector<std::uint8_t>& data)
{
    PutBigEndian32(out, static_cast<std::uint32_t>(data.size()));
    const std::size_t typeAt = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data.begin(), data.end());
    PutBigEndian32(out, Crc32(out.data() + typeAt, 4 + data.size()));
}

// A zlib stream holding `raw` in stored deflate blocks of at most 65535 bytes.
std::vector<std::uint8_t> ZlibStored(const std::vector<std::uint8_t>& raw)
{
    std::vector<std::uint8_t> out = {0x78, 0x01};  // deflate, 32K window, no dictionary
    std::size_t at = 0;
    // A stored block has a 16-bit length, hence the limit: 70000 bytes become a block of 65535 and
    // a final one of 4465. Testing at the end gives empty input its one final block, which the
    // stream needs.
    do {
        const std::size_t size = raw.size() - at < 65535 ? raw.size() - at : 65535;
        const bool last = at + size == raw.size();
        out.push_back(last ? 1 : 0);  // BFINAL, BTYPE 00 (stored)
        out.push_back(static_cast<std::uint8_t>(size));
        out.push_back(static_cast<std::uint8_t>(size >> 8));
        // The length is repeated as its complement, low byte first like the length itself.
        out.push_back(static_cast<std::uint8_t>(~size));
        out.push_back(static_cast<std::uint8_t>(~size >> 8));
        out.insert(out.end(), raw.begin() + static_cast<std::ptrdiff_t>(at),
                   raw.begin() + static_cast<std::ptrdiff_t>(at + size));
        at += size;
    } while (at < raw.size());

    std::uint32_t a = 1, b = 0;  // Adler-32 of the uncompressed data
    for (std::uint8_t byte : raw) {
        // Reducing after every addition keeps both sums below 65521, so each fits its 16-bit half
        // of the result.
        a = (a + byte) % 65521;
        b = (b + a) % 65521;
    }
    PutBigEndian32(out, (b << 16) | a);
    return out;
}

} // namespace

std::vector<std::uint8_t> EncodePng(std::uint32_t width, std::uint32_t height, const std::uint8_t* rgb)
{
    static const std::uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    std::vector<std::uint8_t> png(kSignature, kSignature + 8);

    std::vector<std::uint8_t> header;
    PutBigEndian32(header, width);
    PutBigEndian32(header, height);
    header.insert(header.end(), {8, 2, 0, 0, 0});  // 8 bits, RGB, deflate, no filter, no interlace
    PutChunk(png, "IHDR", header);

    const std::size_t rowBytes = static_cast<std::size_t>(width) * 3;
    std::vector<std::uint8_t> raw;
    raw.reserve((rowBytes + 1) * height);
    for (std::uint32_t y = 0; y < height; ++y) {
        raw.push_back(0);  // filter type None
        const std::uint8_t* row = rgb + y * rowBytes;
        raw.insert(raw.end(), row, row + rowBytes);
    }
    PutChunk(png, "IDAT", ZlibStored(raw));
    PutChunk(png, "IEND", {});
    return png;
}

std::vector<std::uint8_t> RgbFromDibPixels(const std::uint8_t* pixels, int width, int height, int scale)
{
    std::vector<std::uint8_t> rgb(static_cast<std::size_t>(width) * scale * height * scale * 3);
    for (int y = 0; y < height * scale; ++y) {
        for (int x = 0; x < width * scale; ++x) {
            // Integer division maps each block of output pixels to one source pixel: at scale 3,
            // columns 0 to 2 read source column 0 and column 3 reads source column 1.
            const std::uint8_t* from = pixels + (static_cast<std::size_t>(y / scale) * width + x / scale) * 4;
            std::uint8_t* to = rgb.data() + (static_cast<std::size_t>(y) * width * scale + x) * 3;
            to[0] = from[2];
            to[1] = from[1];
            to[2] = from[0];
        }
    }
    return rgb;
}
