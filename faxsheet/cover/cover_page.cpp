#include "faxsheet/cover/cover_page.h"

#include <commctrl.h>
#include <commdlg.h>

#include <cwchar>

#include "faxsheet/base/accessible_names.h"
#include "faxsheet/base/error_message.h"
#include "faxsheet/base/filter_rules_win.h"
#include "faxsheet/base/heap_block.h"
#include "faxsheet/base/settings_store.h"
#include "faxsheet/base/text_slots_win.h"
#include "faxsheet/core/end_page.h"
#include "faxsheet/core/page_messages.h"
#include "faxsheet/core/sheet_context.h"
#include "faxsheet/cover/cover_controls.h"
#include "faxsheet/cover/cover_preview.h"
#include "faxsheet/cover/cover_renderer.h"
#include "faxsheet/cover/cover_template_win.h"
#include "faxsheet/cover/preview_description.h"
#include "faxsheet/cover/sender_dialog.h"
#include "faxsheet/resources/faxsheet_ids.h"

namespace {

constexpr UINT kFocusSubjectMessage = WM_APP + 45;  // 32813
constexpr int kTextUnits = 128;
constexpr int kNumberTextUnits = 66;
// Styles beyond "No Cover Sheet", so the list holds at most ten rows, 0 to 9.
constexpr int kMaxStyles = 9;
constexpr int kSubjectLimit = 32;
// Not enforced while the user types, since 250 has to pass through 2; the box is raised to it on
// losing the focus.
constexpr int kZoomLowest = 10;
constexpr int kZoomHighest = 400;
constexpr int kPositionHighest = 100;
// The highest values, 400 and 100, have three digits, and an edit control cuts a caret position
// back to its text's length, so this puts the caret behind any accepted number.
constexpr int kCaretAfterNumber = 3;

struct PageText {
    int controlId;
    int textId;
};

const PageText kPageTexts[] = {
    {IDC_COVER_STYLE_GROUP, IDS_SELECT_COVER_SHEET},  {IDC_COVER_IMAGE_CHECK, IDS_INSERT_IMAGE},
    {IDC_COVER_IMAGE_PATH_LABEL, IDS_FILE_PATH_LABEL}, {IDC_COVER_ZOOM_LABEL, IDS_ZOOM_LABEL},
    {IDC_COVER_X_LABEL, IDS_X_LABEL},                  {IDC_COVER_Y_LABEL, IDS_Y_LABEL},
    {IDC_COVER_INFO_GROUP, IDS_COVER_SHEET_INFORMATION}, {IDC_COVER_SUBJECT_CHECK, IDS_SUBJECT_LABEL},
    {IDC_COVER_DESTINATIONS_CHECK, IDS_DESTINATION_LIST}, {IDC_COVER_SHOW_ALL, IDS_SHOW_ALL_DESTINATIONS},
    {IDC_COVER_SHOW_ONE, IDS_SHOW_ONLY_ONE},           {IDC_COVER_SENDER_CHECK, IDS_SENDER_LABEL},
    {IDC_COVER_EDIT_SENDER, IDS_EDIT_BUTTON},          {IDC_COVER_DATE_TIME_CHECK, IDS_DATE_TIME_LABEL},
};

// Names for screen readers: the style list by its frame's title, the boxes
// and their spin controls by the boxes' labels, the "..." button by what it
// does. The preview (its frame and its area) is named and described apart.
const ControlName kAccessibleNames[] = {
    {IDC_COVER_STYLE, IDS_SELECT_COVER_SHEET}, {IDC_COVER_IMAGE_PATH, IDS_FILE_PATH_LABEL},
    {IDC_COVER_IMAGE_BROWSE, IDS_BROWSE_FOR_IMAGE}, {IDC_COVER_ZOOM, IDS_ZOOM_LABEL},
    {IDC_COVER_ZOOM_SCROLL, IDS_ZOOM_LABEL},    {IDC_COVER_X, IDS_X_LABEL},
    {IDC_COVER_X_SCROLL, IDS_X_LABEL},          {IDC_COVER_Y, IDS_Y_LABEL},
    {IDC_COVER_Y_SCROLL, IDS_Y_LABEL},          {IDC_COVER_SUBJECT, IDS_SUBJECT_LABEL},
};
const int kPreviewControls[] = {IDC_COVER_PREVIEW_GROUP, IDC_COVER_PREVIEW_AREA};

// The image tick box is left out: it has to stay usable while these are disabled, or the image
// could not be switched on again.
const int kImageControls[] = {IDC_COVER_IMAGE_PATH, IDC_COVER_IMAGE_BROWSE, IDC_COVER_ZOOM, IDC_COVER_X,
                              IDC_COVER_Y,          IDC_COVER_ZOOM_SCROLL,  IDC_COVER_X_SCROLL, IDC_COVER_Y_SCROLL};
const int kSwitchControls[] = {IDC_COVER_IMAGE_CHECK, IDC_COVER_SUBJECT_CHECK, IDC_COVER_SENDER_CHECK,
                               IDC_COVER_DATE_TIME_CHECK, IDC_COVER_DESTINATIONS_CHECK};

bool IsTicked(HWND page, int controlId)
{
    return SendMessageW(CoverControl(page, controlId), BM_GETCHECK, 0, 0) == BST_CHECKED;
}

// BM_SETCHECK raises no click notification and does not untick a neighbouring radio button, so
// callers set both choices themselves and call UpdateCoverControls when the rest must follow.
void Tick(HWND page, int controlId, bool ticked)
{
    SendMessageW(CoverControl(page, controlId), BM_SETCHECK, ticked ? BST_CHECKED : BST_UNCHECKED, 0);
}

void Enable(HWND page, int controlId, bool enabled)
{
    EnableWindow(CoverControl(page, controlId), enabled);
}

void Repaint(HWND page)
{
    RepaintControlArea(page, IDC_COVER_PREVIEW_AREA);
    for (int controlId : kPreviewControls)
        UpdateAccessibleDescription(CoverControl(page, controlId));
}

void SetSlotText(HWND page, int controlId, const char16_t* slot, std::size_t units)
{
    // One unit more than the longest slot, which leaves room for the terminating zero when a path
    // fills its slot.
    wchar_t text[kImagePathUnits + 1] = {};
    SlotToText(slot, units < kImagePathUnits ? units : kImagePathUnits, text);
    SetCoverText(page, controlId, text);
}

// Brings record and controls into step, with the tick boxes as the source for the switches when a
// style is chosen. The boxes must therefore show the right state before the call, or their old
// state overwrites the record.
void UpdateCoverControls(HWND page)
{
    CoverSheetSettings& settings = *GetSheetContext(page)->coverSettings;
    if (settings.coverStyle == 0) {
        // Only the record is cleared and the boxes keep their ticks, so choosing a style again
        // reads the user's earlier choices back from them.
        settings.imageEnabled = 0;
        settings.subjectEnabled = 0;
        settings.senderEnabled = 0;
        for (int controlId : kSwitchControls)
            Enable(page, controlId, false);
        settings.destinationsEnabled = 0;
        Enable(page, IDC_COVER_SHOW_ALL, false);
        Enable(page, IDC_COVER_SHOW_ONE, false);
    } else {
        settings.imageEnabled = IsTicked(page, IDC_COVER_IMAGE_CHECK) ? 1 : 0;
        settings.subjectEnabled = IsTicked(page, IDC_COVER_SUBJECT_CHECK) ? 1 : 0;
        settings.senderEnabled = IsTicked(page, IDC_COVER_SENDER_CHECK) ? 1 : 0;
        for (int controlId : kSwitchControls)
            Enable(page, controlId, true);
        settings.destinationsEnabled = IsTicked(page, IDC_COVER_DESTINATIONS_CHECK) ? 1 : 0;
        settings.showOnlyOneRecipient = IsTicked(page, IDC_COVER_SHOW_ONE) ? 1 : 0;
        if (settings.destinationsEnabled != 0) {
            Enable(page, IDC_COVER_SHOW_ALL, true);
            Enable(page, IDC_COVER_SHOW_ONE, true);
        }
    }
    // Done after both branches, because each of them may just have changed the switches that these
    // controls follow.
    for (int controlId : kImageControls)
        Enable(page, controlId, settings.imageEnabled != 0);
    Enable(page, IDC_COVER_SUBJECT, settings.subjectEnabled != 0);
    Enable(page, IDC_COVER_EDIT_SENDER, settings.senderEnabled != 0);
    Repaint(page);
}

void InitCoverPage(HWND page)
{
    SheetContext* context = GetSheetContext(page);
    context->pageActive[kCoverPageIndex] = 1;
    CoverSheetSettings& settings = *context->coverSettings;

    for (const PageText& text : kPageTexts) {
        wchar_t loaded[kTextUnits] = {};
        LoadStringW(context->instance, text.textId, loaded, kTextUnits);
        SetCoverText(page, text.controlId, loaded);
    }
    NameControls(page, context->instance, kAccessibleNames);
    for (int controlId : kPreviewControls)
        NameControl(CoverControl(page, controlId), context->instance, IDS_COVER_PREVIEW, DescribeCoverPreview);

    HWND styles = CoverControl(page, IDC_COVER_STYLE);
    wchar_t templatePath[kCoverTemplatePathUnits];
    FormatCoverTemplatePath(context->driverFolder, context->modelPrefix, templatePath);
    const int count = ReadCoverStyleCount(templatePath);
    // "No Cover Sheet" is always there, whatever count the template gives.
    // The list updates its scroll range once, after the last row.
    SendMessageW(styles, WM_SETREDRAW, FALSE, 0);
    for (int i = -1; i < 0 || (i < count && i < kMaxStyles); ++i) {
        wchar_t name[kTextUnits] = {};
        LoadStringW(context->instance, i < 0 ? IDS_STYLE_NONE : IDS_STYLE_FIRST + i, name, kTextUnits);
        SendMessageW(styles, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name));
    }
    SendMessageW(styles, WM_SETREDRAW, TRUE, 0);
    SendMessageW(styles, CB_SETCURSEL, settings.coverStyle, 0);

