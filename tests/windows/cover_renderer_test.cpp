// The cover sheet miniature drawn by the real renderer into a memory surface,
// from template files written here and read with the system's profile
// functions; checked by its pixels.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <cwchar>
#include <fstream>
#include <string>
#include <vector>

#include "faxsheet/base/heap_block.h"
#include "faxsheet/base/record_arrays.h"
#include "faxsheet/base/settings_store.h"
#include "faxsheet/base/text_slots.h"
#include "faxsheet/base/text_slots_win.h"
#include "faxsheet/core/sheet_context.h"
#include "faxsheet/cover/cover_face_win.h"
#include "faxsheet/cover/cover_renderer.h"
#include "faxsheet/cover/cover_template_win.h"
#include "tests/support/gdi_objects.h"

namespace {

constexpr int kWidth = 560;
constexpr int kHeight = 720;
// The preview page: canvas (24, 24, 624, 804), 600 x 780 units drawn into
// 499 x 649 pixels from (21, 21).
constexpr std::int16_t kPreviewPage[4] = {20, 20, 520, 670};
constexpr int L = 24, T = 24, R = 624, B = 804;

int ToX(int canvasX)
{
    return 21 + (canvasX - L) * 499 / (R - L);
}

int ToY(int canvasY)
{
    return 21 + (canvasY - T) * 649 / (B - T);
}

std::wstring TempFolder()
{
    wchar_t temp[MAX_PATH] = {};
    GetTempPathW(MAX_PATH, temp);
    std::wstring folder = std::wstring(temp) + L"faxsheet-cover\\";
    CreateDirectoryW(folder.c_str(), nullptr);
    return folder;
}

UserRecord Person(const wchar_t* name)
{
    UserRecord user;
    std::memset(&user, 0, sizeof user);
    StoreInSlot(user.name, TextView(name));
    return user;
}

class CoverRendererTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        folder = TempFolder();
        context = static_cast<SheetContext*>(AllocateZeroed(sizeof(SheetContext)));
        context->instance = GetModuleHandleW(nullptr);
        wcscpy(context->driverFolder, folder.c_str());
        wcscpy(context->modelPrefix, L"RTEST");
        context->counts = static_cast<CountRecord*>(AllocateZeroed(sizeof(CountRecord)));
        context->coverSettings = static_cast<CoverSheetSettings*>(AllocateZeroed(sizeof(CoverSheetSettings)));
        for (UserRecord** array : {&context->destinationUsers, &context->typedDestinations, &context->availableUsers})
            *array = static_cast<UserRecord*>(AllocateZeroed(kEmptyFileBlockBytes));
        context->destinationGroups = static_cast<GroupRecord*>(AllocateZeroed(kEmptyFileBlockBytes));
        settings = context->coverSettings;
        std::memcpy(settings->previewPageRect, kPreviewPage, sizeof kPreviewPage);
        settings->coverStyle = 1;

        BITMAPINFO info = {};
        info.bmiHeader.biSize = sizeof info.bmiHeader;
        info.bmiHeader.biWidth = kWidth;
        info.bmiHeader.biHeight = -kHeight;
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        HDC screen = GetDC(nullptr);
        bitmap = CreateDIBSection(screen, &info, DIB_RGB_COLORS, reinterpret_cast<void**>(&pixels), nullptr, 0);
        target = CreateCompatibleDC(screen);
        ReleaseDC(nullptr, screen);
        firstBitmap = SelectObject(target, bitmap);
    }
    void TearDown() override
    {
        SelectObject(target, firstBitmap);
        DeleteDC(target);
        DeleteObject(bitmap);
        ReleaseSheetContext(context);
        DeleteFileW(TemplatePath().c_str());
    }

    std::wstring TemplatePath() const { return folder + L"RTESTCP.INI"; }
    void WriteTemplate(const std::string& text) const
    {
        std::ofstream file(TemplatePath().c_str(), std::ios::binary);
        file << text;
    }
    void Render(int orientation = 1)
    {
        RECT all = {0, 0, kWidth, kHeight};
        HBRUSH gray = CreateSolidBrush(RGB(128, 128, 128));
        FillRect(target, &all, gray);
        DeleteObject(gray);
        const std::wstring path = TemplatePath();
        const CoverSheetContent content = {context->instance, path.c_str(), RecipientSourcesOf(*context),
                                           context->recipientCount};
        RenderCoverSheet(target, *settings, orientation, content);
        GdiFlush();
    }
    // Brightness 0..255 of a pixel of the target.
    int Level(int x, int y) const
    {
        const std::uint32_t pixel = pixels[y * kWidth + x];
        return static_cast<int>(((pixel >> 16) & 0xFF) + ((pixel >> 8) & 0xFF) + (pixel & 0xFF)) / 3;
    }
    int DarkInRect(int left, int top, int right, int bottom, int below = 200) const
    {
        int count = 0;
        for (int y = top; y < bottom; ++y)
            for (int x = left; x < right; ++x)
                count += Level(x, y) < below ? 1 : 0;
        return count;
    }
    void AddTyped(int count)
    {
        for (int i = 0; i < count; ++i) {
            const UserRecord user = Person(L"Typed Recipient Name");
            ASSERT_TRUE(AppendRecord(context->typedDestinations, context->typedDestinationCount, user,
                                     ProcessHeapBlocks()));
        }
        context->recipientCount = count;
    }

    std::wstring folder;
    SheetContext* context = nullptr;
    CoverSheetSettings* settings = nullptr;
    HBITMAP bitmap = nullptr;
    HGDIOBJ firstBitmap = nullptr;
    HDC target = nullptr;
    std::uint32_t* pixels = nullptr;
};

