// The Cover Sheet page on a public corpus of BMP files that nobody here wrote
// (tests/windows/bmp-corpus: g/ well-formed, q/ questionable, b/ invalid).
// Each file is the cover logo in turn: the page must draw it right or refuse
// it (nothing drawn), never fault or hang, and OK must save a sound record.
// Every g/ file must be drawn right. "Right" is judged against ImageMagick's
// decoding of the file (a PPM the build writes beside the file, colours
// without alpha, as GDI draws them): each drawn pixel must lie within the
// colour range of the source pixels it shows (see Compare). A file ImageMagick
// cannot decode has no reference: we may refuse it, and one we draw is listed
// as drawn but unchecked (only b/ and q/ files; a g/ file without a reference
// fails). The test prints one line per file: drawn right, refused or unchecked.
#include "tests/windows/cover_page_fixture.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

namespace {

// The preview's zoom: the largest the page's box offers. A 127 x 64 image is
// drawn 44 x 22 preview pixels.
constexpr std::int16_t kZoom = 400;
constexpr int kPixelsPerUnitAt100 = 1150;  // at zoom 100, 11.5 image pixels per preview pixel

// A drawn pixel strays when a channel lies more than kTolerance outside the
// range of its source pixels; a picture is drawn right when at most
// kStrayLimit of its pixels stray. Measured under Wine: every picture drawn
// has no stray pixel, the farthest any channel lies outside its range is 8.
// Compared with a reference flipped top to bottom, with red and blue swapped,
// shifted by 10 pixels or wrapped by 29 bytes, every coloured picture has 2 %
// to 72 % of its pixels stray.
constexpr int kTolerance = 24;
constexpr double kStrayLimit = 0.005;

struct Reference {
    int width = 0, height = 0;
    std::vector<std::uint8_t> rgb;  // rows top to bottom, red, green, blue
};

// A binary PPM ("P6") with a maximum of 255, as ImageMagick writes it.
std::optional<Reference> ReadPpm(const std::wstring& path)
{
    const auto bytes = harness::ReadFileBytes(path);
    if (!bytes || bytes->size() < 2 || (*bytes)[0] != 'P' || (*bytes)[1] != '6')
        return std::nullopt;
    std::size_t at = 2;
    auto number = [&]() -> long {
        while (at < bytes->size()) {
            const char c = static_cast<char>((*bytes)[at]);
            if (c == '#') {
                while (at < bytes->size() && (*bytes)[at] != '\n')
                    ++at;
            } else if (c == ' ' || c == '\t' || c == '\r' || c == '\n') {
                ++at;
            } else {
                break;
            }
        }
        long value = -1;
        while (at < bytes->size() && (*bytes)[at] >= '0' && (*bytes)[at] <= '9') {
            value = (value < 0 ? 0 : value * 10) + ((*bytes)[at] - '0');
            ++at;
            if (value > 100000)
                return -1;
        }
        return value;
    };
    Reference reference;
    reference.width = static_cast<int>(number());
    reference.height = static_cast<int>(number());
    const long maximum = number();
    ++at;  // the one white space before the samples
    const std::size_t samples = static_cast<std::size_t>(std::max(reference.width, 0)) *
                                static_cast<std::size_t>(std::max(reference.height, 0)) * 3;
    if (reference.width <= 0 || reference.height <= 0 || maximum != 255 || bytes->size() - std::min(at, bytes->size()) < samples)
        return std::nullopt;
    reference.rgb.assign(bytes->begin() + static_cast<std::ptrdiff_t>(at),
                         bytes->begin() + static_cast<std::ptrdiff_t>(at + samples));
    return reference;
}

struct Agreement {
    double strayShare = 0;  // share of drawn pixels outside their source's range by more than the tolerance
    int worst = 0;          // the largest distance outside the range, any pixel and channel
};

// Compares the picture drawn at `drawn` (preview pixels) with the reference.
// A drawn pixel shows the source pixels it covers, widened by one on every
// side; whatever the stretching does (nearest pixel, averaging, halftone), each
// of its channels lies between the smallest and the largest value there.
Agreement Compare(const Capture& preview, const RECT& drawn, const Reference& reference)
{
    const int width = drawn.right - drawn.left, height = drawn.bottom - drawn.top;
    Agreement agreement;
    int strays = 0;
    for (int y = 0; y < height; ++y) {
        const int sy0 = std::max(0, y * reference.height / height - 1);
        const int sy1 = std::min(reference.height, (y + 1) * reference.height / height + 1);
        for (int x = 0; x < width; ++x) {
            const int sx0 = std::max(0, x * reference.width / width - 1);
            const int sx1 = std::min(reference.width, (x + 1) * reference.width / width + 1);
            int low[3] = {255, 255, 255}, high[3] = {0, 0, 0};
            for (int sy = sy0; sy < sy1; ++sy) {
                for (int sx = sx0; sx < sx1; ++sx) {
                    const std::uint8_t* pixel = &reference.rgb[(static_cast<std::size_t>(sy) * reference.width + sx) * 3];
                    for (int channel = 0; channel < 3; ++channel) {
                        low[channel] = std::min<int>(low[channel], pixel[channel]);
                        high[channel] = std::max<int>(high[channel], pixel[channel]);
                    }
                }
            }
            const COLORREF shown = preview.at(drawn.left + x, drawn.top + y);
            const int value[3] = {GetRValue(shown), GetGValue(shown), GetBValue(shown)};
            int distance = 0;
            for (int channel = 0; channel < 3; ++channel)
                distance = std::max({distance, low[channel] - value[channel], value[channel] - high[channel]});
            agreement.worst = std::max(agreement.worst, distance);
            strays += distance > kTolerance;
        }
    }
    agreement.strayShare = static_cast<double>(strays) / (static_cast<double>(width) * height);
    return agreement;
}

std::vector<std::wstring> BitmapsIn(const std::wstring& folder)
{
    std::vector<std::wstring> names;
    WIN32_FIND_DATAW found = {};
    HANDLE search = FindFirstFileW((folder + L"*.bmp").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE)
        return names;
    do {
        names.push_back(found.cFileName);
    } while (FindNextFileW(search, &found));
    FindClose(search);
    std::sort(names.begin(), names.end());
    return names;
}

class BmpCorpusTest : public SheetTest {
protected:
    void SetUp() override
    {
        SheetTest::SetUp();
        driverFolder = DriverFolder();
        harness::WriteFileBytes(TemplatePath(), ToBytes("[DEFINE]\r\nCOUNT=1\r\n[STYLE1]\r\nTITLE_STRING=FAX\r\n"));
    }
    void TearDown() override
    {
        DeleteFileW(TemplatePath().c_str());
        DeleteFileW(ImagePath().c_str());
        RemoveDirectoryW(driverFolder.c_str());
        SheetTest::TearDown();
    }
    static harness::Bytes ToBytes(const std::string& text) { return harness::Bytes(text.begin(), text.end()); }
    std::wstring TemplatePath() const { return driverFolder + prefix + L"CP.INI"; }
    std::wstring ImagePath() const { return driverFolder + L"corpus.bmp"; }
    CoverSheetSettings ReadSaved() const { return ReadSavedCover(prefix); }

