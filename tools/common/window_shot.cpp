#include "tools/common/window_shot.h"

#include "tools/common/dib_canvas.h"

bool WindowFrameSize(HWND window, int& width, int& height)
{
    RECT frame{};
    if (!GetWindowRect(window, &frame))
        return false;
    width = frame.right - frame.left;
    height = frame.bottom - frame.top;
    return width > 0 && height > 0;
}

bool CopyWindowPixels(HWND window, HDC target, int width, int height)
{
    // The pixels come from the window's own device context rather than from
    // PrintWindow: Wine answers PrintWindow (WM_PRINT) with the background
    // alone, without frame and child controls, so its picture is blank.
    HDC source = GetWindowDC(window);
    const bool copied = source != nullptr && BitBlt(target, 0, 0, width, height, source, 0, 0, SRCCOPY);
    if (source != nullptr)
        ReleaseDC(window, source);
    return copied;
}

bool SaveWindowShot(HWND window, const std::wstring& path)
{
    int width = 0, height = 0;
    if (!WindowFrameSize(window, width, height))
        return false;
    DibCanvas canvas;
    if (!OpenDibCanvas(width, height, canvas))
        return false;
    const bool saved = CopyWindowPixels(window, canvas.dc, width, height) && SaveDibCanvasPng(canvas, 1, path);
    CloseDibCanvas(canvas);
    return saved;
}
