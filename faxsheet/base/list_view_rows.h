// Rows of a report-style list view: inserting, reading and changing rows by
// index, their identifiers (lParam) and images, and marking the current row.
#pragma once
#include <windows.h>
#include <commctrl.h>

constexpr int kListTextUnits = 128;

// Column 0: inserts a row (the list's sorted style places it) and returns its
// index. Another column: sets that column of `row` and returns `row`.
int SetListRow(HWND list, int row, int image, int column, const wchar_t* text, int identifier);

int RowCount(HWND list);
// The row's identifier (lParam) and image (iImage), -1 each when it has none.
LVITEMW ReadRow(HWND list, int row);
int RowIdentifier(HWND list, int row);
int RowImage(HWND list, int row);
void SetRowIdentifier(HWND list, int row, int identifier);
void SetRowImage(HWND list, int row, int image);
void RowText(HWND list, int row, int column, wchar_t (&text)[kListTextUnits]);
void DeleteRow(HWND list, int row);
// Deletes every row of the list.
void DeleteAllRows(HWND list);
// How many times the functions here have changed rows (inserted, deleted, or
// set a text, identifier or image) of any list: while it stays the same, the
// rows of every list are as they were.
unsigned long ListRowChanges();
// Switches the list's drawing off while many rows change, and on again: the
// list then draws once, as the rows have become.
void SetListRedraw(HWND list, bool redraw);

// Focuses the list; the first row from the top that is focused, selected,
// cut or drop-highlighted, or -1.
int FindMarkedItem(HWND list);
// The position SelectListItem takes for the list's marked row.
constexpr int kMarkedRowPosition = -2;

// Focuses the list and makes the row at `position` current and selected
// (kMarkedRowPosition: the marked row; clamped to the rows there are). An
// empty list only gets the focus.
void SelectListItem(HWND list, int position);
// Focuses the list and makes the first row with the identifier current.
void SelectItemByIdentifier(HWND list, int identifier);
