// The messages that both pages of the sheet handle alike: the sheet context
// in the page's DWLP_USER slot, and help.
#pragma once
#include <windows.h>

// What a page procedure does after OnSharedPageMessage.
enum class SharedPageMessage {
    Initialise,  // WM_INITDIALOG: the sheet context is attached; the page sets itself up and returns 0
    Answered,    // handled here, or no sheet context yet: the page returns FALSE
    PageOwn,     // the page's own message; its sheet context is attached
};

// Attaches the sheet context named by the page description at WM_INITDIALOG;
// shows a control's popup help for WM_HELP and WM_CONTEXTMENU, and the help
// file at the page's topic for PSN_HELP. `pageIndex` is the page's place in
// the sheet (kDestinationPageIndex, kCoverPageIndex).
SharedPageMessage OnSharedPageMessage(HWND page, int pageIndex, UINT message, WPARAM wParam, LPARAM lParam);
