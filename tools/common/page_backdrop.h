// The background of the tools' cover sheet pictures: the dialog face colour
// around the page, which is white with a black edge, as the preview draws it
// around the miniature.
#pragma once
#include <windows.h>

#include <cstdint>

// Fills `width` x `height` pixels of `target` with the face colour and draws
// the page (left, top, right, bottom; the edge on the right and bottom lines
// included) on it. Leaves the device context's pen and brush as they were.
void DrawPageBackdrop(HDC target, int width, int height, const std::int16_t (&page)[4]);
