/*
 * Works out where the sheet and its image go in the preview, and turns a mouse position back into
 * image percentages. PreviewSquare gives the square that FitPageInPreview narrows to the paper's
 * proportions; PlaceCoverImage and ImageDragPosition then measure against that page. Nothing is
 * kept between calls, so a caller passes the zoom limit it got back in again for the same image,
 * and 0 for a new one.
 */
#include "faxsheet/cover/preview_geometry.h"

#include <algorithm>
#include <cstdlib>

namespace {

constexpr std::int64_t kLetterWidth = 2159;
constexpr std::int64_t kLetterLength = 2794;
constexpr double kPixelsPerUnitAt100 = 1150.0;

std::int32_t Narrow(std::int64_t value)
{
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(value, INT32_MIN, INT32_MAX));
}

// The clamp must come before the cast, as converting a double outside the 32-bit range is
// undefined behaviour.
std::int32_t Truncate(double value)
{
    return static_cast<std::int32_t>(std::clamp(value, -2147483648.0, 2147483647.0));
}

// (span * percent) / 100, truncated toward zero, without forming the product:
// a span of up to 2^33 times any 32-bit percentage would pass 64 bits. With
// span = 100q + r, both parts have the sign of the product, so the quotient
// is q * percent + (r * percent) / 100 exactly.
std::int64_t PercentOf(std::int64_t span, std::int32_t percent)
{
    // For a span of 250 and 33 percent: 2 * 33 + 1650 / 100 = 66 + 16 = 82.
    return (span / 100) * percent + ((span % 100) * percent) / 100;
}

} // namespace

PreviewRect PreviewSquare(const PreviewRect& area)
{
    PreviewRect square = area;
    const std::int32_t width = area.right - area.left;
    const std::int32_t height = area.bottom - area.top;
    if (width > height) {
        // Halving an odd side drops a unit: an area 300 wide and 201 high gives left 50 and right
        // 250, a width of 200.
        const std::int32_t middle = (area.left + area.right) / 2;
        square.left = middle - height / 2;
        square.right = middle + height / 2;
    } else if (width < height) {
        const std::int32_t middle = (area.top + area.bottom) / 2;
        square.top = middle - width / 2;
        square.bottom = middle + width / 2;
    }
    return square;
}

int FitPageInPreview(PreviewRect& rect, std::int32_t paperWidth, std::int32_t paperLength, std::int32_t orientation)
{
    std::int64_t w = paperWidth, l = paperLength;
    if (w <= 0 || l <= 0) {
        w = kLetterWidth;
        l = kLetterLength;
    }
    std::int64_t left = rect.left, top = rect.top, right = rect.right, bottom = rect.bottom;
    const bool widthLonger = w > l;
    const std::int64_t longSide = widthLonger ? w : l;
    const std::int64_t shortSide = widthLonger ? l : w;
    // e0 is the long side over the short one in thousandths, d half of the narrowed side. Letter
    // gives 27940000 / 21590 = 1294, so a span of 200 gives d = 200000 / 2588 = 77 and a sheet of
    // 154 by 200. The proportions hold only for a square coming in, since the span is not always
    // taken from the side that is narrowed.
    const std::int64_t e0 = (10000 * longSide) / (10 * shortSide);
    const std::int64_t span = widthLonger ? right - left : bottom - top;
    const std::int64_t d = (span * 1000) / (2 * e0);
    // A page longer than wide stands upright for orientation 1; one wider
    // than long (not produced by the record) the other way round.
    const bool centreHorizontally = widthLonger ? orientation != 1 : orientation == 1;
    int code = 0;
    if (centreHorizontally) {
        const std::int64_t m = (left + right) / 2;
        left = m - d;
        right = m + d;
        code = 1;
    } else {
        const std::int64_t m = (top + bottom) / 2;
        top = m - d;
        bottom = m + d;
        code = widthLonger ? 2 : orientation;
    }

    // e is the long side in thousandths of 355.6 mm, 785 for Letter: a height of 200 loses 21 at
    // each end and becomes 158, a width of 154 loses 16 and becomes 122. Longer paper takes e
    // above 1000 and k below zero, so the sheet grows instead.
    const std::int64_t e = (10000 * longSide) / 35560;
    std::int64_t k = ((bottom - top) * (1000 - e)) / 2000;
    top += k;
    bottom -= k;
    k = ((right - left) * (1000 - e)) / 2000;
    left += k;
    right -= k;

    // Each margin is a tenth of the shrunk side: 122 by 158 loses 12 and 15 at each end and
    // finishes as 98 by 128.
    std::int64_t m = (right - left) / 10;
    left += m;
    right -= m;
    m = (bottom - top) / 10;
    top += m;
    bottom -= m;
    rect = {Narrow(left), Narrow(top), Narrow(right), Narrow(bottom)};
    return code;
}