    std::wstring driverFolder;
};

TEST_F(BmpCorpusTest, EveryFileIsDrawnRightOrRefusedAndTheSheetSaves)
{
    const std::wstring corpus = harness::ProgramFolder() + L"bmp-corpus\\";
    const struct {
        const wchar_t* folder;
        std::size_t files;
        bool mustDraw;
    } folders[] = {{L"g", 27, true}, {L"q", 41, false}, {L"b", 20, false}};
    int drawnRight = 0, refused = 0, unchecked = 0;
    for (const auto& folder : folders) {
        const std::wstring path = corpus + folder.folder + L"\\";
        const auto names = BitmapsIn(path);
        EXPECT_EQ(names.size(), folder.files) << Narrow(path);
        for (const std::wstring& name : names) {
            const std::string what = Narrow(std::wstring(folder.folder) + L"/" + name);
            const auto file = harness::ReadFileBytes(path + name);
            ASSERT_TRUE(file.has_value()) << what;
            harness::WriteFileBytes(ImagePath(), *file);
            const std::wstring stem = name.substr(0, name.size() - 4);
            const std::optional<Reference> reference = ReadPpm(path + stem + L".ppm");

            auto saved = ZeroRecord<CoverSheetSettings>();
            saved.orientation = 1;
            saved.coverStyle = 1;
            saved.imageEnabled = 1;
            saved.imageZoom = kZoom;
            StoreInSlot(saved.imagePath, TextView(ImagePath().c_str()));
            const std::int16_t unset[4] = {-7, -7, -7, -7};
            std::memcpy(saved.previewImageRect, unset, sizeof unset);
            harness::DeleteSettings(prefix);
            WriteDriverPath(prefix, driverFolder);
            harness::WriteValue(prefix, L"CoverPagePout", harness::BytesOf(saved));

            const int faultsBefore = guard->faultCount();
            Capture preview;
            const INT_PTR result = OpenSheet([&](HWND sheet) {
                ui::SelectSheetPage(sheet, kCoverPage);
                preview = CaptureShownPreview(ui::SheetPage(sheet, kCoverPage));
                ui::SelectSheetPage(sheet, 0);
                harness::ConfirmWithTypedDestination(sheet);
            });
            EXPECT_EQ(guard->faultCount(), faultsBefore) << what << ": " << guard->describe();
            EXPECT_EQ(result, 1) << what;
            const CoverSheetSettings record = ReadSaved();
            EXPECT_EQ(std::u16string(record.imagePath), std::u16string(saved.imagePath)) << what;
            EXPECT_EQ(record.imageEnabled, 1) << what;
            EXPECT_EQ(record.imageZoom, kZoom) << what;
            const std::int16_t* r = record.previewImageRect;
            const bool drawn = std::memcmp(r, unset, sizeof unset) != 0;

            if (!drawn) {
                ++refused;
                std::printf("refused            %s%s\n", what.c_str(), reference ? "" : " (ImageMagick cannot decode it)");
                EXPECT_FALSE(folder.mustDraw) << what << " must be drawn";
                continue;
            }
            if (!reference) {
                ++unchecked;
                std::printf("drawn, unchecked   %s (ImageMagick cannot decode it)\n", what.c_str());
                EXPECT_FALSE(folder.mustDraw) << what << " has no reference";
                continue;
            }
            // The drawn size follows from the image's own: zoom x pixels / 1150.
            EXPECT_EQ(r[2] - r[0], kZoom * reference->width / kPixelsPerUnitAt100) << what;
            EXPECT_EQ(r[3] - r[1], kZoom * reference->height / kPixelsPerUnitAt100) << what;
            const RECT shown = {r[0] + 2, r[1] + 2, r[2] + 2, r[3] + 2};
            if (shown.right - shown.left <= 0 || shown.bottom - shown.top <= 0) {
                ADD_FAILURE() << what << ": an empty rectangle";
                continue;
            }
            const Agreement agreement = Compare(preview, shown, *reference);
            const bool right = agreement.strayShare <= kStrayLimit;
            drawnRight += right;
            std::printf("%-18s %s (%.1f %% of the pixels stray, by up to %d)\n", right ? "drawn right" : "drawn WRONG",
                        what.c_str(), agreement.strayShare * 100, agreement.worst);
            EXPECT_TRUE(right) << what << " is drawn unlike its decoding: " << agreement.strayShare * 100
                               << " % of the pixels stray, by up to " << agreement.worst;
        }
    }
    std::printf("%d drawn right, %d refused, %d drawn unchecked\n", drawnRight, refused, unchecked);
}

}  // namespace
