// Placing a window in the middle of the primary display.
#pragma once
#include <windows.h>

// Moves the window so that it stands in the middle of the display "DISPLAY",
// keeping its size; a window larger than the display gets negative
// coordinates. A child window is moved within its parent.
void CenterWindow(HWND window);
