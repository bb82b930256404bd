// The Cover Sheet page on hostile files: cover sheet templates with absurd
// numbers and broken text, and cover images in every shape a bitmap file can
// take, sound or damaged. The page must draw what it can, refuse the rest
// without drawing a byte of it, and OK must still save.
#include "tests/windows/cover_page_fixture.h"

#include <algorithm>

namespace {

// Feeds the Cover Sheet page template files and bitmaps, then checks the sheet's result and the
// settings it saved. Each case writes its file into the driver folder, clears the settings, points
// the driver path at that folder and opens the sheet. The callback works the page while the sheet
// is open and confirms it; only then is the saved record read back. The bitmap cases start from
// generated pictures, some of them altered byte by byte, and also compare a pixel of the captured
// preview.
void WriteText(const std::wstring& path, const std::string& text)
{
    harness::WriteFileBytes(path, harness::Bytes(text.begin(), text.end()));
}

// Reads little-endian, the byte order of bitmap headers. The top byte is cast before its shift,
// because 0x80 or more would otherwise run into the sign bit of an int. Nothing checks the range,
// so at + 3 must lie inside the bytes.
std::uint32_t Get32(const harness::Bytes& bytes, std::size_t at)
{
    return bytes[at] | bytes[at + 1] << 8 | bytes[at + 2] << 16 | static_cast<std::uint32_t>(bytes[at + 3]) << 24;
}

// Overwrites four bytes in place, lowest first: 108 becomes 6C 00 00 00. The buffer must already
// reach that far. Negative numbers are passed as their two's complement.
void Put32(harness::Bytes& bytes, std::size_t at, std::uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        bytes[at + i] = static_cast<std::uint8_t>(value >> (8 * i));
}

class HostileCoverTest : public SheetTest {
protected:
    void SetUp() override
    {
        SheetTest::SetUp();
        driverFolder = DriverFolder();
    }
    void TearDown() override
    {
        // The files go first, since RemoveDirectoryW removes only an empty folder.
        DeleteFileW(TemplatePath().c_str());
        DeleteFileW(ImagePath().c_str());
        RemoveDirectoryW(driverFolder.c_str());
        SheetTest::TearDown();
    }
    std::wstring TemplatePath() const { return driverFolder + prefix + L"CP.INI"; }
    std::wstring ImagePath() const { return driverFolder + L"image.bmp"; }
    CoverSheetSettings ReadSaved() const { return ReadSavedCover(prefix); }

