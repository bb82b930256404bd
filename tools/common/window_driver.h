// Drives real windows of this process by messages from a second thread, as a
// user would work them: property sheets and their pages and buttons, text in
// boxes, clicks, keys, notifications, combo box choices. Messages that could
// block are sent with a timeout (window_messages.h), waits end after one
// (window_waiting.h); list view rows are in list_rows.h, message boxes in
// message_boxes.h.
#pragma once
#include <windows.h>
#include <commctrl.h>

#include <cstddef>
#include <string>

#include "tools/common/window_messages.h"
#include "tools/common/window_waiting.h"

namespace ui {

// A top-level "#32770" window with a tab control as a direct child.
bool IsPropertySheet(HWND window);
// The property sheet (class "#32770") with that caption, once visible and once it has a tab
// control; null after the timeout.
HWND WaitForSheet(const std::wstring& caption, DWORD timeoutMs = kTimeoutMs);

HWND SheetPage(HWND sheet, int index);          // PSM_INDEXTOHWND; null when the page's dialog does not exist yet
HWND SheetCurrentPage(HWND sheet);              // PSM_GETCURRENTPAGEHWND
bool SelectSheetPage(HWND sheet, int index);    // PSM_SETCURSEL (sent), then waits until that page is current
// PSM_SETCURSEL posted: for when leaving the current page may show a message box.
void PostSheetPage(HWND sheet, int index);
void PressSheetButton(HWND sheet, int button);  // PSM_PRESSBUTTON posted (PSBTN_OK, PSBTN_CANCEL, PSBTN_HELP)
HWND SheetButton(HWND sheet, int id);           // GetDlgItem(sheet, id): IDOK, IDCANCEL, IDHELP, 0x3021 (Apply)
constexpr int kApplyButtonId = 0x3021;

void SetText(HWND control, const std::wstring& text);  // WM_SETTEXT sent (EN_CHANGE reaches the page)
// WM_CHAR posted for each character, as typed: goes through the control's character filter.
void TypeText(HWND control, const std::wstring& text);
// Puts the text on the clipboard and sends WM_PASTE, as Ctrl+V in the box would: the
// text replaces the selection. Returns false when the clipboard could not be set.
bool Paste(HWND edit, const std::wstring& text);
struct Selection { DWORD start = 0; DWORD end = 0; };
Selection EditSelection(HWND edit);             // EM_GETSEL; the caret is `end`
void SelectEditText(HWND edit, int start, int end);  // EM_SETSEL (sent); 0 to -1 selects all
// Invalidates the rectangle (the whole window when null) and paints what is invalid now;
// returns once the window's thread has also finished any paint it took up itself
// meanwhile (WM_NULL sent after), so that its pixels can be read.
void PaintNow(HWND window, const RECT* rect = nullptr);
// WM_KEYF1 sent to the window, as the system sends it when F1 is pressed there.
void PressF1(HWND window);
// A right-click at the middle of the window (button down and up posted).
void RightClick(HWND window);
// A right-click at the point of the window's client area (button down and up posted).
void RightClickAt(HWND window, int x, int y);
// BM_CLICK posted (does not block when the click opens a modal box). Does nothing to a
// disabled window, as a user could not click it either.
void Click(HWND button);
// BM_CLICK sent, so the click has been handled when it returns; does nothing to a disabled
// window. Not for a click that opens a modal box: use Click and WaitForMessageBox then.
void Press(HWND button, DWORD timeoutMs = kTimeoutMs);
// WM_COMMAND posted for the control `id` (BN_CLICKED), as its click would send it to `window`.
void PostCommand(HWND window, int id);
// Makes the row of a combo box current (CB_SETCURSEL) and tells its parent with
// CBN_SELCHANGE, as a choice by the user does; both sent.
void ChooseComboRow(HWND combo, int row);
// The window that has the keyboard focus on the thread of `window`.
HWND FocusedWindow(HWND window);
// Sends a notification from a control to its parent, as the control would: `header` is
// copied, its hwndFrom, idFrom and code are filled in. Returns the parent's answer.
template <typename Notification>
LRESULT Notify(HWND control, UINT code, Notification header = {}, DWORD timeoutMs = kTimeoutMs);
LRESULT NotifyBytes(HWND control, UINT code, void* header, std::size_t size, DWORD timeoutMs = kTimeoutMs);
bool IsEnabled(HWND window);
bool IsShown(HWND window);                      // IsWindowVisible

template <typename Notification>
LRESULT Notify(HWND control, UINT code, Notification header, DWORD timeoutMs)
{
    return NotifyBytes(control, code, &header, sizeof header, timeoutMs);
}

}  // namespace ui
