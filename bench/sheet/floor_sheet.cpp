/*
 * Opens a property sheet on the faxsheet module's own dialog templates and does plain list view
 * work on it: filling, sorting, moving rows and listing group members. PrepareFloorSheet turns
 * every text into an integer rank beforehand, so that a sort compares numbers instead of strings.
 * ShowFloorSheet stores the profile and module in g_floor and runs the sheet, whose messages reach
 * FloorPageProc and from there the list helpers. Rows carry identifiers that lead back to profile
 * slots, so the profile must stay unchanged while the sheet is open. The shared state allows one
 * sheet at a time.
 */
#include "bench/sheet/floor_sheet.h"

#include <commctrl.h>

#include <algorithm>
#include <cwchar>
#include <numeric>
#include <string>
#include <vector>

#include "faxsheet/base/text_slots.h"
#include "faxsheet/destinations/row_identifiers.h"
#include "faxsheet/resources/faxsheet_ids.h"
#include "tools/common/wide_text.h"

namespace {

// ToggleMembers works out a group's members by formula instead of reading memberKeys, so this
// number and that formula have to match the ones MakeBenchProfile fills the lists with.
constexpr int kMembersPerGroup = 50;
constexpr int kTextColumns = 3;  // name, company name, fax number

struct FloorState {
    const Profile* profile = nullptr;
    HMODULE faxsheet = nullptr;
    // A click flips the direction before sorting, so the first click on a fresh state sorts
    // descending. All columns of a list share one value.
    int direction[2] = {1, 1};  // of each list's last column click
    int recipients = 0;
    // Each row's place among all rows by its text in each column (as the
    // page orders them; equal texts share a place), by row: users by slot,
    // then groups by slot. A group shows its name and nothing else.
    std::vector<int> textRank[kTextColumns];
};
FloorState g_floor;

int Side(int listId)
{
    // Every identifier except the user list's maps to 1, so callers must first make sure it is one
    // of the two lists.
    return listId == IDC_DEST_USER_LIST ? 0 : 1;
}

std::wstring Text(const char16_t* slot, std::size_t units)
{
    return WideFromUtf16(SlotText(slot, units));
}

int TextRank(int column, LPARAM identifier)
{
    const std::vector<int>& ranks = g_floor.textRank[column];
    // Group ranks lie behind all user ranks: with 1000 users, group 3 is found at row 1003. A row
    // outside the table gets rank 0.
    const std::size_t row = identifier >= kGroupIdentifierBase
                                ? g_floor.profile->users.size() + static_cast<std::size_t>(identifier - kGroupIdentifierBase)
                                : static_cast<std::size_t>(identifier);
    return row < ranks.size() ? ranks[row] : 0;
}

// What a sort compares by: a column (0 to 2; another column's texts are
// empty) and a direction (1 or -1).
struct FloorOrder {
    int column;
    int direction;
};

// Groups first, then users; within a class by the column's text in the
// direction, equal texts by identifier.
int CALLBACK CompareFloorRows(LPARAM first, LPARAM second, LPARAM order)
{
    // Subtracting first from second puts the higher class on top, and because this returns before
    // the direction is used, groups stay above users in a descending sort too.
    const int byClass = static_cast<int>(second / kIdentifierClassSpan - first / kIdentifierClassSpan);
    if (byClass != 0)
        return byClass;
    const auto& by = *reinterpret_cast<const FloorOrder*>(order);
    const bool texts = by.column >= 0 && by.column < kTextColumns;
    const int firstRank = texts ? TextRank(by.column, first) : 0;
    const int secondRank = texts ? TextRank(by.column, second) : 0;
    // With ranks 3 and 8 and direction -1 the result is 1, so rank 8 comes first.
    if (firstRank != secondRank)
        return (firstRank < secondRank ? -1 : 1) * by.direction;
    // Compared rather than subtracted, since a difference of two LPARAM values may not fit an int.
    // The direction does not apply here. An open group and its member rows share an identifier and
    // compare equal.
    return first < second ? -1 : first > second ? 1 : 0;
}

void Sort(HWND list, int direction, int column = 0)
{
    // A local is enough, because SendMessageW returns only after the list has finished sorting.
    const FloorOrder order = {column, direction};
    SendMessageW(list, LVM_SORTITEMS, reinterpret_cast<WPARAM>(&order), reinterpret_cast<LPARAM>(CompareFloorRows));
}

int InsertRow(HWND list, int image, LPARAM identifier, const std::wstring& name)
{
    LVITEMW item = {};
    item.mask = LVIF_TEXT | LVIF_IMAGE | LVIF_PARAM;
    // The list only reads this text and keeps its own copy, so the cast is harmless and the string
    // may go away after the call.
    item.pszText = const_cast<wchar_t*>(name.c_str());
    item.iImage = image;
    item.lParam = identifier;
    // A list with a sorted style chooses the place itself, so the caller must use the returned
    // index for the other cells, not the 0 asked for.
    return static_cast<int>(SendMessageW(list, LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item)));
}

