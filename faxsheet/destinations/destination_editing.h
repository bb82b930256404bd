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
// WM_CONTEXTMENU of the page from the keyboard (the context-menu key or
// Shift+F10; `at` is (-1, -1)) in a list whose focused row is a group or
// member row: that row is chosen and right-clicked. False for any other
// request, which is the page's help.
bool OnListMenuKey(HWND page, HWND window, LPARAM at);
// LVN_KEYDOWN of a list: "+" and "-" of the numeric keypad show and hide the
// members of the group on the focused row, as in a tree.
void OnListKey(HWND page, int listId, WORD key);
