/*
 * Clears a page's flag when it accepts OK and runs the save once no flag is left; AcceptApply
 * turns the outcome into the PSN_APPLY answer. A page never opened keeps its 0, so flags {1, 0}
 * save at page 0's acceptance.
 */
#include "faxsheet/core/end_page.h"

#include "faxsheet/base/error_message.h"
#include "faxsheet/core/sheet_context.h"
#include "faxsheet/core/sheet_save.h"
#include "faxsheet/resources/faxsheet_ids.h"

EndPageResult EndPage(SheetContext* context, int pageIndex)
{
    context->pageActive[pageIndex] = 0;
    if (context->pageActive[kDestinationPageIndex] != 0 || context->pageActive[kCoverPageIndex] != 0)
        return EndPageResult::Ended;
    if (!SaveSheetResults(context)) {
        // The page refuses the OK: it stays active until a later OK saves.
        context->pageActive[pageIndex] = 1;
        // With the flag left at 0, the next OK would save at the other page and again at this one.
        return EndPageResult::SaveFailed;
    }
    return EndPageResult::Saved;
}

INT_PTR AcceptApply(HWND page, SheetContext* context, int pageIndex)
{
    if (EndPage(context, pageIndex) == EndPageResult::SaveFailed)
        return RefuseApply(page, context->instance, IDS_SAVE_FAILED);
    return 0;
}
