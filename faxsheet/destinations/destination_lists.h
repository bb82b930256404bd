// The two list views of the Destination Settings page: columns, rows of
// address book records, identifiers and the current row.
#pragma once
#include <windows.h>

#include "faxsheet/base/address_records.h"
#include "faxsheet/base/list_view_rows.h"
#include "faxsheet/destinations/row_identifiers.h"

struct SheetContext;

constexpr int kMaxRecipients = 50;

// The image list of bitmap 3900 and the four columns.
void SetUpListView(HWND list, HINSTANCE instance);
// Rows of users (name, company, fax number; the key too when `withKey`).
int InsertUserRow(HWND list, const UserRecord& user, int image, int identifier, bool withKey);
int InsertGroupRow(HWND list, const GroupRecord& group, int image, int identifier);
// The text that a user's or group's row of the list `listId` shows in
// `column`, from the record of its slot, as InsertUserRow and InsertGroupRow
// wrote it; `row` holds the row's identifier and image (ReadRow). False for
// the rows and columns no record answers for (member rows, typed
// destinations, the key column, a slot past the records), whose text is in
// the list only.
bool RecordRowText(const SheetContext& context, int listId, const LVITEMW& row, int column,
                   wchar_t (&text)[kListTextUnits]);

// The identifier of the list's focused row, or -1; stores the row's index in
// `currentItemIndex` (negative when none) and its image in `currentItemImage`.
int GetCurrentItem(HWND page, int listId);
