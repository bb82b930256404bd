// Draws the miniature of the chosen cover sheet into the preview.
#pragma once
#include <windows.h>

#include <cstdint>

#include "faxsheet/base/dpi_scale.h"
#include "faxsheet/core/recipient_array.h"

struct CoverSheetSettings;

// What the miniature shows besides the cover record.
struct CoverSheetContent {
    HINSTANCE strings;            // its language marker picks the Japanese layout
    const wchar_t* templatePath;  // the model's template file, "<driver folder><prefix>CP.INI"
    RecipientSources recipients;  // the destination list
    std::int32_t recipientCount;  // as the Destination Settings page counts them
};

// Draws the cover page of `settings` and `content` at its previewPageRect in `target`:
// laid out at 6/5 of that size on a screen-sized canvas and shrunk into place
// with halftone stretching. `orientation` is 1 for a portrait page. The
// template is read again at every call. On a display of `dpi` other than 96
// the page is laid out as at 96 DPI (the same texts, cut at the same places)
// and drawn at dpi / 96 times that size: every coordinate, font and line.
void RenderCoverSheet(HDC target, const CoverSheetSettings& settings, int orientation,
                      const CoverSheetContent& content, int dpi = kBaseDpi);

// The number of styles a template file names ("COUNT" of "DEFINE").
int ReadCoverStyleCount(const wchar_t* templatePath);

// Frees the canvas that every render shares; at the library's unloading.
void ReleaseRenderCanvas();
