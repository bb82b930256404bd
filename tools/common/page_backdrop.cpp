/*
 * Paints a grey surface with one outlined white page on it, using stock objects that need no
 * deletion.
 */
#include "tools/common/page_backdrop.h"

void DrawPageBackdrop(HDC target, int width, int height, const std::int16_t (&page)[4])
{
    RECT all = {0, 0, width, height};
    HBRUSH face = CreateSolidBrush(RGB(212, 208, 200));
    FillRect(target, &all, face);
    DeleteObject(face);
    HGDIOBJ firstPen = SelectObject(target, GetStockObject(BLACK_PEN));
    HGDIOBJ firstBrush = SelectObject(target, GetStockObject(WHITE_BRUSH));
    // Rectangle leaves out its right and bottom coordinates, hence the + 1.
    Rectangle(target, page[0], page[1], page[2] + 1, page[3] + 1);
    SelectObject(target, firstPen);
    SelectObject(target, firstBrush);
}
