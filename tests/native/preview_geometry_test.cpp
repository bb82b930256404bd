#include "faxsheet/cover/preview_geometry.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>

namespace {

void ExpectRect(const PreviewRect& actual, const PreviewRect& expected, const char* what)
{
    EXPECT_EQ(actual.left, expected.left) << what;
    EXPECT_EQ(actual.top, expected.top) << what;
    EXPECT_EQ(actual.right, expected.right) << what;
    EXPECT_EQ(actual.bottom, expected.bottom) << what;
}

TEST(PreviewGeometry, FitPageInPreviewKeepsProportionsAndTrueSize)
{
    struct Case {
        const char* what;
        std::int32_t width, length, orientation;
        PreviewRect expected;
        int code;
    } cases[] = {
        {"Letter portrait", 2159, 2794, 1, {41, 29, 119, 131}, 1},
        {"Letter landscape", 2159, 2794, 2, {29, 41, 131, 119}, 2},
        {"Letter, orientation never set", 2159, 2794, 0, {29, 41, 131, 119}, 0},
        {"Legal fills the square before the margins", 2159, 3556, 1, {41, 16, 119, 144}, 1},
        {"no paper counts as Letter", 0, -5, 1, {41, 29, 119, 131}, 1},
        {"wider than long, orientation 1 lies down", 2794, 2159, 1, {29, 41, 131, 119}, 2},
        {"wider than long, orientation 2 stands up", 2794, 2159, 2, {41, 29, 119, 131}, 1},
    };
    for (const Case& c : cases) {
        PreviewRect rect = {0, 0, 160, 160};
        EXPECT_EQ(FitPageInPreview(rect, c.width, c.length, c.orientation), c.code) << c.what;
        ExpectRect(rect, c.expected, c.what);
    }
}

TEST(PreviewGeometry, ThePreviewSquareIsCentredInTheArea)
{
    ExpectRect(PreviewSquare({10, 20, 210, 120}), {60, 20, 160, 120}, "wide");
    ExpectRect(PreviewSquare({0, 0, 100, 300}), {0, 100, 100, 200}, "tall");
    ExpectRect(PreviewSquare({5, 5, 50, 50}), {5, 5, 50, 50}, "square");
}

TEST(PreviewGeometry, TheImageIsPlacedByZoomAndPosition)
{
    // A page of 104 x 134 units: 100 x 130 free. A 230 x 115 image at zoom 100
    // is 20 x 10 units.
    const PreviewRect page = {10, 10, 114, 144};
    struct Case {
        const char* what;
        std::int32_t zoom, x, y;
        std::int32_t px, py, pw, ph;
    } cases[] = {
        {"top-left", 100, 0, 0, 10, 10, 20, 10},
        {"bottom-right", 100, 100, 100, 90, 130, 20, 10},
        {"centred", 100, 50, 50, 50, 70, 20, 10},
        {"twice the size", 200, 0, 0, 10, 10, 40, 20},
    };
    for (const Case& c : cases) {
        const ImagePlacement placed = PlaceCoverImage({page, 230, 115, c.zoom, c.x, c.y, 0});
        EXPECT_TRUE(placed.drawn) << c.what;
        EXPECT_EQ(placed.x, c.px) << c.what;
        EXPECT_EQ(placed.y, c.py) << c.what;
        EXPECT_EQ(placed.width, c.pw) << c.what;
        EXPECT_EQ(placed.height, c.ph) << c.what;
        EXPECT_FALSE(placed.zoomLowered) << c.what;
        EXPECT_EQ(placed.sourceWidth, 230) << c.what;
    }
}

TEST(PreviewGeometry, AnImageTooLargeLowersTheZoomOncePerImage)
{
    const PreviewRect page = {10, 10, 114, 144};  // 100 x 130 free
    // 1150 x 575 pixels: 400 % would be 400 x 200 units; 100 % fits exactly.
    ImagePlacement placed = PlaceCoverImage({page, 1150, 575, 400, 0, 0, 0});
    EXPECT_TRUE(placed.zoomLowered);
    EXPECT_EQ(placed.zoomLimit, 100);
    EXPECT_EQ(placed.zoom, 100);
    EXPECT_EQ(placed.width, 100);
    EXPECT_EQ(placed.height, 50);
    // A smaller zoom chosen afterwards stays in effect.
    placed = PlaceCoverImage({page, 1150, 575, 60, 0, 0, placed.zoomLimit});
    EXPECT_FALSE(placed.zoomLowered);
    EXPECT_EQ(placed.zoom, 60);
    // A limit already known is not computed again.
    placed = PlaceCoverImage({page, 1150, 575, 400, 0, 0, 90});
    EXPECT_EQ(placed.zoom, 90);
    // The height decides for a tall image.
    placed = PlaceCoverImage({page, 100, 2990, 100, 0, 0, 0});
    EXPECT_EQ(placed.zoomLimit, 50);
    EXPECT_LE(placed.height, 130);
}

TEST(PreviewGeometry, EdgeCasesOfThePlacement)
{
    // A free width of 1 unit: position 50 puts the image at pL + 1.
    ImagePlacement placed = PlaceCoverImage({{10, 10, 15, 100}, 1, 1, 100, 50, 0, 0});
    EXPECT_EQ(placed.x, 11);
    // No room at all, or an image without pixels: nothing is drawn.
    EXPECT_FALSE(PlaceCoverImage({{10, 10, 13, 100}, 100, 100, 100, 50, 50, 0}).drawn);
    EXPECT_FALSE(PlaceCoverImage({{10, 10, 110, 110}, 0, 100, 100, 50, 50, 0}).drawn);
    // A top-down image counts its height by magnitude.
    placed = PlaceCoverImage({{10, 10, 114, 144}, 230, -115, 100, 0, 0, 0});
    EXPECT_EQ(placed.height, 10);
    // Positions above 100 from a stored record are cut at the page's edge.
    placed = PlaceCoverImage({{10, 10, 114, 144}, 230, 115, 100, 500, 0, 0});
    EXPECT_LT(placed.x + placed.width + 2, 114 + 3);
    EXPECT_LT(placed.sourceWidth, 230);
    // A zoom of 0 draws nothing and divides by nothing.
    EXPECT_FALSE(PlaceCoverImage({{10, 10, 114, 144}, 230, 115, 0, 100, 100, 0}).drawn);
}

TEST(PreviewGeometry, ExtremeInputsStayWithinTheArithmetic)
{
    struct Case {
        const char* what;
        ImagePlacementInput input;
        bool drawn;
        std::int32_t x, zoom, zoomLimit;
    } cases[] = {
        // The free room minus a negative image width, times the largest
        // position, passes 64 bits when multiplied out.
        {"negative zoom on the widest page at the largest position",
         {{INT32_MIN, 0, INT32_MAX, 100}, INT32_MAX, INT32_MAX, INT32_MIN, INT32_MAX, 0, 0},
         false, INT32_MAX, INT32_MIN, 0},
        {"the same at the smallest position",
         {{INT32_MIN, 0, INT32_MAX, 100}, INT32_MAX, INT32_MAX, INT32_MIN, INT32_MIN, 0, 0},
         false, INT32_MIN, INT32_MIN, 0},
        // The height decides and the computed limit is already the largest
        // 32-bit value: trying one more must not overflow.
        {"a zoom limit at the 32-bit maximum",
         {{-3, -4, INT32_MAX, INT32_MAX}, 1151, 1150, INT32_MAX, 0, 0, 0},
         true, -3, INT32_MAX, INT32_MAX},
        // Ordinary values give what they always gave.
        {"a position of 37 on a page of 104",
         {{10, 10, 114, 144}, 230, 115, 100, 37, 0, 0},
         true, 10 + (100 - 20) * 37 / 100, 100, 0},
        {"a negative position from a stored record",
         {{10, 10, 114, 144}, 230, 115, 100, -37, 0, 0},
         true, 10 - 80 * 37 / 100, 100, 0},
    };
    for (const Case& c : cases) {
        const ImagePlacement placed = PlaceCoverImage(c.input);
        EXPECT_EQ(placed.drawn, c.drawn) << c.what;
        EXPECT_EQ(placed.x, c.x) << c.what;
        EXPECT_EQ(placed.zoom, c.zoom) << c.what;
        EXPECT_EQ(placed.zoomLimit, c.zoomLimit) << c.what;
        EXPECT_FALSE(placed.zoomLowered) << c.what;
    }
}

TEST(PreviewGeometry, ADragPutsTheGrabPointUnderTheMouse)
{
    const PreviewRect page = {10, 10, 110, 140};
    const PreviewRect image = {30, 40, 50, 50};  // 20 x 10
    struct Case {
        std::int32_t mx, my, gx, gy;
        std::int32_t x, y;
    } cases[] = {
        {15, 20, 5, 5, 0, 4},     // (0 * 100) / 80, (5 * 100) / 120
        {95, 135, 5, 5, 100, 100},
        {5, 5, 5, 5, 0, 0},       // left of the page: no negative position
    };
    for (const auto& c : cases) {
        const auto position = ImageDragPosition(c.mx, c.my, page, image, c.gx, c.gy);
        ASSERT_TRUE(position.has_value());
        EXPECT_EQ(position->x, c.x);
        EXPECT_EQ(position->y, c.y);
    }
    // An image rectangle that leaves no room (stale or oversized): no move.
    EXPECT_FALSE(ImageDragPosition(50, 50, page, {10, 10, 110, 50}, 0, 0).has_value());
    EXPECT_FALSE(ImageDragPosition(50, 50, page, {0, 0, 500, 500}, 0, 0).has_value());
}

}  // namespace

