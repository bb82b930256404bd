// A page's acceptance of the sheet's OK.
#pragma once
#include <windows.h>

struct SheetContext;

// Ends the page (saving when it is the last active one) and returns what the
// page procedure returns for PSN_APPLY: 0 to let the sheet close, or TRUE with
// PSNRET_INVALID as the page's result after telling the user that the save
// failed, so that the sheet stays open for another try.
INT_PTR AcceptApply(HWND page, SheetContext* context, int pageIndex);
