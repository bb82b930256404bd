/*
 * Recounts the recipients and brings the counter text and both arrow buttons in line with the
 * result. It runs after list changes and at every edit of the boxes, including edits made by the
 * program in the middle of an operation.
 */
#include "faxsheet/destinations/destination_count.h"

#include <cwchar>

#include "faxsheet/core/sheet_context.h"
#include "faxsheet/destinations/destination_lists.h"
#include "faxsheet/resources/faxsheet_ids.h"

void UpdateDestinationCount(HWND page, SheetContext* context)
{
    // The operation that called us may still need the current row it read.
    const std::int16_t currentIndex = context->currentItemIndex;
    const std::int16_t currentImage = context->currentItemImage;

    context->recipientCount = CountRecipients(RecipientSourcesOf(*context));
    wchar_t counter[32];
    _snwprintf(counter, 32, L"%d / %d", static_cast<int>(context->recipientCount), kMaxRecipients);
    counter[31] = 0;
    SetDlgItemTextW(page, IDC_DEST_COUNTER, counter);

    wchar_t name[kListTextUnits] = {};
    wchar_t fax[kListTextUnits] = {};
    GetDlgItemTextW(page, IDC_DEST_NAME, name, kListTextUnits);
    GetDlgItemTextW(page, IDC_DEST_FAX, fax, kListTextUnits);
    // The list is asked only when a box is empty. GetCurrentItem records the row it finds in the
    // context, which is why the saved values go back at the end.
    const bool canAdd = context->recipientCount < kMaxRecipients &&
                        ((name[0] != 0 && fax[0] != 0) || GetCurrentItem(page, IDC_DEST_USER_LIST) != -1);
    EnableWindow(GetDlgItem(page, IDC_DEST_ADD), canAdd);
    // A chosen group without members counts no recipients but can still be removed.
    EnableWindow(GetDlgItem(page, IDC_DEST_REMOVE),
                 context->recipientCount > 0 || context->destinationGroupCount > 0);

    context->currentItemIndex = currentIndex;
    context->currentItemImage = currentImage;
}