const char kBoxedStyle[] =
    "[DEFINE]\r\nCOUNT=1\r\n[STYLE1]\r\nTITLE_STRING=WWW\r\nTITLE_FONTSIZE=60\r\nTITLE_X=50\r\nTITLE_Y=40\r\n"
    "RECTANGLE=1\r\nLINE_COUNT=1\r\nLINE1_SX=20\r\nLINE1_SY=200\r\nLINE1_EX=-20\r\nLINE1_EY=200\r\n";

TEST_F(CoverRendererTest, DrawsTheWhitePageTheBoxedTitleAndTheLines)
{
    WriteTemplate(kBoxedStyle);
    Render();
    // Outside the page the target is untouched; inside, away from drawing, white.
    EXPECT_EQ(Level(10, 10), 128);
    EXPECT_EQ(Level(kWidth - 5, kHeight - 5), 128);
    EXPECT_GT(Level(ToX(300), ToY(500)), 250);
    EXPECT_GT(Level(ToX(L + 5), ToY(T + 5)), 250);

    // The black box spans the title as measured, one unit wider on each side.
    HDC measure = CreateCompatibleDC(target);
    const wchar_t* face = CoverFaceName(measure, {CoverFace::MsSansSerif, 60, 0, 0});
    HFONT font = CreateFontW(60, 0, 0, 0, FW_NORMAL, 0, 0, 0, 0, 0, 0, 0, 0, face);
    HGDIOBJ first = SelectObject(measure, font);
    SIZE title = {};
    GetTextExtentPoint32W(measure, L"WWW", 3, &title);
    SelectObject(measure, first);
    DeleteObject(font);
    DeleteDC(measure);
    const int boxLeft = L + 50 - 1, boxRight = L + 50 + title.cx + 1;
    const int boxTop = T + 40, boxBottom = T + 40 + title.cy;
    // The bottom rows of the box lie below the glyphs: solid black.
    const int row = ToY(boxBottom - 3);
    int left = -1, right = -1;
    for (int x = 0; x < kWidth; ++x) {
        if (Level(x, row) < 64) {
            if (left < 0)
                left = x;
            right = x;
        }
    }
    EXPECT_NEAR(left, ToX(boxLeft + 1), 2);
    EXPECT_NEAR(right, ToX(boxRight - 1), 2);
    EXPECT_GT(Level(ToX(boxLeft) - 3, row), 200);
    EXPECT_GT(Level(ToX(boxRight) + 3, row), 200);
    EXPECT_GT(Level(ToX(boxLeft + 5), ToY(boxTop) - 3), 200);
    // White title letters inside the box.
    EXPECT_GT(DarkInRect(ToX(boxLeft + 2), ToY(boxTop + 2), ToX(boxRight - 2), ToY(boxBottom - 2), 64), 0);
    int whiteInside = 0;
    for (int y = ToY(boxTop + 2); y < ToY(boxBottom - 2); ++y)
        for (int x = ToX(boxLeft + 2); x < ToX(boxRight - 2); ++x)
            whiteInside += Level(x, y) > 200 ? 1 : 0;
    EXPECT_GT(whiteInside, 0);

    // The template line at 200, from 20 in from the left to 20 in from the right.
    EXPECT_LT(Level(ToX(L + 300), ToY(T + 200)), 200);
    EXPECT_LT(Level(ToX(L + 25), ToY(T + 200)), 200);
    EXPECT_GT(Level(ToX(L + 10), ToY(T + 200)), 240);
    // The fixed line at B - 20, from L + 15 to R - 15.
    EXPECT_LT(Level(ToX(L + 300), ToY(B - 20)), 200);
    EXPECT_LT(Level(ToX(L + 20), ToY(B - 20)), 200);
    EXPECT_GT(Level(ToX(L + 8), ToY(B - 20)), 240);
    EXPECT_GT(Level(ToX(R - 8), ToY(B - 20)), 240);
}

