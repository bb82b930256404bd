// The messages that both pages of the sheet handle alike: the sheet context
// in the page's DWLP_USER slot, and help.
#pragma once
#include <windows.h>

// What a page procedure does after OnSharedPageMessage.
enum class SharedPageMessage {
    Initialise,  // WM_INITDIALOG: the sheet context is attached; the page sets itself up and returns 0
    Handled,     // help given here: the page returns TRUE, so that no default handling passes
                 // the request on (WM_HELP would go up through the sheet to its owner)
    Answered,    // no sheet context yet, or a context menu request with no popup to show:
                 // the page returns FALSE
    PageOwn,     // the page's own message; its sheet context is attached
};

// Attaches the sheet context named by the page description at WM_INITDIALOG;
// shows a control's popup help for WM_HELP and WM_CONTEXTMENU, and the help
// file at the page's topic for PSN_HELP. Every WM_HELP and PSN_HELP is the
// page's own, whether or not the control has a popup; a WM_CONTEXTMENU only
// when it showed one. `pageIndex` is the page's place in
// the sheet (kDestinationPageIndex, kCoverPageIndex).
SharedPageMessage OnSharedPageMessage(HWND page, int pageIndex, UINT message, WPARAM wParam, LPARAM lParam);
