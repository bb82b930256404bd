// Shows that the UI test helpers work on real windows: a two-page property sheet built
// in memory, message boxes, and deliberate faults in window procedures.
#include "tests/support/fault_guard.h"
#include "tests/support/handle_count.h"
#include "tests/support/ui_driver.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace {

// Both the title ShowSheet gives the sheet and the text by which the drives find it, so the two
// cannot differ.
const std::wstring kSheetCaption = L"Support Selftest";
constexpr WORD kNameLabel = 100, kNameEdit = 101, kCheckButton = 102, kPeopleList = 201;
constexpr WORD kButtonAtom = 0x0080, kEditAtom = 0x0081, kStaticAtom = 0x0082;

// What the pages saw; the tests check it after the sheet has closed.
struct PageLog {
    int nameChanges = 0;
    std::wstring applied;
    int selectedByNotify = -1;
};
// Shared by all the tests: one that reads it resets it before showing the sheet, or it would see
// what an earlier sheet left behind.
PageLog g_log;

// A DLGTEMPLATE with its items, built in memory.
class DialogTemplate {
public:
    // Writes the fixed header: style in words 0-1, extended style in 2-3, item count in 4,
    // position and size in 5-8, then menu, class and caption. The font size and face name may
    // follow only because DS_SETFONT is set.
    DialogTemplate(DWORD style, short cx, short cy)
    {
        Dword(style | DS_SETFONT);
        Dword(0);   // extended style
        Word(0);    // item count, counted up by Add
        Word(0), Word(0), Word(cx), Word(cy);
        Word(0);    // no menu
        Word(0);    // the default dialog class
        Text(L"");  // no caption
        Word(8);
        Text(L"MS Shell Dlg");
    }
    // `className` is a predefined class atom (kEditAtom, ...) or, when zero, `classText`.
    void Add(DWORD style, short x, short y, short cx, short cy, WORD id, WORD classAtom, const wchar_t* classText,
             const wchar_t* text)
    {
        // An even number of WORDs is a whole number of DWORDs. The header takes 26 words, 13 of
        // them the font name with its zero, so the first item needs no padding; later ones depend
        // on the length of the texts before them.
        while (words_.size() % 2)  // items start on a DWORD boundary
            Word(0);
        Dword(style | WS_CHILD | WS_VISIBLE);
        Dword(0);
        Word(x), Word(y), Word(cx), Word(cy), Word(id);
        // The word 0xFFFF says that an atom follows; without it the system reads a zero-terminated
        // class name here.
        if (classAtom)
            Word(0xFFFF), Word(classAtom);
        else
            Text(classText);
        Text(text);
        Word(0);  // no creation data
        // Word 4 is the header's item count, after the two DWORDs of style. Three calls of Add
        // leave it at 3.
        ++words_[4];
    }
    // Points into the vector's storage, which a further Add may move: take it once all items are
    // in, and keep the object alive while the pointer is used.
    const DLGTEMPLATE* get() const { return reinterpret_cast<const DLGTEMPLATE*>(words_.data()); }

private:
    void Word(WORD value) { words_.push_back(value); }
    // Low word first, so that the pair reads as one DWORD in memory.
    void Dword(DWORD value) { Word(LOWORD(value)), Word(HIWORD(value)); }
    void Text(const wchar_t* text)
    {
        // Copies the terminating zero as well; an empty text thus becomes the single zero word
        // that stands for "none".
        do
            Word(*text);
        while (*text++);
    }
    std::vector<WORD> words_;
};

// Returns at most 255 characters, cutting longer text, and an empty string when the item cannot be
// read.
std::wstring ItemText(HWND page, int id)
{
    wchar_t text[256] = {};
    GetDlgItemTextW(page, id, text, 256);
    return text;
}

