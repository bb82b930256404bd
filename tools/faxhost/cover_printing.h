// The cover sheet as the host prints it: the miniature of the style that
// "CoverPagePout" names, filled with the recipients of the recipient file,
// drawn by the library's own renderer and saved as a PNG file.
#pragma once
#include <string>

#include "tools/common/host_places.h"
#include "tools/faxhost/sheet_result.h"

// How many pixels of the picture show one pixel of the miniature.
constexpr int kCoverPrintScale = 4;
// Grey border around the page, in pixels of the miniature.
constexpr int kCoverPrintMargin = 4;

struct CoverPicture {
    int pageWidth = 0, pageHeight = 0;  // the miniature's page, in preview pixels
    int width = 0, height = 0;          // the PNG file's size
};

// The page of the miniature: the rectangle the preview stored in
// previewPageRect when it holds a usable one, otherwise the paper fitted
// into the preview's square as the preview fits it. Fills `picture`.
CoverPicture CoverPictureSize(const CoverSheetSettings& cover);

// Draws the cover page of `result.cover` with the model's template from the
// driver folder of `places`, the recipients of `result` as the chosen
// destinations and the inserted image when it is switched on, enlarged
// kCoverPrintScale times, and saves it at `path`. Returns false with a reason
// when there is no cover sheet (style 0) or the picture cannot be made.
bool SaveCoverSheetPicture(const SheetResult& result, const HostPlaces& places, const std::wstring& path,
                           CoverPicture& picture, std::string& error);
