/*
 * Grows and closes up heap arrays of records as raw bytes, so the records must be copyable byte by
 * byte. Appending changes the caller's pointer and count only once the larger block exists;
 * removing works inside the block and never reallocates.
 */
#include "faxsheet/base/record_arrays.h"

#include <cstring>

bool AppendRecord(void*& storage, std::int16_t& count, const void* record, std::size_t recordSize,
                  const BlockHeap& heap)
{
    if (count < 0 || count == INT16_MAX || recordSize == 0)
        return false;
    const std::size_t slot = static_cast<std::size_t>(count);
    void* grown = storage != nullptr ? heap.resize(storage, (slot + 1) * recordSize)
                                     : heap.allocate((slot + 1) * recordSize);
    if (grown == nullptr)
        return false;
    std::memcpy(static_cast<unsigned char*>(grown) + slot * recordSize, record, recordSize);
    storage = grown;
    ++count;
    return true;
}

void RemoveRecordAt(void* storage, std::size_t storageBytes, std::size_t recordSize, std::size_t index)
{
    if (storage == nullptr || recordSize == 0 || index >= storageBytes / recordSize)
        return;
    auto* bytes = static_cast<unsigned char*>(storage);
    const std::size_t removedAt = index * recordSize;
    // With four 10-byte records and index 1, bytes 20 to 39 move to 10 and bytes 30 to 39 are then
    // cleared. The ranges overlap, hence memmove.
    std::memmove(bytes + removedAt, bytes + removedAt + recordSize, storageBytes - removedAt - recordSize);
    std::memset(bytes + storageBytes - recordSize, 0, recordSize);
}
