// The two list views of the Destination Settings page: columns, rows of
// address book records, identifiers and the current row.
#pragma once
#include <windows.h>

#include "faxsheet/base/address_records.h"
#include "faxsheet/base/list_view_rows.h"
#include "faxsheet/destinations/row_identifiers.h"

constexpr int kMaxRecipients = 50;

// The image list of bitmap 3900 and the four columns.
void SetUpListView(HWND list, HINSTANCE instance);
// Rows of users (name, company, fax number; the key too when `withKey`).
int InsertUserRow(HWND list, const UserRecord& user, int image, int identifier, bool withKey);
int InsertGroupRow(HWND list, const GroupRecord& group, int image, int identifier);

// The identifier of the list's focused row, or -1; stores the row's index in
// `currentItemIndex` (negative when none) and its image in `currentItemImage`.
int GetCurrentItem(HWND page, int listId);
