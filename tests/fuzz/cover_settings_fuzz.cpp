// The cover records as read from the registry ("CoverPagePout", ours, and
// "CoverPageUI", the host's), each stored short, whole or not at all, through
// the preparation at open.
#include <cstddef>
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>

#include "faxsheet/base/cover_settings.h"
#include "tests/fuzz/fuzz_check.h"

namespace {

constexpr std::size_t kRecordBytes = sizeof(CoverSheetSettings);

// A registry value read into a record: what it holds and zeros past it; a
// value longer than the record reads as missing, all zeros.
void ReadValue(CoverSheetSettings& record, const std::uint8_t* value, std::size_t size)
{
    std::memset(&record, 0, sizeof record);
    if (size <= kRecordBytes && size > 0)
        std::memcpy(&record, value, size);
}

bool SameBytes(const void* a, const void* b, std::size_t size)
{
    return std::memcmp(a, b, size) == 0;
}

#define SAME_FIELD(a, b, field) SameBytes(&(a).field, &(b).field, sizeof (a).field)

} // namespace

// Input: one byte telling how much of the input is the saved record (that
// many times 8 bytes; 255: half the rest), the saved record's bytes, then the
// host's.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 1)
        return 0;
    const std::size_t rest = size - 1;
    const std::size_t savedBytes = data[0] == 0xFF ? rest / 2 : std::min<std::size_t>(data[0] * 8, rest);
    const auto working = std::make_unique<CoverSheetSettings>();
    const auto saved = std::make_unique<CoverSheetSettings>();
    const auto host = std::make_unique<CoverSheetSettings>();
    ReadValue(*saved, data + 1, savedBytes);
    ReadValue(*host, data + 1 + savedBytes, rest - savedBytes);
    *working = *saved;

    PrepareWorkingCoverSettings(*working, *host);

    FUZZ_CHECK(SAME_FIELD(*working, *host, sender));
    const std::int16_t first = host->paperWidth == 0 ? kLetterWidth : host->paperWidth;
    const std::int16_t second = host->paperWidth == 0 ? kLetterLength : host->paperLength;
    FUZZ_CHECK(working->paperWidth == std::min(first, second));
    FUZZ_CHECK(working->paperLength == std::max(first, second));
    FUZZ_CHECK(working->paperWidth <= working->paperLength);
    if (saved->imageZoom == 0) {
        FUZZ_CHECK(working->imageZoom == 100 && working->imageX == 50 && working->imageY == 50);
    } else {
        FUZZ_CHECK(working->imageZoom == saved->imageZoom && working->imageX == saved->imageX &&
                   working->imageY == saved->imageY);
    }
    // Everything else keeps its saved value, the orientation included.
    FUZZ_CHECK(SAME_FIELD(*working, *saved, orientation));
    FUZZ_CHECK(SAME_FIELD(*working, *saved, coverStyle));
    FUZZ_CHECK(SAME_FIELD(*working, *saved, imageEnabled));
    const std::size_t tail = offsetof(CoverSheetSettings, imagePath);
    FUZZ_CHECK(SameBytes(reinterpret_cast<const std::uint8_t*>(working.get()) + tail,
                         reinterpret_cast<const std::uint8_t*>(saved.get()) + tail, kRecordBytes - tail));
    return 0;
}
