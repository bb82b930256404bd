#include "faxsheet/base/font_sizes.h"

#include <gtest/gtest.h>

#include <climits>

namespace {

// Three sizes of a bitmap sans serif: cells of 13, 16 and 20 pixels.
const FontCellSize kSizes[] = {{13, 2, 5}, {16, 3, 7}, {20, 4, 8}};

struct Case {
    std::int32_t height, width;
    bool own;
};

TEST(FontSizes, AFontIsTheFacesOwnOnlyAtOneOfItsSizes)
{
    const Case cases[] = {
        {0, 0, true},     // the face's default
        {13, 0, true},    // cell heights
        {16, 0, true},
        {20, 0, true},
        {14, 0, false},   // between sizes
        {21, 0, false},   // 14 at 150 %
        {28, 0, false},   // 14 at 200 %
        {40, 0, false},   // 20 blown up twice
        {5, 0, false},    // below the smallest
        {-11, 0, true},   // character heights: 13 - 2, 16 - 3, 20 - 4
        {-13, 0, true},
        {-16, 0, true},
        {-12, 0, false},
        {-20, 0, false},  // a cell height asked as a character height
        {16, 7, true},    // with its own average width
        {16, 5, false},   // with another size's width
        {0, 8, true},     // a width alone picks the size
        {0, 6, false},
        {INT32_MIN, 0, false},
        {INT32_MAX, 0, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsOwnFontSize(kSizes, std::size(kSizes), c.height, c.width), c.own)
            << "height " << c.height << ", width " << c.width;
}

TEST(FontSizes, WithNoSizesKnownEveryFontIsTheFacesOwn)
{
    EXPECT_TRUE(IsOwnFontSize(nullptr, 0, 14, 0));
    EXPECT_TRUE(IsOwnFontSize(kSizes, 0, 21, 3));
}

}  // namespace