// Page 1: a name. "Check" shows it in a message box; "bad" is refused on OK.
INT_PTR CALLBACK NamePageProc(HWND page, UINT message, WPARAM wParam, LPARAM lParam)
{
    // The edit control reports changes made by a program as well as typed ones. PropSheet_Changed
    // tells the sheet, which is the page's parent, to enable its Apply button.
    if (message == WM_COMMAND && LOWORD(wParam) == kNameEdit && HIWORD(wParam) == EN_CHANGE) {
        ++g_log.nameChanges;
        PropSheet_Changed(GetParent(page), page);
        return TRUE;
    }
    if (message == WM_COMMAND && LOWORD(wParam) == kCheckButton && HIWORD(wParam) == BN_CLICKED) {
        // MessageBoxW runs its own message loop inside this handler, so the click's WM_COMMAND is
        // not answered until the box is closed. The temporary string lives until the call returns.
        MessageBoxW(page, (L"Name: " + ItemText(page, kNameEdit)).c_str(), L"Check", MB_OK | MB_ICONINFORMATION);
        return TRUE;
    }
    // The sheet sends this for OK and for Apply, but not for Cancel.
    if (message == WM_NOTIFY && reinterpret_cast<NMHDR*>(lParam)->code == PSN_APPLY) {
        std::wstring name = ItemText(page, kNameEdit);
        if (name == L"bad") {
            MessageBoxW(page, L"The name \"bad\" is not allowed.", L"Selftest", MB_OK | MB_ICONWARNING);
            // A dialog procedure returns only whether it handled the message; the answer to the
            // notification goes through DWLP_MSGRESULT. PSNRET_INVALID makes the sheet stay open.
            SetWindowLongPtrW(page, DWLP_MSGRESULT, PSNRET_INVALID);
            return TRUE;
        }
        // Set only past the check, so a refused name leaves the log as it was.
        g_log.applied = name;
        SetWindowLongPtrW(page, DWLP_MSGRESULT, PSNRET_NOERROR);
        return TRUE;
    }
    return FALSE;
}

// Builds the list the second page's test expects: two columns first, then three rows, each with a
// name, an image index and a parameter, and the number as its second column.
void FillPeople(HWND list)
{
    const wchar_t* titles[] = {L"Name", L"Number"};
    for (int column = 0; column < 2; ++column) {
        LVCOLUMNW info{};
        info.mask = LVCF_TEXT | LVCF_WIDTH;
        info.cx = 100;
        // The structure also serves for reading text back, so its pointer is not const; inserting
        // only reads from it.
        info.pszText = const_cast<wchar_t*>(titles[column]);
        SendMessageW(list, LVM_INSERTCOLUMNW, column, reinterpret_cast<LPARAM>(&info));
    }
    struct Person { const wchar_t* name; const wchar_t* number; int image; LPARAM param; };
    // The parameters 11, 22 and 33 differ from row numbers and image indexes, so a helper that
    // returned the wrong one would be noticed.
    const Person people[] = {{L"Alice", L"555-0101", 0, 11}, {L"Bob", L"555-0102", 1, 22}, {L"Carol", L"555-0103", 2, 33}};
    for (int row = 0; row < 3; ++row) {
        LVITEMW item{};
        item.mask = LVIF_TEXT | LVIF_IMAGE | LVIF_PARAM;
        item.iItem = row;
        item.pszText = const_cast<wchar_t*>(people[row].name);
        item.iImage = people[row].image;
        item.lParam = people[row].param;
        SendMessageW(list, LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item));
        // An insert can only fill column 0, so the number is set once the row exists.
        // LVM_SETITEMTEXTW takes the row from wParam and uses iSubItem and pszText of the
        // structure.
        item.mask = LVIF_TEXT;
        item.iSubItem = 1;
        item.pszText = const_cast<wchar_t*>(people[row].number);
        SendMessageW(list, LVM_SETITEMTEXTW, row, reinterpret_cast<LPARAM>(&item));
    }
}

// Page 2: a list of people.
INT_PTR CALLBACK PeoplePageProc(HWND page, UINT message, WPARAM wParam, LPARAM lParam)
{
    // The page's dialog is made when the page is first shown, so the list is filled at that moment
    // and not when the sheet opens.
    if (message == WM_INITDIALOG) {
        FillPeople(GetDlgItem(page, kPeopleList));
        return TRUE;
    }
    if (message == WM_NOTIFY) {
        // Each notification starts with an NMHDR, so hdr can be read for any of them; uNewState
        // and iItem are read only once sender and code show that it is a list view change.
        auto* change = reinterpret_cast<NMLISTVIEW*>(lParam);
        if (change->hdr.idFrom == kPeopleList && change->hdr.code == LVN_ITEMCHANGED &&
            (change->uNewState & LVIS_SELECTED))
            g_log.selectedByNotify = change->iItem;
    }
    return FALSE;
}

