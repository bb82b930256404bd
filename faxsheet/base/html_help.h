// The platform's HTML Help control, loaded on the first help request of the
// process and kept until the process ends.
#pragma once
#include <windows.h>

// Calls the help control's HtmlHelpW. The control is looked for once: first at
// the path registered for its class, then as "hhctrl.ocx". When neither loads,
// or the module has no HtmlHelpW, help stays unavailable for the process and
// every call returns null without trying again.
HWND CallHtmlHelp(HWND window, const wchar_t* file, UINT command, DWORD_PTR data);
