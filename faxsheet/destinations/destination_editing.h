// What the user does to the two lists of the Destination Settings page: ">"
// and "<", typed destinations, group members shown and dropped. Every change
// keeps the rows, the record arrays and the row identifiers in step.
#pragma once
#include <windows.h>

struct SheetContext;

// WM_COMMAND of the page.
void OnDestinationCommand(HWND page, WPARAM command);
// NM_RCLICK in a list: a group's members shown or hidden.
void OnListRightClick(HWND page, int listId);
