/*
 * Moves users, groups and typed entries between the User/Group List and the Destination List, and
 * opens or closes groups in either. A row's identifier is a base for its kind plus the record's
 * slot in its array, so whatever removes a record must also renumber the rows behind it.
 * GetCurrentItem gives the current row's identifier and leaves its position and image in the
 * context, where the functions here read them next. A move ends in SettleLists, which restores
 * selection, sorts and recounts; mouse and keyboard toggles both end in OnListRightClick.
 */
#include "faxsheet/destinations/destination_editing.h"

#include <commctrl.h>

#include <cstring>

#include "faxsheet/base/error_message.h"
#include "faxsheet/base/filter_rules_win.h"
#include "faxsheet/base/heap_block.h"
#include "faxsheet/base/record_arrays.h"
#include "faxsheet/base/replace_all.h"
#include "faxsheet/base/text_slots_win.h"
#include "faxsheet/core/group_member_set.h"
#include "faxsheet/core/group_membership.h"
#include "faxsheet/core/sheet_context.h"
#include "faxsheet/destinations/destination_count.h"
#include "faxsheet/destinations/destination_lists.h"
#include "faxsheet/destinations/list_sorting.h"
#include "faxsheet/resources/faxsheet_ids.h"

namespace {

constexpr int kLeft = 0;
constexpr int kRight = 1;
constexpr int kBoxTextUnits = 66;  // 65 characters and the terminator
// Room for nine characters of a member's key and the terminator.
constexpr int kMemberKeyUnits = 10;

// What each list remembers for the life of the process, not of one sheet: a
// later sheet of the same process starts from what the last one left.
// Nothing resets it while the library is loaded; a new load starts at zero.
struct ListMemory {
    int lastPosition[2];            // the row position that ">" or "<" took its row from, by side
    std::int16_t expandedGroup[2];  // the group whose members the list shows, by side
};

// Indexed by kLeft and kRight.
ListMemory g_listMemory = {};

int SideOf(int listId)
{
    return listId == IDC_DEST_USER_LIST ? kLeft : kRight;
}

HWND List(HWND page, int side)
{
    return GetDlgItem(page, side == kLeft ? IDC_DEST_USER_LIST : IDC_DEST_DESTINATION_LIST);
}

int ListId(int side)
{
    return side == kLeft ? IDC_DEST_USER_LIST : IDC_DEST_DESTINATION_LIST;
}

// Lowers by one the identifier of every row in [low, high) above `removed`.
void LowerIdentifiers(HWND list, int low, int high, int removed)
{
    // Removing a record shifts the later ones down a slot, and their rows must follow. With slot 1
    // removed, identifiers 2 and 3 become 1 and 2. The range keeps rows of other kinds, which have
    // their own bases, unchanged.
    const int rows = RowCount(list);
    for (int row = 0; row < rows; ++row) {
        const int identifier = RowIdentifier(list, row);
        if (identifier >= low && identifier < high && identifier > removed)
            SetRowIdentifier(list, row, identifier - 1);
    }
}

void MoveUser(HWND page, int source, int target, SheetContext* context)
{
    const bool right = source == kLeft;
    // References to the context's own pointers and counts, so that what the append and the removal
    // change is kept there.
    UserRecord*& from = right ? context->availableUsers : context->destinationUsers;
    std::int16_t& fromCount = right ? context->availableUserCount : context->destinationUserCount;
    UserRecord*& to = right ? context->destinationUsers : context->availableUsers;
    std::int16_t& toCount = right ? context->destinationUserCount : context->availableUserCount;

    // Has to run before the next line, because it is what stores the current row's position in the
    // context.
    const int slot = GetCurrentItem(page, ListId(source));
    const int row = context->currentItemIndex;
    if (slot < 0 || slot >= fromCount)
        return;
    // The count before the append is the slot the copy lands in: with three records the new one is
    // slot 3.
    const std::int16_t placed = toCount;
    // Appending comes first: if it fails, neither list nor record has changed. The source record
    // goes last, since its data is needed for the copy.
    if (!AppendRecord(to, toCount, from[slot], ProcessHeapBlocks()))
        return;
    InsertUserRow(List(page, target), to[placed], LIST_IMAGE_USER, placed, false);
    DeleteRow(List(page, source), row);
    LowerIdentifiers(List(page, source), 0, kTypedIdentifierBase, slot);
    RemoveRecordAt(from, BlockSize(from), sizeof(UserRecord), static_cast<std::size_t>(slot));
    --fromCount;
}

// A chosen group is held twice, in destinationGroups, from which members can be dropped, and in
// destinationGroupOriginals. Moving it back takes the original, so members dropped in between
// return with it.
void MoveGroup(HWND page, int source, int target, SheetContext* context)
{
    const bool right = source == kLeft;
    const std::int16_t fromCount = right ? context->availableGroupCount : context->destinationGroupCount;
    // A user or typed row gives a negative slot here and is turned away by the check below.
    const int slot = GetCurrentItem(page, ListId(source)) - kGroupIdentifierBase;
    const int row = context->currentItemIndex;
    if (slot < 0 || slot >= fromCount)
        return;

    std::int16_t placed = 0;
    if (right) {
        placed = context->destinationGroupCount;
        // Both arrays share one count, so each append works on a local copy and the context's
        // count rises only when both have succeeded.
        std::int16_t groups = placed;
        std::int16_t originals = placed;
        const GroupRecord& group = context->availableGroups[slot];
        if (!AppendRecord(context->destinationGroups, groups, group, ProcessHeapBlocks()))
            return;
        if (!AppendRecord(context->destinationGroupOriginals, originals, group, ProcessHeapBlocks())) {
            // Wipes the copy left beyond the count, so that the slot is blank again.
            std::memset(&context->destinationGroups[placed], 0, sizeof(GroupRecord));
            return;
        }
        context->destinationGroupCount = groups;
    } else {
        placed = context->availableGroupCount;
        if (!AppendRecord(context->availableGroups, context->availableGroupCount,
                          context->destinationGroupOriginals[slot], ProcessHeapBlocks()))
            return;
    }
    const GroupRecord* targetGroups = right ? context->destinationGroups : context->availableGroups;
    InsertGroupRow(List(page, target), targetGroups[placed], LIST_IMAGE_GROUP, kGroupIdentifierBase + placed);

    // The group's row and any member rows under it go; later groups move up.
    HWND list = List(page, source);
    DeleteRow(list, row);
    const int moved = kGroupIdentifierBase + slot;
    // Member rows carry their group's identifier, so a match removes them as well. After a
    // deletion the next row has moved into the same position, and `at` must stay.
    for (int at = 0, rows = RowCount(list); at < rows;) {
        const int identifier = RowIdentifier(list, at);
        if (identifier == moved) {
            DeleteRow(list, at);
            --rows;
            continue;
        }
        // Groups have the highest identifiers, so no upper bound is needed. With the group in slot
        // 0 gone, base + 2 becomes base + 1.
        if (identifier > moved)
            SetRowIdentifier(list, at, identifier - 1);
        ++at;
    }

    if (right) {
        RemoveRecordAt(context->availableGroups, BlockSize(context->availableGroups), sizeof(GroupRecord),
                       static_cast<std::size_t>(slot));
        --context->availableGroupCount;
    } else {
        RemoveRecordAt(context->destinationGroups, BlockSize(context->destinationGroups), sizeof(GroupRecord),
                       static_cast<std::size_t>(slot));
        // Both arrays lose the same slot, because one slot number has to mean the same group in
        // each.
        RemoveRecordAt(context->destinationGroupOriginals, BlockSize(context->destinationGroupOriginals),
                       sizeof(GroupRecord), static_cast<std::size_t>(slot));
        --context->destinationGroupCount;
    }
}

// Whether the group in slot `slot` of the User/Group List may join the
// Destination List without raising its recipients above 50.
bool CheckGroupLimit(HWND page, SheetContext* context, int slot)
{
    if (slot < 0 || slot >= context->availableGroupCount)
        return false;
    GroupMemberSet members;
    // The set joins the groups already chosen with the candidate, and the count goes through the
    // available users who fall in it. Adding up group sizes instead could count a shared member
    // twice.
    PrepareGroupMemberSet(members, context->destinationGroups, context->destinationGroupCount,
                          &context->availableGroups[slot]);
    const int recipients = context->typedDestinationCount +
                           CountGroupMembers(members, context->availableUsers, context->availableUserCount) +
                           context->destinationUserCount;
    // Two typed entries, 46 members and 3 single users make 51 and are refused; 45 members make 50
    // and are accepted.
    if (recipients <= kMaxRecipients)
        return true;
    ShowErrorMessage(page, context->instance, IDS_MEMBER_LIMIT);
    return false;
}

void AddTypedDestination(HWND page, const wchar_t* name, const wchar_t* faxNumber, int target,
                         SheetContext* context)
{
    UserRecord destination;
    // Fields other than name and fax number stay zero.
    std::memset(&destination, 0, sizeof destination);
    TextToSlot(name, destination.name, kFieldUnits);
    TextToSlot(faxNumber, destination.faxNumber, kFieldUnits);
    const std::int16_t placed = context->typedDestinationCount;
    if (!AppendRecord(context->typedDestinations, context->typedDestinationCount, destination, ProcessHeapBlocks()))
        return;
    HWND list = List(page, target);
    // Setting the first column makes the row and returns where it went; the fax number is added to
    // that row, and skipped if none was made.
    const int row = SetListRow(list, 0, LIST_IMAGE_TYPED, 0, name, kTypedIdentifierBase + placed);
    if (row >= 0)
        SetListRow(list, row, LIST_IMAGE_TYPED, 2, faxNumber, kTypedIdentifierBase + placed);
}

void RemoveTypedDestination(HWND page, int side, int nameBox, int faxBox, SheetContext* context)
{
    const int slot = GetCurrentItem(page, ListId(side)) - kTypedIdentifierBase;
    const int row = context->currentItemIndex;
    if (slot < 0 || slot >= context->typedDestinationCount)
        return;
    // Lowered before the boxes are filled: setting their text raises EN_CHANGE, whose handler
    // recounts the recipients, and this entry should no longer be among them.
    --context->typedDestinationCount;
    HWND list = List(page, side);
    DeleteRow(list, row);
    LowerIdentifiers(list, kTypedIdentifierBase, kGroupIdentifierBase, kTypedIdentifierBase + slot);

    wchar_t name[kFieldUnits + 1];
    wchar_t faxNumber[kFieldUnits + 1];
    // The record still lies in its slot although the count has dropped. Its texts are taken now,
    // before RemoveRecordAt closes the gap over it.
    SlotToText(context->typedDestinations[slot].name, name);
    SlotToText(context->typedDestinations[slot].faxNumber, faxNumber);
    SetDlgItemTextW(page, nameBox, name);
    SetDlgItemTextW(page, faxBox, faxNumber);
    RemoveRecordAt(context->typedDestinations, BlockSize(context->typedDestinations), sizeof(UserRecord),
                   static_cast<std::size_t>(slot));
}

// Drops the member of the current member row from its chosen group's list;
// the group's original record keeps it.
void RemoveGroupMember(HWND page, int side, SheetContext* context)
{
    // A member row has the identifier of its group, so this gives the group's slot, not the
    // member's.
    const int slot = GetCurrentItem(page, ListId(side)) - kGroupIdentifierBase;
    const int row = context->currentItemIndex;
    if (slot < 0 || slot >= context->destinationGroupCount)
        return;
    GroupRecord& group = context->destinationGroups[slot];
    HWND list = List(page, side);

    wchar_t key[kListTextUnits];
    // The fourth column holds the member's key. It is cut to nine characters before the
    // comparison, so a longer text is matched by its first nine.
    RowText(list, row, 3, key);
    key[kMemberKeyUnits - 1] = 0;
    RemoveMemberKey(group, TextView(key));
    DeleteRow(list, row);
}

// Hides any member rows of the list; then, for a group identifier, shows
// that group's members under its row, which takes the open image. `listed`
// holds the list's rows (ListedRowsOf) and follows every change.
void ShowGroupMembers(HWND page, int side, int identifier, SheetContext* context, ListedRows& listed)
{
    HWND list = List(page, side);
    if (!listed.complete) {
        // Out of memory: the rows are read as they go.
        for (int row = 0, rows = RowCount(list); row < rows;) {
            const int image = RowImage(list, row);
            if (image == LIST_IMAGE_MEMBER) {
                DeleteRow(list, row);
                --rows;
                continue;
            }
            if (image == LIST_IMAGE_GROUP_OPEN)
                SetRowImage(list, row, LIST_IMAGE_GROUP);
            ++row;
        }
    }
    // Position in `listed` and row number are the same thing here, so each deletion is made in
    // both and `row` advances only past rows that stay.
    for (std::size_t row = 0; listed.complete && row < listed.rows.size();) {
        const int image = listed.rows[row].image;
        if (image == LIST_IMAGE_MEMBER) {
            DeleteRow(list, static_cast<int>(row));
            RemoveListedRow(listed, row);
            continue;
        }
        if (image == LIST_IMAGE_GROUP_OPEN) {
            SetRowImage(list, static_cast<int>(row), LIST_IMAGE_GROUP);
            listed.rows[row].image = LIST_IMAGE_GROUP;
        }
        ++row;
    }
    // -1 asks for hiding alone.
    if (identifier == -1)
        return;
    const GroupRecord* groups = side == kLeft ? context->availableGroups : context->destinationGroups;
    const std::int16_t groupCount = side == kLeft ? context->availableGroupCount : context->destinationGroupCount;
    const int slot = identifier - kGroupIdentifierBase;
    if (slot < 0 || slot >= groupCount)
        return;
    const int marked = FindMarkedItem(list);
    if (marked >= 0) {
        SetRowImage(list, marked, LIST_IMAGE_GROUP_OPEN);
        // After a failed listing `rows` can be shorter than the list, so the position is checked
        // first.
        if (static_cast<std::size_t>(marked) < listed.rows.size())
            listed.rows[static_cast<std::size_t>(marked)].image = LIST_IMAGE_GROUP_OPEN;
    }
    GroupMemberSet members;
    PrepareGroupMemberSet(members, &groups[slot], 1, nullptr);
    // Goes through the whole address book rather than the available users, so a member who was
    // also moved singly still appears under the group.
    for (std::int16_t user = 0; user < context->addressBookUserCount; ++user) {
        if (!IsInGroupMemberSet(members, context->addressBookUsers[user]))
            continue;
        // The group's identifier on the member row lets a click on it find the group; the image is
        // what tells the two apart.
        const int row = InsertUserRow(list, context->addressBookUsers[user], LIST_IMAGE_MEMBER, identifier, true);
        if (row >= 0)
            AddListedRow(listed, static_cast<std::size_t>(row), identifier, LIST_IMAGE_MEMBER);
    }
}

// The lists draw once when a move is done, not at every row it changes.
void SetListsRedraw(HWND page, bool redraw)
{
    SetListRedraw(List(page, kLeft), redraw);
    SetListRedraw(List(page, kRight), redraw);
}

void EmptyBoxes(HWND page)
{
    // Two empty boxes make ">" take the list's current row, so a typed entry that stayed here
    // would be added again at the next press.
    SetDlgItemTextW(page, IDC_DEST_NAME, L"");
    SetDlgItemTextW(page, IDC_DEST_FAX, L"");
}

// After ">" or "<": each list makes its remembered row current, the list that
// received ends with the keyboard focus and is sorted, and the counter is
// brought up to date.
void SettleLists(HWND page, SheetContext* context, int received)
{
    const int other = received == kLeft ? kRight : kLeft;
    SelectListItem(List(page, other), g_listMemory.lastPosition[other]);
    // Selected after the other list, so that the receiving list is the one that keeps the focus.
    SelectListItem(List(page, received), g_listMemory.lastPosition[received]);
    SortList(page, ListId(received));
    UpdateDestinationCount(page, context);
}

void AddToDestinations(HWND page, SheetContext* context)
{
    if (context->recipientCount >= kMaxRecipients)
        return;
    wchar_t name[kBoxTextUnits] = {};
    wchar_t faxNumber[kBoxTextUnits] = {};
    GetDlgItemTextW(page, IDC_DEST_NAME, name, kBoxTextUnits);
    GetDlgItemTextW(page, IDC_DEST_FAX, faxNumber, kBoxTextUnits);
    // Done before the test for emptiness, so a fax number of nothing but spaces counts as missing.
    ReplaceAll(reinterpret_cast<char16_t*>(faxNumber), kBoxTextUnits, u" ", u"");
    const bool hasName = name[0] != 0;
    const bool hasFaxNumber = faxNumber[0] != 0;

    // True when exactly one box is filled. The message and the focus then go to the empty one.
    if (hasName != hasFaxNumber) {
        ShowErrorMessage(page, context->instance, hasFaxNumber ? IDS_NAME_MISSING : IDS_FAX_NUMBER_MISSING);
        SetFocus(GetDlgItem(page, hasFaxNumber ? IDC_DEST_NAME : IDC_DEST_FAX));
        return;
    }
    if (!hasName) {
        const int identifier = GetCurrentItem(page, IDC_DEST_USER_LIST);
        // Kept before the move deletes the row, so that SettleLists can select whatever row takes
        // its place.
        g_listMemory.lastPosition[kLeft] = context->currentItemIndex;
        // The identifier's range decides what is moved. A group is checked against the limit
        // first, while the lists still redraw, since a refusal opens a message.
        if (identifier >= kUserIdentifierBase && identifier < kTypedIdentifierBase) {
            if (context->availableUserCount > 0) {
                SetListsRedraw(page, false);
                MoveUser(page, kLeft, kRight, context);
                SetListsRedraw(page, true);
            }
        } else if (identifier >= kGroupIdentifierBase &&
                   CheckGroupLimit(page, context, identifier - kGroupIdentifierBase)) {
            SetListsRedraw(page, false);
            MoveGroup(page, kLeft, kRight, context);
            SetListsRedraw(page, true);
        }
    } else {
        SetListsRedraw(page, false);
        AddTypedDestination(page, name, faxNumber, kRight, context);
        SetListsRedraw(page, true);
        EmptyBoxes(page);
    }
    SettleLists(page, context, kRight);
}

void RemoveFromDestinations(HWND page, SheetContext* context)
{
    // A group without members leaves the recipient count at 0, so the groups are tested as well.
    if (context->recipientCount < 1 && context->destinationGroupCount < 1)
        return;
    const int identifier = GetCurrentItem(page, IDC_DEST_DESTINATION_LIST);
    g_listMemory.lastPosition[kRight] = context->currentItemIndex;
    if (identifier >= 0) {
        // Removing a typed entry puts its texts back into the boxes for editing; emptying them
        // afterwards would lose it.
        bool emptyBoxes = true;
        SetListsRedraw(page, false);
        if (identifier < kTypedIdentifierBase && context->destinationUserCount > 0) {
            MoveUser(page, kRight, kLeft, context);
        } else if (identifier >= kTypedIdentifierBase && identifier < kGroupIdentifierBase &&
                   context->typedDestinationCount > 0) {
            RemoveTypedDestination(page, kRight, IDC_DEST_NAME, IDC_DEST_FAX, context);
            emptyBoxes = false;
        } else if (identifier >= kGroupIdentifierBase) {
            // Group rows and member rows share an identifier, so the image decides between
            // returning the whole group and dropping one member.
            if (context->currentItemImage == LIST_IMAGE_GROUP_OPEN || context->currentItemImage == LIST_IMAGE_GROUP)
                MoveGroup(page, kRight, kLeft, context);
            else if (context->currentItemImage == LIST_IMAGE_MEMBER)
                RemoveGroupMember(page, kRight, context);
        }
        SetListsRedraw(page, true);
        if (emptyBoxes)
            EmptyBoxes(page);
    }
    SettleLists(page, context, kLeft);
}

} // namespace

