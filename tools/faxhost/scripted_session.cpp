#include "tools/faxhost/scripted_session.h"

#include <commctrl.h>

#include <string>

#include "faxsheet/resources/faxsheet_ids.h"
#include "tools/common/list_rows.h"
#include "tools/common/message_boxes.h"
#include "tools/common/wide_text.h"
#include "tools/common/window_driver.h"
#include "tools/common/window_shot.h"
#include "tools/faxhost/console_output.h"
#include "tools/faxhost/help_session.h"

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
constexpr DWORD kCloseMilliseconds = 5000;         // for a dialog to close once answered
constexpr DWORD kCancelMilliseconds = 3000;        // for the sheet to return once cancelled

// One line of the session's progress, shown at once.
void Report(const std::string& line)
{
    Print("scripted: %s\n", line.c_str());
}

// The visible top-level dialog of this process with the caption, or null.
HWND FindDialog(const wchar_t* caption)
{
    return ui::FindWindowWithCaption(caption, L"#32770");
}

// Closes an "Error" box if one is showing, after printing its text.
bool CloseErrorBox()
{
    HWND box = FindDialog(L"Error");
    if (box == nullptr)
        return false;
    Report("error box: \"" + Utf8FromWide(ui::MessageBoxText(box)) + "\"");
    ui::AnswerMessageBox(box, IDOK, kCloseMilliseconds);
    return true;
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
    if (box == nullptr)
        return;
    ui::SelectEditText(box, 0, -1);  // the paste replaces the text
    if (!ui::Paste(box, text))
        return;
    Report("pasted \"" + Utf8FromWide(text) + "\" into " + Utf8FromWide(label) + ", the box shows \"" +
           Utf8FromWide(ui::WindowText(box)) + "\"");
}

// Clicks a button of the page and waits until the click has been handled.
void PressButton(HWND page, int buttonId, const char* what)
{
    ui::Press(GetDlgItem(page, buttonId));
    Report(std::string("pressed ") + what);
}

// Makes the row with the text (column 0) current in a list of the page, as a
// click on it would. Returns the row, or -1 when the list has no such row.
int ChooseRow(HWND page, int listId, const wchar_t* text)
{
    HWND list = GetDlgItem(page, listId);
    const int row = ui::ListRowWithText(list, text);
    if (row < 0) {
        Report("no row \"" + Utf8FromWide(text) + "\"");
        return -1;
    }
    ui::SelectListRow(list, row);
    Report("chose \"" + Utf8FromWide(text) + "\"");
    return row;
}

// Right-clicks the row with the text: a group row shows its members.
void RightClickRow(HWND page, int listId, const wchar_t* text)
{
    const int row = ChooseRow(page, listId, text);
    if (row < 0)
        return;
    ui::RightClickListRow(GetDlgItem(page, listId), row);
    Sleep(kSettleMilliseconds);
    Report("right-clicked \"" + Utf8FromWide(text) + "\"");
}

HWND WaitForDialog(const wchar_t* caption, ULONGLONG deadline)
{
    return ui::WaitForWindow(caption, ui::MillisecondsLeft(deadline), L"#32770", kPollMilliseconds);
}

void SetBoxNumber(HWND page, int boxId, const char* what, unsigned value)
{
    ui::SetText(GetDlgItem(page, boxId), std::to_wstring(value));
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
    for (int nameBox : {0x47C, 0x480}) {  // the file name box of either dialog style
        HWND box = GetDlgItem(open, nameBox);
        if (box != nullptr)
            ui::SetText(box, path);
    }
    ui::PostCommand(open, IDOK);
    return ui::WaitUntilGone(open, kCloseMilliseconds, kPollMilliseconds);
}