void SetCell(HWND list, int row, int column, const std::wstring& text)
{
    LVITEMW item = {};
    item.iSubItem = column;
    item.pszText = const_cast<wchar_t*>(text.c_str());
    SendMessageW(list, LVM_SETITEMTEXTW, row, reinterpret_cast<LPARAM>(&item));
}

void InsertUser(HWND list, int user, int image, LPARAM identifier, bool withKey)
{
    const UserRecord& record = g_floor.profile->users[static_cast<std::size_t>(user)];
    // The identifier is separate from the user's slot because a member row carries its group's
    // identifier.
    const int row = InsertRow(list, image, identifier, Text(record.name, kFieldUnits));
    SetCell(list, row, 1, Text(record.companyName, kFieldUnits));
    SetCell(list, row, 2, Text(record.faxNumber, kFieldUnits));
    if (withKey)
        SetCell(list, row, 3, Text(record.userKey, kUserKeyUnits));
}

void InsertGroup(HWND list, int group, int image)
{
    const GroupRecord& record = g_floor.profile->groups[static_cast<std::size_t>(group)];
    InsertRow(list, image, kGroupIdentifierBase + group, Text(record.groupName, kFieldUnits));
}

LVITEMW ReadRow(HWND list, int row)
{
    LVITEMW item = {};
    item.mask = LVIF_PARAM | LVIF_IMAGE;
    item.iItem = row;
    SendMessageW(list, LVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&item));
    return item;
}

void Select(HWND list, int row)
{
    SetFocus(list);
    const int rows = static_cast<int>(SendMessageW(list, LVM_GETITEMCOUNT, 0, 0));
    if (rows == 0)
        return;
    // After a deletion the old index may lie past the end: when the last of 5 rows goes, row 4
    // becomes row 3.
    row = row < 0 ? 0 : row >= rows ? rows - 1 : row;
    LVITEMW item = {};
    item.stateMask = LVIS_FOCUSED | LVIS_SELECTED;
    item.state = LVIS_FOCUSED | LVIS_SELECTED;
    SendMessageW(list, LVM_SETITEMSTATE, row, reinterpret_cast<LPARAM>(&item));
}

void ShowCount(HWND page)
{
    wchar_t counter[32];
    // The count is of moved rows, so a group counts as one however many members it has.
    _snwprintf(counter, 32, L"%d / %d", g_floor.recipients, 50);
    // _snwprintf leaves out the terminator when the text fills the buffer.
    counter[31] = 0;
    SetDlgItemTextW(page, IDC_DEST_COUNTER, counter);
    EnableWindow(GetDlgItem(page, IDC_DEST_ADD), g_floor.recipients < 50);
    // Remove stays enabled on an empty list; MoveRow returns when no row has the focus.
    EnableWindow(GetDlgItem(page, IDC_DEST_REMOVE), TRUE);
}

