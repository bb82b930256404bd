// A heap like the process heap for the benchmarks: malloc blocks that keep
// their size in front of them, so that a resize can zero what it adds.
#pragma once
#include <cstddef>
#include <cstdlib>
#include <cstring>

#include "faxsheet/base/record_arrays.h"

namespace bench {

struct alignas(std::max_align_t) BlockPrefix {
    std::size_t bytes;
};

inline BlockPrefix* PrefixOf(void* block)
{
    return static_cast<BlockPrefix*>(block) - 1;
}

inline void* AllocateBlock(std::size_t bytes)
{
    auto* prefix = static_cast<BlockPrefix*>(std::calloc(1, sizeof(BlockPrefix) + bytes));
    if (prefix == nullptr)
        return nullptr;
    prefix->bytes = bytes;
    return prefix + 1;
}

inline void* ResizeBlock(void* block, std::size_t bytes)
{
    const std::size_t old = PrefixOf(block)->bytes;
    auto* prefix = static_cast<BlockPrefix*>(std::realloc(PrefixOf(block), sizeof(BlockPrefix) + bytes));
    if (prefix == nullptr)
        return nullptr;
    if (bytes > old)
        std::memset(reinterpret_cast<unsigned char*>(prefix + 1) + old, 0, bytes - old);
    prefix->bytes = bytes;
    return prefix + 1;
}

inline void ReleaseBlock(void* block)
{
    if (block != nullptr)
        std::free(PrefixOf(block));
}

inline std::size_t BlockBytes(void* block)
{
    return PrefixOf(block)->bytes;
}

inline const BlockHeap& Heap()
{
    static const BlockHeap heap = {AllocateBlock, ResizeBlock, ReleaseBlock};
    return heap;
}

}  // namespace bench