    Tick(page, IDC_COVER_IMAGE_CHECK, settings.imageEnabled != 0);
    SetSlotText(page, IDC_COVER_IMAGE_PATH, settings.imagePath, kImagePathUnits);
    // The boxes store what they show: set in this order, each keeps its value.
    const std::int16_t zoom = settings.imageZoom, x = settings.imageX, y = settings.imageY;
    SetCoverNumber(page, IDC_COVER_ZOOM, static_cast<std::uint16_t>(zoom), false);
    SetCoverNumber(page, IDC_COVER_X, static_cast<std::uint16_t>(x), false);
    SetCoverNumber(page, IDC_COVER_Y, static_cast<std::uint16_t>(y), false);

    Tick(page, IDC_COVER_SUBJECT_CHECK, settings.subjectEnabled != 0);
    Tick(page, IDC_COVER_SENDER_CHECK, settings.senderEnabled != 0);
    Tick(page, IDC_COVER_DATE_TIME_CHECK, settings.dateTimeEnabled != 0);
    // The two choices are open and "Show all" is ticked only when the list
    // is shown and not cut to one recipient; each control is set once.
    const bool listShown = settings.destinationsEnabled != 0;
    const bool showAll = listShown && settings.showOnlyOneRecipient == 0;
    Enable(page, IDC_COVER_SHOW_ALL, listShown);
    Enable(page, IDC_COVER_SHOW_ONE, listShown);
    Tick(page, IDC_COVER_SHOW_ONE, !showAll);
    Tick(page, IDC_COVER_SHOW_ALL, showAll);
    if (listShown)
        Tick(page, IDC_COVER_DESTINATIONS_CHECK, true);
    SetSlotText(page, IDC_COVER_SUBJECT, settings.subject, kFieldUnits);
    UpdateCoverControls(page);
    SendMessageW(CoverControl(page, IDC_COVER_SUBJECT), EM_LIMITTEXT, kSubjectLimit, 0);
    SendMessageW(CoverControl(page, IDC_COVER_IMAGE_PATH), EM_SETREADONLY, TRUE, 0);
}

