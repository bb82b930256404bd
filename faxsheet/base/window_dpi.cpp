#include "faxsheet/base/window_dpi.h"

#include "faxsheet/base/dpi_scale.h"

int WindowDpi(HWND window)
{
    using DpiForWindow = UINT(WINAPI*)(HWND);
    static const auto dpiForWindow = reinterpret_cast<DpiForWindow>(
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