void OnDestinationCommand(HWND page, WPARAM command)
{
    SheetContext* context = GetSheetContext(page);
    const int controlId = LOWORD(command);
    const int notification = HIWORD(command);
    switch (controlId) {
    case IDC_DEST_ADD:
        AddToDestinations(page, context);
        break;
    case IDC_DEST_REMOVE:
        RemoveFromDestinations(page, context);
        break;
    case IDC_DEST_NAME:
        if (notification == EN_CHANGE) {
            // Filtering comes before the recount, which reads the box to decide whether ">" is
            // enabled.
            FilterPlainText(page, IDC_DEST_NAME);
            UpdateDestinationCount(page, context);
        }
        break;
    case IDC_DEST_FAX:
        if (notification == EN_CHANGE) {
            FilterPlainText(page, IDC_DEST_FAX);
            FilterDialText(page, IDC_DEST_FAX);
            UpdateDestinationCount(page, context);
        }
        break;
    default:
        break;
    }
}

void OnListRightClick(HWND page, int listId)
{
    SheetContext* context = GetSheetContext(page);
    const int side = SideOf(listId);
    HWND list = List(page, side);
    const int identifier = GetCurrentItem(page, listId);
    // Also true for -1, when there is no current row.
    if (identifier < kGroupIdentifierBase) {
        SelectListItem(list, kMarkedRowPosition);
        return;
    }
    // A group whose members are showing (its open row, or one of its member
    // rows) closes; any other opens, whatever the list last remembered.
    const bool open = context->currentItemImage == LIST_IMAGE_GROUP_OPEN ||
                      context->currentItemImage == LIST_IMAGE_MEMBER;
    // -1 makes ShowGroupMembers close what is open and stop there.
    g_listMemory.expandedGroup[side] = static_cast<std::int16_t>(open ? -1 : identifier);
    SetListRedraw(list, false);
    // The rows as the last sort left them (or read once), followed through
    // the changes, so that neither hiding nor sorting reads every row.
    ListedRows listed;
    ListedRowsOf(page, listId, listed);
    ShowGroupMembers(page, side, g_listMemory.expandedGroup[side], context, listed);
    SortListedRows(page, listId, listed);
    SetListRedraw(list, true);
    // Sorting and the member rows have shifted positions, so the group is found again by its
    // identifier.
    SelectItemByIdentifier(list, identifier);
}

