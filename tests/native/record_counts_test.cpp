/*
 * Checks how a stored record count is bounded before it is used to walk a block of records.
 */
#include "faxsheet/base/record_counts.h"

#include <gtest/gtest.h>

namespace {

// The result is the smallest of count, limit and whole records in the block, and 0 for a negative
// count. With 3 * 940 - 1 = 2819 bytes only two whole records fit, so 3 becomes 2.
TEST(RecordCounts, NeverBeyondTheFileOrTheLimit)
{
    struct Case {
        std::int16_t count;
        std::size_t blockBytes, recordSize;
        std::int16_t limit, expected;
    } cases[] = {
        {3, 3 * 940, 940, 1000, 3},
        {5, 3 * 940, 940, 1000, 3},        // file holds fewer
        {3, 3 * 940 - 1, 940, 1000, 2},    // a cut record does not count
        {2, 32, 940, 1000, 0},             // missing file: 32 zero bytes
        {-1, 10 * 940, 940, 1000, 0},
        {-32768, 10 * 940, 940, 1000, 0},
        {1200, 1200 * 940, 940, 1000, 1000},
        {7, 7 * 748, 748, 32767, 7},
        {0, 940, 940, 1000, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(BoundedRecordCount(c.count, c.blockBytes, c.recordSize, c.limit), c.expected)
            << c.count << " " << c.blockBytes;
}

} // namespace
