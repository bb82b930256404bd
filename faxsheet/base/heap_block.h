// Zero-filled blocks of the process heap; a block knows its own size.
#pragma once
#include <windows.h>

#include <cstddef>

void* AllocateZeroed(std::size_t size);
// Size of a block from AllocateZeroed (0 for none).
std::size_t BlockSize(const void* block);
void FreeBlock(void* block);

struct BlockHeap;
// The process heap as the record arrays use it.
const BlockHeap& ProcessHeapBlocks();
