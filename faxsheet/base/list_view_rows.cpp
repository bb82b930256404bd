#include "faxsheet/base/list_view_rows.h"

#include <commctrl.h>

#include <algorithm>

namespace {

constexpr UINT kMarkedStates = LVIS_FOCUSED | LVIS_SELECTED | LVIS_CUT | LVIS_DROPHILITED;

// Counts the changes of rows made here: inserts, deletes, texts, identifiers
// and images, of any list. It lives for the process and is never reset: a
// reader only compares it with a count it took earlier, so any change since
// shows, whichever sheet made it; a new load of the library starts at zero.
unsigned long g_rowChanges = 0;

void MarkRow(HWND list, int row)
{
    LVITEMW item = {};
    // States in the mask but not in `state` are cleared, so marking a row also removes its cut and
    // drop highlight.
    item.stateMask = kMarkedStates;
    item.state = LVIS_FOCUSED | LVIS_SELECTED;
    SendMessageW(list, LVM_SETITEMSTATE, row, reinterpret_cast<LPARAM>(&item));
}

} // namespace

int SetListRow(HWND list, int row, int image, int column, const wchar_t* text, int identifier)
{
    ++g_rowChanges;
    LVITEMW item = {};
    item.iItem = row;
    item.iSubItem = column;
    item.pszText = const_cast<wchar_t*>(text);
    if (column == 0) {
        item.mask = LVIF_TEXT | LVIF_IMAGE | LVIF_PARAM;
        item.iImage = image;
        item.lParam = identifier;
        return static_cast<int>(SendMessageW(list, LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item)));
    }
    SendMessageW(list, LVM_SETITEMTEXTW, row, reinterpret_cast<LPARAM>(&item));
    return row;
}

int RowCount(HWND list)
{
    return static_cast<int>(SendMessageW(list, LVM_GETITEMCOUNT, 0, 0));
}

LVITEMW ReadRow(HWND list, int row)
{
    LVITEMW item = {};
    item.mask = LVIF_PARAM | LVIF_IMAGE;
    item.iItem = row;
    // These values survive a failed read, so a row that does not exist reports -1 and not 0.
    item.lParam = -1;
    item.iImage = -1;
    SendMessageW(list, LVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&item));
    return item;
}

void SetListRedraw(HWND list, bool redraw)
{
    SendMessageW(list, WM_SETREDRAW, redraw ? TRUE : FALSE, 0);
}

int RowIdentifier(HWND list, int row)
{
    return static_cast<int>(ReadRow(list, row).lParam);
}

int RowImage(HWND list, int row)
{
    return ReadRow(list, row).iImage;
}

void SetRowIdentifier(HWND list, int row, int identifier)
{
    ++g_rowChanges;
    LVITEMW item = {};
    item.mask = LVIF_PARAM;
    item.iItem = row;
    item.lParam = identifier;
    SendMessageW(list, LVM_SETITEMW, 0, reinterpret_cast<LPARAM>(&item));
}

void SetRowImage(HWND list, int row, int image)
{
    ++g_rowChanges;
    LVITEMW item = {};
    item.mask = LVIF_IMAGE;
    item.iItem = row;
    item.iImage = image;
    SendMessageW(list, LVM_SETITEMW, 0, reinterpret_cast<LPARAM>(&item));
}

void RowText(HWND list, int row, int column, wchar_t (&text)[kListTextUnits])
{
    // Leaves an empty text when the message fails; a longer text is cut to 127 units.
    text[0] = 0;
    LVITEMW item = {};
    item.iSubItem = column;
    item.pszText = text;
    item.cchTextMax = kListTextUnits;
    SendMessageW(list, LVM_GETITEMTEXTW, row, reinterpret_cast<LPARAM>(&item));
    text[kListTextUnits - 1] = 0;
}

void DeleteRow(HWND list, int row)
{
    ++g_rowChanges;
    SendMessageW(list, LVM_DELETEITEM, row, 0);
}

void DeleteAllRows(HWND list)
{
    ++g_rowChanges;
    SendMessageW(list, LVM_DELETEALLITEMS, 0, 0);
}

unsigned long ListRowChanges()
{
    return g_rowChanges;
}

int FindMarkedItem(HWND list)
{
    SetFocus(list);
    // The first row in any marked state: the list finds the first row in
    // each state without a message per row.
    int first = -1;
    for (const UINT state : {LVNI_FOCUSED, LVNI_SELECTED, LVNI_CUT, LVNI_DROPHILITED}) {
        // Starting after -1 includes row 0 in the search. With row 5 focused and row 2 selected,
        // the result is 2.
        const int row = static_cast<int>(SendMessageW(list, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), state));
        if (row >= 0 && (first < 0 || row < first))
            first = row;
    }
    return first;
}

void SelectListItem(HWND list, int position)
{
    SetFocus(list);
    const int rows = RowCount(list);
    if (rows <= 0)
        return;
    if (position == kMarkedRowPosition)
        position = FindMarkedItem(list);
    position = std::clamp(position, 0, rows - 1);
    MarkRow(list, position);
}

void SelectItemByIdentifier(HWND list, int identifier)
{
    SetFocus(list);
    const int rows = RowCount(list);
    // Stops at the first match when identifiers repeat; without a match no row is marked.
    for (int row = 0; row < rows; ++row) {
        if (RowIdentifier(list, row) == identifier) {
            MarkRow(list, row);
            return;
        }
    }
}