// Shows the two-page sheet and blocks until it is closed, which is why the tests pass it to
// RunModal together with a drive. The result is that of PropertySheetW; the tests expect 1 after
// OK and 0 after Cancel.
INT_PTR ShowSheet()
{
    // The list view class must be registered before the second page is made, since its template
    // asks for the class by name.
    INITCOMMONCONTROLSEX controls{sizeof controls, ICC_LISTVIEW_CLASSES | ICC_TAB_CLASSES};
    InitCommonControlsEx(&controls);

    // Built on the first call and kept for later sheets. Being static, the template stays in place
    // while the sheet reads it, even for a page made long after the sheet opened.
    static DialogTemplate namePage = [] {
        DialogTemplate page(WS_CHILD | WS_DISABLED | WS_CAPTION, 220, 120);
        page.Add(0, 7, 9, 40, 8, kNameLabel, kStaticAtom, nullptr, L"Name:");
        page.Add(WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL, 50, 7, 160, 12, kNameEdit, kEditAtom, nullptr, L"");
        page.Add(WS_TABSTOP | BS_PUSHBUTTON, 160, 25, 50, 14, kCheckButton, kButtonAtom, nullptr, L"Check");
        return page;
    }();
    static DialogTemplate peoplePage = [] {
        DialogTemplate page(WS_CHILD | WS_DISABLED | WS_CAPTION, 220, 120);
        // The list view has no predefined atom, so the atom is 0 and Add writes the class name.
        page.Add(WS_BORDER | WS_TABSTOP | LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS, 7, 7, 206, 106,
                 kPeopleList, 0, WC_LISTVIEWW, L"");
        return page;
    }();

    PROPSHEETPAGEW pages[2] = {};
    const DialogTemplate* templates[2] = {&namePage, &peoplePage};
    DLGPROC procedures[2] = {NamePageProc, PeoplePageProc};
    const wchar_t* titles[2] = {L"Name", L"People"};
    for (int i = 0; i < 2; ++i) {
        pages[i].dwSize = sizeof pages[i];
        // PSP_DLGINDIRECT makes pResource a template in memory rather than a resource name, and
        // PSP_USETITLE takes the tab's text from pszTitle, as the templates have no caption.
        pages[i].dwFlags = PSP_DLGINDIRECT | PSP_USETITLE;
        pages[i].hInstance = GetModuleHandleW(nullptr);
        pages[i].pResource = templates[i]->get();
        pages[i].pfnDlgProc = procedures[i];
        pages[i].pszTitle = titles[i];
    }
    PROPSHEETHEADERW header{};
    header.dwSize = sizeof header;
    // Says that ppsp is an array of page structures, not of page handles. Without PSH_MODELESS the
    // call returns only when the sheet has closed.
    header.dwFlags = PSH_PROPSHEETPAGE;
    header.hInstance = GetModuleHandleW(nullptr);
    header.pszCaption = kSheetCaption.c_str();
    header.nPages = 2;
    header.ppsp = pages;
    return PropertySheetW(&header);
}

bool Contains(const std::string& text, const std::string& part)
{
    return text.find(part) != std::string::npos;
}

// Runs RunModal with test failures intercepted; returns them as messages.
std::vector<std::string> FailuresOf(const std::function<void()>& body)
{
    ::testing::TestPartResultArray results;
    {
        ::testing::ScopedFakeTestPartResultReporter reporter(
            ::testing::ScopedFakeTestPartResultReporter::INTERCEPT_ALL_THREADS, &results);
        // Failures from any thread go to results only while reporter exists. Its scope ends before
        // they are read, so the caller's own checks count as real failures again.
        body();
    }
    std::vector<std::string> messages;
    for (int i = 0; i < results.size(); ++i)
        messages.push_back(results.GetTestPartResult(i).message());
    return messages;
}

