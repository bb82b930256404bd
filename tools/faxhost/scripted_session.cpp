#include "tools/faxhost/scripted_session.h"

#include <commctrl.h>

#include <cstring>
#include <cwchar>
#include <string>

#include "faxsheet/resources/faxsheet_ids.h"
#include "tools/common/wide_text.h"
#include "tools/common/window_shot.h"
#include "tools/faxhost/console_output.h"
#include "tools/faxhost/help_session.h"
#include "tools/faxhost/own_windows.h"

struct ScriptedSession {
    std::wstring shotsFolder;  // with a trailing separator
    std::wstring logoPath;     // the image inserted on the cover sheet; none when empty
    HANDLE thread = nullptr;
    volatile LONG sheetReturned = 0;  // set by the calling thread when GetReciverInfo is back
    bool clean = true;                // written by the thread, read after it has ended
};

namespace {

using Session = ScriptedSession;

constexpr ULONGLONG kSessionMilliseconds = 20000;  // the whole session, so a demo never hangs
constexpr DWORD kPollMilliseconds = 100;
constexpr DWORD kSettleMilliseconds = 500;         // lets a page paint before its picture
constexpr UINT kMessageBoxTextId = 0xFFFF;

// One line of the session's progress, shown at once.
void Report(const std::string& line)
{
    Print("scripted: %s\n", line.c_str());
}

// The visible top-level dialog of this process with the caption, or null.
HWND FindDialog(const wchar_t* caption)
{
    return FindOwnWindow(L"#32770", caption);
}

BOOL CALLBACK KeepLongestStatic(HWND child, LPARAM param)
{
    auto* longest = reinterpret_cast<std::wstring*>(param);
    wchar_t text[1024] = {};
    GetClassNameW(child, text, 1024);
    if (_wcsicmp(text, L"Static") != 0)
        return TRUE;
    const int length = GetWindowTextW(child, text, 1024);
    if (static_cast<std::size_t>(length) > longest->size())
        longest->assign(text, static_cast<std::size_t>(length));
    return TRUE;
}

std::wstring MessageBoxText(HWND box)
{
    wchar_t text[1024] = {};
    if (GetDlgItemTextW(box, kMessageBoxTextId, text, 1024) > 0)
        return text;
    std::wstring longest;
    EnumChildWindows(box, KeepLongestStatic, reinterpret_cast<LPARAM>(&longest));
    return longest;
}

// Closes an "Error" box if one is showing, after printing its text.
bool CloseErrorBox()
{
    HWND box = FindDialog(L"Error");
    if (box == nullptr)
        return false;
    Report("error box: \"" + Utf8FromWide(MessageBoxText(box)) + "\"");
    PostMessageW(box, WM_COMMAND, IDOK, 0);
    for (int i = 0; i < 50 && IsWindow(box) && IsWindowVisible(box); ++i)
        Sleep(kPollMilliseconds);
    return true;
}

bool TimeLeft(ULONGLONG deadline)
{
    return GetTickCount64() < deadline;
}

void TakeShot(Session& session, HWND sheet, const wchar_t* name)
{
    const std::wstring path = session.shotsFolder + name;
    if (SaveWindowShot(sheet, path)) {
        Report("saved " + Utf8FromWide(path));
    } else {
        Report("could not save " + Utf8FromWide(path));
        session.clean = false;
    }
}

// Pastes the text over a box's text, as Ctrl+A and Ctrl+V would, and reports what
// the box shows afterwards (the page removes what the box does not accept).
void PasteIntoBox(HWND page, int boxId, const wchar_t* label, const std::wstring& text)
{
    HWND box = GetDlgItem(page, boxId);
    if (box == nullptr || !OpenClipboard(nullptr))
        return;
    EmptyClipboard();
    const SIZE_T bytes = (text.size() + 1) * sizeof(wchar_t);
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, bytes);
    if (block != nullptr) {
        std::memcpy(GlobalLock(block), text.c_str(), bytes);
        GlobalUnlock(block);
        if (SetClipboardData(CF_UNICODETEXT, block) == nullptr)
            GlobalFree(block);
    }
    CloseClipboard();
    DWORD_PTR ignored = 0;
    SendMessageTimeoutW(box, EM_SETSEL, 0, -1, SMTO_NORMAL, 5000, &ignored);  // the paste replaces the text
    SendMessageTimeoutW(box, WM_PASTE, 0, 0, SMTO_NORMAL, 5000, &ignored);
    wchar_t shown[256] = {};
    GetWindowTextW(box, shown, 256);
    Report("pasted \"" + Utf8FromWide(text) + "\" into " + Utf8FromWide(label) + ", the box shows \"" +
           Utf8FromWide(shown) + "\"");
}

