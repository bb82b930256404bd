// The heap memory a process holds, for tests that look for leaks.
#pragma once

#include <cstdint>

namespace ui {

// The bytes in use in every heap of this process (the process heap, the C
// runtime's and any other that GetProcessHeaps lists): the sum of the busy
// blocks that HeapWalk reports, each heap locked while it is walked, less the
// empty block groups that Wine 10's heap keeps for later (they hold no
// allocation); -1 when a heap cannot be walked. Counts the blocks of every module alike: take it
// at points where the test's own allocations are the same.
std::int64_t HeapBytesInUse();

}  // namespace ui
