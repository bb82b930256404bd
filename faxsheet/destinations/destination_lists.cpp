#include "faxsheet/destinations/destination_lists.h"

#include <commctrl.h>

#include <iterator>

#include "faxsheet/base/list_view_rows.h"
#include "faxsheet/base/text_slots_win.h"
#include "faxsheet/core/sheet_context.h"
#include "faxsheet/resources/faxsheet_ids.h"

namespace {

constexpr int kColumnTitleUnits = 66;
constexpr int kColumnWidth = 100;
constexpr int kImageWidth = 16;
constexpr int kImageGrowth = 5;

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

} // namespace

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

