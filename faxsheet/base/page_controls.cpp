/*
 * Answers from a linear table and asks the window only on a miss; entries are keyed by identifier
 * alone, so each table must serve one page.
 */
#include "faxsheet/base/page_controls.h"

HWND PageControl(HWND page, PageControls& controls, int controlId)
{
    for (int i = 0; i < controls.count; ++i) {
        if (controls.ids[i] == controlId)
            return controls.handles[i];
    }
    HWND control = GetDlgItem(page, controlId);
    if (control != nullptr && controls.count < kMostPageControls) {
        controls.ids[controls.count] = controlId;
        controls.handles[controls.count] = control;
        ++controls.count;
    }
    return control;
}
