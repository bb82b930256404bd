// The resolution of the display a window is shown on.
#pragma once
#include <windows.h>

// The window's dots per inch: GetDpiForWindow where the system has it (looked
// up at run time), otherwise LOGPIXELSX of the window's device context; 96
// when neither answers. The host's DPI mode is taken as it is: nothing here
// changes it.
int WindowDpi(HWND window);