TEST(WaitUntil, IsTrueAtOnceAndFalseAfterTheTimeout)
{
    // A timeout of 0 must still test the condition once.
    EXPECT_TRUE(ui::WaitUntil([] { return true; }, 0));
    ULONGLONG start = GetTickCount64();
    EXPECT_FALSE(ui::WaitUntil([] { return false; }, 200));
    EXPECT_GE(GetTickCount64() - start, 200u);
}

TEST(OpenHandleCount, CountsWhatIsOpenedAndClosed)
{
    const int before = ui::OpenHandleCount();
    // Rules out both 0 and the -1 of a failed reading, with which the comparisons below would mean
    // nothing.
    ASSERT_GT(before, 0);
    std::vector<HANDLE> events;
    for (int i = 0; i < 5; ++i)
        events.push_back(CreateEventW(nullptr, FALSE, FALSE, nullptr));
    // Exact only while nothing else in the process opens or closes a handle; the table is read
    // afresh for each count.
    EXPECT_EQ(ui::OpenHandleCount(), before + 5);
    for (HANDLE event : events)
        CloseHandle(event);
    EXPECT_EQ(ui::OpenHandleCount(), before);
}

TEST(WaitForWindow, ReturnsNullAfterTheTimeoutWhenNothingAppears)
{
    ULONGLONG start = GetTickCount64();
    EXPECT_EQ(ui::WaitForWindow(L"No Such Window", 300), nullptr);
    EXPECT_EQ(ui::WaitForSheet(L"No Such Sheet", 300), nullptr);
    EXPECT_FALSE(ui::WaitForMessageBox(300).has_value());
    ULONGLONG elapsed = GetTickCount64() - start;
    // Three waits of 300 ms run out one after the other, so at least 900 ms must pass; the upper
    // limit shows that none falls back to a much longer wait.
    EXPECT_GE(elapsed, 900u);
    EXPECT_LT(elapsed, 5000u);
}

