// The platform's HTML Help control, loaded on the first help request after the
// library is loaded and kept until the library is unloaded.
#pragma once
#include <windows.h>

// Calls the help control's HtmlHelpW. The control is looked for once: first at
// the path registered for its class, then as "hhctrl.ocx". When neither loads,
// or the module has no HtmlHelpW, help stays unavailable and
// every call returns null without trying again, until the library is loaded
// anew.
HWND CallHtmlHelp(HWND window, const wchar_t* file, UINT command, DWORD_PTR data);

// Gives back the help control's module when the library is unloaded (its
// windows are owned by the sheet's pages and went with them).
void ReleaseHtmlHelp();