// Rewrites a number box whose text is not exactly its number in decimal
// (an empty box shows 0, leading zeros go). Returns the box's value.
int NormaliseNumberBox(HWND page, int boxId)
{
    wchar_t text[kNumberTextUnits] = {};
    GetCoverText(page, boxId, text, kNumberTextUnits);
    const std::int32_t number = TextToNumber(text);
    wchar_t written[16];
    _snwprintf(written, 16, L"%u", static_cast<unsigned>(number));
    written[15] = 0;
    // Writing the text raises another change notification, so an unconditional write would recurse
    // without end. "007" is rewritten as "7"; the nested call finds "7" equal to its number and
    // stops.
    if (wcscmp(text, written) != 0)
        SetCoverText(page, boxId, written);
    return static_cast<int>(GetDlgItemInt(page, boxId, nullptr, FALSE));
}

void PutCaret(HWND page, int boxId, int position)
{
    SendMessageW(CoverControl(page, boxId), EM_SETSEL, position, position);
}

// A number box changed: normalised, held to its highest value, stored.
void OnNumberBoxChanged(HWND page, int boxId, int highest, std::int16_t& field)
{
    // With 450 in the zoom box, this writes 400, and the nested notification normalises and stores
    // it; the lines below then read 400 again.
    if (NormaliseNumberBox(page, boxId) > highest)
        SetCoverNumber(page, boxId, static_cast<UINT>(highest), false);
    // Replacing an edit control's text moves its caret to the start, where the next digit typed
    // would land in front of the number.
    PutCaret(page, boxId, kCaretAfterNumber);
    field = static_cast<std::int16_t>(GetDlgItemInt(page, boxId, nullptr, FALSE));
    Repaint(page);
}

