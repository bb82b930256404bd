// Pictures of a window as it is drawn on the screen.
#pragma once
#include <windows.h>

#include <string>

// The size of the window with its frame; false when it has no area.
bool WindowFrameSize(HWND window, int& width, int& height);

// Copies `width` x `height` pixels of the window as it is drawn, frame and
// child controls, to (0, 0) of `target`. Returns false when the window cannot
// be copied.
bool CopyWindowPixels(HWND window, HDC target, int width, int height);

// Copies the window into a DIB section and saves it as a PNG file at `path`.
// Returns false when the window cannot be copied or the file cannot be written.
bool SaveWindowShot(HWND window, const std::wstring& path);

// Saves the window to a 24-bit .bmp file at `path`: a visible window copied
// as SaveWindowShot copies it, once its pending paints are done; a hidden one,
// or one that cannot be copied, drawn by PrintWindow. Returns success.
bool SaveWindowBitmap(HWND window, const std::wstring& path);
