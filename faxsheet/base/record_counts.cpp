/*
 * Takes the smallest of three bounds on a record count: a count of 10 with 100 bytes of 12-byte
 * records and a limit of 50 gives 8.
 */
#include "faxsheet/base/record_counts.h"

#include <algorithm>

std::int16_t BoundedRecordCount(std::int16_t count, std::size_t blockBytes,
                                std::size_t recordSize, std::int16_t limit)
{
    if (count <= 0 || recordSize == 0 || limit <= 0)
        return 0;
    const std::size_t held = blockBytes / recordSize;
    const std::size_t bounded = std::min({static_cast<std::size_t>(count), held,
                                          static_cast<std::size_t>(limit)});
    return static_cast<std::int16_t>(bounded);
}
