/*
 * Pairs a 32-bit DIB section with a memory device context, so that what GDI draws lands in memory
 * the process can read directly. Opening fills the struct, saving reads its bits, and closing
 * gives both GDI objects back. A closed or failed canvas holds only nulls, so closing it again
 * does nothing.
 */
#include "tools/common/dib_canvas.h"

#include <cstdint>
#include <vector>

#include "tools/common/file_writing.h"
#include "tools/common/png_writing.h"

bool OpenDibCanvas(int width, int height, DibCanvas& canvas)
{
    canvas = {};
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;  // top row first
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    HDC screen = GetDC(nullptr);
    canvas.bitmap = CreateDIBSection(screen, &info, DIB_RGB_COLORS, &canvas.bits, nullptr, 0);
    canvas.dc = canvas.bitmap != nullptr ? CreateCompatibleDC(screen) : nullptr;
    ReleaseDC(nullptr, screen);
    if (canvas.dc == nullptr) {
        if (canvas.bitmap != nullptr)
            DeleteObject(canvas.bitmap);
        canvas = {};
        return false;
    }
    // The bitmap that a new context starts with is kept, because CloseDibCanvas has to select it
    // back: a bitmap still selected into a context cannot be deleted.
    canvas.firstBitmap = SelectObject(canvas.dc, canvas.bitmap);
    canvas.width = width;
    canvas.height = height;
    return true;
}

bool SaveDibCanvasPng(const DibCanvas& canvas, int scale, const std::wstring& path)
{
    // GDI may hold drawing calls back in a batch, and reading the bits directly does not flush it.
    GdiFlush();
    const std::vector<std::uint8_t> rgb =
        RgbFromDibPixels(static_cast<const std::uint8_t*>(canvas.bits), canvas.width, canvas.height, scale);
    const std::vector<std::uint8_t> png = EncodePng(static_cast<std::uint32_t>(canvas.width * scale),
                                                    static_cast<std::uint32_t>(canvas.height * scale), rgb.data());
    return WriteFileBytes(path, png.data(), png.size());
}

void CloseDibCanvas(DibCanvas& canvas)
{
    if (canvas.dc != nullptr) {
        SelectObject(canvas.dc, canvas.firstBitmap);
        DeleteDC(canvas.dc);
    }
    if (canvas.bitmap != nullptr)
        DeleteObject(canvas.bitmap);
    canvas = {};
}