// Clicks a button of the page and waits until the click has been handled.
void PressButton(HWND page, int buttonId, const char* what)
{
    DWORD_PTR ignored = 0;
    SendMessageTimeoutW(GetDlgItem(page, buttonId), BM_CLICK, 0, 0, SMTO_NORMAL, 5000, &ignored);
    Report(std::string("pressed ") + what);
}

// Makes the row with the text (column 0) current in a list of the page, as a
// click on it would. Returns false when the list has no such row.
bool ChooseRow(HWND page, int listId, const wchar_t* text)
{
    HWND list = GetDlgItem(page, listId);
    LVFINDINFOW find = {};
    find.flags = LVFI_STRING;
    find.psz = text;
    DWORD_PTR row = static_cast<DWORD_PTR>(-1);
    SendMessageTimeoutW(list, LVM_FINDITEMW, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(&find), SMTO_NORMAL,
                        5000, &row);
    if (static_cast<int>(row) < 0) {
        Report("no row \"" + Utf8FromWide(text) + "\"");
        return false;
    }
    LVITEMW state = {};
    state.stateMask = LVIS_FOCUSED | LVIS_SELECTED;
    state.state = LVIS_FOCUSED | LVIS_SELECTED;
    DWORD_PTR ignored = 0;
    SendMessageTimeoutW(list, LVM_SETITEMSTATE, row, reinterpret_cast<LPARAM>(&state), SMTO_NORMAL, 5000, &ignored);
    Report("chose \"" + Utf8FromWide(text) + "\"");
    return true;
}

// Right-clicks the row with the text: a group row shows its members.
void RightClickRow(HWND page, int listId, const wchar_t* text)
{
    if (!ChooseRow(page, listId, text))
        return;
    HWND list = GetDlgItem(page, listId);
    const int row = static_cast<int>(SendMessageW(list, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_FOCUSED));
    RECT rect = {};
    rect.left = LVIR_LABEL;
    SendMessageW(list, LVM_GETITEMRECT, row, reinterpret_cast<LPARAM>(&rect));
    const LPARAM at = MAKELPARAM((rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2);
    PostMessageW(list, WM_RBUTTONDOWN, MK_RBUTTON, at);
    PostMessageW(list, WM_RBUTTONUP, 0, at);
    Sleep(kSettleMilliseconds);
    Report("right-clicked \"" + Utf8FromWide(text) + "\"");
}

// Clicks a button whose click opens a modal window, without waiting for it.
void ClickWithoutWaiting(HWND page, int buttonId)
{
    PostMessageW(GetDlgItem(page, buttonId), BM_CLICK, 0, 0);
}

HWND WaitForDialog(const wchar_t* caption, ULONGLONG deadline)
{
    HWND found = nullptr;
    while (found == nullptr && GetTickCount64() < deadline) {
        found = FindDialog(caption);
        if (found == nullptr)
            Sleep(kPollMilliseconds);
    }
    return found;
}

void SetBoxNumber(HWND page, int boxId, const char* what, unsigned value)
{
    DWORD_PTR ignored = 0;
    wchar_t text[16];
    _snwprintf(text, 16, L"%u", value);
    SendMessageTimeoutW(GetDlgItem(page, boxId), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text), SMTO_NORMAL, 5000,
                        &ignored);
    Report(std::string(what) + " " + std::to_string(value));
}

// The file dialog of the "..." button: the logo's path typed in, then Open.
bool PickImageFile(const std::wstring& path, ULONGLONG deadline)
{
    HWND open = WaitForDialog(L"Open", deadline);
    if (open == nullptr) {
        Report("no file dialog");
        return false;
    }
    DWORD_PTR ignored = 0;
    for (int nameBox : {0x47C, 0x480}) {  // the file name box of either dialog style
        HWND box = GetDlgItem(open, nameBox);
        if (box != nullptr)
            SendMessageTimeoutW(box, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(path.c_str()), SMTO_NORMAL, 5000,
                                &ignored);
    }
    PostMessageW(open, WM_COMMAND, IDOK, 0);
    for (int i = 0; i < 50 && IsWindow(open) && IsWindowVisible(open); ++i)
        Sleep(kPollMilliseconds);
    return !IsWindowVisible(open);
}