    std::wstring driverFolder;
};

TEST_F(HostileCoverTest, TemplatesWithAbsurdNumbersDrawEveryStyleAndSave)
{
    const std::string twoLines = "LINE_COUNT=2\r\nLINE1_SX=0\r\nLINE1_SY=0\r\nLINE1_EX=100\r\nLINE1_EY=100\r\n";
    struct Case {
        const char* what;
        std::string text;
    } cases[] = {
        {"a million styles", "[DEFINE]\r\nCOUNT=1000000\r\n[STYLE1]\r\nTITLE_STRING=ONE\r\n"},
        {"a negative style count", "[DEFINE]\r\nCOUNT=-5\r\n[STYLE1]\r\nTITLE_STRING=ONE\r\n"},
        {"a style count beyond 32 bits", "[DEFINE]\r\nCOUNT=99999999999999999999\r\n"},
        {"a style count that is no number", "[DEFINE]\r\nCOUNT=three\r\n"},
        {"the largest font", "[DEFINE]\r\nCOUNT=1\r\n[STYLE1]\r\nTITLE_FONTSIZE=2147483647\r\nRECTANGLE=1\r\n"},
        {"the most negative font", "[DEFINE]\r\nCOUNT=1\r\n[STYLE1]\r\nTITLE_FONTSIZE=-2147483648\r\n"},
        {"coordinates at the ends of 32 bits",
         "[DEFINE]\r\nCOUNT=2\r\n[STYLE1]\r\nTITLE_X=2147483647\r\nTITLE_Y=-2147483648\r\nRECTANGLE=1\r\n"
         "LINE_COUNT=1\r\nLINE1_SX=-2147483648\r\nLINE1_SY=2147483647\r\nLINE1_EX=2147483647\r\nLINE1_EY=-2147483648\r\n"
         "[STYLE2]\r\nALIGN=CENTER\r\nTITLE_Y=2147483647\r\nTITLE_FONTSIZE=100000\r\n"},
        {"a billion lines", "[DEFINE]\r\nCOUNT=1\r\n[STYLE1]\r\nLINE_COUNT=1000000000\r\n" + twoLines.substr(14)},
        {"a negative line count", "[DEFINE]\r\nCOUNT=1\r\n[STYLE1]\r\nLINE_COUNT=-1\r\n" + twoLines.substr(14)},
        {"odd character sets", "[DEFINE]\r\nCOUNT=3\r\nCHARSET=300\r\n[STYLE1]\r\n[STYLE2]\r\n[STYLE3]\r\n"},
        {"a title of 100 KB", "[DEFINE]\r\nCOUNT=1\r\n[STYLE1]\r\nTITLE_STRING=" + std::string(100000, 'T') +
                                  "\r\nALIGN=" + std::string(5000, 'C') + "\r\n"},
        {"binary garbage", std::string("\x00\xff[DEFINE\x00]\r\nCOUNT=\x01\x02\r\n\xfe\xfe\x00\x00[STYLE1]", 32)},
        {"an empty file", ""},
        {"text in UTF-16", std::string("\xff\xfe[\0D\0E\0F\0I\0N\0E\0]\0\r\0\n\0C\0O\0U\0N\0T\0=\0002\0\r\0\n\0", 40)},
    };
    for (const Case& c : cases) {
        WriteText(TemplatePath(), c.text);
        harness::DeleteSettings(prefix);
        WriteDriverPath(prefix, driverFolder);
        int styles = -1;
        const INT_PTR result = OpenSheet([&](HWND sheet) {
            ui::SelectSheetPage(sheet, kCoverPage);
            HWND page = ui::SheetPage(sheet, kCoverPage);
            HWND list = GetDlgItem(page, IDC_COVER_STYLE);
            DWORD_PTR count = 0;
            SendMessageTimeoutW(list, CB_GETCOUNT, 0, 0, SMTO_NORMAL, ui::kTimeoutMs, &count);
            styles = static_cast<int>(count);
            for (int style = styles - 1; style >= 0; --style) {
                ui::ChooseComboRow(list, style);
                ui::PaintNow(page);
            }
            // The last style shown stays chosen.
            ui::ChooseComboRow(list, styles - 1);
            ui::PaintNow(page);
            ui::SelectSheetPage(sheet, 0);
            harness::ConfirmWithTypedDestination(sheet);
        });
        EXPECT_EQ(result, 1) << c.what;
        EXPECT_GE(styles, 1) << c.what;  // "No Cover Sheet" at least
        EXPECT_LE(styles, 10) << c.what;
        EXPECT_EQ(ReadSaved().coverStyle, styles - 1) << c.what;
    }
}

// How a bitmap file is made for a case: an ImageMagick file, possibly changed
// by hand.
struct BitmapCase {
    const char* what;
    const wchar_t* source;                      // in the generated folder
    std::function<void(harness::Bytes&)> change;  // null: as generated
    // The colour expected in the middle of the drawn picture, or kRefused when no picture may be
    // drawn.
    enum Outcome { kRed, kBlack, kRefused } outcome;
    std::int16_t x = 0;  // stored position, percent
};

// Turns a bottom-up 24-bit picture into a top-down one: the rows are copied in reverse order and
// the height is made negative, so the picture looks the same. The height must be positive on
// entry. Rows are padded to a multiple of 4 bytes: 230 pixels take 690 bytes, stored as 692.
void TopDown(harness::Bytes& file)
{
    const std::uint32_t pixels = Get32(file, 10);
    const int width = static_cast<int>(Get32(file, 18)), height = static_cast<int>(Get32(file, 22));
    const std::size_t stride = (static_cast<std::size_t>(width) * 24 / 8 + 3) & ~std::size_t{3};
    harness::Bytes flipped(file.begin(), file.begin() + pixels);
    for (int row = height - 1; row >= 0; --row)
        flipped.insert(flipped.end(), file.begin() + pixels + row * stride, file.begin() + pixels + (row + 1) * stride);
    Put32(flipped, 22, static_cast<std::uint32_t>(-height));
    file = flipped;
}

// A V5 header (124 bytes) cut down to a V4 header (108 bytes).
void ToV4(harness::Bytes& file)
{
    // The fields that V5 adds are the last 16 bytes of its header, so cutting them leaves a
    // complete V4 header.
    file.erase(file.begin() + 14 + 108, file.begin() + 14 + 124);
    Put32(file, 14, 108);
    // The pixel offset counts from the start of the file, so it shrinks with the header; otherwise
    // reading would begin 16 bytes into the pixels.
    Put32(file, 10, Get32(file, 10) - 16);
    Put32(file, 2, static_cast<std::uint32_t>(file.size()));
}

// The 24-bit picture drawn again as a 4-bit image packed with RLE4: every row
// one run of colour 1 (red) and an end of line; an end of picture at the end.
void ToRle4(harness::Bytes& file)
{
    // Keeps the 14-byte file header and a 40-byte info header, so the source must have an info
    // header of exactly that size.
    harness::Bytes out(file.begin(), file.begin() + 54);
    out[28] = 4;  // bits
    out[29] = 0;
    Put32(out, 30, 2);  // BI_RLE4
    // 16 colours at 4 bytes each make the 64-byte table below. An entry holds blue, green, red and
    // a reserved byte, so the red of colour 1 is at 4 + 2.
    Put32(out, 46, 16);
    harness::Bytes table(64, 0);
    table[4 + 2] = 0xFF;  // colour 1: red
    out.insert(out.end(), table.begin(), table.end());
    Put32(out, 10, static_cast<std::uint32_t>(out.size()));
    harness::Bytes pixels;
    // The run length 230 and the 116 rows repeat the size in the copied header, so they must
    // change together with the source picture. 0x11 holds two pixels of colour 1.
    for (int row = 0; row < 116; ++row)
        pixels.insert(pixels.end(), {230, 0x11, 0, 0});
    pixels.insert(pixels.end(), {0, 1});
    // Packed pixels need their true size here, as it cannot be worked out from width and height:
    // 116 rows of 4 bytes plus 2 give 466.
    Put32(out, 34, static_cast<std::uint32_t>(pixels.size()));
    out.insert(out.end(), pixels.begin(), pixels.end());
    Put32(out, 2, static_cast<std::uint32_t>(out.size()));
    file = out;
}

TEST_F(HostileCoverTest, BitmapsOfEveryShapeAreDrawnOrRefusedAndTheSheetSaves)
{
    using Bytes = harness::Bytes;
    // The changes use fixed header offsets: 14 header size, 18 width, 22 height, 28 bit count, 30
    // compression, 34 image size, 46 colours used.
    const BitmapCase cases[] = {
        {"1 bit", L"bits1.bmp", nullptr, BitmapCase::kBlack},
        {"4 bits", L"bits4.bmp", nullptr, BitmapCase::kRed},
        {"8 bits", L"bits8.bmp", nullptr, BitmapCase::kRed},
        {"8 bits, RLE8", L"rle8.bmp", nullptr, BitmapCase::kRed},
        {"4 bits, RLE4 (by hand)", L"bits24.bmp", ToRle4, BitmapCase::kRed},
        {"16 bits with bit fields, V5 header", L"bits16-v5.bmp", nullptr, BitmapCase::kRed},
        {"24 bits", L"bits24.bmp", nullptr, BitmapCase::kRed},
        {"24 bits, V5 header", L"bits24-v5.bmp", nullptr, BitmapCase::kRed},
        {"24 bits, V4 header", L"bits24-v5.bmp", ToV4, BitmapCase::kRed},
        {"32 bits with alpha, V5 header", L"bits32-v5.bmp", nullptr, BitmapCase::kRed},
        {"top-down", L"bits24.bmp", TopDown, BitmapCase::kRed},
        {"an image size of 0, computed", L"bits24.bmp", [](Bytes& f) { Put32(f, 34, 0); }, BitmapCase::kRed},
        {"a stored position beyond 100 %", L"bits24.bmp", nullptr, BitmapCase::kRed, 103},
        {"bit fields without their masks", L"bits16-no-masks.bmp", nullptr, BitmapCase::kRefused},
        {"an OS/2 header of 12 bytes", L"os2.bmp", nullptr, BitmapCase::kRed},
        {"a PNG file named .bmp", L"png.bmp", nullptr, BitmapCase::kRefused},
        {"pixels cut short", L"bits24.bmp", [](Bytes& f) { f.resize(f.size() - 100); }, BitmapCase::kRefused},
        {"an image size larger than the file", L"bits24.bmp", [](Bytes& f) { Put32(f, 34, 0x7FFFFFF0); },
         BitmapCase::kRefused},
        {"RLE8 without an image size", L"rle8.bmp", [](Bytes& f) { Put32(f, 34, 0); }, BitmapCase::kRefused},
        {"a width of 0", L"bits24.bmp", [](Bytes& f) { Put32(f, 18, 0); }, BitmapCase::kRefused},
        {"a height of 0", L"bits24.bmp", [](Bytes& f) { Put32(f, 22, 0); }, BitmapCase::kRefused},
        {"a negative width", L"bits24.bmp", [](Bytes& f) { Put32(f, 18, static_cast<std::uint32_t>(-230)); },
         BitmapCase::kRefused},
        {"huge dimensions", L"bits24.bmp",
         [](Bytes& f) {
             // Such a width wraps in 32-bit arithmetic: 0x40000000 times 24 bits leaves 0, so a
             // row would seem to need no bytes at all.
             Put32(f, 18, 0x40000000);
             Put32(f, 22, 0x40000000);
         },
         BitmapCase::kRefused},
        {"the most negative height", L"bits24.bmp", [](Bytes& f) { Put32(f, 22, 0x80000000u); },
         BitmapCase::kRefused},
        {"a header size beyond the file", L"bits24.bmp", [](Bytes& f) { Put32(f, 14, 0x7FFFFFFF); },
         BitmapCase::kRefused},
        {"more colours than 8 bits have", L"bits8.bmp", [](Bytes& f) { Put32(f, 46, 100000); },
         BitmapCase::kRefused},
        {"a bit count of 7", L"bits24.bmp", [](Bytes& f) { f[28] = 7; }, BitmapCase::kRefused},
        {"RLE4 announced on 24 bits", L"bits24.bmp", [](Bytes& f) { Put32(f, 30, 2); }, BitmapCase::kRefused},
        {"JPEG compression", L"bits24.bmp", [](Bytes& f) { Put32(f, 30, 4); }, BitmapCase::kRefused},
        {"only the file header", L"bits24.bmp", [](Bytes& f) { f.resize(14); }, BitmapCase::kRefused},
        {"an empty file", L"bits24.bmp", [](Bytes& f) { f.clear(); }, BitmapCase::kRefused},
    };
    const std::wstring generated = harness::ProgramFolder() + L"hostile-bitmaps\\";
    WriteText(TemplatePath(), "[DEFINE]\r\nCOUNT=1\r\n[STYLE1]\r\nTITLE_STRING=FAX\r\n");
    for (const BitmapCase& c : cases) {
        // Read afresh for each case, so one case's changes never reach the next.
        auto file = harness::ReadFileBytes(generated + c.source);
        ASSERT_TRUE(file.has_value()) << "not generated: " << c.what;
        if (c.change)
            c.change(*file);
        harness::WriteFileBytes(ImagePath(), *file);

        auto saved = ZeroRecord<CoverSheetSettings>();
        saved.orientation = 1;
        saved.coverStyle = 1;
        saved.imageEnabled = 1;
        saved.imageZoom = 200;  // 230 x 116 pixels are 40 x 20 units of the preview
        saved.imageX = c.x;
        StoreInSlot(saved.imagePath, TextView(ImagePath().c_str()));
        // Marks the rectangle as unwritten. If all four values are still -7 after OK, the page
        // stored no rectangle for a drawn image.
        const std::int16_t unset[4] = {-7, -7, -7, -7};
        std::memcpy(saved.previewImageRect, unset, sizeof unset);
        harness::DeleteSettings(prefix);
        WriteDriverPath(prefix, driverFolder);
        // Has to follow DeleteSettings, which would otherwise wipe the prepared record.
        harness::WriteValue(prefix, L"CoverPagePout", harness::BytesOf(saved));

        Capture preview;
        const INT_PTR result = OpenSheet([&](HWND sheet) {
            ui::SelectSheetPage(sheet, kCoverPage);
            preview = CaptureShownPreview(ui::SheetPage(sheet, kCoverPage));
            ui::SelectSheetPage(sheet, 0);
            harness::ConfirmWithTypedDestination(sheet);
        });
        EXPECT_EQ(result, 1) << c.what;
        const CoverSheetSettings record = ReadSaved();
        // The path must survive OK even when the image itself was refused.
        EXPECT_EQ(std::u16string(record.imagePath), std::u16string(saved.imagePath)) << c.what;
        const std::int16_t* r = record.previewImageRect;
        const bool drawn = std::memcmp(r, unset, sizeof unset) != 0;
        if (c.outcome == BitmapCase::kRefused) {
            EXPECT_FALSE(drawn) << c.what;
            continue;
        }
        EXPECT_TRUE(drawn) << c.what;
        // Without a stored rectangle there is no point to sample.
        if (!drawn)
            continue;
        EXPECT_GT(r[2] - r[0], 2) << c.what;
        EXPECT_GT(r[3] - r[1], 1) << c.what;
        // The rectangle is left, top, right, bottom. Its centre is moved by 2 both ways to reach
        // the captured pixel: (10, 20, 50, 40) gives (32, 32).
        const COLORREF middle = preview.at(2 + (r[0] + r[2]) / 2, 2 + (r[1] + r[3]) / 2);
        if (c.outcome == BitmapCase::kRed) {
            // The limits are loose, so the test asks for a clearly red pixel, not an exact shade.
            EXPECT_GT(GetRValue(middle), 100) << c.what;
            EXPECT_LT(GetGValue(middle), 60) << c.what;
            EXPECT_LT(GetBValue(middle), 60) << c.what;
        } else {
            EXPECT_LT(GetRValue(middle) + GetGValue(middle) + GetBValue(middle), 150) << c.what;
        }
    }
}

}  // namespace
