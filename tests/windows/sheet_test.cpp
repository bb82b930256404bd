// The sheet as the user meets it: caption, pages, buttons, owner, Cancel.
#include "tests/windows/sheet_fixture.h"

#include <commctrl.h>

namespace {

// Opens the real sheet, reads its tabs, captions, buttons and owner from a second thread, and
// checks that closing it without OK returns 0 and leaves the outputs alone. LookAtSheet gathers
// the visible state into a SheetLook while the window exists, with TabTitles reading the tab
// control, and the checks follow once the sheet has closed. Each lambda given to OpenSheet has to
// end by closing the sheet, since the call returns only then.
std::vector<std::wstring> TabTitles(HWND sheet)
{
    std::vector<std::wstring> titles;
    HWND tabs = FindWindowExW(sheet, nullptr, WC_TABCONTROLW, nullptr);
    const int count = static_cast<int>(SendMessageW(tabs, TCM_GETITEMCOUNT, 0, 0));
    for (int i = 0; i < count; ++i) {
        // A fresh zeroed buffer for each tab, so a failed query yields an empty title and not the
        // previous one.
        wchar_t text[128] = {};
        TCITEMW item = {};
        item.mask = TCIF_TEXT;
        item.pszText = text;
        item.cchTextMax = 128;
        SendMessageW(tabs, TCM_GETITEMW, i, reinterpret_cast<LPARAM>(&item));
        titles.push_back(text);
    }
    return titles;
}

// A snapshot that outlives the sheet. The defaults are the opposite of what the test expects, so a
// look that never happened fails: Apply starts as shown, and the owner as -1 because null is the
// expected answer.
struct SheetLook {
    std::wstring caption[2];
    std::vector<std::wstring> tabs;
    bool okShown = false, cancelShown = false, helpShown = false, applyShown = true;
    bool helpEnabled[2] = {false, false};
    HWND owner = reinterpret_cast<HWND>(-1);
};

SheetLook LookAtSheet(HWND sheet)
{
    SheetLook look;
    look.tabs = TabTitles(sheet);
    look.owner = GetWindow(sheet, GW_OWNER);
    look.okShown = ui::IsShown(ui::SheetButton(sheet, IDOK));
    look.cancelShown = ui::IsShown(ui::SheetButton(sheet, IDCANCEL));
    look.helpShown = ui::IsShown(ui::SheetButton(sheet, IDHELP));
    HWND apply = ui::SheetButton(sheet, 0x3021);
    // A button that does not exist counts as not shown, so the sheet may either hide Apply or
    // leave it out.
    look.applyShown = apply != nullptr && ui::IsShown(apply);
    // Caption and Help can change with the page, so they are read after each selection. The sheet
    // is left on its second page.
    for (int page = 0; page < 2; ++page) {
        ui::SelectSheetPage(sheet, page);
        look.caption[page] = ui::WindowText(sheet);
        look.helpEnabled[page] = ui::IsEnabled(ui::SheetButton(sheet, IDHELP));
    }
    return look;
}

TEST_F(SheetTest, ShowsTwoPagesUnderOneCaptionWithOkCancelAndHelp)
{
    SheetLook look;
    const INT_PTR result = OpenSheet([&](HWND sheet) {
        look = LookAtSheet(sheet);
        ui::PressSheetButton(sheet, PSBTN_CANCEL);
    });
    EXPECT_EQ(result, 0);
    EXPECT_EQ(look.caption[0], L"Destination Settings");
    EXPECT_EQ(look.caption[1], L"Destination Settings");
    EXPECT_EQ(look.tabs, (std::vector<std::wstring>{L"Destination Settings", L"Cover Sheet"}));
    EXPECT_TRUE(look.okShown);
    EXPECT_TRUE(look.cancelShown);
    EXPECT_TRUE(look.helpShown);
    EXPECT_FALSE(look.applyShown);
    EXPECT_TRUE(look.helpEnabled[0]);
    EXPECT_TRUE(look.helpEnabled[1]);
    EXPECT_EQ(look.owner, nullptr);  // no active window on the calling thread
}

TEST_F(SheetTest, TheActiveWindowOfTheCallingThreadOwnsTheSheet)
{
    // The active window belongs to a thread, so the host window is created and activated on the
    // thread that will call OpenSheet, not on the one that drives the sheet.
    HWND host = CreateWindowExW(0, L"STATIC", L"fax host", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 200, 100, nullptr,
                                nullptr, nullptr, nullptr);
    ASSERT_NE(host, nullptr);
    SetForegroundWindow(host);
    SetActiveWindow(host);
    // Activation can be refused; stopping here keeps that from looking like a wrong owner.
    ASSERT_EQ(GetActiveWindow(), host);
    HWND owner = nullptr;
    OpenSheet([&](HWND sheet) {
        owner = GetWindow(sheet, GW_OWNER);
        ui::PressSheetButton(sheet, PSBTN_CANCEL);
    });
    EXPECT_EQ(owner, host);
    // Only after the sheet has closed, as destroying an owner also destroys the windows it owns.
    DestroyWindow(host);
}

TEST_F(SheetTest, CancelWritesNothingAndKeepsEarlierOutputs)
{
    // Filler that no save would produce, so any write to an output is noticed.
    const harness::Bytes earlierCover(1634, 0xA5);
    const harness::Bytes earlierCount = {9, 8, 7, 6, 5, 4, 3, 2};
    const harness::Bytes earlierRecipients(3 * 940, 0x5A);
    harness::WriteValue(prefix, L"CoverPagePout", earlierCover);
    harness::WriteValue(prefix, L"CountPout", earlierCount);
    harness::WriteValue(prefix, L"CountInfo", {0, 0, 0, 0, 0, 0, 0, 0});
    harness::WriteFileBytes(RecipientFile(), earlierRecipients);

    struct Case {
        const char* how;
        std::function<void(HWND)> close;
    } cases[] = {
        {"Cancel at once", [](HWND sheet) { ui::PressSheetButton(sheet, PSBTN_CANCEL); }},
        {"Cancel on the second page",
         [](HWND sheet) {
             ui::SelectSheetPage(sheet, 1);
             ui::PressSheetButton(sheet, PSBTN_CANCEL);
         }},
        {"close box", [](HWND sheet) { PostMessageW(sheet, WM_CLOSE, 0, 0); }},
    };
    // The outputs are planted once, before the loop; each way of closing must leave them intact
    // for the next.
    for (const Case& c : cases) {
        EXPECT_EQ(OpenSheet(c.close), 0) << c.how;
        EXPECT_EQ(harness::ReadValue(prefix, L"CoverPagePout"), earlierCover) << c.how;
        EXPECT_EQ(harness::ReadValue(prefix, L"CountPout"), earlierCount) << c.how;
        EXPECT_EQ(harness::ReadFileBytes(RecipientFile()), earlierRecipients) << c.how;
    }
}

// Complements the test above: with nothing stored beforehand, Cancel must not create empty or
// default outputs either.
TEST_F(SheetTest, CancelWithoutEarlierOutputsCreatesNone)
{
    EXPECT_EQ(OpenSheet([](HWND sheet) { ui::PressSheetButton(sheet, PSBTN_CANCEL); }), 0);
    EXPECT_FALSE(harness::ReadValue(prefix, L"CoverPagePout").has_value());
    EXPECT_FALSE(harness::ReadValue(prefix, L"CountPout").has_value());
    EXPECT_FALSE(harness::ReadFileBytes(RecipientFile()).has_value());
}

}  // namespace
