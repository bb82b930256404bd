/*
 * Takes the display size from an information context and the window's size from its rectangle,
 * then halves the differences; when either reading fails, the window stays where it is.
 */
#include "faxsheet/base/center_window.h"

void CenterWindow(HWND window)
{
    HDC display = CreateICW(L"DISPLAY", nullptr, nullptr, nullptr);
    if (display == nullptr)
        return;
    const int displayWidth = GetDeviceCaps(display, HORZRES);
    const int displayHeight = GetDeviceCaps(display, VERTRES);
    DeleteDC(display);

    RECT rect = {};
    if (!GetWindowRect(window, &rect))
        return;
    const int width = rect.right - rect.left;
    const int height = rect.bottom - rect.top;
    MoveWindow(window, (displayWidth - width) / 2, (displayHeight - height) / 2, width, height, TRUE);
}
