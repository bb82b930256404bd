#include "tools/common/window_shot.h"

#include <cstring>
#include <vector>

#include "tools/common/dib_canvas.h"
#include "tools/common/file_writing.h"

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

bool SaveWindowBitmap(HWND window, const std::wstring& path)
{
    int width = 0, height = 0;
    if (!WindowFrameSize(window, width, height))
        return false;

    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = height;  // bottom-up, as .bmp files store rows
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 24;
    info.bmiHeader.biCompression = BI_RGB;
    const DWORD stride = (static_cast<DWORD>(width) * 3 + 3) & ~3u;
    info.bmiHeader.biSizeImage = stride * static_cast<DWORD>(height);

    void* bits = nullptr;
    HDC screen = GetDC(nullptr);
    HDC memory = CreateCompatibleDC(screen);
    HBITMAP bitmap = CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    ReleaseDC(nullptr, screen);
    bool drawn = false;
    if (memory && bitmap) {
        HGDIOBJ old = SelectObject(memory, bitmap);
        // A visible window is copied from its window DC, which Wine keeps whole;
        // PrintWindow serves the windows that are hidden or cannot be copied.
        if (IsWindowVisible(window)) {
            RedrawWindow(window, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);  // pending paints first
            drawn = CopyWindowPixels(window, memory, width, height);
        }
        if (!drawn)
            drawn = PrintWindow(window, memory, 0) != FALSE;
        GdiFlush();
        SelectObject(memory, old);
    }

    bool saved = false;
    if (drawn) {
        BITMAPFILEHEADER file{};
        file.bfType = 0x4D42;  // "BM"
        file.bfOffBits = sizeof(BITMAPFILEHEADER) + sizeof(BITMAPINFOHEADER);
        file.bfSize = file.bfOffBits + info.bmiHeader.biSizeImage;
        std::vector<unsigned char> bytes(file.bfSize);
        std::memcpy(bytes.data(), &file, sizeof file);
        std::memcpy(bytes.data() + sizeof file, &info.bmiHeader, sizeof info.bmiHeader);
        std::memcpy(bytes.data() + file.bfOffBits, bits, info.bmiHeader.biSizeImage);
        saved = WriteFileBytes(path, bytes.data(), bytes.size());
    }
    if (bitmap)
        DeleteObject(bitmap);
    if (memory)
        DeleteDC(memory);
    return saved;
}
