// The process's private bytes, now and at their peak.
#pragma once
#include <cstddef>

struct PrivateBytes {
    std::size_t now = 0;   // PrivateUsage
    std::size_t peak = 0;  // PeakPagefileUsage: the most private bytes the process held so far
};

PrivateBytes ReadPrivateBytes();