// On a display of 144 or 192 DPI the page is larger by the display's scale,
// and so is the image on it: the same share of the page, the same zoom limit.
TEST(PreviewGeometry, TheImageCoversTheSameShareOfThePageAtEveryDpi)
{
    const PreviewRect page96 = {10, 10, 114, 144};
    struct Case {
        const char* what;
        std::int32_t width, height, zoom, x, y;
    } cases[] = {
        {"small image, zoom 100, top-left", 230, 115, 100, 0, 0},
        {"zoom 250, centred", 230, 115, 250, 50, 50},
        {"bottom-right corner", 230, 115, 150, 100, 100},
        {"too large: the zoom is lowered", 1150, 575, 400, 30, 70},
        {"tall image lowered by its height", 100, 2990, 100, 0, 0},
    };
    for (const Case& c : cases) {
        ImagePlacementInput at96 = {page96, c.width, c.height, c.zoom, c.x, c.y, 0};
        const ImagePlacement expected = PlaceCoverImage(at96);
        for (std::int32_t dpi : {144, 192}) {
            SCOPED_TRACE(std::string(c.what) + " at " + std::to_string(dpi) + " DPI");
            ImagePlacementInput input = at96;
            input.page = {ScaleForDpi(page96.left, dpi), ScaleForDpi(page96.top, dpi),
                          ScaleForDpi(page96.right, dpi), ScaleForDpi(page96.bottom, dpi)};
            input.dpi = dpi;
            const ImagePlacement placed = PlaceCoverImage(input);
            EXPECT_EQ(placed.drawn, expected.drawn);
            EXPECT_EQ(placed.zoom, expected.zoom);
            EXPECT_EQ(placed.zoomLowered, expected.zoomLowered);
            EXPECT_NEAR(placed.zoomLimit, expected.zoomLimit, 1);
            EXPECT_NEAR(UnscaleForDpi(placed.x, dpi), expected.x, 1);
            EXPECT_NEAR(UnscaleForDpi(placed.y, dpi), expected.y, 1);
            EXPECT_NEAR(UnscaleForDpi(placed.width, dpi), expected.width, 1);
            EXPECT_NEAR(UnscaleForDpi(placed.height, dpi), expected.height, 1);
            EXPECT_NEAR(placed.sourceWidth, expected.sourceWidth, 12);
        }
    }
}

TEST(DpiScale, ScalesAndRoundsAsMulDiv)
{
    struct Case {
        std::int32_t value, dpi, scaled;
    } cases[] = {
        {16, 96, 16}, {16, 120, 20}, {16, 144, 24}, {16, 192, 32}, {100, 144, 150},
        {1, 144, 2},      // 1.5 rounds away from zero
        {-1, 144, -2},    // on both sides
        {5, 120, 6},      // 6.25
        {7, 0, 7},        // no resolution: as at 96
        {INT32_MAX, 192, INT32_MAX},  // clamped, not wrapped
    };
    for (const Case& c : cases)
        EXPECT_EQ(ScaleForDpi(c.value, c.dpi), c.scaled) << c.value << " at " << c.dpi;
    EXPECT_EQ(UnscaleForDpi(32, 192), 16);
    EXPECT_EQ(UnscaleForDpi(3, 192), 2);  // 1.5
    EXPECT_EQ(UnscaleForDpi(-3, 192), -2);
}