// Leaves the chosen path in `result`, or an empty text when the dialog is cancelled or fails, so
// the earlier path is replaced either way.
void ChooseFileName(HWND owner, const wchar_t* filter, const wchar_t* defaultExtension, char16_t* result)
{
    wchar_t file[kImagePathUnits] = {};
    // The dialog opens with this pattern as its file name, "*.BMP" for the extension BMP.
    _snwprintf(file, kImagePathUnits, L"*.%ls", defaultExtension);
    OPENFILENAMEW dialog = {};
    dialog.lStructSize = sizeof dialog;
    dialog.hwndOwner = owner;
    dialog.lpstrFilter = filter;
    dialog.lpstrFile = file;
    dialog.nMaxFile = kImagePathUnits;
    dialog.lpstrDefExt = defaultExtension;
    dialog.Flags = OFN_PATHMUSTEXIST | OFN_FILEMUSTEXIST | OFN_LONGNAMES | OFN_OVERWRITEPROMPT;
    if (!GetOpenFileNameW(&dialog))
        file[0] = 0;
    // _snwprintf writes no terminating zero when the text fills the buffer.
    file[kImagePathUnits - 1] = 0;
    TextToSlot(file, result, kImagePathUnits);
}

void OnChooseImage(HWND page, SheetContext& context)
{
    CoverSheetSettings& settings = *context.coverSettings;
    // The filter list must end in two zeros: one is written out, the other is the literal's own
    // end.
    ChooseFileName(page, L"BMP FILE(*.BMP)\0*.BMP\0", L"BMP", settings.imagePath);
    SetSlotText(page, IDC_COVER_IMAGE_PATH, settings.imagePath, kImagePathUnits);
    // The context owns the block, so the old one is freed before the pointer is replaced. If
    // reading the new file yields null, DrawCoverImage tries again at a later paint.
    FreeBlock(context.imageFile);
    context.imageFile = nullptr;
    wchar_t path[kImagePathUnits + 1] = {};
    SlotToText(settings.imagePath, kImagePathUnits, path);
    context.imageFile = ReadBitmapFile(path, &context.imageColorTableBytes);
    // The limit was worked out for the previous image; zero makes the next placement start without
    // it.
    context.zoomLimit = 0;
    Repaint(page);
}

