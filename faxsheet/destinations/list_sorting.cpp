#include "faxsheet/destinations/list_sorting.h"

#include <commctrl.h>

#include <new>
#include <string>
#include <vector>

#include "faxsheet/destinations/destination_lists.h"
#include "faxsheet/destinations/list_order.h"
#include "faxsheet/resources/faxsheet_ids.h"

namespace {

constexpr int kSortableColumns = 20;

struct ListSorting {
    ListSortState state;
    std::int16_t columnDirections[kSortableColumns];  // 0 unset, 1 ascending, -1 descending
};

ListSorting g_sorting[2] = {};

ListSorting* SortingOf(int listId)
{
    switch (listId) {
    case IDC_DEST_USER_LIST:
        return &g_sorting[0];
    case IDC_DEST_DESTINATION_LIST:
        return &g_sorting[1];
    default:
        return nullptr;
    }
}

int CompareText(const char16_t* first, const char16_t* second)
{
    return lstrcmpW(reinterpret_cast<const wchar_t*>(first), reinterpret_cast<const wchar_t*>(second));
}

// The rows carry their new position while the list view sorts them, so the
// comparison needs nothing but its two arguments.
int CALLBACK CompareByPosition(LPARAM first, LPARAM second, LPARAM)
{
    return first < second ? -1 : first > second ? 1 : 0;
}

} // namespace

void SetSortState(HWND page, int listId, int column, bool flip)
{
    ListSorting* sorting = SortingOf(listId);
    if (sorting == nullptr || column < 0 || column >= kSortableColumns)
        return;
    std::int16_t direction = sorting->columnDirections[column];
    if (direction == 0)
        direction = 1;
    if (flip)
        direction = direction == 1 ? -1 : 1;
    sorting->columnDirections[column] = direction;
    sorting->state = {GetDlgItem(page, listId), static_cast<std::int16_t>(column), direction};
}

void SortList(HWND page, int listId)
{
    const ListSorting* sorting = SortingOf(listId);
    HWND list = GetDlgItem(page, listId);
    if (sorting == nullptr || list == nullptr)
        return;
    try {
        const int rows = RowCount(list);
        std::vector<std::wstring> texts(static_cast<std::size_t>(rows));
        std::vector<ListRowKey> keys(static_cast<std::size_t>(rows));
        for (int row = 0; row < rows; ++row) {
            wchar_t text[kListTextUnits];
            RowText(list, row, sorting->state.sortColumn, text);
            texts[row] = text;
            keys[row].identifier = RowIdentifier(list, row);
            keys[row].memberRow = RowImage(list, row) == LIST_IMAGE_MEMBER;
        }
        for (int row = 0; row < rows; ++row)
            keys[row].text = reinterpret_cast<const char16_t*>(texts[row].c_str());
        const std::vector<std::size_t> order = ListOrder(keys, sorting->state.sortDirection, CompareText);

        for (int position = 0; position < rows; ++position)
            SetRowIdentifier(list, static_cast<int>(order[position]), position);
        SendMessageW(list, LVM_SORTITEMS, 0, reinterpret_cast<LPARAM>(CompareByPosition));
        for (int position = 0; position < rows; ++position)
            SetRowIdentifier(list, position, keys[order[position]].identifier);
    } catch (const std::bad_alloc&) {
        // Out of memory: the rows stay in their order.
    }
}
