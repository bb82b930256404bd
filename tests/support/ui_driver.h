// Drives real windows of this process by messages from a second thread.
//
// Every wait has a timeout, and every message that could block is sent with one,
// so a window that never appears (or never answers) fails the test instead of
// hanging it. Use RunModal to show a modal window on the test thread while a
// drive function works it from a second thread.
#pragma once
#include <windows.h>
#include <commctrl.h>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace ui {

constexpr DWORD kTimeoutMs = 10000;

// Polls (every ~20 ms) until pred() is true or the timeout passes.
bool WaitUntil(const std::function<bool()>& pred, DWORD timeoutMs = kTimeoutMs);
// A visible top-level window of this process whose caption equals `caption` (and, if given,
// whose class equals className); null after the timeout.
HWND WaitForWindow(const std::wstring& caption, DWORD timeoutMs = kTimeoutMs, const wchar_t* className = nullptr);
// The property sheet (class "#32770") with that caption, once visible and once it has a tab
// control; null after the timeout.
HWND WaitForSheet(const std::wstring& caption, DWORD timeoutMs = kTimeoutMs);
// True once `window` is destroyed or hidden; false after the timeout.
bool WaitUntilGone(HWND window, DWORD timeoutMs = kTimeoutMs);

// Visible top-level windows of this process, in z-order.
std::vector<HWND> TopLevelWindows();
std::wstring ClassName(HWND window);
// A top-level "#32770" window with a tab control as a direct child.
bool IsPropertySheet(HWND window);

HWND SheetPage(HWND sheet, int index);          // PSM_INDEXTOHWND; null when the page's dialog does not exist yet
HWND SheetCurrentPage(HWND sheet);              // PSM_GETCURRENTPAGEHWND
bool SelectSheetPage(HWND sheet, int index);    // PSM_SETCURSEL (sent), then waits until that page is current
// PSM_SETCURSEL posted: for when leaving the current page may show a message box.
void PostSheetPage(HWND sheet, int index);
void PressSheetButton(HWND sheet, int button);  // PSM_PRESSBUTTON posted (PSBTN_OK, PSBTN_CANCEL, PSBTN_HELP)
HWND SheetButton(HWND sheet, int id);           // GetDlgItem(sheet, id): IDOK, IDCANCEL, IDHELP, 0x3021 (Apply)
constexpr int kApplyButtonId = 0x3021;

std::wstring WindowText(HWND window);           // WM_GETTEXT, any length
void SetText(HWND control, const std::wstring& text);  // WM_SETTEXT sent (EN_CHANGE reaches the page)
// WM_CHAR posted for each character, as typed: goes through the control's character filter.
void TypeText(HWND control, const std::wstring& text);
// Puts the text on the clipboard and sends WM_PASTE, as Ctrl+V in the box would: the
// text replaces the selection. Returns false when the clipboard could not be set.
bool Paste(HWND edit, const std::wstring& text);
struct Selection { DWORD start = 0; DWORD end = 0; };
Selection EditSelection(HWND edit);             // EM_GETSEL; the caret is `end`
void SelectEditText(HWND edit, int start, int end);  // EM_SETSEL (sent)
// Invalidates the rectangle (the whole window when null) and paints what is invalid now;
// returns once the window's thread has also finished any paint it took up itself
// meanwhile (WM_NULL sent after), so that its pixels can be read.
void PaintNow(HWND window, const RECT* rect = nullptr);
// WM_KEYF1 sent to the window, as the system sends it when F1 is pressed there.
void PressF1(HWND window);
// A right-click at the middle of the window (button down and up posted).
void RightClick(HWND window);
// BM_CLICK posted (does not block when the click opens a modal box). Does nothing to a
// disabled window, as a user could not click it either.
void Click(HWND button);
// BM_CLICK sent, so the click has been handled when it returns; does nothing to a disabled
// window. Not for a click that opens a modal box: use Click and WaitForMessageBox then.
void Press(HWND button);
// The window that has the keyboard focus on the thread of `window`.
HWND FocusedWindow(HWND window);
// Sends a notification from a control to its parent, as the control would: `header` is
// copied, its hwndFrom, idFrom and code are filled in. Returns the parent's answer.
template <typename Notification>
LRESULT Notify(HWND control, UINT code, Notification header = {});
LRESULT NotifyBytes(HWND control, UINT code, void* header, std::size_t size);
bool IsEnabled(HWND window);
bool IsShown(HWND window);                      // IsWindowVisible

// List views (same process, so text buffers can be passed directly):
int ListRowCount(HWND list);
std::wstring ListCell(HWND list, int row, int column);
std::vector<std::wstring> ListColumn(HWND list, int column);   // every row's text of that column, top to bottom
int ListImage(HWND list, int row);
LPARAM ListParam(HWND list, int row);
int ListFocusedRow(HWND list);                  // LVNI_FOCUSED, -1 when none
int ListSelectedRow(HWND list);                 // LVNI_SELECTED, -1 when none
void SelectListRow(HWND list, int row);         // sets focused+selected via LVM_SETITEMSTATE (sent)
int ListColumnCount(HWND list);                 // header items of a report view
std::wstring ListColumnTitle(HWND list, int column);

// Message boxes: a visible top-level "#32770" window of this process whose children are only
// statics and buttons (so neither a property sheet nor a dialog with edits or lists).
struct MessageBoxInfo { HWND window = nullptr; std::wstring caption; std::wstring text; };
std::optional<MessageBoxInfo> WaitForMessageBox(DWORD timeoutMs = kTimeoutMs);
// Clicks that button (or sends its command when the box has no such button) and waits until
// the box is gone; adds a test failure when it stays.
void CloseMessageBox(const MessageBoxInfo& box, int buttonId = IDOK);

// Runs `call` (which shows a modal window) on the calling thread while `drive` runs on a
// second thread. When `drive` returns, waits up to timeoutMs for `call` to return; if modal
// windows are still open then, it adds a test failure and closes them: message boxes first,
// then Cancel on property sheets, then WM_CLOSE to the other top-level windows of the
// process. An exception thrown by `drive` is caught and reported as a test failure. If
// nothing closes the windows, the process ends with exit code 3 rather than hang.
// Returns call()'s result.
INT_PTR RunModal(const std::function<INT_PTR()>& call, const std::function<void()>& drive, DWORD timeoutMs = kTimeoutMs);

// Saves a window to a 24-bit .bmp file, copied from the window's DC as the tools' window
// shots are (PrintWindow for a hidden window, or when the copy fails); returns success.
bool SaveWindowBitmap(HWND window, const std::wstring& path);

template <typename Notification>
LRESULT Notify(HWND control, UINT code, Notification header)
{
    return NotifyBytes(control, code, &header, sizeof header);
}

}  // namespace ui