void SetUpList(HWND list)
{
    HIMAGELIST images = ImageList_LoadImageW(g_floor.faxsheet, MAKEINTRESOURCEW(IDB_LIST_IMAGES), 16, 5, CLR_NONE,
                                             IMAGE_BITMAP, 0);
    SendMessageW(list, LVM_SETIMAGELIST, LVSIL_NORMAL, reinterpret_cast<LPARAM>(images));
    // Both roles share one handle, which is why the page destroys it only once per list.
    SendMessageW(list, LVM_SETIMAGELIST, LVSIL_SMALL, reinterpret_cast<LPARAM>(images));
    const wchar_t* titles[] = {L"Name", L"Company Name", L"Fax Number", L""};
    // The fourth column has no width: it holds a member's user key without showing it.
    const int widths[] = {100, 100, 100, 0};
    for (int column = 0; column < 4; ++column) {
        LVCOLUMNW description = {};
        description.mask = LVCF_WIDTH | LVCF_TEXT | LVCF_SUBITEM;
        description.cx = widths[column];
        description.pszText = const_cast<wchar_t*>(titles[column]);
        description.iSubItem = column;
        SendMessageW(list, LVM_INSERTCOLUMNW, column, reinterpret_cast<LPARAM>(&description));
    }
}

void InitFloorPage(HWND page)
{
    HWND users = GetDlgItem(page, IDC_DEST_USER_LIST);
    HWND destinations = GetDlgItem(page, IDC_DEST_DESTINATION_LIST);
    SetUpList(destinations);
    SetUpList(users);
    SendMessageW(users, WM_SETREDRAW, FALSE, 0);
    // Largest name first, so that the sorted style places every row at the
    // top without walking the list.
    const int userCount = static_cast<int>(g_floor.profile->users.size());
    const std::vector<int>& nameRank = g_floor.textRank[0];
    std::vector<int> rows(nameRank.size());
    std::iota(rows.begin(), rows.end(), 0);
    // The sorted values are row numbers in the rank table, so those below userCount are users and
    // the rest are groups. Rows of equal rank may come out in any order, which the later sort
    // settles by identifier.
    std::sort(rows.begin(), rows.end(), [&](int a, int b) { return nameRank[a] > nameRank[b]; });
    for (const int row : rows) {
        if (row < userCount)
            InsertUser(users, row, LIST_IMAGE_USER, row, false);
        else
            InsertGroup(users, row - userCount, LIST_IMAGE_GROUP);
    }
    SendMessageW(users, WM_SETREDRAW, TRUE, 0);
    // The rows went in by name alone; this sort brings the groups above the users.
    Sort(users, 1);
    Sort(destinations, 1);
    Select(users, 0);
    SendDlgItemMessageW(page, IDC_DEST_NAME, EM_LIMITTEXT, 32, 0);
    SendDlgItemMessageW(page, IDC_DEST_FAX, EM_LIMITTEXT, 32, 0);
    ShowCount(page);
}

// ">" and "<": the current row leaves one list for the other, which is sorted.
void MoveRow(HWND page, int fromId, int toId)
{
    HWND from = GetDlgItem(page, fromId);
    HWND to = GetDlgItem(page, toId);
    const int row = static_cast<int>(SendMessageW(from, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_FOCUSED));
    if (row < 0)
        return;
    // Read before the deletion, since the identifier is all that tells which record to insert in
    // the other list.
    const LVITEMW item = ReadRow(from, row);
    SendMessageW(from, WM_SETREDRAW, FALSE, 0);
    SendMessageW(to, WM_SETREDRAW, FALSE, 0);
    if (item.lParam >= kGroupIdentifierBase)
        InsertGroup(to, static_cast<int>(item.lParam - kGroupIdentifierBase), LIST_IMAGE_GROUP);
    else
        InsertUser(to, static_cast<int>(item.lParam), LIST_IMAGE_USER, item.lParam, false);
    SendMessageW(from, LVM_DELETEITEM, row, 0);
    SendMessageW(from, WM_SETREDRAW, TRUE, 0);
    SendMessageW(to, WM_SETREDRAW, TRUE, 0);
    // The source list is selected first, so that the keyboard focus ends up in the list that
    // received the row.
    Select(from, row);
    Select(to, 0);
    // The receiving list goes back to names ascending, whatever column was clicked last.
    Sort(to, 1);
    g_floor.recipients += fromId == IDC_DEST_USER_LIST ? 1 : -1;
    ShowCount(page);
}

