// Pictures of a window, saved as PNG files.
#pragma once
#include <windows.h>

#include <string>

// Copies the window as it is drawn, frame and children, into a DIB section and
// saves it as a PNG file at `path`. Returns false when the window cannot be
// copied or the file cannot be written.
bool SaveWindowShot(HWND window, const std::wstring& path);
