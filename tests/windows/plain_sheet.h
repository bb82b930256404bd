// A property sheet of the platform's alone: two pages with one text each and
// no code of the library. The leak checks run it in the process they check,
// to learn what the platform itself keeps from one open of a sheet to the
// next, and hold the library to no more.
#pragma once
#include <windows.h>

namespace harness {

// Shows the plain sheet ("Plain Sheet", pages "First" and "Second") on this
// thread and works it from a second one as the leak checks work the
// library's: the second page shown and painted, back to the first, then OK
// or Cancel. Returns PropertySheetW's result (1 after OK, 0 after Cancel).
INT_PTR RunPlainSheet(bool confirm);

// What the process holds, as the leak checks of whole sheets count it.
struct SheetHoldings {
    int drawingObjects = 0;
    int userObjects = 0;
    int handles = 0;
};

// The counts now, with the DC cache settled on `settleWindow` first.
SheetHoldings CountSheetHoldings(HWND settleWindow);

// How far the platform's own counts move over `cycles` opens of the plain
// sheet (OK and Cancel in turn), counted as CountSheetHoldings counts them,
// after a first open that makes what the process keeps for good: each the
// size of the difference, in either direction. Under Wine 8 all three are 0.
SheetHoldings PlainSheetGrowth(HWND settleWindow, int cycles);

}  // namespace harness
