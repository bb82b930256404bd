// Sorting the two lists of the Destination Settings page. The sort column and
// the direction of every column are kept per list by the library, from one
// sheet to the next.
#pragma once
#include <windows.h>

#include <cstddef>
#include <cstdint>
#include <vector>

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

// A list's rows, top first, as a caller that changes them while it knows
// them keeps them: each row's identifier and image, and the sort keys of its
// texts in the first columns (name, company, fax number) where known.
struct SortKeyCache;
constexpr int kKeptKeyColumns = 3;
struct ListedRow {
    std::int32_t identifier;
    std::int32_t image;
    const char16_t* keys[kKeptKeyColumns];  // null: not known
};
struct ListedRows {
    std::vector<ListedRow> rows;
    bool complete = true;  // false once memory ran out: the list is read again
    const SortKeyCache* keyCache = nullptr;  // where the keys are, and how many times
    unsigned long keyClears = 0;             // it had been cleared then
};
// The list's rows: as its last sort left them, while the list row functions
// have changed no row of any list since (ListRowChanges) and the list has as
// many rows, otherwise read from the list. The page changes its lists' rows
// only through those functions.
void ListedRowsOf(HWND page, int listId, ListedRows& rows) noexcept;
// What a caller does to the rows it knows when it deletes or inserts a row
// (`position` past the end: the last).
void RemoveListedRow(ListedRows& rows, std::size_t position) noexcept;
void AddListedRow(ListedRows& rows, std::size_t position, int identifier, int image) noexcept;
// SortList for a list whose rows are `rows`, which it then need not read
// (incomplete rows, or not as many as the list has, are read after all).
void SortListedRows(HWND page, int listId, ListedRows& rows);
// Frees the rows kept for the page's lists (when the page goes).
void ForgetListedRows(HWND page);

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
