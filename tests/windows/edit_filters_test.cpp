// The edit filters on real boxes: the pages' own boxes through the library,
// and the Sender Information template's boxes with the filters wired as that
// dialog wires them.
#include "faxsheet/base/filter_rules_win.h"

#include "faxsheet/resources/faxsheet_ids.h"
#include "tests/windows/sheet_fixture.h"

namespace {

constexpr int kDestinationPage = 0;
constexpr int kCoverPage = 1;

// Holds copies taken while the window exists, so the checks can run after the sheet or dialog has
// closed.
struct BoxResult {
    std::wstring text;
    ui::Selection selection;
};

BoxResult PasteInto(HWND box, const std::wstring& pasted)
{
    // A failed paste is recorded but doesn't end the function: gtest's ASSERT macros need a void
    // return, and the caller still gets one result for each case.
    EXPECT_TRUE(ui::Paste(box, pasted));
    return {ui::WindowText(box), ui::EditSelection(box)};
}

// `caret` counts in the filtered text. For "12a3" the letter at index 2 goes, and the caret is
// expected at 2, between the 2 and the 3 of "123".
struct PasteCase {
    int page;
    int box;
    std::wstring pasted, text;
    DWORD caret;
};

TEST_F(SheetTest, PagesRemoveRejectedCharsOfAPasteAndPutTheCaretAtTheFirst)
{
    const PasteCase cases[] = {
        {kDestinationPage, IDC_DEST_FAX, L"1,2,3", L"123", 1},   // the comma by the plain filter
        {kDestinationPage, IDC_DEST_FAX, L"12a3", L"123", 2},    // the letter by the dial filter
        // The plain filter, run first, removes the comma and the quote, and it
        // places the caret last: at the comma's index.
        {kDestinationPage, IDC_DEST_FAX, L"a,1p\"P#", L"1P#", 1},
        {kDestinationPage, IDC_DEST_NAME, L"\"x\"", L"x", 0},
        {kDestinationPage, IDC_DEST_NAME, L"Smith, John (\u00D6)", L"Smith John (\u00D6)", 5},
        {kCoverPage, IDC_COVER_SUBJECT, L"Q3, \"final\"", L"Q3 final", 2},
    };
    std::vector<BoxResult> results;
    OpenSheet([&](HWND sheet) {
        for (const PasteCase& c : cases) {
            // A property sheet creates a page's window when the page is first selected, so the
            // selection has to come before the lookup of the box.
            ui::SelectSheetPage(sheet, c.page);
            HWND box = GetDlgItem(ui::SheetPage(sheet, c.page), c.box);
            // Several cases share a box, and text left by the case before would mix with the new
            // paste.
            ui::SetText(box, L"");
            results.push_back(PasteInto(box, c.pasted));
        }
        ui::PressSheetButton(sheet, PSBTN_CANCEL);
    });
    // Results and cases are paired by index, so a run that stopped early must end here, before the
    // loop compares anything.
    ASSERT_EQ(results.size(), std::size(cases));
    for (std::size_t i = 0; i < results.size(); ++i) {
        EXPECT_EQ(results[i].text, cases[i].text) << i;
        EXPECT_EQ(results[i].selection.start, cases[i].caret) << i;
        EXPECT_EQ(results[i].selection.end, cases[i].caret) << i;
    }
}

TEST_F(SheetTest, APassingTextIsNotWrittenBack)
{
    // Starts outside the 14-character text, so the checks for 2 and 5 fail if the sheet callback
    // never gets as far as reading the selection.
    ui::Selection afterChange{99, 99};
    std::wstring text;
    OpenSheet([&](HWND sheet) {
        HWND page = ui::SheetPage(sheet, kDestinationPage);
        HWND box = GetDlgItem(page, IDC_DEST_FAX);
        ui::SetText(box, L"+49 30-1234*#P");
        // A range in the middle of the text shows a rewrite: setting an edit control's text resets
        // its selection, so 2 to 5 survives only if the box is left alone.
        ui::SelectEditText(box, 2, 5);
        // The box reports a change: the filters run and find nothing to remove.
        SendMessageTimeoutW(page, WM_COMMAND, MAKEWPARAM(IDC_DEST_FAX, EN_CHANGE), reinterpret_cast<LPARAM>(box),
                            SMTO_NORMAL, ui::kTimeoutMs, nullptr);
        afterChange = ui::EditSelection(box);
        text = ui::WindowText(box);
        ui::PressSheetButton(sheet, PSBTN_CANCEL);
    });
    EXPECT_EQ(text, L"+49 30-1234*#P");
    EXPECT_EQ(afterChange.start, 2u);
    EXPECT_EQ(afterChange.end, 5u);
}

// The Sender Information template, with each box's filter run on its change.
INT_PTR CALLBACK FilteredDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM)
{
    switch (message) {
    case WM_INITDIALOG:
        // The test finds the dialog by this title, so it must match the one given to
        // WaitForWindow.
        SetWindowTextW(dialog, L"Filter test");
        return TRUE;
    case WM_COMMAND:
        // A control's notification has its code in the high word and its id in the low word. The
        // closing IDCANCEL is posted with a high word of 0, so it falls through to the other
        // branch.
        if (HIWORD(wParam) == EN_CHANGE) {
            const int box = LOWORD(wParam);
            if (box == IDC_SENDER_TELEPHONE || box == IDC_SENDER_FAX)
                FilterDialText(dialog, box);
            else if (box == IDC_SENDER_EMAIL)
                FilterEmailText(dialog, box);
            else
                FilterPlainText(dialog, box);
        } else if (LOWORD(wParam) == IDCANCEL) {
            EndDialog(dialog, 0);
        }
        return TRUE;
    default:
        return FALSE;
    }
}

