// The two list views of the Destination Settings page: rows, identifiers,
// images and the current row.
#pragma once
#include <windows.h>
#include <commctrl.h>

#include <cstddef>
#include <cstdint>

#include "faxsheet/destinations/address_records.h"

struct SheetContext;

// Row identifiers: users are their slot, typed destinations 5000 + slot,
// groups (and their member rows) 6000 + slot. The class is identifier / 1000.
constexpr int kTypedIdentifierBase = 5000;
constexpr int kGroupIdentifierBase = 6000;
constexpr int kListTextUnits = 128;
constexpr int kMaxRecipients = 50;

// The text of a record's slot, read up to its terminator or the slot's end.
void SlotToText(const char16_t* slot, std::size_t units, wchar_t* text);
template <std::size_t Units>
void SlotToText(const char16_t (&slot)[Units], wchar_t (&text)[Units + 1])
{
    SlotToText(slot, Units, text);
}
// Stores a text in a slot, cut to fit with its terminator, the rest zero.
void TextToSlot(const wchar_t* text, char16_t* slot, std::size_t units);

// The image list of bitmap 3900 and the four columns.
void SetUpListView(HWND list, HINSTANCE instance);
// Column 0: inserts a row (the list's sorted style places it) and returns its
// index. Another column: sets that column of `row` and returns `row`.
int SetListRow(HWND list, int row, int image, int column, const wchar_t* text, int identifier);
// Rows of users (name, company, fax number; the key too when `withKey`).
int InsertUserRow(HWND list, const UserRecord& user, int image, int identifier, bool withKey);
int InsertGroupRow(HWND list, const GroupRecord& group, int image, int identifier);

int RowCount(HWND list);
// The row's identifier (lParam) and image (iImage), -1 each when it has none.
LVITEMW ReadRow(HWND list, int row);
int RowIdentifier(HWND list, int row);
int RowImage(HWND list, int row);
void SetRowIdentifier(HWND list, int row, int identifier);
void SetRowImage(HWND list, int row, int image);
void RowText(HWND list, int row, int column, wchar_t (&text)[kListTextUnits]);
void DeleteRow(HWND list, int row);
// Switches the list's drawing off while many rows change, and on again: the
// list then draws once, as the rows have become.
void SetListRedraw(HWND list, bool redraw);

// The identifier of the list's focused row, or -1; stores the row's index in
// `currentItemIndex` (negative when none) and its image in `currentItemImage`.
int GetCurrentItem(HWND page, int listId);
// Focuses the list; the first row from the top that is focused, selected,
// cut or drop-highlighted, or -1.
int FindMarkedItem(HWND list);
// Focuses the list and makes the row at `position` current and selected
// (-2: the marked row; clamped to the rows there are). An empty list only
// gets the focus.
void SelectListItem(HWND list, int position);
// Focuses the list and makes the first row with the identifier current.
void SelectItemByIdentifier(HWND list, int identifier);