void OnCoverCommand(HWND page, WPARAM command)
{
    SheetContext* context = GetSheetContext(page);
    CoverSheetSettings& settings = *context->coverSettings;
    const int controlId = LOWORD(command);
    const int notification = HIWORD(command);
    switch (controlId) {
    case IDC_COVER_STYLE:
        if (notification == CBN_SELCHANGE) {
            const LRESULT chosen = SendMessageW(CoverControl(page, IDC_COVER_STYLE), CB_GETCURSEL, 0, 0);
            // CB_GETCURSEL gives -1 when no row is selected, which must not be stored as a style.
            if (chosen >= 0) {
                settings.coverStyle = static_cast<std::int16_t>(chosen);
                UpdateCoverControls(page);
            }
        }
        break;
    case IDC_COVER_IMAGE_CHECK:
        settings.imageEnabled = IsTicked(page, IDC_COVER_IMAGE_CHECK) ? 1 : 0;
        UpdateCoverControls(page);
        break;
    case IDC_COVER_IMAGE_BROWSE:
        OnChooseImage(page, *context);
        break;
    case IDC_COVER_ZOOM:
        if (notification == EN_CHANGE) {
            OnNumberBoxChanged(page, IDC_COVER_ZOOM, kZoomHighest, settings.imageZoom);
        } else if (notification == EN_KILLFOCUS) {
            // A zoom of 5 is stored while it is being typed and becomes 10 here, when the user
            // leaves the box.
            if (GetDlgItemInt(page, IDC_COVER_ZOOM, nullptr, FALSE) < kZoomLowest)
                SetCoverNumber(page, IDC_COVER_ZOOM, kZoomLowest, false);
            settings.imageZoom = static_cast<std::int16_t>(GetDlgItemInt(page, IDC_COVER_ZOOM, nullptr, FALSE));
            PutCaret(page, IDC_COVER_ZOOM, kCaretAfterNumber);
            Repaint(page);
        }
        break;
    case IDC_COVER_X:
        // Needs no lower check: the box is read as an unsigned number, so 0 is the least it can
        // give.
        if (notification == EN_CHANGE)
            OnNumberBoxChanged(page, IDC_COVER_X, kPositionHighest, settings.imageX);
        break;
    case IDC_COVER_Y:
        if (notification == EN_CHANGE)
            OnNumberBoxChanged(page, IDC_COVER_Y, kPositionHighest, settings.imageY);
        break;
    case IDC_COVER_SUBJECT_CHECK:
        settings.subjectEnabled = IsTicked(page, IDC_COVER_SUBJECT_CHECK) ? 1 : 0;
        UpdateCoverControls(page);
        break;
    case IDC_COVER_SUBJECT:
        if (notification == EN_CHANGE) {
            // Filtered before it is read, so that the slot receives the text as the filter left
            // it.
            FilterPlainText(page, IDC_COVER_SUBJECT);
            wchar_t subject[kFieldUnits] = {};
            GetCoverText(page, IDC_COVER_SUBJECT, subject, kFieldUnits);
            TextToSlot(subject, settings.subject, kFieldUnits);
            Repaint(page);
        }
        break;
    case IDC_COVER_SENDER_CHECK:
        settings.senderEnabled = IsTicked(page, IDC_COVER_SENDER_CHECK) ? 1 : 0;
        UpdateCoverControls(page);
        break;
    case IDC_COVER_EDIT_SENDER:
        // Modal, so the repaint below runs after the dialog has closed and shows what it left in
        // the shared context.
        DialogBoxParamW(context->instance, MAKEINTRESOURCEW(IDD_SENDER_DIALOG), page, SenderDialogProc,
                        reinterpret_cast<LPARAM>(context));
        Repaint(page);
        break;
    case IDC_COVER_DATE_TIME_CHECK:
        settings.dateTimeEnabled = IsTicked(page, IDC_COVER_DATE_TIME_CHECK) ? 1 : 0;
        Repaint(page);
        break;
    case IDC_COVER_DESTINATIONS_CHECK:
        settings.destinationsEnabled = IsTicked(page, IDC_COVER_DESTINATIONS_CHECK) ? 1 : 0;
        // While a style is chosen, UpdateCoverControls opens these two choices but does not close
        // them, so switching the list off has to disable them here.
        Enable(page, IDC_COVER_SHOW_ALL, settings.destinationsEnabled != 0);
        Enable(page, IDC_COVER_SHOW_ONE, settings.destinationsEnabled != 0);
        UpdateCoverControls(page);
        Repaint(page);
        break;
    case IDC_COVER_SHOW_ALL:
        settings.showOnlyOneRecipient = 0;
        Repaint(page);
        break;
    case IDC_COVER_SHOW_ONE:
        settings.showOnlyOneRecipient = 1;
        Repaint(page);
        break;
    default:
        break;
    }
}

