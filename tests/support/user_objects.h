// The window-manager objects a process holds, for tests that look for leaks.
#pragma once

namespace ui {

// The number of windows, menus and icons/cursors that this process holds
// (other processes' windows are not counted). Wine's GetGuiResources answers
// 0, so this asks about every slot of Wine's user handle table: a handle is
// 0x0020 + 2 * slot in its low word and the slot's generation in its high
// word, and a handle whose generation is 0 names the slot's object whatever
// its generation. Takes a few tens of milliseconds.
int LiveUserObjects();

}  // namespace ui