// A right-click on a group row lists the group's members under it; on an open
// group it takes them away again.
void ToggleMembers(HWND list)
{
    const int row = static_cast<int>(SendMessageW(list, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_FOCUSED));
    if (row < 0)
        return;
    LVITEMW item = ReadRow(list, row);
    if (item.lParam < kGroupIdentifierBase)
        return;
    SendMessageW(list, WM_SETREDRAW, FALSE, 0);
    // Closing works from an open group or from any member row, and it closes every open group in
    // the list, not only the current one.
    if (item.iImage == LIST_IMAGE_GROUP_OPEN || item.iImage == LIST_IMAGE_MEMBER) {
        // Runs from the bottom up, so that deleting a row does not shift the ones still to be
        // visited.
        for (int at = static_cast<int>(SendMessageW(list, LVM_GETITEMCOUNT, 0, 0)) - 1; at >= 0; --at) {
            LVITEMW other = ReadRow(list, at);
            if (other.iImage == LIST_IMAGE_MEMBER)
                SendMessageW(list, LVM_DELETEITEM, at, 0);
            else if (other.iImage == LIST_IMAGE_GROUP_OPEN)
                item = other, item.iItem = at, item.mask = LVIF_IMAGE, item.iImage = LIST_IMAGE_GROUP,
                SendMessageW(list, LVM_SETITEMW, 0, reinterpret_cast<LPARAM>(&item));
        }
    } else {
        // With only the image in the mask, the row keeps its text and identifier, and item.lParam
        // still holds the group for the lines below.
        item.mask = LVIF_IMAGE;
        item.iItem = row;
        item.iImage = LIST_IMAGE_GROUP_OPEN;
        SendMessageW(list, LVM_SETITEMW, 0, reinterpret_cast<LPARAM>(&item));
        const int group = static_cast<int>(item.lParam - kGroupIdentifierBase);
        const int users = static_cast<int>(g_floor.profile->users.size());
        // The formula wraps when there are fewer than 50 users: with 10 users each comes up five
        // times but is listed once.
        std::vector<bool> listed(static_cast<std::size_t>(users), false);
        for (int m = 0; m < kMembersPerGroup && users > 0; ++m) {
            // With 100 users, group 3 yields users 15 to 64.
            const int user = (group * 5 + m) % users;
            if (!listed[static_cast<std::size_t>(user)]) {
                listed[static_cast<std::size_t>(user)] = true;
                // Carrying the group's identifier gives the member the group's class and rank,
                // which keeps the two together in a sort.
                InsertUser(list, user, LIST_IMAGE_MEMBER, item.lParam, true);
            }
        }
    }
    SendMessageW(list, WM_SETREDRAW, TRUE, 0);
    Sort(list, 1);
}

INT_PTR CALLBACK FloorPageProc(HWND page, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_INITDIALOG:
        InitFloorPage(page);
        // Select has already set the focus, and returning 0 keeps the dialog manager from moving
        // it to the default control.
        return 0;
    case WM_COMMAND:
        switch (LOWORD(wParam)) {
        case IDC_DEST_ADD:
            MoveRow(page, IDC_DEST_USER_LIST, IDC_DEST_DESTINATION_LIST);
            break;
        case IDC_DEST_REMOVE:
            MoveRow(page, IDC_DEST_DESTINATION_LIST, IDC_DEST_USER_LIST);
            break;
        case IDC_DEST_NAME:
        case IDC_DEST_FAX:
            // Other notifications from the edit boxes, such as a change of focus, need no new
            // count.
            if (HIWORD(wParam) == EN_CHANGE)
                ShowCount(page);
            break;
        default:
            break;
        }
        return 0;
    case WM_NOTIFY: {
        const auto* header = reinterpret_cast<const NMHDR*>(lParam);
        const int listId = static_cast<int>(header->idFrom);
        // The sheet's own page notifications arrive here as well; they get 0, the ordinary answer.
        if (listId != IDC_DEST_USER_LIST && listId != IDC_DEST_DESTINATION_LIST)
            return 0;
        if (header->code == LVN_COLUMNCLICK) {
            int& direction = g_floor.direction[Side(listId)];
            direction = -direction;
            // A click on a column beyond the three text columns leaves only class and identifier
            // to sort by.
            Sort(header->hwndFrom, direction, reinterpret_cast<const NMLISTVIEW*>(header)->iSubItem);
        } else if (header->code == NM_RCLICK) {
            ToggleMembers(header->hwndFrom);
        }
        return 0;
    }
    case WM_DESTROY:
        // The page gets this message before its child windows are destroyed. Detaching the image
        // list first keeps the list view from destroying the same handle again.
        for (int listId : {IDC_DEST_USER_LIST, IDC_DEST_DESTINATION_LIST}) {
            HWND list = GetDlgItem(page, listId);
            auto images = reinterpret_cast<HIMAGELIST>(SendMessageW(list, LVM_GETIMAGELIST, LVSIL_SMALL, 0));
            SendMessageW(list, LVM_SETIMAGELIST, LVSIL_SMALL, 0);
            SendMessageW(list, LVM_SETIMAGELIST, LVSIL_NORMAL, 0);
            if (images != nullptr)
                ImageList_Destroy(images);
        }
        return 0;
    default:
        return 0;
    }
}