// Walks once through both pages with the sheet, edit and list helpers, then presses OK. The order
// matters: the second page does not exist until it is selected, and the first page's text must be
// the wanted name again before OK applies it.
TEST(Sheet, DrivenToOkReturnsOneAndApplies)
{
    g_log = {};
    INT_PTR result = ui::RunModal(ShowSheet, [] {
        HWND sheet = ui::WaitForSheet(kSheetCaption);
        ASSERT_NE(sheet, nullptr);
        // A property sheet is itself a dialog, whose window class is #32770, so the general search
        // must find the same window, and at once.
        EXPECT_EQ(ui::WaitForWindow(kSheetCaption, 0, L"#32770"), sheet);
        EXPECT_TRUE(ui::IsShown(sheet));
        HWND names = ui::SheetPage(sheet, 0);
        ASSERT_NE(names, nullptr);
        EXPECT_EQ(ui::SheetCurrentPage(sheet), names);
        EXPECT_EQ(ui::SheetPage(sheet, 1), nullptr) << "a page's dialog is made when the page is first shown";
        EXPECT_NE(ui::SheetButton(sheet, IDOK), nullptr);
        EXPECT_NE(ui::SheetButton(sheet, IDCANCEL), nullptr);
        HWND apply = ui::SheetButton(sheet, ui::kApplyButtonId);
        ASSERT_NE(apply, nullptr);
        // Nothing has changed yet; the first EN_CHANGE enables it through PropSheet_Changed.
        EXPECT_FALSE(ui::IsEnabled(apply));

        HWND edit = GetDlgItem(names, kNameEdit);
        ui::SetText(edit, L"Grace Hopper");
        EXPECT_EQ(ui::WindowText(edit), L"Grace Hopper");
        EXPECT_EQ(g_log.nameChanges, 1) << "EN_CHANGE reaches the page before SetText returns";
        EXPECT_TRUE(ui::IsEnabled(apply));
        // Far longer than a fixed buffer such as ItemText's 256 characters, to show that neither
        // setting nor reading cuts the text.
        std::wstring longText(3000, L'w');
        ui::SetText(edit, longText);
        EXPECT_EQ(ui::WindowText(edit), longText);
        // Puts back the name that the check of g_log.applied after the sheet expects.
        ui::SetText(edit, L"Grace Hopper");

        ASSERT_TRUE(ui::SelectSheetPage(sheet, 1));
        HWND people = ui::SheetPage(sheet, 1);
        ASSERT_NE(people, nullptr);
        EXPECT_EQ(ui::SheetCurrentPage(sheet), people);
        EXPECT_TRUE(ui::IsShown(people));
        EXPECT_FALSE(ui::IsShown(names));

        HWND list = GetDlgItem(people, kPeopleList);
        EXPECT_EQ(ui::ListRowCount(list), 3);
        EXPECT_EQ(ui::ListColumnCount(list), 2);
        EXPECT_EQ(ui::ListColumnTitle(list, 1), L"Number");
        EXPECT_EQ(ui::ListColumn(list, 0), (std::vector<std::wstring>{L"Alice", L"Bob", L"Carol"}));
        EXPECT_EQ(ui::ListCell(list, 2, 1), L"555-0103");
        // Row 7 lies past the three rows and must give an empty text.
        EXPECT_EQ(ui::ListCell(list, 7, 0), L"");
        EXPECT_EQ(ui::ListImage(list, 1), 1);
        EXPECT_EQ(ui::ListParam(list, 2), 33);
        EXPECT_EQ(ui::ListSelectedRow(list), -1);
        ui::SelectListRow(list, 1);
        EXPECT_EQ(ui::ListFocusedRow(list), 1);
        EXPECT_EQ(ui::ListSelectedRow(list), 1);
        // Read while the sheet is still open, which works only if the page was notified before
        // SelectListRow returned.
        EXPECT_EQ(g_log.selectedByNotify, 1) << "LVN_ITEMCHANGED reaches the page";

        ui::PostSheetPage(sheet, 0);
        // The page change is waited for here, whereas the checks after SelectSheetPage above
        // expect it to be complete on return.
        EXPECT_TRUE(ui::WaitUntil([&] { return ui::SheetCurrentPage(sheet) == names; }));
        EXPECT_FALSE(ui::IsShown(people));
        ui::PressSheetButton(sheet, PSBTN_OK);
        EXPECT_TRUE(ui::WaitUntilGone(sheet));
    });
    EXPECT_EQ(result, 1);
    EXPECT_EQ(g_log.applied, L"Grace Hopper");
}

// Changes the name before cancelling, so that there is something to apply: the empty log then
// shows that PSN_APPLY never reached the page.
TEST(Sheet, CancelReturnsZeroWithoutApplying)
{
    g_log = {};
    INT_PTR result = ui::RunModal(ShowSheet, [] {
        HWND sheet = ui::WaitForSheet(kSheetCaption);
        ASSERT_NE(sheet, nullptr);
        HWND edit = GetDlgItem(ui::SheetPage(sheet, 0), kNameEdit);
        ui::TypeText(edit, L"Ada");
        // The keystrokes may still be on their way when TypeText returns. Once the text is
        // complete, the count must be 3, one EN_CHANGE for each letter of "Ada".
        EXPECT_TRUE(ui::WaitUntil([&] { return ui::WindowText(edit) == L"Ada"; }));
        EXPECT_EQ(g_log.nameChanges, 3);
        ui::PressSheetButton(sheet, PSBTN_CANCEL);
        EXPECT_TRUE(ui::WaitUntilGone(sheet));
    });
    EXPECT_EQ(result, 0);
    EXPECT_EQ(g_log.applied, L"");
}