// The sizes the system's "MS Sans Serif" is made in, when it is a bitmap font.
std::vector<int> SansSerifBitmapHeights(HDC dc)
{
    LOGFONTW wanted = {};
    wanted.lfCharSet = DEFAULT_CHARSET;
    wcscpy(wanted.lfFaceName, L"MS Sans Serif");
    std::vector<int> heights;
    EnumFontFamiliesExW(
        dc, &wanted,
        [](const LOGFONTW*, const TEXTMETRICW* metrics, DWORD type, LPARAM data) -> int {
            if (type & RASTER_FONTTYPE)
                reinterpret_cast<std::vector<int>*>(data)->push_back(metrics->tmHeight);
            return 1;
        },
        reinterpret_cast<LPARAM>(&heights), 0);
    return heights;
}

// A title of any height is drawn that high, as a larger display asks: the
// named face where it has that size (as every face that scales has), the
// scalable face of its family where the named one is a bitmap font of other
// sizes. The subject and body faces keep their names.
TEST(CoverFaces, TheTitleFaceDrawsAtTheHeightAsked)
{
    HDC dc = CreateCompatibleDC(nullptr);
    const std::vector<int> ownHeights = SansSerifBitmapHeights(dc);
    std::printf("MS Sans Serif: %s\n", ownHeights.empty() ? "no bitmap sizes" : "a bitmap font");
    for (int height = 8; height <= 60; ++height) {
        SCOPED_TRACE("height " + std::to_string(height));
        const wchar_t* face = CoverFaceName(dc, {CoverFace::MsSansSerif, height, 0, 0});
        const bool own =
            ownHeights.empty() || std::find(ownHeights.begin(), ownHeights.end(), height) != ownHeights.end();
        EXPECT_STREQ(face, own ? L"MS Sans Serif" : L"Microsoft Sans Serif");
        HFONT font = CreateFontW(height, 0, 0, 0, FW_NORMAL, 0, 0, 0, 0, 0, 0, 0, 0, face);
        HGDIOBJ first = SelectObject(dc, font);
        TEXTMETRICW metrics = {};
        GetTextMetricsW(dc, &metrics);
        SelectObject(dc, first);
        DeleteObject(font);
        // Scalable faces round a cell to a pixel either way.
        EXPECT_NEAR(metrics.tmHeight, height, 1);
    }
    EXPECT_STREQ(CoverFaceName(dc, {CoverFace::Arial, 21, 0, 0}), L"Arial");
    EXPECT_STREQ(CoverFaceName(dc, {CoverFace::MsSansSerif, 0, 0, 0}), L"MS Sans Serif");
    DeleteDC(dc);
}

TEST_F(CoverRendererTest, TheSenderBlockShowsOnlyWhenItsSwitchIsOn)
{
    WriteTemplate(kBoxedStyle);
    settings->sender = Person(L"Victoria Ashdown, the sender of this fax");
    for (int on : {0, 1}) {
        settings->senderEnabled = static_cast<std::int16_t>(on);
        Render();
        const int marks = DarkInRect(ToX((L + R) / 2), ToY(B - 20) + 2, ToX(R) - 1, ToY(B) - 1);
        if (on)
            EXPECT_GT(marks, 10);
        else
            EXPECT_EQ(marks, 0);
    }
}

TEST_F(CoverRendererTest, ElevenPortraitRecipientsReadAsAllUsers)
{
    WriteTemplate(kBoxedStyle);
    settings->destinationsEnabled = 1;
    // The list starts 2 units under the last line's start, at 202.
    auto rowsWithText = [&] {
        int rows = 0;
        for (int y = ToY(T + 203); y < ToY(B - 21); ++y)
            rows += DarkInRect(ToX(L + 15), y, ToX(R) - 1, y + 1) > 0 ? 1 : 0;
        return rows;
    };
    AddTyped(10);
    Render(1);
    const int tenRows = rowsWithText();
    AddTyped(1);  // 11 now
    context->recipientCount = 11;
    Render(1);
    const int elevenRows = rowsWithText();
    Render(2);  // landscape: 5 at most
    const int landscapeRows = rowsWithText();
    EXPECT_GT(tenRows, 3 * elevenRows);
    EXPECT_GT(elevenRows, 0);
    EXPECT_EQ(landscapeRows, elevenRows);
}

TEST_F(CoverRendererTest, RendersLeaveNoDrawingObjectBehind)
{
    WriteTemplate(kBoxedStyle);
    settings->subjectEnabled = settings->senderEnabled = settings->dateTimeEnabled = 1;
    settings->destinationsEnabled = 1;
    AddTyped(3);
    Render();  // the canvas is made once, at the first render
    const int before = ui::LiveGdiObjects();
    for (int i = 0; i < 100; ++i)
        Render();
    EXPECT_EQ(ui::LiveGdiObjects(), before);
}