INT_PTR CALLBACK EmptyPageProc(HWND, UINT, WPARAM, LPARAM)
{
    return 0;
}

} // namespace

// Calling this ahead of time keeps the string comparisons out of the time a sheet takes to open.
void PrepareFloorSheet(const Profile& profile)
{
    for (int column = 0; column < kTextColumns; ++column) {
        std::vector<std::wstring> texts;
        // Users first, then groups, is the layout TextRank counts on. Groups add an empty text in
        // the other columns so that row numbers agree in all three.
        for (const UserRecord& user : profile.users) {
            const char16_t* const fields[] = {user.name, user.companyName, user.faxNumber};
            texts.push_back(Text(fields[column], kFieldUnits));
        }
        for (const GroupRecord& group : profile.groups)
            texts.push_back(column == 0 ? Text(group.groupName, kFieldUnits) : std::wstring());
        std::vector<int> byText(texts.size());
        std::iota(byText.begin(), byText.end(), 0);
        std::stable_sort(byText.begin(), byText.end(),
                         [&](int a, int b) { return lstrcmpW(texts[a].c_str(), texts[b].c_str()) < 0; });
        std::vector<int>& ranks = g_floor.textRank[column];
        ranks.assign(texts.size(), 0);
        int rank = 0;
        for (std::size_t place = 0; place < byText.size(); ++place) {
            // The rank rises only when the text differs from the one before: the names Anna,
            // Bruno, Bruno, Carla get 0, 1, 1, 2. Equality is lstrcmpW's, the same rule that
            // ordered them.
            if (place > 0 && lstrcmpW(texts[byText[place - 1]].c_str(), texts[byText[place]].c_str()) != 0)
                ++rank;
            ranks[static_cast<std::size_t>(byText[place])] = rank;
        }
    }
}

INT_PTR ShowFloorSheet(HMODULE faxsheet, const Profile& profile)
{
    // Only the number of rows is compared, so a different profile of the same size needs its own
    // PrepareFloorSheet call first.
    if (g_floor.textRank[0].size() != profile.users.size() + profile.groups.size())
        PrepareFloorSheet(profile);
    g_floor.profile = &profile;
    g_floor.faxsheet = faxsheet;
    g_floor.recipients = 0;

    PROPSHEETPAGEW pages[2] = {};
    const int templates[] = {IDD_DESTINATION_PAGE, IDD_COVER_PAGE};
    DLGPROC procedures[] = {FloorPageProc, EmptyPageProc};
    HPROPSHEETPAGE handles[2] = {};
    for (int i = 0; i < 2; ++i) {
        pages[i].dwSize = sizeof pages[i];
        pages[i].hInstance = faxsheet;
        pages[i].pszTemplate = MAKEINTRESOURCEW(templates[i]);
        pages[i].pfnDlgProc = procedures[i];
        handles[i] = CreatePropertySheetPageW(&pages[i]);
    }
    PROPSHEETHEADERW header = {};
    header.dwSize = sizeof header;
    header.dwFlags = PSH_NOAPPLYNOW;
    header.hInstance = faxsheet;
    header.pszCaption = L"Floor";
    header.nPages = 2;
    // The sheet takes over the page handles and destroys them when it closes.
    header.phpage = handles;
    // The sheet is modal, so the pointer to the profile is in use until this call returns.
    return PropertySheetW(&header);
}
