// Record arrays: heap blocks of fixed-size records laid end to end, with a
// 16-bit count of the records in use. Every record below the count is in use,
// in order, without gaps; every byte beyond them is zero.
#pragma once
#include <cstddef>
#include <cstdint>

// The heap that record storage comes from. The library uses the process heap;
// tests use their own.
struct BlockHeap {
    // A new zero-filled block, or null.
    void* (*allocate)(std::size_t bytes);
    // The block resized to `bytes` (moved if need be), bytes added at the end
    // zero-filled; null on failure, and the block is then unchanged.
    void* (*resize)(void* block, std::size_t bytes);
    void (*release)(void* block);
};

// Appends a copy of `record` behind the `count` records of `storage`: the
// storage becomes exactly (count + 1) records long (shorter than before when
// it held zero records beyond the count), then the count goes up by one.
// Returns false, changing nothing, when the count is full or the heap fails.
bool AppendRecord(void*& storage, std::int16_t& count, const void* record, std::size_t recordSize,
                  const BlockHeap& heap);

// Removes the record in slot `index` from storage of `storageBytes` bytes: the
// later records move down one slot and the last record's bytes become zero.
// The storage keeps its size; the caller lowers the count. An index whose
// record does not lie wholly inside the storage changes nothing.
void RemoveRecordAt(void* storage, std::size_t storageBytes, std::size_t recordSize, std::size_t index);

template <typename Record>
bool AppendRecord(Record*& storage, std::int16_t& count, const Record& record, const BlockHeap& heap)
{
    void* block = storage;
    const bool appended = AppendRecord(block, count, &record, sizeof(Record), heap);
    storage = static_cast<Record*>(block);
    return appended;
}