TEST(Sheet, ClickedButtonOpensAMessageBoxThatIsReadAndClosed)
{
    INT_PTR result = ui::RunModal(ShowSheet, [] {
        HWND sheet = ui::WaitForSheet(kSheetCaption);
        ASSERT_NE(sheet, nullptr);
        // A message box is a dialog of class #32770 like the sheet, so the search has to tell them
        // apart by more than the class.
        EXPECT_FALSE(ui::WaitForMessageBox(300).has_value()) << "the sheet is no message box";
        HWND names = ui::SheetPage(sheet, 0);
        ui::SetText(GetDlgItem(names, kNameEdit), L"Ada");
        // Click must return while the page's handler is still inside MessageBoxW, or the drive
        // could never get to the box.
        ui::Click(GetDlgItem(names, kCheckButton));
        std::optional<ui::MessageBoxInfo> box = ui::WaitForMessageBox();
        ASSERT_TRUE(box.has_value());
        EXPECT_EQ(box->caption, L"Check");
        EXPECT_EQ(box->text, L"Name: Ada");
        EXPECT_FALSE(ui::IsEnabled(sheet)) << "the box is modal to the sheet";
        ui::CloseMessageBox(*box);
        EXPECT_FALSE(ui::IsShown(box->window));
        // The sheet must accept input again before Cancel is pressed.
        EXPECT_TRUE(ui::WaitUntil([&] { return ui::IsEnabled(sheet); }));
        ui::PressSheetButton(sheet, PSBTN_CANCEL);
    });
    EXPECT_EQ(result, 0);
}

// Tries OK twice on one sheet: "bad" is refused with a message box and the sheet stays, then
// "good" goes through. The result 1 and the logged name both come from the second attempt.
TEST(Sheet, RefusedApplyShowsABoxAndKeepsTheSheetOpen)
{
    g_log = {};
    INT_PTR result = ui::RunModal(ShowSheet, [] {
        HWND sheet = ui::WaitForSheet(kSheetCaption);
        ASSERT_NE(sheet, nullptr);
        HWND edit = GetDlgItem(ui::SheetPage(sheet, 0), kNameEdit);
        ui::SetText(edit, L"bad");
        ui::PressSheetButton(sheet, PSBTN_OK);
        std::optional<ui::MessageBoxInfo> box = ui::WaitForMessageBox();
        ASSERT_TRUE(box.has_value());
        EXPECT_EQ(box->caption, L"Selftest");
        EXPECT_EQ(box->text, L"The name \"bad\" is not allowed.");
        ui::CloseMessageBox(*box);
        // That something does not happen cannot be waited for, so the sheet gets 200 ms in which
        // it could close.
        Sleep(200);
        EXPECT_TRUE(IsWindow(sheet) && ui::IsShown(sheet));
        ui::SetText(edit, L"good");
        ui::PressSheetButton(sheet, PSBTN_OK);
        EXPECT_TRUE(ui::WaitUntilGone(sheet));
    });
    EXPECT_EQ(result, 1);
    EXPECT_EQ(g_log.applied, L"good");
}

TEST(Sheet, IsSavedAsA24BitBitmap)
{
    wchar_t folder[MAX_PATH] = {};
    GetTempPathW(MAX_PATH, folder);
    const std::wstring path = std::wstring(folder) + L"support_selftest_sheet.bmp";
    // A file left by an earlier run must not pass for this one's.
    DeleteFileW(path.c_str());
    RECT frame{};
    ui::RunModal(ShowSheet, [&] {
        HWND sheet = ui::WaitForSheet(kSheetCaption);
        ASSERT_NE(sheet, nullptr);
        // Taken while the sheet exists; the file is examined only after it has gone.
        GetWindowRect(sheet, &frame);
        EXPECT_TRUE(ui::SaveWindowBitmap(sheet, path));
        ui::PressSheetButton(sheet, PSBTN_CANCEL);
    });

    FILE* file = _wfopen(path.c_str(), L"rb");
    ASSERT_NE(file, nullptr);
    std::vector<unsigned char> bytes;
    // c is an int, so that EOF stays distinct from a byte of 0xFF.
    for (int c; (c = std::fgetc(file)) != EOF;)
        bytes.push_back(static_cast<unsigned char>(c));
    std::fclose(file);
    ASSERT_GE(bytes.size(), sizeof(BITMAPFILEHEADER) + sizeof(BITMAPINFOHEADER));
    BITMAPFILEHEADER head;
    BITMAPINFOHEADER info;
    // Copied rather than cast: the file header is 14 bytes long, so the second header starts at an
    // offset that is not aligned for its DWORDs.
    memcpy(&head, bytes.data(), sizeof head);
    memcpy(&info, bytes.data() + sizeof head, sizeof info);
    EXPECT_EQ(head.bfType, 0x4D42);
    EXPECT_EQ(head.bfSize, bytes.size());
    EXPECT_EQ(info.biBitCount, 24);
    EXPECT_EQ(info.biWidth, frame.right - frame.left);
    // A positive height also means that the rows are stored from the bottom up.
    EXPECT_EQ(info.biHeight, frame.bottom - frame.top);
    // Rows are padded to a multiple of four bytes: a width of 101 needs 303 bytes, and (303 + 3) &
    // ~3 gives 304.
    const DWORD stride = (info.biWidth * 3 + 3) & ~3;
    EXPECT_EQ(bytes.size(), head.bfOffBits + stride * info.biHeight);
    // Something was drawn: the pixels are not all one colour.
    bool varied = false;
    for (size_t i = head.bfOffBits + 3; i < bytes.size() && !varied; ++i)
        varied = bytes[i] != bytes[head.bfOffBits + i % 3];
    EXPECT_TRUE(varied);
}

