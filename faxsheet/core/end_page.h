// A page's acceptance of the sheet's OK: the last page to accept saves the
// sheet's results.
#pragma once
#include <windows.h>

struct SheetContext;

// How a page's acceptance of OK ended.
enum class EndPageResult {
    Ended,       // other pages have still to accept
    Saved,       // this was the last page: the results are saved
    SaveFailed,  // the save failed and changed nothing; the page stays active
};

// A page accepted OK: clears its flag and, when no page remains active, saves.
EndPageResult EndPage(SheetContext* context, int pageIndex);

// Ends the page (saving when it is the last active one) and returns what the
// page procedure returns for PSN_APPLY: 0 to let the sheet close, or TRUE with
// PSNRET_INVALID as the page's result after telling the user that the save
// failed, so that the sheet stays open for another try.
INT_PTR AcceptApply(HWND page, SheetContext* context, int pageIndex);
