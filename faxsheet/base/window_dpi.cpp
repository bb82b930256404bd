#include "faxsheet/base/window_dpi.h"

#include "faxsheet/base/dpi_scale.h"

int WindowDpi(HWND window)
{
    // Looked up at every call: a function-local static would make the C++
    // runtime set up a lock for its first use, which a library that is loaded
    // and unloaded again would leave behind each time.
    using DpiForWindow = UINT(WINAPI*)(HWND);
    const auto dpiForWindow = reinterpret_cast<DpiForWindow>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"user32.dll"), "GetDpiForWindow")));
    if (dpiForWindow != nullptr && window != nullptr) {
        const UINT dpi = dpiForWindow(window);
        if (dpi > 0)
            return static_cast<int>(dpi);
    }
    HDC surface = GetDC(window);
    const int dpi = surface != nullptr ? GetDeviceCaps(surface, LOGPIXELSX) : 0;
    if (surface != nullptr)
        ReleaseDC(window, surface);
    return dpi > 0 ? dpi : kBaseDpi;
}
