// A 32-bit top-down DIB section selected into a memory device context: a
// surface the tools draw on and then save as a PNG file.
#pragma once
#include <windows.h>

#include <string>

struct DibCanvas {
    HDC dc = nullptr;
    HBITMAP bitmap = nullptr;
    HGDIOBJ firstBitmap = nullptr;
    void* bits = nullptr;
    int width = 0;
    int height = 0;
};

// Makes the canvas; false (nothing left to close) when the system cannot.
bool OpenDibCanvas(int width, int height, DibCanvas& canvas);
// Writes the canvas's pixels to `path` as a PNG, each pixel enlarged to a
// `scale` x `scale` block, once GDI has finished drawing.
bool SaveDibCanvasPng(const DibCanvas& canvas, int scale, const std::wstring& path);
void CloseDibCanvas(DibCanvas& canvas);