// A Yes/No box cannot be dismissed without choosing a button, so IDNO has to travel from
// CloseMessageBox through the box to MessageBoxW's return value.
TEST(MessageBoxes, ResultIsTheButtonPressed)
{
    INT_PTR result = ui::RunModal(
        [] { return static_cast<INT_PTR>(MessageBoxW(nullptr, L"Save the changes?", L"Question", MB_YESNO | MB_ICONQUESTION)); },
        [] {
            std::optional<ui::MessageBoxInfo> box = ui::WaitForMessageBox();
            ASSERT_TRUE(box.has_value());
            EXPECT_EQ(box->caption, L"Question");
            EXPECT_EQ(box->text, L"Save the changes?");
            ui::CloseMessageBox(*box, IDNO);
        });
    EXPECT_EQ(result, IDNO);
}

TEST(RunModal, ClosesASheetTheDriveLeftOpenAndFailsTheTest)
{
    // No outcome of the sheet checked here is -1, so the 0 below shows that RunModal returned the
    // cancelled sheet's result.
    INT_PTR result = -1;
    std::vector<std::string> failures = FailuresOf([&] {
        result = ui::RunModal(ShowSheet, [] { ui::WaitForSheet(kSheetCaption); }, 500);
    });
    EXPECT_EQ(result, 0);
    ASSERT_EQ(failures.size(), 1u);
    EXPECT_TRUE(Contains(failures[0], "still open")) << failures[0];
}

// Two modal loops are nested here: the box runs inside the page's click handler, so the sheet's
// loop cannot finish until the box has closed. Both must go, with one failure reported for the
// two.
TEST(RunModal, ClosesABoxOnTopOfASheet)
{
    INT_PTR result = -1;
    std::vector<std::string> failures = FailuresOf([&] {
        result = ui::RunModal(ShowSheet,
                              [] {
                                  HWND sheet = ui::WaitForSheet(kSheetCaption);
                                  ui::Click(GetDlgItem(ui::SheetPage(sheet, 0), kCheckButton));
                                  ui::WaitForMessageBox();
                              },
                              500);
    });
    EXPECT_EQ(result, 0);
    EXPECT_EQ(failures.size(), 1u);
    // Neither the box nor the sheet may be left, or a later test could find it.
    EXPECT_EQ(ui::TopLevelWindows(), std::vector<HWND>{});
}

TEST(RunModal, ReportsAnExceptionFromTheDrive)
{
    INT_PTR result = -1;
    std::vector<std::string> failures = FailuresOf([&] {
        result = ui::RunModal(ShowSheet, [] {
            HWND sheet = ui::WaitForSheet(kSheetCaption);
            // The sheet is cancelled before the throw, so the exception is the only thing left to
            // report and exactly one failure is expected.
            ui::PressSheetButton(sheet, PSBTN_CANCEL);
            throw std::runtime_error("drive broke down");
        });
    });
    EXPECT_EQ(result, 0);
    ASSERT_EQ(failures.size(), 1u);
    EXPECT_TRUE(Contains(failures[0], "drive broke down")) << failures[0];
}

