/*
 * Counts GDI objects by probing handle values, and evens out the window DC cache so that counts
 * can be compared.
 */
#include "tests/support/gdi_objects.h"

#include <windows.h>

namespace ui {

int LiveGdiObjects()
{
    static const unsigned kTypes[] = {0x01, 0x04, 0x05, 0x08, 0x0a, 0x10, 0x30, 0x50};
    int live = 0;
    for (unsigned slot = 0; slot < 4096; ++slot) {
        for (unsigned type : kTypes) {
            for (unsigned generation = 0; generation < 256; ++generation) {
                // Slot 5, type 0x04 and generation 2 give 0x02040005.
                const auto handle = reinterpret_cast<HGDIOBJ>(
                    static_cast<ULONG_PTR>(slot | (type << 16) | (generation << 24)));
                if (GetObjectType(handle) != 0)
                    ++live;
            }
        }
    }
    return live;
}

void SettleDcCache(HWND window)
{
    constexpr int kCachedDcs = 64;
    HDC taken[kCachedDcs] = {};
    for (HDC& dc : taken)
        dc = GetDCEx(window, nullptr, DCX_CACHE);
    // Releasing waits until all are taken: a DC given back earlier could be handed out again,
    // leaving others untouched.
    for (HDC dc : taken) {
        if (dc != nullptr)
            ReleaseDC(window, dc);
    }
}

}  // namespace ui
