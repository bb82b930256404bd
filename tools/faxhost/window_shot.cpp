#include "tools/faxhost/window_shot.h"

#include <cstdint>
#include <vector>

#include "tools/faxhost/png_writing.h"

namespace {

bool WriteBytes(const std::wstring& path, const std::vector<std::uint8_t>& bytes)
{
    HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    DWORD done = 0;
    const bool ok = WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &done, nullptr) &&
                    done == bytes.size();
    CloseHandle(file);
    return ok;
}

} // namespace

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
    if (canvas == nullptr || bitmap == nullptr) {
        if (bitmap != nullptr)
            DeleteObject(bitmap);
        if (canvas != nullptr)
            DeleteDC(canvas);
        return false;
    }
    HGDIOBJ previous = SelectObject(canvas, bitmap);
    // The pixels come from the window's own device context rather than from
    // PrintWindow: Wine answers PrintWindow (WM_PRINT) with the background
    // alone, without frame and child controls, so its picture is blank.
    HDC source = GetWindowDC(window);
    const bool copied = source != nullptr && BitBlt(canvas, 0, 0, width, height, source, 0, 0, SRCCOPY);
    if (source != nullptr)
        ReleaseDC(window, source);
    GdiFlush();

    // Blue, green, red, unused in the DIB; red, green, blue in the PNG.
    std::vector<std::uint8_t> rgb(static_cast<std::size_t>(width) * height * 3);
    const auto* pixel = static_cast<const std::uint8_t*>(bits);
    for (std::size_t i = 0; i < static_cast<std::size_t>(width) * height; ++i) {
        rgb[i * 3 + 0] = pixel[i * 4 + 2];
        rgb[i * 3 + 1] = pixel[i * 4 + 1];
        rgb[i * 3 + 2] = pixel[i * 4 + 0];
    }
    SelectObject(canvas, previous);
    DeleteObject(bitmap);
    DeleteDC(canvas);

    return copied && WriteBytes(path, EncodePng(static_cast<std::uint32_t>(width), static_cast<std::uint32_t>(height),
                                               rgb.data()));
}
