// Bounds on the record counts that the host hands us.
#pragma once
#include <cstddef>
#include <cstdint>

// The number of records of `recordSize` bytes that may be used from a block
// of `blockBytes` bytes when the host says `count`: a negative count is 0, and
// the result never exceeds the records the block holds nor `limit`.
std::int16_t BoundedRecordCount(std::int16_t count, std::size_t blockBytes,
                                std::size_t recordSize, std::int16_t limit);