ImagePlacement PlaceCoverImage(const ImagePlacementInput& input)
{
    ImagePlacement placed = {};
    // Set before the early return, so that a result with nothing to draw still hands back the
    // caller's zoom and limit.
    placed.zoom = input.zoom;
    placed.zoomLimit = input.zoomLimit;
    const PreviewRect& page = input.page;
    // The fixed measures, in preview units of this display.
    const std::int32_t one = ScaleForDpi(1, input.dpi);
    const std::int32_t two = ScaleForDpi(2, input.dpi);
    const std::int32_t four = ScaleForDpi(4, input.dpi);
    const double pixelsPerUnit =
        input.dpi <= 0 || input.dpi == kBaseDpi ? kPixelsPerUnitAt100 : kPixelsPerUnitAt100 * kBaseDpi / input.dpi;
    const std::int64_t bw = std::abs(static_cast<std::int64_t>(input.width));
    const std::int64_t bh = std::abs(static_cast<std::int64_t>(input.height));
    const std::int64_t freeWidth = std::int64_t{page.right} - page.left - four;
    const std::int64_t freeHeight = std::int64_t{page.bottom} - page.top - four;
    if (bw <= 0 || bh <= 0 || freeWidth <= 0 || freeHeight <= 0)
        return placed;

    auto scaled = [&](std::int64_t zoom, std::int64_t pixels) { return Truncate(zoom * pixels / pixelsPerUnit); };
    std::int64_t iw = scaled(placed.zoom, bw);
    std::int64_t ih = scaled(placed.zoom, bh);
    if (iw > freeWidth || ih > freeHeight) {
        if (placed.zoomLimit == 0) {
            const bool byWidth = iw / freeWidth > ih / freeHeight;
            const std::int64_t room = byWidth ? freeWidth : freeHeight;
            const std::int64_t pixels = byWidth ? bw : bh;
            // Drawn sizes are truncated, so one more percent may still fit. With room 100 and 1000
            // pixels at 96 DPI the division gives 115, but 116 * 1000 / 1150 is also 100 when
            // truncated, and the limit becomes 116.
            placed.zoomLimit = Truncate(room * pixelsPerUnit / pixels);
            if (placed.zoomLimit < INT32_MAX && scaled(std::int64_t{placed.zoomLimit} + 1, pixels) <= room)
                ++placed.zoomLimit;
        }
        if (placed.zoomLimit < 400) {
            placed.zoom = placed.zoomLimit;
            placed.zoomLowered = true;
            iw = scaled(placed.zoom, bw);
            ih = scaled(placed.zoom, bh);
        }
    }
    // A limit of 400 or more leaves the zoom alone, so the size can still exceed the room here and
    // is capped.
    iw = std::min(iw, freeWidth);
    ih = std::min(ih, freeHeight);

    // The percentage applies to the room the image leaves, so 100 ends the image `four` short of
    // the page's far side.
    std::int64_t x = page.left + PercentOf(freeWidth - iw, input.x);
    std::int64_t y = page.top + PercentOf(freeHeight - ih, input.y);
    std::int64_t sw = bw, sh = bh;
    // The crops divide by the zoom; a zoom of zero or less skips them and ends as not drawn.
    if (placed.zoom > 0) {
        if (x + iw + two >= page.right) {
            // Cuts the source at the page edge instead of shrinking the image: with x 50 units
            // before the edge at zoom 100 and 96 DPI, 575 pixels remain and are drawn 50 wide.
            sw = Truncate((page.right - x) * pixelsPerUnit / placed.zoom);
            iw = scaled(placed.zoom, sw);
        }
        if (y + ih + two >= page.bottom) {
            sh = Truncate((page.bottom - y) * pixelsPerUnit / placed.zoom);
            ih = scaled(placed.zoom, sh);
        }
    }
    // A small percentage can truncate to no offset, as 1 percent of 50 does; the image still moves
    // by one unit.
    if (input.x > 0 && x == page.left)
        x = page.left + one;
    if (input.y > 0 && y == page.top)
        y = page.top + one;

    // A start beyond the page edge makes the cropped size zero or negative, which counts as not
    // drawn.
    placed.drawn = iw > 0 && ih > 0;
    placed.x = Narrow(x);
    placed.y = Narrow(y);
    placed.width = Narrow(iw);
    placed.height = Narrow(ih);
    placed.sourceWidth = Narrow(sw);
    placed.sourceHeight = Narrow(sh);
    return placed;
}

std::optional<DragPosition> ImageDragPosition(std::int32_t mouseX, std::int32_t mouseY, const PreviewRect& page,
                                              const PreviewRect& image, std::int32_t grabX, std::int32_t grabY)
{
    const std::int64_t roomX = (std::int64_t{page.right} - page.left) - (std::int64_t{image.right} - image.left);
    const std::int64_t roomY = (std::int64_t{page.bottom} - page.top) - (std::int64_t{image.bottom} - image.top);
    // Both directions need room: an image that fills the page one way gives no position for the
    // other either.
    if (roomX <= 0 || roomY <= 0)
        return std::nullopt;
    // With a page from 0 to 200, an image 50 wide, the mouse at 100 and a grab offset of 25, x is
    // 7500 / 150 = 50. Values below 0 become 0; those above 100 are passed on.
    const std::int64_t x = ((std::int64_t{mouseX} - page.left - grabX) * 100) / roomX;
    const std::int64_t y = ((std::int64_t{mouseY} - page.top - grabY) * 100) / roomY;
    return DragPosition{Narrow(std::max<std::int64_t>(x, 0)), Narrow(std::max<std::int64_t>(y, 0))};
}
