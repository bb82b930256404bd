#include "faxsheet/destinations/destination_lists.h"

#include <commctrl.h>

#include <algorithm>

#include "faxsheet/core/sheet_context.h"
#include "faxsheet/resources/faxsheet_ids.h"

static_assert(sizeof(wchar_t) == sizeof(char16_t));

namespace {

constexpr int kColumnTitleUnits = 66;
constexpr int kColumnWidth = 100;
constexpr int kImageWidth = 16;
constexpr int kImageGrowth = 5;
constexpr UINT kMarkedStates = LVIS_FOCUSED | LVIS_SELECTED | LVIS_CUT | LVIS_DROPHILITED;

struct ColumnRow {
    int titleId;  // 0: no title
    int width;
};

const ColumnRow kColumns[] = {
    {IDS_COLUMN_NAME, kColumnWidth},
    {IDS_COLUMN_COMPANY_NAME, kColumnWidth},
    {IDS_COLUMN_FAX_NUMBER, kColumnWidth},
    {0, 0},  // the member's key, hidden
};

void MarkRow(HWND list, int row)
{
    LVITEMW item = {};
    item.stateMask = kMarkedStates;
    item.state = LVIS_FOCUSED | LVIS_SELECTED;
    SendMessageW(list, LVM_SETITEMSTATE, row, reinterpret_cast<LPARAM>(&item));
}

} // namespace

void SlotToText(const char16_t* slot, std::size_t units, wchar_t* text)
{
    std::size_t length = 0;
    while (length < units && slot[length] != 0) {
        text[length] = static_cast<wchar_t>(slot[length]);
        ++length;
    }
    text[length] = 0;
}

void TextToSlot(const wchar_t* text, char16_t* slot, std::size_t units)
{
    std::size_t length = 0;
    while (length + 1 < units && text[length] != 0) {
        slot[length] = static_cast<char16_t>(text[length]);
        ++length;
    }
    std::fill(slot + length, slot + units, char16_t{0});
}

void SetUpListView(HWND list, HINSTANCE instance)
{
    HIMAGELIST images =
        ImageList_LoadImageW(instance, MAKEINTRESOURCEW(IDB_LIST_IMAGES), kImageWidth, kImageGrowth, CLR_NONE,
                             IMAGE_BITMAP, 0);
    SendMessageW(list, LVM_SETIMAGELIST, LVSIL_NORMAL, reinterpret_cast<LPARAM>(images));
    SendMessageW(list, LVM_SETIMAGELIST, LVSIL_SMALL, reinterpret_cast<LPARAM>(images));

    for (int column = 0; column < static_cast<int>(std::size(kColumns)); ++column) {
        wchar_t title[kColumnTitleUnits] = {};
        if (kColumns[column].titleId != 0)
            LoadStringW(instance, kColumns[column].titleId, title, kColumnTitleUnits);
        LVCOLUMNW description = {};
        description.mask = LVCF_WIDTH | LVCF_TEXT | LVCF_SUBITEM;
        description.cx = kColumns[column].width;
        description.pszText = title;
        description.iSubItem = column;
        SendMessageW(list, LVM_INSERTCOLUMNW, column, reinterpret_cast<LPARAM>(&description));
    }
}

int SetListRow(HWND list, int row, int image, int column, const wchar_t* text, int identifier)
{
    LVITEMW item = {};
    item.iItem = row;
    item.iSubItem = column;
    item.pszText = const_cast<wchar_t*>(text);
    if (column == 0) {
        item.mask = LVIF_TEXT | LVIF_IMAGE | LVIF_PARAM;
        item.iImage = image;
        item.lParam = identifier;
        return static_cast<int>(SendMessageW(list, LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item)));
    }
    SendMessageW(list, LVM_SETITEMTEXTW, row, reinterpret_cast<LPARAM>(&item));
    return row;
}

int InsertUserRow(HWND list, const UserRecord& user, int image, int identifier, bool withKey)
{
    wchar_t text[kFieldUnits + 1];
    SlotToText(user.name, text);
    const int row = SetListRow(list, 0, image, 0, text, identifier);
    if (row < 0)
        return row;
    SlotToText(user.companyName, text);
    SetListRow(list, row, image, 1, text, identifier);
    SlotToText(user.faxNumber, text);
    SetListRow(list, row, image, 2, text, identifier);
    if (withKey) {
        wchar_t key[kUserKeyUnits + 1];
        SlotToText(user.userKey, key);
        SetListRow(list, row, image, 3, key, identifier);
    }
    return row;
}