TEST_F(CoverRendererTest, TheTemplateFileIsReadWithTheProfileRules)
{
    WriteTemplate("[define]\r\ncount=4\r\ncharset=128\r\n"
                  "[STYLE3]\r\nTITLE_STRING=" + std::string(200, 'T') + "\r\nALIGN=center\r\nTITLE_X=-12abc\r\n"
                  "LINE_COUNT=1\r\nLINE1_SX=-15\r\n"
                  "[style4]\r\nALIGN=CENTER\r\nTITLE_X=77\r\n");
    CoverTemplateFile file;
    const TemplateSource source = OpenCoverTemplateFile(TemplatePath().c_str(), file);
    EXPECT_EQ(ReadStyleCount(source), 4);
    CoverTemplate cover;
    ReadCoverTemplate(source, 3, cover);
    EXPECT_EQ(cover.charset, 128);
    EXPECT_EQ(std::u16string(cover.title), std::u16string(127, u'T'));
    EXPECT_FALSE(cover.centered);
    EXPECT_EQ(cover.titleX, -12);
    EXPECT_EQ(cover.lines[0].startX, -15);
    ReadCoverTemplate(source, 4, cover);
    EXPECT_TRUE(cover.centered);
    EXPECT_EQ(cover.titleX, 0);
    EXPECT_EQ(std::u16string(cover.title), u"FAX");
    ReadCoverTemplate(source, 9, cover);  // no such section
    EXPECT_EQ(std::u16string(cover.title), u"FAX");
    EXPECT_EQ(cover.lineCount, 0);
}

// Every key of the template read through the file's source, which reads each
// section once, gives what the profile functions give for that key alone.
TEST_F(CoverRendererTest, KeysReadBySectionAreThoseOfTheProfileFunctions)
{
    const std::string tricky = "[DEFINE]\r\nCOUNT=0x10\r\nCHARSET = 128 \r\n"
                               "[style1]\r\n a = +5 \r\nb=  7\r\nc=\"12\"\r\nd=12\"\r\ne=\"quoted text\"\r\nf='x\r\n"
                               "g=\"\"\r\nnoequals\r\nh=1\r\nH=2\r\n;comment=3\r\ni=-2147483649\r\nj=4294967297\r\n"
                               "k=000000000000000000000000000000012\r\nl=\r\nm= - 5\r\n  n  =  spaced value  \r\n"
                               "o=\"" + std::string(126, 'o') + "\"\r\np=" + std::string(200, '9') + "\r\n"
                               "[STYLE1]\r\nh=9\r\nz=1\r\n";
    // A section too large to hold is read key by key.
    const std::string large = "[DEFINE]\r\nCOUNT=2\r\n[STYLE1]\r\nTITLE_STRING=" + std::string(300000, 'T') +
                              "\r\nh=-12abc\r\n";
    // Not asked: ";comment", a comment line that sections do not list and
    // that no template key can name.
    const char16_t* const keys[] = {u"COUNT", u"CHARSET", u"a", u"b", u"c", u"d", u"e", u"f", u"g", u"noequals",
                                    u"h", u"i", u"j", u"k", u"l", u"m", u"n", u"o", u"p",
                                    u"z", u"TITLE_STRING", u"missing"};
    for (const std::string& text : {tricky, large}) {
        WriteTemplate(text);
        CoverTemplateFile file;
        const std::wstring path = TemplatePath();
        const TemplateSource source = OpenCoverTemplateFile(path.c_str(), file);
        for (const char16_t* key : keys) {
            const bool define = std::u16string(key) == u"COUNT" || std::u16string(key) == u"CHARSET";
            const char16_t* section = define ? u"DEFINE" : u"STYLE1";
            const auto* wideSection = reinterpret_cast<const wchar_t*>(section);
            const auto* wideKey = reinterpret_cast<const wchar_t*>(key);
            const std::string name(key, key + std::char_traits<char16_t>::length(key));
            EXPECT_EQ(source.readNumber(source.context, section, key, 77),
                      static_cast<std::int32_t>(GetPrivateProfileIntW(wideSection, wideKey, 77, path.c_str())))
                << name;
            for (std::size_t units : {std::size_t{128}, std::size_t{30}, std::size_t{4}}) {
                char16_t ours[128] = {};
                wchar_t theirs[128] = {};
                source.readText(source.context, section, key, u"DEF", ours, units);
                GetPrivateProfileStringW(wideSection, wideKey, L"DEF", theirs, static_cast<DWORD>(units), path.c_str());
                EXPECT_EQ(std::u16string(ours), std::u16string(reinterpret_cast<const char16_t*>(theirs)))
                    << name << " in " << units;
            }
        }
    }
}

}  // namespace
