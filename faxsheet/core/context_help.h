// Help of the two pages: a popup text for one control (F1, the caption's "?"
// button, a right-click) and the help file at the page's topic (the sheet's
// Help button). Texts come from "<driver folder><prefix>ML.CHM", the popups
// from its topic file "POPTEXT.txt".
#pragma once
#include <windows.h>

struct SheetContext;

constexpr DWORD kDestinationPageHelpContext = 500;
constexpr DWORD kCoverPageHelpContext = 600;

// Pairs of control identifier and popup topic number, ending with (0, 0). The
// help control may be handed the whole table, so it keeps this exact form.
constexpr int kHelpIdPairs = 34;
extern const DWORD HelpIdTable[2 * (kHelpIdPairs + 1)];

// WM_HELP of a page.
void OnHelpRequest(HWND page, const HELPINFO* help);
// WM_CONTEXTMENU of a page: no menu, only the clicked control's popup. True
// when the control has a popup topic and its popup was asked for.
bool OnContextMenuHelp(HWND page, HWND clicked);
// The popup of one control, placed with its top centre at the control's
// top-left corner.
void ShowControlHelp(HWND control, const DWORD* table, const SheetContext* context);
// PSN_HELP of a page: the help file opened at the page's context.
void ShowPageHelp(HWND page, DWORD helpContext);