// The Cover Sheet page: a style, the logo placed top right, a subject, the
// recipients and the sender switched on.
void FillCoverPage(Session& session, HWND page, ULONGLONG deadline)
{
    DWORD_PTR ignored = 0;
    const int style = 4;
    SendMessageTimeoutW(GetDlgItem(page, IDC_COVER_STYLE), CB_SETCURSEL, style, 0, SMTO_NORMAL, 5000, &ignored);
    SendMessageTimeoutW(page, WM_COMMAND, MAKEWPARAM(IDC_COVER_STYLE, CBN_SELCHANGE),
                        reinterpret_cast<LPARAM>(GetDlgItem(page, IDC_COVER_STYLE)), SMTO_NORMAL, 5000, &ignored);
    Report("chose cover sheet style " + std::to_string(style));
    for (int check : {IDC_COVER_IMAGE_CHECK, IDC_COVER_SUBJECT_CHECK, IDC_COVER_DESTINATIONS_CHECK,
                      IDC_COVER_SENDER_CHECK, IDC_COVER_DATE_TIME_CHECK}) {
        if (IsDlgButtonChecked(page, check) != BST_CHECKED)
            SendMessageTimeoutW(GetDlgItem(page, check), BM_CLICK, 0, 0, SMTO_NORMAL, 5000, &ignored);
    }
    SendMessageTimeoutW(GetDlgItem(page, IDC_COVER_SHOW_ALL), BM_CLICK, 0, 0, SMTO_NORMAL, 5000, &ignored);
    Report("switched on the image, subject, destination list, sender and date/time");
    PasteIntoBox(page, IDC_COVER_SUBJECT, L"Subject", L"Quarterly figures, \"final\"");
    if (!session.logoPath.empty()) {
        ClickWithoutWaiting(page, IDC_COVER_IMAGE_BROWSE);
        if (PickImageFile(session.logoPath, deadline))
            Report("inserted " + Utf8FromWide(session.logoPath));
        SetBoxNumber(page, IDC_COVER_ZOOM, "zoom", 250);
        SetBoxNumber(page, IDC_COVER_X, "x", 95);
        SetBoxNumber(page, IDC_COVER_Y, "y", 8);
    }
}

// The Sender Information dialog: a picture of it, a changed department, OK.
void ShowSenderDialog(Session& session, HWND page, ULONGLONG deadline)
{
    ClickWithoutWaiting(page, IDC_COVER_EDIT_SENDER);
    HWND dialog = WaitForDialog(L"Sender Information", deadline);
    if (dialog == nullptr) {
        Report("no Sender Information dialog");
        session.clean = false;
        return;
    }
    Sleep(kSettleMilliseconds);
    TakeShot(session, dialog, L"sender-information.png");
    PasteIntoBox(dialog, IDC_SENDER_DEPARTMENT, L"Department", L"Accounts, \"East\"");
    PostMessageW(dialog, WM_COMMAND, IDC_SENDER_OK, 0);
    for (int i = 0; i < 50 && IsWindow(dialog) && IsWindowVisible(dialog); ++i)
        Sleep(kPollMilliseconds);
    Report("pressed OK in Sender Information");
}

bool SheetReturned(Session& session)
{
    return InterlockedCompareExchange(&session.sheetReturned, 0, 0) != 0;
}

// Out of time: cancel the sheet; if GetReciverInfo still does not return,
// end the process so that nobody waits for it forever.
void GiveUp(Session& session, HWND sheet)
{
    session.clean = false;
    Report("no result after " + std::to_string(kSessionMilliseconds / 1000) + " s, cancelling");
    CloseErrorBox();
    if (sheet == nullptr)
        sheet = FindDialog(L"Destination Settings");
    if (sheet != nullptr)
        PostMessageW(sheet, PSM_PRESSBUTTON, PSBTN_CANCEL, 0);
    for (int i = 0; i < 30; ++i) {
        if (SheetReturned(session))
            return;
        Sleep(kPollMilliseconds);
    }
    Report("GetReciverInfo does not return, ending the process");
    ExitProcess(3);
}

