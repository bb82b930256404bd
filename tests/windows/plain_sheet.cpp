/*
 * Builds two small dialog templates in memory, shows them as the pages of a PropertySheetW sheet
 * and measures how much the process still holds after many opens. RunPlainSheet does one open,
 * driven through the ui helpers while the modal call runs. PlainSheetGrowth makes one open that is
 * not counted, takes a count, runs the cycles, counts again and returns the differences.
 */
#include "tests/windows/plain_sheet.h"

#include <commctrl.h>
#include <prsht.h>

#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <vector>

#include <gtest/gtest.h>

#include "tests/support/gdi_objects.h"
#include "tests/support/open_handles.h"
#include "tests/support/ui_driver.h"
#include "tests/support/user_objects.h"

namespace harness {

namespace {

constexpr wchar_t kCaption[] = L"Plain Sheet";

// An in-memory dialog template: a child page of 200 x 100 dialog units with
// one static text.
class PageTemplate {
public:
    // The order and width of the Add calls are the binary layout the system parses: dialog header,
    // menu, class, caption, font, then the one control. Each width is spelled out because a
    // literal's own type would write the wrong number of words.
    explicit PageTemplate(const wchar_t* text)
    {
        Add<DWORD>(WS_CHILD | WS_CAPTION | DS_SETFONT | DS_3DLOOK);  // style
        Add<DWORD>(0);                                              // extended style
        Add<WORD>(1);                                               // controls
        Add<short>(0), Add<short>(0), Add<short>(200), Add<short>(100);
        Add<WORD>(0), Add<WORD>(0), AddText(L"");  // no menu, the default class, no caption
        // DS_SETFONT in the style announces these two fields; without the flag they would be read
        // as the start of the control.
        Add<WORD>(8), AddText(L"MS Shell Dlg");
        Align();
        Add<DWORD>(WS_CHILD | WS_VISIBLE | SS_LEFT);
        Add<DWORD>(0);
        Add<short>(7), Add<short>(7), Add<short>(186), Add<short>(20);
        Add<WORD>(0xFFFF);  // no identifier
        Add<WORD>(0xFFFF), Add<WORD>(0x0082);  // the static class
        AddText(text);
        Add<WORD>(0);  // no creation data
    }
    // Points into the vector's storage, so it holds only while this object lives. Nothing is added
    // after the constructor.
    const DLGTEMPLATE* get() const { return reinterpret_cast<const DLGTEMPLATE*>(words_.data()); }

private:
    template <typename T>
    void Add(T value)
    {
        static_assert(sizeof(T) % sizeof(WORD) == 0);
        WORD parts[sizeof(T) / sizeof(WORD)];
        std::memcpy(parts, &value, sizeof value);
        words_.insert(words_.end(), parts, parts + sizeof(T) / sizeof(WORD));
    }
    void AddText(const wchar_t* text)
    {
        for (const wchar_t* c = text; *c != 0; ++c)
            Add<WORD>(*c);
        Add<WORD>(0);
    }
    void Align()  // items start on a DWORD boundary
    {
        // The size counts 16-bit words, so an odd count is off the boundary. Here 26 words precede
        // the control and nothing is added; a typeface one letter longer would make 27 and get one
        // zero word.
        if (words_.size() % 2 != 0)
            Add<WORD>(0);
    }

    std::vector<WORD> words_;
};

// FALSE leaves the sheet's notifications unanswered, so neither a page change nor OK is held back.
INT_PTR CALLBACK PlainPageProc(HWND, UINT message, WPARAM, LPARAM)
{
    return message == WM_INITDIALOG ? TRUE : FALSE;
}

}  // namespace

INT_PTR RunPlainSheet(bool confirm)
{
    // Both templates stay on this stack frame until the sheet has closed, because the pages hold
    // bare pointers into them.
    const PageTemplate first(L"The first page of a sheet of the system's own.");
    const PageTemplate second(L"The second page.");
    PROPSHEETPAGEW pages[2] = {};
    const PageTemplate* templates[2] = {&first, &second};
    const wchar_t* titles[2] = {L"First", L"Second"};
    for (int i = 0; i < 2; ++i) {
        pages[i].dwSize = sizeof pages[i];
        pages[i].dwFlags = PSP_DLGINDIRECT | PSP_USETITLE;
        pages[i].pResource = templates[i]->get();
        pages[i].pfnDlgProc = PlainPageProc;
        pages[i].pszTitle = titles[i];
    }
    PROPSHEETHEADERW header = {};
    header.dwSize = sizeof header;
    header.dwFlags = PSH_PROPSHEETPAGE | PSH_NOAPPLYNOW;
    header.pszCaption = kCaption;
    header.nPages = 2;
    header.ppsp = pages;
    return ui::RunModal([&] { return PropertySheetW(&header); },
                        [&] {
                            HWND sheet = ui::WaitForSheet(kCaption);
                            if (sheet == nullptr) {
                                ADD_FAILURE() << "the plain sheet did not show up";
                                return;
                            }
                            // A sheet creates a page's window when the page is first shown, so
                            // without this step the second page would never be part of the count.
                            ui::SelectSheetPage(sheet, 1);
                            ui::PaintNow(ui::SheetPage(sheet, 1));
                            ui::SelectSheetPage(sheet, 0);
                            ui::PressSheetButton(sheet, confirm ? PSBTN_OK : PSBTN_CANCEL);
                        });
}

SheetHoldings CountSheetHoldings(HWND settleWindow)
{
    ui::SettleDcCache(settleWindow);
    return {ui::LiveGdiObjects(), ui::LiveUserObjects(), ui::OpenHandles()};
}

SheetHoldings PlainSheetGrowth(HWND settleWindow, int cycles)
{
    RunPlainSheet(true);
    const SheetHoldings before = CountSheetHoldings(settleWindow);
    // Odd cycles cancel and even ones confirm: 3 cycles give Cancel, OK, Cancel, with results 0,
    // 1, 0.
    for (int number = 1; number <= cycles; ++number)
        EXPECT_EQ(RunPlainSheet(number % 2 == 0), number % 2 == 0 ? 1 : 0) << "plain sheet, cycle " << number;
    const SheetHoldings after = CountSheetHoldings(settleWindow);
    return {std::abs(after.drawingObjects - before.drawingObjects), std::abs(after.userObjects - before.userObjects),
            std::abs(after.handles - before.handles)};
}

}  // namespace harness
