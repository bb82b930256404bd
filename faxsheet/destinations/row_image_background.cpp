#include "faxsheet/destinations/row_image_background.h"

#include <cstddef>

std::vector<bool> RowImageBackground(const std::vector<std::uint32_t>& pixels, int width, int height, int cell,
                                     std::uint32_t paper)
{
    if (width <= 0 || height <= 0 || cell <= 0 ||
        pixels.size() / static_cast<std::size_t>(width) < static_cast<std::size_t>(height))
        return std::vector<bool>(pixels.size(), false);
    std::vector<bool> background(pixels.size(), false);
    std::vector<std::size_t> pending;
    auto reach = [&](int x, int y) {
        const std::size_t at = static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x);
        if (!background[at] && pixels[at] == paper) {
            background[at] = true;
            pending.push_back(at);
        }
    };
    // Every pixel on an edge of its image starts the fill; a fill that runs
    // into the next image enters it through one of that image's edge pixels,
    // so filling the whole strip at once gives what each image alone gives.
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const int inCell = x % cell;
            if (y == 0 || y == height - 1 || inCell == 0 || inCell == cell - 1 || x == width - 1)
                reach(x, y);
        }
    while (!pending.empty()) {
        const std::size_t at = pending.back();
        pending.pop_back();
        const int x = static_cast<int>(at % static_cast<std::size_t>(width));
        const int y = static_cast<int>(at / static_cast<std::size_t>(width));
        if (x > 0)
            reach(x - 1, y);
        if (x + 1 < width)
            reach(x + 1, y);
        if (y > 0)
            reach(x, y - 1);
        if (y + 1 < height)
            reach(x, y + 1);
    }
    return background;
}
