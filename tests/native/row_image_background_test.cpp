/*
 * Draws small image strips as text, runs RowImageBackground over them and compares its flags,
 * turned back into text, with the expected drawing. Background makes the round trip: Pixels builds
 * a row-major colour vector, and each flagged pixel of the answer becomes 'b'. One test walks a
 * table of strips; the other calls the function directly with sizes and cells that must yield no
 * background.
 */
#include "faxsheet/destinations/row_image_background.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

constexpr std::uint32_t kPaper = 0xFFFFFF;

// A strip drawn as text: '.' paper, '#' outline, 'o' another colour. The
// answer comes back as text too: 'b' background, the pixel's own letter
// otherwise.
std::vector<std::uint32_t> Pixels(const std::vector<std::string>& rows)
{
    std::vector<std::uint32_t> pixels;
    for (const std::string& row : rows)
        for (char c : row)
            pixels.push_back(c == '.' ? kPaper : c == '#' ? 0x403030 : 0x2060D0);
    return pixels;
}

std::vector<std::string> Background(const std::vector<std::string>& rows, int cell)
{
    // The first row sets the width, so a strip needs at least one row and all its rows the same
    // length.
    const int width = static_cast<int>(rows[0].size());
    const int height = static_cast<int>(rows.size());
    const std::vector<bool> flags = RowImageBackground(Pixels(rows), width, height, cell, kPaper);
    std::vector<std::string> answer = rows;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            if (flags[static_cast<std::size_t>(y * width + x)])
                answer[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)] = 'b';
    return answer;
}

struct Case {
    const char* what;
    int cell;
    std::vector<std::string> strip;
    std::vector<std::string> expected;
};

TEST(RowImageBackground, PaperJoinedToAnImageEdge)
{
    // With cell 3, six columns make two images, columns 0-2 and 3-5. In the shared-edge case the
    // paper at column 1 is walled in, while column 3 lies on the second image's left edge, so
    // columns 3 and 4 become background. The corner-gap case pins down that paper touching only
    // diagonally is not joined.
    const Case cases[] = {
        {"all paper", 3, {"...", "...", "..."}, {"bbb", "bbb", "bbb"}},
        {"an outline keeps its inside", 5,
         {".....", ".###.", ".#.#.", ".###.", "....."},
         {"bbbbb", "b###b", "b#.#b", "b###b", "bbbbb"}},
        {"a corner gap does not leak", 5,
         {".....", ".##..", ".#.#.", "..##.", "....."},
         {"bbbbb", "b##bb", "b#.#b", "bb##b", "bbbbb"}},
        {"an open side lets the paper in", 5,
         {".....", ".###.", ".#...", ".###.", "....."},
         {"bbbbb", "b###b", "b#bbb", "b###b", "bbbbb"}},
        {"every image of the strip from its own edges", 3,
         {"......", ".#..o.", "......"},
         {"bbbbbb", "b#bbob", "bbbbbb"}},
        {"the edge between two images is an edge of both", 3,
         {"######", "#.#..#", "######"},
         {"######", "#.#bb#", "######"}},
        {"a picture filling its image has no background", 2,
         {"oo", "oo"}, {"oo", "oo"}},
    };
    for (const Case& test : cases)
        EXPECT_EQ(Background(test.strip, test.cell), test.expected) << test.what;
}

TEST(RowImageBackground, SizesThatDoNotFitGiveNoBackground)
{
    const std::vector<std::uint32_t> four(4, kPaper);
    const struct {
        int width, height, cell;
    } cases[] = {{2, 3, 2}, {0, 2, 1}, {2, 0, 1}, {2, 2, 0}, {-1, 2, 1}, {2, -2, 1}, {2, 2, -1}};
    for (const auto& test : cases) {
        const std::vector<bool> flags = RowImageBackground(four, test.width, test.height, test.cell, kPaper);
        EXPECT_EQ(flags, std::vector<bool>(4, false)) << test.width << " x " << test.height << ", cell " << test.cell;
    }
    // The same four pixels with a fitting size are all background, so the false flags above come
    // from the sizes alone.
    EXPECT_EQ(RowImageBackground(four, 2, 2, 2, kPaper), std::vector<bool>(4, true));
}

} // namespace
