// The checks of an inserted image before the preview draws it:
// PrepareBitmapBlock on a 24-bit image of about 1 MB (512 x 683) and a small
// one (16 x 16), both with an image size field of 0, which is computed and
// stored.
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "bench/native/verify.h"
#include "faxsheet/base/bitmap_header.h"

namespace {

std::uint32_t Little32(const std::uint8_t* at)
{
    // The top byte is cast before the shift because it would otherwise be promoted to int and
    // could be shifted into the sign bit.
    return at[0] | at[1] << 8 | at[2] << 16 | static_cast<std::uint32_t>(at[3]) << 24;
}

// The rules written out one after the other, reading the header fields byte
// by byte.
bool PlainPrepareBitmapBlock(std::uint8_t* block, std::size_t size, std::int32_t* colorTableBytes)
{
    // The fields read below reach up to byte 35, so a shorter block is turned away before any of
    // them is touched.
    if (size < 40)
        return false;
    const std::uint32_t headerSize = Little32(block);
    const std::int32_t width = static_cast<std::int32_t>(Little32(block + 4));
    // The signed conversion matters: a negative height is allowed and marks an image stored top
    // row first.
    const std::int32_t height = static_cast<std::int32_t>(Little32(block + 8));
    const int bitCount = block[14] | block[15] << 8;
    const std::uint32_t compression = Little32(block + 16);
    const std::uint32_t statedSize = Little32(block + 20);
    const std::uint32_t colorsUsed = Little32(block + 32);

    if (headerSize < 40 || headerSize > size)
        return false;
    if (width < 1 || width > 16384 || height == 0 || height < -16384 || height > 16384)
        return false;
    // Each compression value goes with certain bit counts only; a compression above 3 leaves
    // matching false.
    bool matching = false;
    if (compression == 0)
        matching = bitCount == 1 || bitCount == 4 || bitCount == 8 || bitCount == 16 || bitCount == 24 || bitCount == 32;
    else if (compression == 1)
        matching = bitCount == 8;
    else if (compression == 2)
        matching = bitCount == 4;
    else if (compression == 3)
        matching = bitCount == 16 || bitCount == 32;
    if (!matching)
        return false;

    const long long rows = height < 0 ? -static_cast<long long>(height) : height;
    // Rounds a row up to whole bytes and then to a multiple of four. For 16 pixels of 24 bits that
    // is 48 bytes, times 16 rows 768. The 64-bit type holds the product for the largest sizes
    // allowed above.
    const long long computed = ((static_cast<long long>(bitCount) * width + 7) / 8 + 3) / 4 * rows * 4;
    long long imageSize = statedSize;
    if (imageSize == 0) {
        // The length of run-length data cannot be worked out from width and height, so a missing
        // size is an error here.
        if (compression == 1 || compression == 2)
            return false;
        // A stated size larger than the computed one is kept and used below; only a smaller one is
        // refused.
        imageSize = computed;
    } else if ((compression == 0 || compression == 3) && imageSize < computed) {
        return false;
    }
    // Counts what lies between the first 40 bytes and the image, so the rest of a longer header is
    // included. The small image gives 808 - 40 - 768 = 0.
    const long long tableBytes = static_cast<long long>(size) - 40 - imageSize;
    if (tableBytes < 0)
        return false;
    // A 40-byte header with compression 3 is followed by three colour masks of four bytes each.
    long long tableNeeded = (compression == 3 && headerSize == 40) ? 12 : 0;
    if (bitCount <= 8) {
        if (colorsUsed > (1u << bitCount))
            return false;
        // A count of 0 stands for the full table at these depths: 8 bits need 256 entries, 1024
        // bytes.
        tableNeeded += (colorsUsed == 0 ? (1LL << bitCount) : colorsUsed) * 4LL;
    } else {
        tableNeeded += colorsUsed * 4LL;
    }
    // Header, masks and colour table must fit in front of the image. The small image just fits,
    // with 40 against 808 - 768.
    if (headerSize + tableNeeded > static_cast<long long>(size) - imageSize)
        return false;
    // The block is changed only after every check has passed, so a refused block stays as it was.
    // The size goes in low byte first: 768 becomes 0, 3, 0, 0.
    if (statedSize == 0) {
        const auto stored = static_cast<std::uint32_t>(imageSize);
        for (int i = 0; i < 4; ++i)
            block[20 + i] = static_cast<std::uint8_t>(stored >> (8 * i));
    }
    *colorTableBytes = static_cast<std::int32_t>(tableBytes);
    return true;
}

// A bitmap file without its file header: 40-byte header, no colour table,
// 24-bit pixels, image size field 0.
std::vector<std::uint8_t> Image24(std::int32_t width, std::int32_t height)
{
    const std::size_t pixels = static_cast<std::size_t>((width * 3 + 3) / 4 * 4) * height;
    std::vector<std::uint8_t> block(40 + pixels);
    // Copies the value in the machine's own byte order, which matches Little32 only on a
    // little-endian machine.
    auto put32 = [&](std::size_t at, std::uint32_t value) { std::memcpy(&block[at], &value, 4); };
    put32(0, 40);
    put32(4, static_cast<std::uint32_t>(width));
    put32(8, static_cast<std::uint32_t>(height));
    block[12] = 1;   // planes
    block[14] = 24;  // bit count
    // As 31 is odd, the pattern runs through all 256 byte values before it repeats.
    for (std::size_t i = 40; i < block.size(); ++i)
        block[i] = static_cast<std::uint8_t>(i * 31);
    return block;
}

// The images' pixels follow their 40-byte header, as their file header says.
constexpr std::uint32_t kPixelOffset = 14 + 40;

bool PrepareAtPixelOffset(std::uint8_t* block, std::size_t size, std::int32_t* colorTableBytes)
{
    return PrepareBitmapBlock(block, size, kPixelOffset, colorTableBytes);
}

std::vector<std::uint8_t> ImageOfArg(std::int64_t kind)
{
    return kind == 1 ? Image24(512, 683) : Image24(16, 16);
}

void VerifyChecks(const std::vector<std::uint8_t>& image, benchmark::State& state)
{
    // Each function gets its own copy because it writes the image size into the block; comparing
    // whole blocks then covers that field too.
    std::vector<std::uint8_t> ours = image, plain = image;
    std::int32_t ourTable = -1, plainTable = -1;
    const bool ourAccepted = PrepareAtPixelOffset(ours.data(), ours.size(), &ourTable);
    const bool plainAccepted = PlainPrepareBitmapBlock(plain.data(), plain.size(), &plainTable);
    bench::VerifyOrAbort(ourAccepted && plainAccepted, "PrepareBitmapBlock", "accepted");
    bench::VerifyOrAbort(ourTable == plainTable, "PrepareBitmapBlock", "colour table bytes");
    bench::VerifyOrAbort(ours == plain, "PrepareBitmapBlock", "block bytes");
    state.counters["bytes"] = static_cast<double>(image.size());
}

// Each round starts from the file's header again: the image size field 0.
template <typename Prepare>
void TimeChecks(benchmark::State& state, Prepare prepare)
{
    std::vector<std::uint8_t> image = ImageOfArg(state.range(0));
    VerifyChecks(image, state);
    std::int32_t tableBytes = 0;
    for (auto _ : state) {
        // The round before stored a size. Without this reset, later rounds would take the path for
        // a stated size and skip the store.
        std::memset(&image[20], 0, 4);
        benchmark::DoNotOptimize(prepare(image.data(), image.size(), &tableBytes));
        benchmark::ClobberMemory();
    }
}

void BM_PrepareBitmapBlock(benchmark::State& state)
{
    TimeChecks(state, PrepareAtPixelOffset);
}

void BM_PrepareBitmapBlockReference(benchmark::State& state)
{
    TimeChecks(state, PlainPrepareBitmapBlock);
}

} // namespace

// Argument 0: 16 x 16 (808 bytes); 1: 512 x 683 (about 1 MB).
BENCHMARK(BM_PrepareBitmapBlock)->Arg(0)->Arg(1);
BENCHMARK(BM_PrepareBitmapBlockReference)->Arg(0)->Arg(1);
