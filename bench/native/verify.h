// Each benchmark checks once, before it is timed, that our result is the
// plain computation's; a benchmark of a wrong result must not produce a number.
#pragma once
#include <cstdio>
#include <cstdlib>

namespace bench {

inline void VerifyOrAbort(bool same, const char* benchmark, const char* what)
{
    if (same)
        return;
    std::fprintf(stderr, "%s: our result differs from the plain computation: %s\n", benchmark, what);
    std::abort();
}

}  // namespace bench