// A window whose procedure faults on request.
constexpr UINT kReadNowhere = WM_APP + 1, kRaiseDivideByZero = WM_APP + 2;
// The pointer itself is volatile, so the compiler must load it at run time and cannot reason from
// its null value that the read never happens.
int* volatile g_nowhere = nullptr;

LRESULT CALLBACK FaultyProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == kReadNowhere)
        return *g_nowhere;
    if (message == kRaiseDivideByZero) {
        // The exception address lies in the system library that implements RaiseException, not in
        // this program, so a guard on this program has to find it by walking up to the caller.
        RaiseException(EXCEPTION_INT_DIVIDE_BY_ZERO, 0, 0, nullptr);
        return 0;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

// Sends `message` to a new faulty window from a second thread while this thread pumps
// messages. The dispatcher of a message sent from another thread swallows the fault, as it
// does for the library's window procedures; a same-thread send would not.
void FaultInWindowProcedure(UINT message)
{
    WNDCLASSW faulty{};
    faulty.lpfnWndProc = FaultyProc;
    faulty.hInstance = GetModuleHandleW(nullptr);
    faulty.lpszClassName = L"SelftestFaulty";
    // Later calls in the same process fail because the class is already registered; CreateWindowW
    // then uses the existing one.
    RegisterClassW(&faulty);
    HWND window = CreateWindowW(L"SelftestFaulty", L"", WS_OVERLAPPED, 0, 0, 10, 10, nullptr, nullptr,
                                GetModuleHandleW(nullptr), nullptr);
    ASSERT_NE(window, nullptr);
    std::atomic<bool> answered{false};
    // The window belongs to the calling thread, so its procedure runs there, inside PeekMessageW
    // below, while this thread waits in SendMessageW for the answer.
    std::thread sender([&] {
        SendMessageW(window, message, 0, 0);
        answered = true;
    });
    while (!answered) {
        MSG msg;
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE))
            DispatchMessageW(&msg);
        // Setting answered does not wake this wait, as it posts no message; the 20 ms limit makes
        // the loop look at it again.
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 20, QS_ALLINPUT);
    }
    // The window may be destroyed only once the sender has finished with it.
    sender.join();
    DestroyWindow(window);
}

// The read of address 0 happens in FaultyProc, in the watched program itself, so the text names
// the program directly and has no "called from". The checks before the fault show that a new guard
// starts empty.
TEST(FaultGuard, RecordsAnAccessViolationInAWindowProcedure)
{
    ui::FaultGuard guard(GetModuleHandleW(nullptr));
    EXPECT_TRUE(ui::NoFaults(guard));
    EXPECT_EQ(guard.describe(), "");
    FaultInWindowProcedure(kReadNowhere);
    EXPECT_EQ(guard.faultCount(), 1);
    EXPECT_TRUE(Contains(guard.describe(), "access violation at support_selftest.exe+0x")) << guard.describe();
    EXPECT_TRUE(Contains(guard.describe(), " reading 0x0")) << guard.describe();
    EXPECT_FALSE(ui::NoFaults(guard));
}

TEST(FaultGuard, RecordsAFaultRaisedInCodeTheModuleCalled)
{
    ui::FaultGuard guard(GetModuleHandleW(nullptr));
    FaultInWindowProcedure(kRaiseDivideByZero);
    EXPECT_EQ(guard.faultCount(), 1);
    EXPECT_TRUE(Contains(guard.describe(), "integer divide by zero at ")) << guard.describe();
    // The first address is in a system library; only the frame found by unwinding names the test
    // program.
    EXPECT_TRUE(Contains(guard.describe(), " called from support_selftest.exe+0x")) << guard.describe();
}

// The same fault as in the first guard test, but with another module watched: neither the faulting
// address nor a caller within the frames searched may be taken for comctl32's.
TEST(FaultGuard, IgnoresFaultsOutsideTheWatchedModule)
{
    ui::FaultGuard guard(GetModuleHandleW(L"comctl32.dll"));
    FaultInWindowProcedure(kReadNowhere);
    EXPECT_EQ(guard.faultCount(), 0) << guard.describe();
    EXPECT_TRUE(ui::NoFaults(guard));
}

}  // namespace
