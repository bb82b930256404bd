/*
 * Finds the DPI a test runs at through user32 functions looked up by name, each lookup kept in a
 * static so that it happens once, and gives a fallback value where a function is absent.
 */
#include "tests/windows/display_dpi.h"

#include <cstdlib>

namespace display_dpi {

namespace {

template <typename Function>
Function User32Function(const char* name)
{
    return reinterpret_cast<Function>(reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"user32.dll"), name)));
}

}  // namespace

UINT ExpectedDpi()
{
    // An empty FAX_DPI counts as unset; text without leading digits gives 0.
    const char* dpi = std::getenv("FAX_DPI");
    return dpi != nullptr && *dpi != '\0' ? static_cast<UINT>(std::atoi(dpi)) : 96;
}

UINT SystemDpi()
{
    static const auto function = User32Function<UINT(WINAPI*)()>("GetDpiForSystem");
    return function != nullptr ? function() : 0;
}

UINT WindowDpi(HWND window)
{
    static const auto function = User32Function<UINT(WINAPI*)(HWND)>("GetDpiForWindow");
    return function != nullptr ? function(window) : 0;
}

int ThreadAwareness()
{
    static const auto context = User32Function<HANDLE(WINAPI*)()>("GetThreadDpiAwarenessContext");
    static const auto awareness = User32Function<int(WINAPI*)(HANDLE)>("GetAwarenessFromDpiAwarenessContext");
    // Two functions are needed, as the first yields a context and the second turns it into a
    // number.
    return context != nullptr && awareness != nullptr ? awareness(context()) : -1;
}

int SystemMetricForDpi(int index, UINT dpi)
{
    static const auto function = User32Function<int(WINAPI*)(int, UINT)>("GetSystemMetricsForDpi");
    return function != nullptr ? function(index, dpi) : MulDiv(GetSystemMetrics(index), static_cast<int>(dpi), 96);
}

int DisplayDpi(HWND window)
{
    const UINT dpi = WindowDpi(window);
    // 0 means no answer, so the device context is asked instead.
    if (dpi > 0)
        return static_cast<int>(dpi);
    HDC surface = GetDC(window);
    const int logical = GetDeviceCaps(surface, LOGPIXELSX);
    ReleaseDC(window, surface);
    return logical;
}

}  // namespace display_dpi
