// Sorting the two lists of the Destination Settings page. The sort column and
// the direction of every column are kept per list by the library, from one
// sheet to the next.
#pragma once
#include <windows.h>

#include <cstdint>

struct ListSortState {
    HWND listWindow;
    std::int16_t sortColumn;
    std::int16_t sortDirection;  // 1 ascending, -1 descending
};

// The column's direction for the list (an unset one counts as ascending),
// flipped when `flip`, becomes the list's sort column and direction.
void SetSortState(HWND page, int listId, int column, bool flip);
// Sorts the list by its sort state: groups with their member rows first, then
// typed destinations, then users, each by the sort column's text.
void SortList(HWND page, int listId);
// Makes the sort keys of the texts the address book's rows show (names,
// companies, fax numbers, group names) while the sheet opens, so that the
// first sort by any column finds them made.
void PrepareSortKeys(HWND page);
// Fills the User/Group List with the address book's users (identifier: slot)
// and groups (kGroupIdentifierBase + slot). Its sorted style places each new
// row before the first row from the top whose name is not smaller, walking
// the rows to find it; given the largest names first, every walk ends at the
// first row. The order the rows come in never shows: SortList orders rows by
// class, text and identifier.
void FillAddressBookRows(HWND page, HWND list);
