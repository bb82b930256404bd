// What the Cover Sheet page's preview shows, in words, for screen readers:
// the style, whether an image is on the cover page, and how many recipients
// the fax goes to ("Style 2, with image, 3 recipients").
#pragma once
#include <windows.h>

// An AccessibleTextMaker for a control of the Cover Sheet page.
bool DescribeCoverPreview(HWND control, wchar_t* text, int units);
