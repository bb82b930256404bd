// Draws the miniature of the chosen cover sheet into the preview.
#pragma once
#include <windows.h>

#include "faxsheet/base/dpi_scale.h"

struct CoverSheetSettings;
struct SheetContext;

// Draws the cover page of `settings` at its previewPageRect in `target`:
// laid out at 6/5 of that size on a screen-sized canvas and shrunk into place
// with halftone stretching. `orientation` is 1 for a portrait page. The
// template is read again at every call. On a display of `dpi` other than 96
// the page is laid out as at 96 DPI (the same texts, cut at the same places)
// and drawn at dpi / 96 times that size: every coordinate, font and line.
void RenderCoverSheet(HDC target, const CoverSheetSettings& settings, int orientation, const SheetContext& context,
                      int dpi = kBaseDpi);

// The number of styles the model's template file names ("COUNT" of "DEFINE").
int ReadCoverStyleCount(const SheetContext& context);

// Frees the canvas that every render shares; at the library's unloading.
void ReleaseRenderCanvas();