// The Cover Sheet page: a style, the logo placed top right, a subject, the
// recipients and the sender switched on.
void FillCoverPage(Session& session, HWND page, ULONGLONG deadline)
{
    const int style = 4;
    ui::ChooseComboRow(GetDlgItem(page, IDC_COVER_STYLE), style);
    Report("chose cover sheet style " + std::to_string(style));
    for (int check : {IDC_COVER_IMAGE_CHECK, IDC_COVER_SUBJECT_CHECK, IDC_COVER_DESTINATIONS_CHECK,
                      IDC_COVER_SENDER_CHECK, IDC_COVER_DATE_TIME_CHECK}) {
        if (IsDlgButtonChecked(page, check) != BST_CHECKED)
            ui::Press(GetDlgItem(page, check));
    }
    ui::Press(GetDlgItem(page, IDC_COVER_SHOW_ALL));
    Report("switched on the image, subject, destination list, sender and date/time");
    PasteIntoBox(page, IDC_COVER_SUBJECT, L"Subject", L"Quarterly figures, \"final\"");
    if (!session.logoPath.empty()) {
        ui::Click(GetDlgItem(page, IDC_COVER_IMAGE_BROWSE));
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
    ui::Click(GetDlgItem(page, IDC_COVER_EDIT_SENDER));
    HWND dialog = WaitForDialog(L"Sender Information", deadline);
    if (dialog == nullptr) {
        Report("no Sender Information dialog");
        session.clean = false;
        return;
    }
    Sleep(kSettleMilliseconds);
    TakeShot(session, dialog, L"sender-information.png");
    PasteIntoBox(dialog, IDC_SENDER_DEPARTMENT, L"Department", L"Accounts, \"East\"");
    ui::PostCommand(dialog, IDC_SENDER_OK);
    ui::WaitUntilGone(dialog, kCloseMilliseconds, kPollMilliseconds);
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
        ui::PressSheetButton(sheet, PSBTN_CANCEL);
    if (ui::WaitUntil([&] { return SheetReturned(session); }, kCancelMilliseconds, kPollMilliseconds))
        return;
    Report("GetReciverInfo does not return, ending the process");
    ExitProcess(3);
}

DWORD WINAPI RunSession(void* param)
{
    Session& session = *static_cast<Session*>(param);
    const ULONGLONG deadline = GetTickCount64() + kSessionMilliseconds;

    HWND sheet = nullptr;
    bool returnedUnseen = false;
    ui::WaitUntil(
        [&] {
            if (SheetReturned(session))
                return returnedUnseen = true;
            CloseErrorBox();
            sheet = FindDialog(L"Destination Settings");
            return sheet != nullptr;
        },
        ui::MillisecondsLeft(deadline), kPollMilliseconds);
    if (returnedUnseen) {
        Report("the sheet returned before it was seen");
        session.clean = false;
        return 0;
    }
    if (sheet == nullptr) {
        GiveUp(session, nullptr);
        return 0;
    }

    HWND page = ui::SheetPage(sheet, 0);
    // A destination typed in: the boxes drop what they do not accept.
    PasteIntoBox(page, IDC_DEST_NAME, L"Name", L"Smith, \"JJ\" Jane");
    PasteIntoBox(page, IDC_DEST_FAX, L"Fax Number", L"+49 (30) 1234-5678, ext");
    PressButton(page, IDC_DEST_ADD, "\">\"");
    // Two users and a group from the address book.
    for (const wchar_t* chosen : {L"Carla Whitcombe", L"Hiroshi Tanabe", L"Public offices"}) {
        if (ChooseRow(page, IDC_DEST_USER_LIST, chosen) >= 0)
            PressButton(page, IDC_DEST_ADD, "\">\"");
    }
    RightClickRow(page, IDC_DEST_DESTINATION_LIST, L"Public offices");
    Report("the counter shows \"" + Utf8FromWide(ui::WindowText(GetDlgItem(page, IDC_DEST_COUNTER))) + "\"");

    Sleep(kSettleMilliseconds);
    TakeShot(session, sheet, L"page1-destination.png");
    // The page's help: the popup of the Name box and the help viewer.
    if (!ShowSheetHelp(sheet, page, IDC_DEST_NAME, session.shotsFolder))
        session.clean = false;

    ui::SelectSheetPage(sheet, 1);
    HWND coverPage = ui::SheetPage(sheet, 1);
    FillCoverPage(session, coverPage, deadline);
    Sleep(kSettleMilliseconds);
    TakeShot(session, sheet, L"page2-cover.png");
    ShowSenderDialog(session, coverPage, deadline);

    Report("pressing OK");
    ui::PressSheetButton(sheet, PSBTN_OK);
    bool cancelled = false;
    const bool returned = ui::WaitUntil(
        [&] {
            if (SheetReturned(session))
                return true;
            if (!cancelled && CloseErrorBox()) {
                Report("pressing Cancel");
                ui::PressSheetButton(sheet, PSBTN_CANCEL);
                cancelled = true;
            }
            return false;
        },
        ui::MillisecondsLeft(deadline), kPollMilliseconds);
    if (!returned)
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
