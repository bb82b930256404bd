// Finding the host's own windows: those the sheet and the help control show.
#pragma once
#include <windows.h>

// A visible top-level window of this process of the class, with the caption
// when one is given (null: any caption); null when there is none.
HWND FindOwnWindow(const wchar_t* className, const wchar_t* caption);
