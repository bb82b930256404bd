/*
 * Copies the pixels of a window, frame included, into a 32-bit bitmap in memory, converts them to
 * RGB and writes them out as a PNG. The bitmap's memory is read directly, so the copy has to be
 * complete before the conversion, and the conversion before the bitmap is deleted. Failures are
 * reported as false.
 */
#include "tools/faxhost/window_shot.h"

#include <cstdint>
#include <vector>

#include "tools/faxhost/file_writing.h"
#include "tools/faxhost/png_writing.h"

bool SaveWindowShot(HWND window, const std::wstring& path)
{
    RECT frame{};
    if (!GetWindowRect(window, &frame))
        return false;
    const int width = frame.right - frame.left;
    const int height = frame.bottom - frame.top;
    if (width <= 0 || height <= 0)
        return false;

    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;  // top row first
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    HDC screen = GetDC(nullptr);
    HDC canvas = CreateCompatibleDC(screen);
    HBITMAP bitmap = CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    ReleaseDC(nullptr, screen);
    // Either creation can fail alone, so each handle is tested before it is freed.
    if (canvas == nullptr || bitmap == nullptr) {
        if (bitmap != nullptr)
            DeleteObject(bitmap);
        if (canvas != nullptr)
            DeleteDC(canvas);
        return false;
    }
    // The previous bitmap is kept because ours must be deselected before it can be deleted.
    HGDIOBJ previous = SelectObject(canvas, bitmap);
    // The pixels come from the window's own device context rather than from
    // PrintWindow: Wine answers PrintWindow (WM_PRINT) with the background
    // alone, without frame and child controls, so its picture is blank.
    HDC source = GetWindowDC(window);
    const bool copied = source != nullptr && BitBlt(canvas, 0, 0, width, height, source, 0, 0, SRCCOPY);
    if (source != nullptr)
        ReleaseDC(window, source);
    // GDI may batch drawing calls; flushing completes the BitBlt before the pixels are read
    // through `bits`.
    GdiFlush();

    const std::vector<std::uint8_t> rgb = RgbFromDibPixels(static_cast<const std::uint8_t*>(bits), width, height, 1);
    SelectObject(canvas, previous);
    DeleteObject(bitmap);
    DeleteDC(canvas);

    // Tested only now, so that a failed copy also passes through the cleanup above.
    if (!copied)
        return false;
    const std::vector<std::uint8_t> png =
        EncodePng(static_cast<std::uint32_t>(width), static_cast<std::uint32_t>(height), rgb.data());
    return WriteFileBytes(path, png.data(), png.size());
}
