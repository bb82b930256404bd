// The display's DPI as a test program sees it. The DPI functions of newer
// Windows are looked up at run time (the build targets Windows 7).
#pragma once
#include <windows.h>

namespace display_dpi {

// The DPI this run's prefix was set to: FAX_DPI, 96 without it.
UINT ExpectedDpi();

// 0 when the system lacks the function.
UINT SystemDpi();
UINT WindowDpi(HWND window);
// The thread's DPI awareness: 0 unaware, 1 system, 2 per monitor; -1 unknown.
int ThreadAwareness();
int SystemMetricForDpi(int index, UINT dpi);

// The window's DPI, or LOGPIXELSX of its device context where the system has
// no GetDpiForWindow.
int DisplayDpi(HWND window);

}  // namespace display_dpi
