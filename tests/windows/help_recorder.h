// A stand-in for the platform's HTML Help control: its HtmlHelpW (ordinal 15)
// records each call instead of showing help. Tests register it where the
// library looks for the help control.
#pragma once
#include <windows.h>
#include <htmlhelp.h>

struct RecordedHelpCall {
    HWND window;
    wchar_t file[600];
    UINT command;
    DWORD_PTR data;
    // HH_DISPLAY_TEXT_POPUP: the popup description, and its font text.
    HH_POPUP popup;
    wchar_t font[64];
    // HH_TP_HELP_WM_HELP: the identifier table, read up to its (0, 0) pair.
    DWORD table[256];
    int tableEntries;
};

#ifdef HELP_RECORDER_BUILD
#define HELP_RECORDER_API
#else
#define HELP_RECORDER_API __declspec(dllimport)
#endif

extern "C" {
HELP_RECORDER_API int WINAPI RecordedHelpCallCount();
// The call `index` (0 first), or null.
HELP_RECORDER_API const RecordedHelpCall* WINAPI RecordedHelpCallAt(int index);
HELP_RECORDER_API void WINAPI ForgetHelpCalls();
}
