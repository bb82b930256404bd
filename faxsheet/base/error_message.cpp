/*
 * Loads the texts from the module's string resources and shows them; a refusal then leaves
 * PSNRET_INVALID as the page's message result.
 */
#include "faxsheet/base/error_message.h"

#include <prsht.h>

#include "faxsheet/resources/faxsheet_ids.h"

void ShowErrorMessage(HWND owner, HINSTANCE instance, int textId)
{
    // Zeroed, so a string that does not load shows as empty.
    wchar_t caption[32] = {};
    wchar_t text[256] = {};
    LoadStringW(instance, IDS_ERROR, caption, 32);
    LoadStringW(instance, textId, text, 256);
    MessageBoxW(owner, text, caption, MB_OK);
}

INT_PTR RefuseApply(HWND page, HINSTANCE instance, int textId)
{
    ShowErrorMessage(page, instance, textId);
    SetWindowLongPtrW(page, DWLP_MSGRESULT, PSNRET_INVALID);
    return TRUE;
}
