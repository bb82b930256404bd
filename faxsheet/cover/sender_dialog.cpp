/*
 * Runs a modal form over the sender block of the cover settings. One table ties each box to its
 * label, length limit and input filter, and SenderField ties the same position to a field of the
 * record. Opening copies the record into the boxes, typing runs the box's filter, and OK copies
 * the boxes back. Cancel ends the dialog without touching the record.
 */
#include "faxsheet/cover/sender_dialog.h"

#include <cstddef>

#include "faxsheet/base/accessible_names.h"
#include "faxsheet/base/center_window.h"
#include "faxsheet/base/filter_rules_win.h"
#include "faxsheet/base/text_slots_win.h"
#include "faxsheet/core/sheet_context.h"
#include "faxsheet/resources/faxsheet_ids.h"

namespace {

constexpr int kTextUnits = 128;

enum class SenderFilter { Plain, Dial, Email };

// One row of the form. `limit` is the number of characters a user can type, and `filter` picks the
// check that runs at every change of the box.
struct SenderBox {
    int boxId;
    int labelId;
    int labelText;
    int limit;
    SenderFilter filter;
};

// Template order; box k's label is 3102 + 2k and its text 8012 + k.
const SenderBox kSenderBoxes[] = {
    {IDC_SENDER_NAME, IDC_SENDER_NAME_LABEL, IDS_NAME_LABEL, 32, SenderFilter::Plain},
    {IDC_SENDER_COMPANY, IDC_SENDER_COMPANY_LABEL, IDS_COMPANY_NAME_LABEL, 64, SenderFilter::Plain},
    {IDC_SENDER_DEPARTMENT, IDC_SENDER_DEPARTMENT_LABEL, IDS_DEPARTMENT_LABEL, 32, SenderFilter::Plain},
    {IDC_SENDER_TELEPHONE, IDC_SENDER_TELEPHONE_LABEL, IDS_TELEPHONE_LABEL, 32, SenderFilter::Dial},
    {IDC_SENDER_FAX, IDC_SENDER_FAX_LABEL, IDS_FAX_NUMBER_LABEL, 32, SenderFilter::Dial},
    {IDC_SENDER_EMAIL, IDC_SENDER_EMAIL_LABEL, IDS_EMAIL_LABEL, 64, SenderFilter::Email},
    {IDC_SENDER_ADDRESS, IDC_SENDER_ADDRESS_LABEL, IDS_ADDRESS_LABEL, 32, SenderFilter::Plain},
};

// The sender field of box k, in the order of kSenderBoxes.
char16_t* SenderField(UserRecord& sender, std::size_t k)
{
    // The order must follow kSenderBoxes row by row: a box moved in one place alone would load and
    // save another field. `k` is not checked and must be below the table's size.
    char16_t* fields[] = {sender.name,          sender.companyName,  sender.department, sender.telephoneNumber,
                          sender.faxNumber,     sender.emailAddress, sender.address};
    return fields[k];
}

// Control 0 stands for the window itself, whose title is then set. A string that cannot be loaded
// gives an empty text.
void SetLoadedText(HWND window, int controlId, HINSTANCE instance, int textId)
{
    wchar_t text[kTextUnits] = {};
    LoadStringW(instance, textId, text, kTextUnits);
    if (controlId == 0)
        SetWindowTextW(window, text);
    else
        SetDlgItemTextW(window, controlId, text);
}

void InitSenderDialog(HWND dialog, SheetContext* context)
{
    CenterWindow(dialog);
    SetLoadedText(dialog, 0, context->instance, IDS_SENDER_INFORMATION);
    for (const SenderBox& box : kSenderBoxes) {
        SetLoadedText(dialog, box.labelId, context->instance, box.labelText);
        NameControl(GetDlgItem(dialog, box.boxId), context->instance, box.labelText);
    }
    SetLoadedText(dialog, IDC_SENDER_OK, context->instance, IDS_OK);
    SetLoadedText(dialog, IDC_SENDER_CANCEL, context->instance, IDS_CANCEL);

    // Setting a text runs the box's filter, so what the box does not accept
    // is dropped from the box (not from the record) before the dialog shows.
    UserRecord& sender = context->coverSettings->sender;
    for (std::size_t k = 0; k < std::size(kSenderBoxes); ++k) {
        // One unit longer than the field, so that a field filled to its last unit still gets a
        // terminator.
        wchar_t text[kFieldUnits + 1];
        SlotToText(SenderField(sender, k), kFieldUnits, text);
        SetDlgItemTextW(dialog, kSenderBoxes[k].boxId, text);
    }
    // EM_LIMITTEXT restrains typing and pasting, not text set by the program, so a stored value
    // longer than the limit is shown whole.
    for (const SenderBox& box : kSenderBoxes)
        SendDlgItemMessageW(dialog, box.boxId, EM_LIMITTEXT, box.limit, 0);
}

void AcceptSenderDialog(HWND dialog, SheetContext* context)
{
    UserRecord& sender = context->coverSettings->sender;
    for (std::size_t k = 0; k < std::size(kSenderBoxes); ++k) {
        // Text is read up to kFieldUnits - 1 characters, which leaves room for the terminator
        // within the field's size.
        wchar_t text[kFieldUnits] = {};
        GetDlgItemTextW(dialog, kSenderBoxes[k].boxId, text, kFieldUnits);
        TextToSlot(text, SenderField(sender, k), kFieldUnits);
    }
    EndDialog(dialog, 0);
}

void OnSenderCommand(HWND dialog, WPARAM command)
{
    const int controlId = LOWORD(command);
    if (controlId == IDC_SENDER_OK) {
        AcceptSenderDialog(dialog, GetSheetContext(dialog));
        return;
    }
    if (controlId == IDC_SENDER_CANCEL) {
        EndDialog(dialog, 0);
        return;
    }
    // Other notifications, such as focus changes, leave the text as it was and need no filtering.
    if (HIWORD(command) != EN_CHANGE)
        return;
    for (const SenderBox& box : kSenderBoxes) {
        if (box.boxId != controlId)
            continue;
        switch (box.filter) {
        case SenderFilter::Plain:
            FilterPlainText(dialog, controlId);
            break;
        case SenderFilter::Dial:
            FilterDialText(dialog, controlId);
            break;
        case SenderFilter::Email:
            FilterEmailText(dialog, controlId);
            break;
        }
    }
}

} // namespace

INT_PTR CALLBACK SenderDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_INITDIALOG) {
        // Must come before InitSenderDialog: setting the boxes sends EN_CHANGE back into this
        // procedure, which drops messages as long as GetSheetContext finds no context, and the
        // filters would not run.
        SetWindowLongPtrW(dialog, DWLP_USER, lParam);
        if (lParam != 0)
            InitSenderDialog(dialog, reinterpret_cast<SheetContext*>(lParam));
        return 0;
    }
    if (GetSheetContext(dialog) == nullptr)
        return 0;
    // The dialog has no help of its own; F1 here ends here, rather than go up
    // through the sheet to the window that owns it.
    if (message == WM_HELP)
        return TRUE;
    if (message == WM_COMMAND)
        OnSenderCommand(dialog, wParam);
    return 0;
}