// The caret belongs at the first character removed, whatever goes after it: "a b+c@d" loses the
// space at 1 and the plus at 3 and expects 1. The e-mail address that passes whole keeps the caret
// where the paste left it, after its 16 characters. These boxes sit in one dialog, so the page
// number plays no part.
TEST_F(SheetTest, DialAndEmailBoxesKeepOnlyTheirCharacters)
{
    const PasteCase cases[] = {
        {0, IDC_SENDER_TELEPHONE, L"12a3", L"123", 2},
        {0, IDC_SENDER_FAX, L"p0P 1+2-3*4#", L"0P 1+2-3*4#", 0},  // small p out, capital P stays
        {0, IDC_SENDER_EMAIL, L"ann.b_c-d@x9.ORG", L"ann.b_c-d@x9.ORG", 16},
        {0, IDC_SENDER_EMAIL, L"a b+c@d", L"abc@d", 1},
        {0, IDC_SENDER_ADDRESS, L"1 Main St, \"Apt\" 4", L"1 Main St Apt 4", 9},
    };
    std::vector<BoxResult> results;
    ui::RunModal(
        [&] {
            return DialogBoxParamW(library->module(), MAKEINTRESOURCEW(IDD_SENDER_DIALOG), nullptr,
                                   FilteredDialogProc, 0);
        },
        [&] {
            HWND dialog = ui::WaitForWindow(L"Filter test");
            // Leaves only this lambda. The size check after RunModal is what then stops the test.
            ASSERT_NE(dialog, nullptr);
            for (const PasteCase& c : cases) {
                HWND box = GetDlgItem(dialog, c.box);
                ui::SetText(box, L"");
                results.push_back(PasteInto(box, c.pasted));
            }
            PostMessageW(dialog, WM_COMMAND, IDCANCEL, 0);
        });
    ASSERT_EQ(results.size(), std::size(cases));
    for (std::size_t i = 0; i < results.size(); ++i) {
        EXPECT_EQ(results[i].text, cases[i].text) << i;
        EXPECT_EQ(results[i].selection.end, cases[i].caret) << i;
    }
}

// Leading spaces are skipped and the first character that can't continue the number ends it, so "
// 12abc" gives 12. Text with no number at its start gives 0, and values outside 32 bits stop at
// the nearest limit: 2147483648, one too many, gives INT32_MAX.
TEST(TextToNumber, ReadsTheLeadingNumberOfABoxText)
{
    struct Case {
        std::wstring text;
        std::int32_t value;
    } cases[] = {
        {L"", 0},       {L"abc", 0},           {L" 12abc", 12},         {L"-5", -5},
        {L"+100", 100}, {L"2147483648", INT32_MAX}, {L"-2147483649", INT32_MIN},
        {std::wstring(5000, L'9'), INT32_MAX},  // longer than the conversion's room
        {L"\u00E912", 0},
    };
    // A failure prints the length of the text rather than the text, which for one case is 5000
    // digits.
    for (const auto& c : cases)
        EXPECT_EQ(TextToNumber(c.text.c_str()), c.value) << c.text.size();
    EXPECT_EQ(TextToNumber(nullptr), 0);
}

}  // namespace
