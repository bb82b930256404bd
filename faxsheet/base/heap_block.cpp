/*
 * Keeps zero-filled blocks in the process heap and offers the same allocate, resize and free
 * functions as one table.
 */
#include "faxsheet/base/heap_block.h"

#include "faxsheet/base/record_arrays.h"

void* AllocateZeroed(std::size_t size)
{
    return HeapAlloc(GetProcessHeap(), HEAP_ZERO_MEMORY, size);
}

std::size_t BlockSize(const void* block)
{
    if (block == nullptr)
        return 0;
    const SIZE_T size = HeapSize(GetProcessHeap(), 0, block);
    // HeapSize reports failure as -1, which unsigned would read as a huge size.
    return size == static_cast<SIZE_T>(-1) ? 0 : size;
}

void FreeBlock(void* block)
{
    if (block != nullptr)
        HeapFree(GetProcessHeap(), 0, block);
}

namespace {

void* ResizeBlock(void* block, std::size_t size)
{
    // Growth is zero-filled too; on failure the old block stays valid.
    return HeapReAlloc(GetProcessHeap(), HEAP_ZERO_MEMORY, block, size);
}

} // namespace

const BlockHeap& ProcessHeapBlocks()
{
    static const BlockHeap heap = {AllocateZeroed, ResizeBlock, FreeBlock};
    return heap;
}
