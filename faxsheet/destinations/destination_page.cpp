/*
 * Runs the dialog procedure of a property sheet page on which recipients are moved between a list
 * of available users and groups and a list of destinations. Messages go first to the list menu
 * key, then to the handling shared by the sheet's pages, and only what is left over reaches the
 * page's own commands and notifications. Initialisation builds both lists, fills the left one and
 * sorts them; destruction frees what the lists hold. The SheetContext found through the page
 * window carries the recipient count that decides whether Apply is accepted.
 */
#include "faxsheet/destinations/destination_page.h"

#include <commctrl.h>

#include "faxsheet/base/accessible_names.h"
#include "faxsheet/base/center_window.h"
#include "faxsheet/base/error_message.h"
#include "faxsheet/core/end_page.h"
#include "faxsheet/core/page_messages.h"
#include "faxsheet/core/sheet_context.h"
#include "faxsheet/destinations/destination_count.h"
#include "faxsheet/destinations/destination_editing.h"
#include "faxsheet/destinations/destination_lists.h"
#include "faxsheet/destinations/list_sorting.h"
#include "faxsheet/resources/faxsheet_ids.h"

namespace {

// Both limits count characters without the terminating null. EM_LIMITTEXT stops only typing and
// pasting: a 33rd character is refused there, while text set by the program can be longer.
constexpr int kNameLimit = 32;
constexpr int kFaxNumberLimit = 32;

struct PageText {
    int controlId;
    int textId;
};

const PageText kPageTexts[] = {
    {IDC_DEST_USER_GROUP, IDS_USER_GROUP_LIST},
    {IDC_DEST_NAME_LABEL, IDS_NAME_LABEL},
    {IDC_DEST_FAX_LABEL, IDS_FAX_NUMBER_LABEL},
    {IDC_DEST_DESTINATION_GROUP, IDS_DESTINATION_LIST},
};

// Names for screen readers: the lists by their frames' titles, the arrows by
// what they do, the boxes by their labels.
const ControlName kAccessibleNames[] = {
    {IDC_DEST_USER_LIST, IDS_USER_GROUP_LIST},     {IDC_DEST_ADD, IDS_ADD_TO_DESTINATIONS},
    {IDC_DEST_REMOVE, IDS_REMOVE_FROM_DESTINATIONS}, {IDC_DEST_DESTINATION_LIST, IDS_DESTINATION_LIST},
    {IDC_DEST_NAME, IDS_NAME_LABEL},               {IDC_DEST_FAX, IDS_FAX_NUMBER_LABEL},
};

void InitDestinationPage(HWND page)
{
    SheetContext* context = GetSheetContext(page);
    context->pageActive[kDestinationPageIndex] = 1;
    CenterWindow(page);

    for (const PageText& text : kPageTexts) {
        // Cleared on each pass, so a string that fails to load leaves its control empty instead of
        // repeating the previous title.
        wchar_t loaded[kListTextUnits] = {};
        LoadStringW(context->instance, text.textId, loaded, kListTextUnits);
        SetDlgItemTextW(page, text.controlId, loaded);
    }
    NameControls(page, context->instance, kAccessibleNames);

    HWND users = GetDlgItem(page, IDC_DEST_USER_LIST);
    // The columns and images must exist before rows go in, since each row refers to both.
    SetUpListView(GetDlgItem(page, IDC_DEST_DESTINATION_LIST), context->instance);
    SetUpListView(users, context->instance);
    PrepareSortKeys(page);
    // Drawing stays off while the rows are replaced, so the list does not repaint for each one; it
    // must be switched on again below or the list stays frozen on screen.
    SetListRedraw(users, false);
    DeleteAllRows(users);
    FillAddressBookRows(page, users);
    SetListRedraw(users, true);

    for (int listId : {IDC_DEST_USER_LIST, IDC_DEST_DESTINATION_LIST}) {
        SetSortState(page, listId, 0, false);
        SortList(page, listId);
    }
    // Comes after the sort, so that index 0 is the row that ends up on top, not the one that was
    // there before sorting.
    SelectListItem(users, 0);

    SendDlgItemMessageW(page, IDC_DEST_NAME, EM_LIMITTEXT, kNameLimit, 0);
    SendDlgItemMessageW(page, IDC_DEST_FAX, EM_LIMITTEXT, kFaxNumberLimit, 0);
    UpdateDestinationCount(page, context);
}

// The lists share their image lists (LVS_SHAREIMAGELISTS): the page frees them.
void ReleaseListImages(HWND page)
{
    // SetUpListView puts one image list in both the small and the normal slot, so one handle is
    // read and destroyed once per list. Both slots are emptied first, so that the control never
    // holds a destroyed handle.
    for (int listId : {IDC_DEST_USER_LIST, IDC_DEST_DESTINATION_LIST}) {
        HWND list = GetDlgItem(page, listId);
        auto images = reinterpret_cast<HIMAGELIST>(SendMessageW(list, LVM_GETIMAGELIST, LVSIL_SMALL, 0));
        SendMessageW(list, LVM_SETIMAGELIST, LVSIL_SMALL, 0);
        SendMessageW(list, LVM_SETIMAGELIST, LVSIL_NORMAL, 0);
        if (images != nullptr)
            ImageList_Destroy(images);
    }
}

INT_PTR ApplyDestinationPage(HWND page)
{
    SheetContext* context = GetSheetContext(page);
    if (context->recipientCount == 0)
        return RefuseApply(page, context->instance, IDS_NO_RECIPIENTS);
    return AcceptApply(page, context, kDestinationPageIndex);
}

// Codes such as NM_CLICK and NM_RCLICK are common to many controls, so the sender's identifier has
// to be checked before a notification is treated as a list's.
bool IsDestinationList(UINT_PTR controlId)
{
    return controlId == IDC_DEST_USER_LIST || controlId == IDC_DEST_DESTINATION_LIST;
}

INT_PTR OnDestinationNotify(HWND page, const NMHDR* header)
{
    const int controlId = static_cast<int>(header->idFrom);
    switch (header->code) {
    case PSN_APPLY:
        return ApplyDestinationPage(page);
    case LVN_COLUMNCLICK:
        if (IsDestinationList(header->idFrom)) {
            // For a column click, iSubItem is the index of the clicked column: 0 for the name, 2
            // for the fax number.
            SetSortState(page, controlId, reinterpret_cast<const NMLISTVIEW*>(header)->iSubItem, true);
            SortList(page, controlId);
        }
        return 0;
    case NM_RCLICK:
        if (IsDestinationList(header->idFrom))
            OnListRightClick(page, controlId);
        return 0;
    case LVN_KEYDOWN:
        if (IsDestinationList(header->idFrom))
            OnListKey(page, controlId, reinterpret_cast<const NMLVKEYDOWN*>(header)->wVKey);
        return 0;
    case NM_CLICK:
    case NM_RDBLCLK:
        if (IsDestinationList(header->idFrom))
            SelectListItem(header->hwndFrom, kMarkedRowPosition);
        return 0;
    case NM_DBLCLK:
        if (IsDestinationList(header->idFrom)) {
            // Pressing the arrow button by message sends the double-click down the same WM_COMMAND
            // path as a real click on it, so both ways of moving a row share one handler.
            const int button = controlId == IDC_DEST_USER_LIST ? IDC_DEST_ADD : IDC_DEST_REMOVE;
            SendMessageW(GetDlgItem(page, button), BM_CLICK, 0, 0);
        }
        return 0;
    default:
        return 0;
    }
}

} // namespace

INT_PTR CALLBACK DestinationPageProc(HWND page, UINT message, WPARAM wParam, LPARAM lParam)
{
    // The context-menu key on a group row opens or closes the group; on
    // anything else it asks for help, as a right-click does.
    if (message == WM_CONTEXTMENU && OnListMenuKey(page, reinterpret_cast<HWND>(wParam), lParam))
        return TRUE;
    switch (OnSharedPageMessage(page, kDestinationPageIndex, message, wParam, lParam)) {
    case SharedPageMessage::Initialise:
        InitDestinationPage(page);
        return 0;
    case SharedPageMessage::Handled:
        return TRUE;
    case SharedPageMessage::Answered:
        return FALSE;
    case SharedPageMessage::PageOwn:
        break;
    }
    switch (message) {
    case WM_COMMAND:
        OnDestinationCommand(page, wParam);
        return 0;
    case WM_NOTIFY:
        return OnDestinationNotify(page, reinterpret_cast<const NMHDR*>(lParam));
    case WM_DESTROY:
        // A parent gets WM_DESTROY before its child windows are destroyed, so the lists can still
        // be found and asked for their images here.
        ReleaseListImages(page);
        ForgetListedRows(page);
        return 0;
    default:
        return 0;
    }
}
