// The rows of a list view of this process, read and chosen from a second
// thread by messages sent with a timeout (same process, so text buffers are
// passed directly; they live on the heap, see Send).
#pragma once
#include <windows.h>
#include <commctrl.h>

#include <string>
#include <vector>

#include "tools/common/window_messages.h"

namespace ui {

int ListRowCount(HWND list);
std::wstring ListCell(HWND list, int row, int column);
std::vector<std::wstring> ListColumn(HWND list, int column);   // every row's text of that column, top to bottom
int ListImage(HWND list, int row);
LPARAM ListParam(HWND list, int row);
int ListFocusedRow(HWND list, DWORD timeoutMs = kTimeoutMs);   // LVNI_FOCUSED, -1 when none
int ListSelectedRow(HWND list);                 // LVNI_SELECTED, -1 when none
// Sets focused+selected via LVM_SETITEMSTATE (sent), as a click on the row does.
void SelectListRow(HWND list, int row, DWORD timeoutMs = kTimeoutMs);
int ListColumnCount(HWND list);                 // header items of a report view
std::wstring ListColumnTitle(HWND list, int column);
// The row whose text (column 0) equals `text`, letter case aside (LVM_FINDITEMW with
// LVFI_STRING); -1 when none.
int ListRowWithText(HWND list, const std::wstring& text, DWORD timeoutMs = kTimeoutMs);
// The row whose item data is `param` (LVM_FINDITEMW with LVFI_PARAM); -1 when none.
int ListRowWithParam(HWND list, LPARAM param, DWORD timeoutMs = kTimeoutMs);
// A right-click at the middle of the row's label (button down and up posted).
void RightClickListRow(HWND list, int row);

}  // namespace ui
