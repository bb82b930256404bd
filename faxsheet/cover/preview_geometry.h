// Geometry of the cover sheet preview: where the sheet goes in the preview,
// where and how large the inserted image is drawn, and where a drag puts it.
// Preview units are pixels of the preview bitmap; on a display of more than
// 96 dots per inch the preview has more of them, and every fixed measure below
// grows with it, so that the picture stays the same.
#pragma once
#include <cstdint>
#include <optional>

#include "faxsheet/base/dpi_scale.h"

struct PreviewRect {
    std::int32_t left, top, right, bottom;
};

// The largest square of the preview area, centred in it.
PreviewRect PreviewSquare(const PreviewRect& area);

// Turns the square into the sheet: the paper's proportions, its length shown
// against 355.6 mm, 10 % margins. Returns the orientation code: 1 portrait,
// 2 landscape, or the given orientation when it is neither. Paper sides that
// are not positive count as Letter.
int FitPageInPreview(PreviewRect& rect, std::int32_t paperWidth, std::int32_t paperLength, std::int32_t orientation);

struct ImagePlacementInput {
    PreviewRect page;            // previewPageRect
    std::int32_t width, height;  // the image's pixels (a negative height, top-down, counts by magnitude)
    std::int32_t zoom;           // imageZoom, percent
    std::int32_t x, y;           // imageX, imageY, percent of the free room
    std::int32_t zoomLimit;      // 0: not yet computed for this image
    std::int32_t dpi = kBaseDpi; // the preview's display resolution
};

struct ImagePlacement {
    bool drawn;                        // false: no room, nothing to draw
    std::int32_t x, y;                 // top-left, before the 2-unit drawing offset
    std::int32_t width, height;        // drawn size
    std::int32_t sourceWidth, sourceHeight;
    std::int32_t zoom;                 // the zoom in effect (lowered when the image did not fit)
    std::int32_t zoomLimit;            // as computed for this image, or as given
    bool zoomLowered;                  // the zoom was set to the limit
};

// Places the image on the page at its zoom and position; at a zoom of 100
// one preview unit shows 11.5 image pixels at 96 DPI (and 11.5 * 96 / dpi
// elsewhere, so that the image covers the same share of the page). An image
// that does not fit lowers the zoom to the largest that fits (computed once
// per image).
ImagePlacement PlaceCoverImage(const ImagePlacementInput& input);

// The X and Y percentages that put the image's grab point under the mouse at
// (mouseX, mouseY); none when the image leaves no room to move in.
struct DragPosition {
    std::int32_t x, y;
};
std::optional<DragPosition> ImageDragPosition(std::int32_t mouseX, std::int32_t mouseY, const PreviewRect& page,
                                              const PreviewRect& image, std::int32_t grabX, std::int32_t grabY);
