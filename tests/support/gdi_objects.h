// The drawing objects a process holds, for tests that look for leaks.
#pragma once
#include <windows.h>

namespace ui {

// The number of live GDI objects (device contexts, regions, bitmaps,
// palettes, fonts, brushes, pens) that this process created; stock objects
// are not counted. Wine's GetGuiResources answers 0, so this asks Wine's
// handle table about every handle of the first 4096 slots: a handle is the
// slot number, the object type in bits 16-23 and the slot's generation in
// bits 24-31.
int LiveGdiObjects();

// Wine keeps the window DCs that GetDC hands out in a cache of its own that
// only grows, each with the regions of the window it served last, so their
// number depends on which windows were drawn last and from how many threads
// at once. Taking every cached DC at once on one window of this process and
// giving them back brings the cache into the same state before each count.
void SettleDcCache(HWND window);

}  // namespace ui
