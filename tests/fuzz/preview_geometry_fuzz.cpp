// The preview's geometry over the whole range of its 32-bit inputs: the page
// fit, the image placement and the drag position.
#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <cstdint>

#include "faxsheet/cover/preview_geometry.h"
#include "tests/fuzz/fuzz_check.h"

namespace {

// The four sides are taken independently, so left may lie right of right and a difference of two
// sides may need more than 32 bits. When the input runs out, ConsumeIntegral gives the type's
// minimum, so a short input still yields a rectangle.
PreviewRect TakeRect(FuzzedDataProvider& input)
{
    PreviewRect rect;
    rect.left = input.ConsumeIntegral<std::int32_t>();
    rect.top = input.ConsumeIntegral<std::int32_t>();
    rect.right = input.ConsumeIntegral<std::int32_t>();
    rect.bottom = input.ConsumeIntegral<std::int32_t>();
    return rect;
}

void FitPage(FuzzedDataProvider& input)
{
    PreviewRect rect = TakeRect(input);
    // FitPageInPreview writes its result into the rectangle it is given, so the area is kept here
    // for the second, stricter call.
    const PreviewRect area = rect;
    const std::int32_t paperWidth = input.ConsumeIntegral<std::int32_t>();
    const std::int32_t paperLength = input.ConsumeIntegral<std::int32_t>();
    const std::int32_t orientation = input.ConsumeIntegral<std::int32_t>();
    const int code = FitPageInPreview(rect, paperWidth, paperLength, orientation);
    // This holds for any input: the code is 1, 2 or the orientation handed back as given.
    FUZZ_CHECK(code == 1 || code == 2 || code == orientation);

    // An ordinary square preview (ordered, of screen size) and paper no
    // longer than 355.6 mm: the sheet lies inside the square, in order.
    const bool ordinary = area.left >= -30000 && area.right <= 30000 && area.top >= -30000 && area.bottom <= 30000 &&
                          area.left <= area.right && area.top <= area.bottom;
    const bool shownWhole = paperWidth > 0 && paperLength > 0 && paperWidth <= 3556 && paperLength <= 3556;
    if (ordinary && shownWhole) {
        // The subtractions cannot overflow, since an ordinary area is at most 60000 units wide and
        // high. An area of 300 by 200 gives a side of 200, and the square starts at its top left
        // corner.
        const std::int32_t side = std::min(area.right - area.left, area.bottom - area.top);
        const PreviewRect square = {area.left, area.top, area.left + side, area.top + side};
        PreviewRect sheet = square;
        FitPageInPreview(sheet, paperWidth, paperLength, orientation);
        FUZZ_CHECK(sheet.left <= sheet.right && sheet.top <= sheet.bottom);
        FUZZ_CHECK(sheet.left >= square.left && sheet.right <= square.right);
        FUZZ_CHECK(sheet.top >= square.top && sheet.bottom <= square.bottom);
    }
}

void PlaceImage(FuzzedDataProvider& input)
{
    ImagePlacementInput image = {};
    image.page = TakeRect(input);
    image.width = input.ConsumeIntegral<std::int32_t>();
    image.height = input.ConsumeIntegral<std::int32_t>();
    image.zoom = input.ConsumeIntegral<std::int32_t>();
    image.x = input.ConsumeIntegral<std::int32_t>();
    image.y = input.ConsumeIntegral<std::int32_t>();
    image.zoomLimit = input.ConsumeIntegral<std::int32_t>();
    image.dpi = input.ConsumeIntegral<std::int32_t>();
    const ImagePlacement placed = PlaceCoverImage(image);
    // The zoom comes back unchanged unless zoomLowered is set, and then it equals the limit
    // reported with it.
    FUZZ_CHECK(placed.zoom == image.zoom || (placed.zoomLowered && placed.zoom == placed.zoomLimit));
    FUZZ_CHECK(!placed.zoomLowered || placed.zoomLimit < 400);
    // A limit other than 0 must be returned as given; with 0 the placement may report one of its
    // own.
    FUZZ_CHECK(image.zoomLimit == 0 || placed.zoomLimit == image.zoomLimit);
    FUZZ_CHECK(!placed.drawn || (placed.width > 0 && placed.height > 0));
}

void Drag(FuzzedDataProvider& input)
{
    const std::int32_t mouseX = input.ConsumeIntegral<std::int32_t>();
    const std::int32_t mouseY = input.ConsumeIntegral<std::int32_t>();
    const PreviewRect page = TakeRect(input);
    const PreviewRect image = TakeRect(input);
    const std::int32_t grabX = input.ConsumeIntegral<std::int32_t>();
    const std::int32_t grabY = input.ConsumeIntegral<std::int32_t>();
    const auto position = ImageDragPosition(mouseX, mouseY, page, image, grabX, grabY);
    // Widened before subtracting, because two 32-bit sides can lie almost 2^32 apart. A page from
    // 0 to 100 and an image from 10 to 40 leave a room of 70.
    const std::int64_t roomX = (std::int64_t{page.right} - page.left) - (std::int64_t{image.right} - image.left);
    const std::int64_t roomY = (std::int64_t{page.bottom} - page.top) - (std::int64_t{image.bottom} - image.top);
    // A position exists only with room left over both ways: an image exactly as wide or as high as
    // the page leaves 0 and must give none.
    FUZZ_CHECK(position.has_value() == (roomX > 0 && roomY > 0));
    if (position)
        FUZZ_CHECK(position->x >= 0 && position->y >= 0);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzedDataProvider input(data, size);
    // One value picks the check, so each input exercises a single function and spends the rest of
    // its bytes there.
    switch (input.ConsumeIntegralInRange<int>(0, 2)) {
    case 0:
        FitPage(input);
        break;
    case 1:
        PlaceImage(input);
        break;
    default:
        Drag(input);
        break;
    }
    return 0;
}
