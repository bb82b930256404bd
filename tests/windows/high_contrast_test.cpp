// The sheet in a high-contrast colour scheme, white on black (the run's
// prefix is set up by scripts/run-high-contrast): the pages, the lists, their
// row images and the Sender Information dialog are drawn in the system's
// colours, as the screen shows them; only the miniature of the paper in the
// preview stays black on white.
#include "tests/windows/cover_page_fixture.h"
#include "tests/windows/destination_page_driver.h"

#include <commctrl.h>

#include <algorithm>
#include <map>
#include <string>

namespace {

constexpr COLORREF kBlack = RGB(0, 0, 0);
constexpr COLORREF kWhite = RGB(255, 255, 255);

// A window as the screen shows it, frame and child controls, read at screen
// coordinates.
struct Shot {
    RECT frame = {};
    int width = 0, height = 0;
    std::vector<COLORREF> pixels;
    COLORREF at(POINT screen) const
    {
        const int x = screen.x - frame.left, y = screen.y - frame.top;
        return x >= 0 && y >= 0 && x < width && y < height ? pixels[static_cast<std::size_t>(y) * width + x]
                                                           : CLR_INVALID;
    }
    // How many pixels of the screen rectangle have `colour`.
    long Count(const RECT& screen, COLORREF colour) const
    {
        long count = 0;
        for (int y = screen.top; y < screen.bottom; ++y)
            for (int x = screen.left; x < screen.right; ++x)
                count += at({x, y}) == colour ? 1 : 0;
        return count;
    }
};

Shot TakeShot(HWND window)
{
    // Pending paints first, the controls' too (as the tools' window shots do).
    RedrawWindow(window, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
    SendMessageTimeoutW(window, WM_NULL, 0, 0, SMTO_NORMAL, ui::kTimeoutMs, nullptr);
    Shot shot;
    GetWindowRect(window, &shot.frame);
    if (!WindowFrameSize(window, shot.width, shot.height))
        return shot;
    HDC screen = GetDC(nullptr);
    HDC memory = CreateCompatibleDC(screen);
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = shot.width;
    info.bmiHeader.biHeight = -shot.height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    HGDIOBJ first = SelectObject(memory, bitmap);
    const bool copied = CopyWindowPixels(window, memory, shot.width, shot.height);
    GdiFlush();
    const auto* pixel = static_cast<const std::uint32_t*>(bits);
    if (copied && bits != nullptr)
        for (int i = 0; i < shot.width * shot.height; ++i)
            shot.pixels.push_back(RGB((pixel[i] >> 16) & 0xFF, (pixel[i] >> 8) & 0xFF, pixel[i] & 0xFF));
    else
        shot.width = shot.height = 0;
    SelectObject(memory, first);
    DeleteObject(bitmap);
    DeleteDC(memory);
    ReleaseDC(nullptr, screen);
    return shot;
}

RECT ScreenRect(HWND window)
{
    RECT rect = {};
    GetWindowRect(window, &rect);
    return rect;
}

// A point of `window`'s client area, on the screen.
POINT OnScreen(HWND window, int x, int y)
{
    POINT point = {x, y};
    ClientToScreen(window, &point);
    return point;
}

// The screen rectangle of a part of a list row (LVIR_ICON, LVIR_LABEL).
RECT RowPart(HWND list, int row, int part)
{
    RECT rect = {};
    rect.left = part;
    SendMessageW(list, LVM_GETITEMRECT, row, reinterpret_cast<LPARAM>(&rect));
    MapWindowPoints(list, nullptr, reinterpret_cast<POINT*>(&rect), 2);
    return rect;
}

std::string Colour(COLORREF colour)
{
    if (colour == CLR_DEFAULT)
        return "the default";
    if (colour == CLR_NONE)
        return "none";
    char text[32];
    std::snprintf(text, sizeof text, "(%d, %d, %d)", GetRValue(colour), GetGValue(colour), GetBValue(colour));
    return text;
}

#define EXPECT_COLOUR(actual, expected) EXPECT_EQ(Colour(actual), Colour(expected))

// The page's own face: the client area's top left corner, where no control
// lies, and a point between the controls.
void ExpectPageFace(const Shot& shot, HWND page, const char* what)
{
    SCOPED_TRACE(what);
    EXPECT_COLOUR(shot.at(OnScreen(page, 2, 2)), GetSysColor(COLOR_BTNFACE));
    RECT client = {};
    GetClientRect(page, &client);
    EXPECT_COLOUR(shot.at(OnScreen(page, client.right - 3, client.bottom - 3)), GetSysColor(COLOR_BTNFACE));
}

class HighContrastTest : public CoverPageTest {
protected:
    void SetUp() override
    {
        CoverPageTest::SetUp();
        const auto groups = std::vector<GroupRecord>{destinations::MakeGroup(L"Offices", L"u1,u2")};
        destinations::WriteAddressBook(prefix,
                                      {destinations::MakeUser(L"u1", L"Ann Archer", L"Archer Ltd", L"5550101"),
                                       destinations::MakeUser(L"u2", L"Bob Baker", L"Baker Co", L"5550102")},
                                      groups);
        StoreImage(saved, imagePath);
        saved.subjectEnabled = 1;
        StoreInSlot(saved.subject, u"Quarterly figures");
        saved.senderEnabled = 1;
        StoreSaved();
    }
};

TEST_F(HighContrastTest, TheRunIsInAHighContrastScheme)
{
    const std::map<int, COLORREF> scheme = {
        {COLOR_WINDOW, kBlack}, {COLOR_WINDOWTEXT, kWhite}, {COLOR_BTNFACE, kBlack}, {COLOR_BTNTEXT, kWhite}};
    for (const auto& [index, colour] : scheme)
        EXPECT_COLOUR(GetSysColor(index), colour) << "system colour " << index;
}

TEST_F(HighContrastTest, TheListsAndTheirRowImagesUseTheWindowColours)
{
    OpenSheet([&](HWND sheet) {
        HWND page = ui::SheetPage(sheet, 0);
        ASSERT_TRUE(harness::AddTypedDestination(sheet));
        const Shot shot = TakeShot(sheet);
        ASSERT_GT(shot.width, 0);
        ExpectPageFace(shot, page, "Destination Settings");
        for (int listId : {IDC_DEST_USER_LIST, IDC_DEST_DESTINATION_LIST}) {
            SCOPED_TRACE("list " + std::to_string(listId));
            HWND list = GetDlgItem(page, listId);
            EXPECT_COLOUR(static_cast<COLORREF>(SendMessageW(list, LVM_GETBKCOLOR, 0, 0)), GetSysColor(COLOR_WINDOW));
            // Text and its background: the system's (Wine answers "the
            // default" for a list that was given no colour of its own).
            const auto text = static_cast<COLORREF>(SendMessageW(list, LVM_GETTEXTCOLOR, 0, 0));
            EXPECT_TRUE(text == CLR_DEFAULT || text == GetSysColor(COLOR_WINDOWTEXT)) << Colour(text);
            const auto textBackground = static_cast<COLORREF>(SendMessageW(list, LVM_GETTEXTBKCOLOR, 0, 0));
            EXPECT_TRUE(textBackground == CLR_NONE || textBackground == CLR_DEFAULT ||
                        textBackground == GetSysColor(COLOR_WINDOW))
                << Colour(textBackground);
            const int rows = static_cast<int>(SendMessageW(list, LVM_GETITEMCOUNT, 0, 0));
            ASSERT_GT(rows, 0);
            // Below the last row: the list's background.
            const RECT last = RowPart(list, rows - 1, LVIR_BOUNDS);
            EXPECT_COLOUR(shot.at({last.left + 4, last.bottom + 4}), GetSysColor(COLOR_WINDOW));
            for (int row = 0; row < rows; ++row) {
                SCOPED_TRACE("row " + std::to_string(row));
                if (SendMessageW(list, LVM_GETITEMSTATE, row, LVIS_SELECTED) != 0)
                    continue;  // a selected row's image is blended with the highlight
                // The corners of the row image are the paper around its
                // picture: in the list's background colour, not white.
                const RECT icon = RowPart(list, row, LVIR_ICON);
                for (const POINT corner : {POINT{icon.left, icon.top}, POINT{icon.right - 1, icon.top},
                                           POINT{icon.left, icon.bottom - 1}, POINT{icon.right - 1, icon.bottom - 1}})
                    EXPECT_COLOUR(shot.at(corner), GetSysColor(COLOR_WINDOW));
                // The picture itself still shows: a fifth of the image at least
                // is not the background.
                const long area = (icon.right - icon.left) * (icon.bottom - icon.top);
                EXPECT_LT(shot.Count(icon, GetSysColor(COLOR_WINDOW)), area * 4 / 5);
                // The row's text is drawn in the window's text colour.
                EXPECT_GT(shot.Count(RowPart(list, row, LVIR_LABEL), GetSysColor(COLOR_WINDOWTEXT)), 10);
            }
        }
        ui::PressSheetButton(sheet, PSBTN_CANCEL);
    });
}

TEST_F(HighContrastTest, TheCoverPageIsInTheFaceColourAndOnlyThePaperIsWhite)
{
    Shot shot;
    RECT preview = {};  // the preview area on the screen
    WithCoverPage([&](HWND sheet, HWND page) {
        CaptureShownPreview(page);
        shot = TakeShot(sheet);
        ASSERT_GT(shot.width, 0);
        ExpectPageFace(shot, page, "Cover Sheet");
        preview = PreviewArea(page);
        MapWindowPoints(page, nullptr, reinterpret_cast<POINT*>(&preview), 2);
        // Around the back sheet: the face colour.
        EXPECT_COLOUR(shot.at({preview.left + 1, preview.top + 1}), GetSysColor(COLOR_BTNFACE));
        EXPECT_COLOUR(shot.at({preview.right - 2, preview.bottom - 2}), GetSysColor(COLOR_BTNFACE));
        // The page's check boxes are written in the button text colour.
        EXPECT_GT(shot.Count(ScreenRect(GetDlgItem(page, IDC_COVER_SUBJECT_CHECK)), GetSysColor(COLOR_BTNTEXT)), 10);
    });
    // The miniature's page, where OK saved its place in the preview: white
    // paper with black print on it (the title's box, the lines, the subject).
    const CoverSheetSettings record = ReadSaved();
    const RECT paper = {preview.left + record.previewPageRect[0], preview.top + record.previewPageRect[1],
                        preview.left + record.previewPageRect[2], preview.top + record.previewPageRect[3]};
    const long area = (paper.right - paper.left) * (paper.bottom - paper.top);
    ASSERT_GT(area, 1000);
    EXPECT_GT(shot.Count(paper, kWhite), area / 2);
    EXPECT_GT(shot.Count(paper, kBlack), area / 50);
}

TEST_F(HighContrastTest, TheSenderDialogUsesTheSystemColours)
{
    WithCoverPage([&](HWND, HWND page) {
        ui::Click(GetDlgItem(page, IDC_COVER_EDIT_SENDER));
        HWND dialog = ui::WaitForWindow(L"Sender Information");
        ASSERT_NE(dialog, nullptr);
        const Shot shot = TakeShot(dialog);
        ASSERT_GT(shot.width, 0);
        EXPECT_COLOUR(shot.at(OnScreen(dialog, 2, 2)), GetSysColor(COLOR_BTNFACE));
        // An empty box: the window colour inside its border.
        HWND box = GetDlgItem(dialog, IDC_SENDER_DEPARTMENT);
        RECT inside = {};
        GetClientRect(box, &inside);
        EXPECT_COLOUR(shot.at(OnScreen(box, inside.right - 3, inside.bottom / 2)), GetSysColor(COLOR_WINDOW));
        EXPECT_GT(shot.Count(ScreenRect(GetDlgItem(dialog, IDC_SENDER_NAME_LABEL)), GetSysColor(COLOR_BTNTEXT)), 10);
        PostMessageW(dialog, WM_COMMAND, IDCANCEL, 0);
        ui::WaitUntilGone(dialog);
    });
}

}  // namespace