DWORD WINAPI RunSession(void* param)
{
    Session& session = *static_cast<Session*>(param);
    const ULONGLONG deadline = GetTickCount64() + kSessionMilliseconds;

    HWND sheet = nullptr;
    while (sheet == nullptr && TimeLeft(deadline)) {
        if (SheetReturned(session)) {
            Report("the sheet returned before it was seen");
            session.clean = false;
            return 0;
        }
        CloseErrorBox();
        sheet = FindDialog(L"Destination Settings");
        if (sheet == nullptr)
            Sleep(kPollMilliseconds);
    }
    if (sheet == nullptr) {
        GiveUp(session, nullptr);
        return 0;
    }

    DWORD_PTR pageWindow = 0;
    SendMessageTimeoutW(sheet, PSM_INDEXTOHWND, 0, 0, SMTO_NORMAL, 5000, &pageWindow);
    HWND page = reinterpret_cast<HWND>(pageWindow);
    // A destination typed in: the boxes drop what they do not accept.
    PasteIntoBox(page, IDC_DEST_NAME, L"Name", L"Smith, \"JJ\" Jane");
    PasteIntoBox(page, IDC_DEST_FAX, L"Fax Number", L"+49 (30) 1234-5678, ext");
    PressButton(page, IDC_DEST_ADD, "\">\"");
    // Two users and a group from the address book.
    for (const wchar_t* chosen : {L"Carla Whitcombe", L"Hiroshi Tanabe", L"Public offices"}) {
        if (ChooseRow(page, IDC_DEST_USER_LIST, chosen))
            PressButton(page, IDC_DEST_ADD, "\">\"");
    }
    RightClickRow(page, IDC_DEST_DESTINATION_LIST, L"Public offices");
    wchar_t counter[32] = {};
    GetDlgItemTextW(page, IDC_DEST_COUNTER, counter, 32);
    Report("the counter shows \"" + Utf8FromWide(counter) + "\"");

    Sleep(kSettleMilliseconds);
    TakeShot(session, sheet, L"page1-destination.png");
    // The page's help: the popup of the Name box and the help viewer.
    if (!ShowSheetHelp(sheet, page, IDC_DEST_NAME, session.shotsFolder))
        session.clean = false;

    DWORD_PTR ignored = 0;
    SendMessageTimeoutW(sheet, PSM_SETCURSEL, 1, 0, SMTO_NORMAL, 5000, &ignored);
    SendMessageTimeoutW(sheet, PSM_INDEXTOHWND, 1, 0, SMTO_NORMAL, 5000, &pageWindow);
    FillCoverPage(session, reinterpret_cast<HWND>(pageWindow), deadline);
    Sleep(kSettleMilliseconds);
    TakeShot(session, sheet, L"page2-cover.png");
    ShowSenderDialog(session, reinterpret_cast<HWND>(pageWindow), deadline);

    Report("pressing OK");
    PostMessageW(sheet, PSM_PRESSBUTTON, PSBTN_OK, 0);
    bool cancelled = false;
    while (TimeLeft(deadline)) {
        if (SheetReturned(session))
            return 0;
        if (!cancelled && CloseErrorBox()) {
            Report("pressing Cancel");
            PostMessageW(sheet, PSM_PRESSBUTTON, PSBTN_CANCEL, 0);
            cancelled = true;
        }
        Sleep(kPollMilliseconds);
    }
    GiveUp(session, sheet);
    return 0;
}

} // namespace

ScriptedSession* StartScriptedSession(const std::wstring& shotsFolder, const std::wstring& logoPath)
{
    auto* session = new ScriptedSession;
    session->shotsFolder = shotsFolder;
    session->logoPath = logoPath;
    if (!shotsFolder.empty() && shotsFolder.back() != L'\\' && shotsFolder.back() != L'/')
        session->shotsFolder += L'\\';
    session->thread = CreateThread(nullptr, 0, RunSession, session, 0, nullptr);
    if (session->thread == nullptr) {
        delete session;
        return nullptr;
    }
    return session;
}

bool FinishScriptedSession(ScriptedSession* session)
{
    if (session == nullptr)
        return false;
    // The sheet has returned, so the thread is at most one step away from
    // noticing; it also gives up on its own when its time is over.
    InterlockedExchange(&session->sheetReturned, 1);
    WaitForSingleObject(session->thread, INFINITE);
    CloseHandle(session->thread);
    const bool clean = session->clean;
    delete session;
    return clean;
}
