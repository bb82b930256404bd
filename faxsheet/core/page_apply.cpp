/*
 * Ends the page through EndPage and turns only a failed save into a refusal; Ended and Saved both
 * return 0.
 */
#include "faxsheet/core/page_apply.h"

#include "faxsheet/core/error_message.h"
#include "faxsheet/core/sheet_context.h"
#include "faxsheet/resources/faxsheet_ids.h"

INT_PTR AcceptApply(HWND page, SheetContext* context, int pageIndex)
{
    if (EndPage(context, pageIndex) == EndPageResult::SaveFailed)
        return RefuseApply(page, context->instance, IDS_SAVE_FAILED);
    return 0;
}