namespace {

// The list's focused row (-1 when none) and its image, read without making it
// the page's current item.
int FocusedRow(HWND list, int& image)
{
    const int row = static_cast<int>(SendMessageW(list, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_FOCUSED));
    image = row < 0 ? -1 : ReadRow(list, row).iImage;
    return row;
}

// The key's own character, which the list would take for the start of a
// row's text (its incremental search), is dropped: the key has done its work.
void DropKeyCharacter(HWND list, wchar_t character)
{
    // The character message is already queued when the key press is handled. It is looked at first
    // and removed only if it is the expected one, so other typing is kept.
    MSG message = {};
    if (PeekMessageW(&message, list, WM_CHAR, WM_CHAR, PM_NOREMOVE) && message.wParam == character)
        PeekMessageW(&message, list, WM_CHAR, WM_CHAR, PM_REMOVE);
}

// A right-click on the focused row: the row under the pointer becomes current
// and selected, then its group opens or closes.
void RightClickFocusedRow(HWND page, int listId, int row)
{
    SelectListItem(GetDlgItem(page, listId), row);
    OnListRightClick(page, listId);
}

} // namespace

bool OnListMenuKey(HWND page, HWND window, LPARAM at)
{
    if (GetSheetContext(page) == nullptr)
        return false;
    // A context menu asked for with the mouse carries the pointer's place.
    const POINT point = {static_cast<short>(LOWORD(at)), static_cast<short>(HIWORD(at))};
    // A request from the keyboard has -1 in both halves: 0xFFFF read as a short gives -1. The
    // casts also keep real negative coordinates, as on a screen to the left of the main one.
    if (point.x != -1 || point.y != -1)
        return false;
    const int listId = GetDlgCtrlID(window);
    // The request can come from another window on the page; only the two lists, as direct
    // children, are handled here.
    if (GetParent(window) != page || (listId != IDC_DEST_USER_LIST && listId != IDC_DEST_DESTINATION_LIST))
        return false;
    int image = -1;
    const int row = FocusedRow(window, image);
    if (row < 0 || RowIdentifier(window, row) < kGroupIdentifierBase)
        return false;
    RightClickFocusedRow(page, listId, row);
    return true;
}

void OnListKey(HWND page, int listId, WORD key)
{
    if (key != VK_ADD && key != VK_SUBTRACT)
        return;
    // With Ctrl or Alt down the key belongs to the list itself, where Ctrl and the numeric plus
    // fit the column widths.
    if (GetKeyState(VK_CONTROL) < 0 || GetKeyState(VK_MENU) < 0)
        return;
    HWND list = GetDlgItem(page, listId);
    int image = -1;
    const int row = FocusedRow(list, image);
    if (row < 0 || RowIdentifier(list, row) < kGroupIdentifierBase)
        return;
    // Dropped even if the group is already in the wanted state, or the list would start a text
    // search.
    DropKeyCharacter(list, key == VK_ADD ? L'+' : L'-');
    const bool open = image == LIST_IMAGE_GROUP_OPEN || image == LIST_IMAGE_MEMBER;
    // Toggles only when that gives the asked state: plus on a closed group compares false with
    // false and opens it, minus on an open one true with true and closes it. Plus on an open group
    // does nothing.
    if (open == (key == VK_SUBTRACT))
        RightClickFocusedRow(page, listId, row);
}