// Changes only the box; its change notification stores the number and repaints. The result is held
// to the range: at 400 a step up gives 401 and goes back to 400, and a typed zoom of 5 stepped up
// gives 6 and becomes 10. Other scroll codes write the held value without a step.
void StepNumberEdit(HWND page, int scrollCode, int boxId, int lowest, int highest)
{
    int value = static_cast<std::int16_t>(GetDlgItemInt(page, boxId, nullptr, TRUE));
    if (scrollCode == SB_LINEUP)
        ++value;
    else if (scrollCode == SB_LINEDOWN)
        --value;
    value = value < lowest ? lowest : value > highest ? highest : value;
    SetCoverNumber(page, boxId, static_cast<UINT>(value), true);
}

void OnCoverScroll(HWND page, int scrollCode, HWND scrollBar)
{
    // All three bars send WM_VSCROLL, the one for x included, so the bar's own id tells which box
    // to step.
    switch (GetDlgCtrlID(scrollBar)) {
    case IDC_COVER_ZOOM_SCROLL:
        StepNumberEdit(page, scrollCode, IDC_COVER_ZOOM, kZoomLowest, kZoomHighest);
        break;
    case IDC_COVER_X_SCROLL:
        StepNumberEdit(page, scrollCode, IDC_COVER_X, 0, kPositionHighest);
        break;
    case IDC_COVER_Y_SCROLL:
        StepNumberEdit(page, scrollCode, IDC_COVER_Y, 0, kPositionHighest);
        break;
    default:
        break;
    }
}

INT_PTR ApplyCoverPage(HWND page)
{
    SheetContext* context = GetSheetContext(page);
    const CoverSheetSettings& settings = *context->coverSettings;
    // Without a cover style the subject switch has been cleared by UpdateCoverControls, so an
    // empty subject does not hold up the sheet then.
    if (settings.subjectEnabled == 1 && settings.subject[0] == 0) {
        ShowErrorMessage(page, context->instance, IDS_SUBJECT_MISSING);
        // Posted rather than done at once, so the focus moves after the property sheet has
        // finished handling the refused apply.
        PostMessageW(page, kFocusSubjectMessage, 0, 0);
        // A dialog procedure's return value only says that the message was handled; the answer
        // itself travels in DWLP_MSGRESULT, and PSNRET_INVALID keeps the sheet open on this page.
        SetWindowLongPtrW(page, DWLP_MSGRESULT, PSNRET_INVALID);
        return TRUE;
    }
    return AcceptApply(page, context, kCoverPageIndex);
}

INT_PTR OnCoverNotify(HWND page, const NMHDR* header)
{
    switch (header->code) {
    case PSN_APPLY:
        return ApplyCoverPage(page);
    default:
        return 0;
    }
}

} // namespace

INT_PTR CALLBACK CoverPageProc(HWND page, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (OnSharedPageMessage(page, kCoverPageIndex, message, wParam, lParam)) {
    case SharedPageMessage::Initialise:
        InitCoverPage(page);
        return 0;
    case SharedPageMessage::Handled:
        return TRUE;
    case SharedPageMessage::Answered:
        return FALSE;
    case SharedPageMessage::PageOwn:
        break;
    }
    switch (message) {
    case WM_PAINT:
        PaintCoverPreview(page);
        return 0;
    case WM_COMMAND:
        OnCoverCommand(page, wParam);
        return 0;
    case WM_VSCROLL:
        OnCoverScroll(page, LOWORD(wParam), reinterpret_cast<HWND>(lParam));
        return 0;
    case WM_NOTIFY:
        return OnCoverNotify(page, reinterpret_cast<const NMHDR*>(lParam));
    case WM_LBUTTONDOWN:
        BeginImageDrag(page);
        return 0;
    case WM_MOUSEMOVE:
        TrackImageDrag(page, wParam);
        return 0;
    case WM_LBUTTONUP:
    case WM_CAPTURECHANGED:
    case WM_CANCELMODE:
        EndImageDrag(page);
        return 0;
    case kFocusSubjectMessage:
        SetFocus(CoverControl(page, IDC_COVER_SUBJECT));
        PutCaret(page, IDC_COVER_SUBJECT, 0);
        return 0;
    default:
        return 0;
    }
}
