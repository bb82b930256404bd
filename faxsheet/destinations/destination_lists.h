// The two list views of the Destination Settings page: columns, rows of
// address book records, identifiers and the current row.
#pragma once
#include <windows.h>

#include "faxsheet/base/address_records.h"
#include "faxsheet/base/list_view_rows.h"

// Row identifiers: users are their slot, typed destinations 5000 + slot,
// groups (and their member rows) 6000 + slot. The class is identifier / 1000.
constexpr int kTypedIdentifierBase = 5000;
constexpr int kGroupIdentifierBase = 6000;
constexpr int kMaxRecipients = 50;

// The image list of bitmap 3900 and the four columns.
void SetUpListView(HWND list, HINSTANCE instance);
// Rows of users (name, company, fax number; the key too when `withKey`).
int InsertUserRow(HWND list, const UserRecord& user, int image, int identifier, bool withKey);
int InsertGroupRow(HWND list, const GroupRecord& group, int image, int identifier);

// The identifier of the list's focused row, or -1; stores the row's index in
// `currentItemIndex` (negative when none) and its image in `currentItemImage`.
int GetCurrentItem(HWND page, int listId);
