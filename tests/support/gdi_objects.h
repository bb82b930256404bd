// The drawing objects a process holds, for tests that look for leaks.
#pragma once

namespace ui {

// The number of live GDI objects (device contexts, regions, bitmaps,
// palettes, fonts, brushes, pens) that this process created; stock objects
// are not counted. Wine's GetGuiResources answers 0, so this asks Wine's
// handle table about every handle of the first 4096 slots: a handle is the
// slot number, the object type in bits 16-23 and the slot's generation in
// bits 24-31.
int LiveGdiObjects();

}  // namespace ui
