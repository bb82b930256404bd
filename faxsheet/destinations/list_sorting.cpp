#include "faxsheet/destinations/list_sorting.h"

#include <commctrl.h>

#include <new>
#include <string>
#include <unordered_map>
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

// Each row's place after the sort, by the identifier it carries while the list
// view sorts: the comparison needs nothing but its two arguments and this.
using PlaceByIdentifier = std::unordered_map<LPARAM, int>;

int CALLBACK CompareByPlace(LPARAM first, LPARAM second, LPARAM places)
{
    const auto& place = *reinterpret_cast<const PlaceByIdentifier*>(places);
    const auto firstFound = place.find(first);
    const auto secondFound = place.find(second);
    const int firstPlace = firstFound != place.end() ? firstFound->second : 0;
    const int secondPlace = secondFound != place.end() ? secondFound->second : 0;
    return firstPlace < secondPlace ? -1 : firstPlace > secondPlace ? 1 : 0;
}

// Identifiers that no row carries: a row whose identifier an earlier row
// already carries (a member row under its group) takes one while the list
// view sorts.
constexpr LPARAM kStandInIdentifierBase = 1 << 20;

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
            const LVITEMW item = ReadRow(list, row);
            keys[row].identifier = static_cast<std::int32_t>(item.lParam);
            keys[row].memberRow = item.iImage == LIST_IMAGE_MEMBER;
        }
        for (int row = 0; row < rows; ++row)
            keys[row].text = reinterpret_cast<const char16_t*>(texts[row].c_str());
        const std::vector<std::size_t> order = ListOrder(keys, sorting->state.sortDirection, CompareText);

        // Rows are told apart by identifier; the few that share one stand in
        // with an identifier of their own until the sort is done.
        std::vector<LPARAM> sortedBy(static_cast<std::size_t>(rows));
        PlaceByIdentifier place;
        place.reserve(static_cast<std::size_t>(rows));
        for (int row = 0; row < rows; ++row) {
            sortedBy[row] = keys[row].identifier;
            if (place.count(sortedBy[row]) != 0) {
                sortedBy[row] = kStandInIdentifierBase + row;
                SetRowIdentifier(list, row, static_cast<int>(sortedBy[row]));
            }
            place[sortedBy[row]] = 0;
        }
        for (int position = 0; position < rows; ++position)
            place[sortedBy[order[position]]] = position;
        SendMessageW(list, LVM_SORTITEMS, reinterpret_cast<WPARAM>(&place), reinterpret_cast<LPARAM>(CompareByPlace));
        for (int position = 0; position < rows; ++position) {
            const std::size_t row = order[position];
            if (sortedBy[row] != keys[row].identifier)
                SetRowIdentifier(list, position, keys[row].identifier);
        }
    } catch (const std::bad_alloc&) {
        // Out of memory: the rows stay in their order.
    }
}
