#include "tools/common/window_shot.h"

#include "tools/common/dib_canvas.h"

bool SaveWindowShot(HWND window, const std::wstring& path)
{
    RECT frame{};
    if (!GetWindowRect(window, &frame))
        return false;
    const int width = frame.right - frame.left;
    const int height = frame.bottom - frame.top;
    if (width <= 0 || height <= 0)
        return false;

    DibCanvas canvas;
    if (!OpenDibCanvas(width, height, canvas))
        return false;
    // The pixels come from the window's own device context rather than from
    // PrintWindow: Wine answers PrintWindow (WM_PRINT) with the background
    // alone, without frame and child controls, so its picture is blank.
    HDC source = GetWindowDC(window);
    const bool copied = source != nullptr && BitBlt(canvas.dc, 0, 0, width, height, source, 0, 0, SRCCOPY);
    if (source != nullptr)
        ReleaseDC(window, source);
    const bool saved = copied && SaveDibCanvasPng(canvas, 1, path);
    CloseDibCanvas(canvas);
    return saved;
}