int InsertGroupRow(HWND list, const GroupRecord& group, int image, int identifier)
{
    wchar_t text[kFieldUnits + 1];
    SlotToText(group.groupName, text);
    return SetListRow(list, 0, image, 0, text, identifier);
}

int RowCount(HWND list)
{
    return static_cast<int>(SendMessageW(list, LVM_GETITEMCOUNT, 0, 0));
}

LVITEMW ReadRow(HWND list, int row)
{
    LVITEMW item = {};
    item.mask = LVIF_PARAM | LVIF_IMAGE;
    item.iItem = row;
    item.lParam = -1;
    item.iImage = -1;
    SendMessageW(list, LVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&item));
    return item;
}

void SetListRedraw(HWND list, bool redraw)
{
    SendMessageW(list, WM_SETREDRAW, redraw ? TRUE : FALSE, 0);
}

int RowIdentifier(HWND list, int row)
{
    return static_cast<int>(ReadRow(list, row).lParam);
}

int RowImage(HWND list, int row)
{
    return ReadRow(list, row).iImage;
}

void SetRowIdentifier(HWND list, int row, int identifier)
{
    LVITEMW item = {};
    item.mask = LVIF_PARAM;
    item.iItem = row;
    item.lParam = identifier;
    SendMessageW(list, LVM_SETITEMW, 0, reinterpret_cast<LPARAM>(&item));
}

void SetRowImage(HWND list, int row, int image)
{
    LVITEMW item = {};
    item.mask = LVIF_IMAGE;
    item.iItem = row;
    item.iImage = image;
    SendMessageW(list, LVM_SETITEMW, 0, reinterpret_cast<LPARAM>(&item));
}

void RowText(HWND list, int row, int column, wchar_t (&text)[kListTextUnits])
{
    text[0] = 0;
    LVITEMW item = {};
    item.iSubItem = column;
    item.pszText = text;
    item.cchTextMax = kListTextUnits;
    SendMessageW(list, LVM_GETITEMTEXTW, row, reinterpret_cast<LPARAM>(&item));
    text[kListTextUnits - 1] = 0;
}

void DeleteRow(HWND list, int row)
{
    SendMessageW(list, LVM_DELETEITEM, row, 0);
}

int GetCurrentItem(HWND page, int listId)
{
    SheetContext* context = GetSheetContext(page);
    HWND list = GetDlgItem(page, listId);
    const int row = static_cast<int>(SendMessageW(list, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_FOCUSED));
    context->currentItemIndex = static_cast<std::int16_t>(row);
    if (row < 0) {
        context->currentItemIndex = -1;
        return -1;
    }
    const LVITEMW item = ReadRow(list, row);
    context->currentItemImage = static_cast<std::int16_t>(item.iImage);
    return static_cast<int>(item.lParam);
}

int FindMarkedItem(HWND list)
{
    SetFocus(list);
    // The first row in any marked state: the list finds the first row in
    // each state without a message per row.
    int first = -1;
    for (const UINT state : {LVNI_FOCUSED, LVNI_SELECTED, LVNI_CUT, LVNI_DROPHILITED}) {
        const int row = static_cast<int>(SendMessageW(list, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), state));
        if (row >= 0 && (first < 0 || row < first))
            first = row;
    }
    return first;
}

void SelectListItem(HWND list, int position)
{
    SetFocus(list);
    const int rows = RowCount(list);
    if (rows <= 0)
        return;
    if (position == -2)
        position = FindMarkedItem(list);
    position = std::clamp(position, 0, rows - 1);
    MarkRow(list, position);
}

void SelectItemByIdentifier(HWND list, int identifier)
{
    SetFocus(list);
    const int rows = RowCount(list);
    for (int row = 0; row < rows; ++row) {
        if (RowIdentifier(list, row) == identifier) {
            MarkRow(list, row);
            return;
        }
    }
}
