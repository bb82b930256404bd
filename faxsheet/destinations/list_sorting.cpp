#include "faxsheet/destinations/list_sorting.h"

#include <commctrl.h>

#include <algorithm>
#include <new>
#include <string>
#include <vector>

#include "faxsheet/base/sort_keys.h"
#include "faxsheet/base/text_slots_win.h"
#include "faxsheet/core/sheet_context.h"
#include "faxsheet/destinations/destination_lists.h"
#include "faxsheet/destinations/list_order.h"
#include "faxsheet/resources/faxsheet_ids.h"

namespace {

constexpr int kSortableColumns = 20;
// Enough for every text of both lists in a few columns (1000 users, 1000
// groups); a sheet that has sorted more starts its cache again.
constexpr std::size_t kCachedSortKeys = 8192;

struct ListSorting {
    ListSortState state;
    std::int16_t columnDirections[kSortableColumns];  // 0 unset, 1 ascending, -1 descending
};

// The sort of each list (User/Group List, Destination List) for the life of
// the process, not of one sheet: a later sheet of the same process sorts by
// the column and in the directions the last one left. Nothing resets it
// while the library is loaded; a new load starts at zero.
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

// Rows carry identifiers below this limit; during a sort, a row whose
// identifier an earlier row already carries (a member row under its group)
// stands in with kStandInBase + its row, above any real one.
constexpr LPARAM kIdentifierLimit = kGroupIdentifierBase + 1000;
constexpr LPARAM kStandInBase = 1 << 20;

// Each row's place after the sort, by the identifier it carries while the
// list view sorts: identifiers first, then stand-ins by row. The comparison
// needs nothing but its two arguments and this.
using Places = std::vector<int>;

int PlaceOf(const Places& places, LPARAM identifier)
{
    const LPARAM at = identifier < kIdentifierLimit ? identifier : kIdentifierLimit + (identifier - kStandInBase);
    return at >= 0 && at < static_cast<LPARAM>(places.size()) ? places[static_cast<std::size_t>(at)] : 0;
}

int CALLBACK CompareByPlace(LPARAM first, LPARAM second, LPARAM places)
{
    const auto& place = *reinterpret_cast<const Places*>(places);
    const int firstPlace = PlaceOf(place, first);
    const int secondPlace = PlaceOf(place, second);
    return firstPlace < secondPlace ? -1 : firstPlace > secondPlace ? 1 : 0;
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

void PrepareSortKeys(HWND page)
{
    SheetContext* context = GetSheetContext(page);
    if (context == nullptr)
        return;
    try {
        if (context->sortKeys == nullptr)
            context->sortKeys = new SortKeyCache;
        SortKeyCache& cache = *context->sortKeys;
        TrimSortKeyCache(cache, kCachedSortKeys);
        wchar_t text[kFieldUnits + 1];
        for (std::int16_t user = 0; user < context->addressBookUserCount; ++user) {
            const UserRecord& record = context->addressBookUsers[user];
            for (const auto* field : {&record.name, &record.companyName, &record.faxNumber}) {
                SlotToText(*field, text);
                CachedSortKey(cache, text);
            }
        }
        for (std::int16_t group = 0; group < context->availableGroupCount; ++group) {
            SlotToText(context->availableGroups[group].groupName, text);
            CachedSortKey(cache, text);
        }
    } catch (const std::bad_alloc&) {
        // Out of memory: the keys are made when a sort needs them.
    }
}

void FillAddressBookRows(HWND page, HWND list)
{
    const SheetContext* context = GetSheetContext(page);
    if (context == nullptr)
        return;
    // Rows 0..users-1 are the users, the groups follow.
    const int users = context->availableUserCount;
    const int rows = users + context->availableGroupCount;
    auto insert = [&](int row) {
        if (row < users)
            InsertUserRow(list, context->availableUsers[row], LIST_IMAGE_USER, row, false);
        else
            InsertGroupRow(list, context->availableGroups[row - users], LIST_IMAGE_GROUP,
                           kGroupIdentifierBase + row - users);
    };
    std::vector<int> byName;
    try {
        std::vector<const std::u16string*> keys;
        wchar_t text[kFieldUnits + 1];
        for (int row = 0; row < rows && context->sortKeys != nullptr; ++row) {
            if (row < users)
                SlotToText(context->availableUsers[row].name, text);
            else
                SlotToText(context->availableGroups[row - users].groupName, text);
            const std::u16string* key = CachedSortKey(*context->sortKeys, text);
            if (key == nullptr)
                break;
            keys.push_back(key);
        }
        if (keys.size() == static_cast<std::size_t>(rows)) {
            byName.resize(keys.size());
            for (int row = 0; row < rows; ++row)
                byName[row] = row;
            std::stable_sort(byName.begin(), byName.end(), [&](int a, int b) {
                return CompareSortKeys(keys[a]->c_str(), keys[b]->c_str()) > 0;
            });
        }
    } catch (const std::bad_alloc&) {
        byName.clear();
    }
    if (byName.size() == static_cast<std::size_t>(rows)) {
        for (const int row : byName)
            insert(row);
    } else {
        // No keys: the address book's order, each row walking the list.
        for (int row = 0; row < rows; ++row)
            insert(row);
    }
}

namespace {

// The rows a list showed when its last sort was done, kept in the list's
// user data; while no row of either list has changed since (ListRowChanges),
// the next sort or group listing of the list starts from them instead of
// reading every row back. Freed when the page goes (ForgetListedRows).
struct SeenRows {
    bool valid = false;
    unsigned long changes = 0;
    ListedRows rows;
};

SeenRows* SeenOf(HWND list)
{
    return list != nullptr ? reinterpret_cast<SeenRows*>(GetWindowLongPtrW(list, GWLP_USERDATA)) : nullptr;
}

// Every row of the list, read from it: its identifier and image.
void ReadListedRows(HWND list, ListedRows& rows)
{
    rows = ListedRows{};
    const int count = RowCount(list);
    rows.rows.reserve(static_cast<std::size_t>(count));
    for (int row = 0; row < count; ++row) {
        const LVITEMW item = ReadRow(list, row);
        rows.rows.push_back({static_cast<std::int32_t>(item.lParam), item.iImage, {}});
    }
}

// Keeps the rows as the list now shows them, for the next sort.
void RememberListedRows(HWND list, ListedRows&& rows)
{
    SeenRows* seen = SeenOf(list);
    if (seen == nullptr) {
        seen = new SeenRows;
        SetWindowLongPtrW(list, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(seen));
        if (SeenOf(list) != seen) {
            delete seen;
            return;
        }
    }
    seen->changes = ListRowChanges();
    seen->rows = std::move(rows);
    seen->valid = true;
}

// The text that the row at `position`, which shows `row`, has in `column`:
// the record's where the row shows a record's field, otherwise the list's.
void SortText(const SheetContext* context, HWND list, int listId, int position, const ListedRow& row, int column,
              wchar_t (&text)[kListTextUnits])
{
    LVITEMW item = {};
    item.lParam = row.identifier;
    item.iImage = row.image;
    if (context == nullptr || !RecordRowText(*context, listId, item, column, text))
        RowText(list, position, column, text);
}

void SortRowsOfList(HWND page, int listId, ListedRows& listed)
{
    const ListSorting* sorting = SortingOf(listId);
    HWND list = GetDlgItem(page, listId);
    if (sorting == nullptr || list == nullptr)
        return;
    try {
        SheetContext* context = GetSheetContext(page);
        if (!listed.complete || listed.rows.size() != static_cast<std::size_t>(RowCount(list)))
            ReadListedRows(list, listed);
        const int rows = static_cast<int>(listed.rows.size());
        const int column = sorting->state.sortColumn;

        // Rows go by their texts' sort keys, which order as CompareText
        // orders the texts; should the platform give no key, by the texts.
        // The sheet keeps the keys it made, so a text's key is made once.
        // Each row's keys of the name, company and fax number columns are
        // found at every sort and kept with the rows, so that the next sort
        // of these rows, by any of those columns, has them at hand.
        if (context != nullptr && context->sortKeys == nullptr)
            context->sortKeys = new SortKeyCache;
        SortKeyCache* cache = context != nullptr ? context->sortKeys : nullptr;
        if (cache != nullptr)
            TrimSortKeyCache(*cache, kCachedSortKeys);
        const bool keysKept = cache != nullptr && listed.keyCache == cache && listed.keyClears == cache->clears;
        std::vector<ListRowKey> keys(static_cast<std::size_t>(rows));
        std::wstring texts;
        std::vector<std::size_t> textAt(static_cast<std::size_t>(rows), 0);
        auto readText = [&](int row) {
            wchar_t text[kListTextUnits];
            SortText(context, list, listId, row, listed.rows[row], column, text);
            textAt[row] = texts.size();
            texts.append(text);
            texts.push_back(L'\0');
        };
        auto keyOf = [&](int row, int keyColumn) -> const char16_t* {
            wchar_t text[kListTextUnits];
            SortText(context, list, listId, row, listed.rows[row], keyColumn, text);
            const std::u16string* key = CachedSortKey(*cache, text);
            return key != nullptr ? key->c_str() : nullptr;
        };
        bool byKeys = cache != nullptr;
        for (int row = 0; row < rows && byKeys; ++row) {
            ListedRow& listedRow = listed.rows[row];
            keys[row].identifier = listedRow.identifier;
            keys[row].memberRow = listedRow.image == LIST_IMAGE_MEMBER;
            for (int keyColumn = 0; keyColumn < kKeptKeyColumns && byKeys; ++keyColumn) {
                if (!keysKept || listedRow.keys[keyColumn] == nullptr)
                    listedRow.keys[keyColumn] = keyOf(row, keyColumn);
                byKeys = listedRow.keys[keyColumn] != nullptr;
            }
            if (byKeys)
                keys[row].text = column < kKeptKeyColumns ? listedRow.keys[column] : keyOf(row, column);
            byKeys = byKeys && keys[row].text != nullptr;
        }
        if (!byKeys) {
            for (int row = 0; row < rows; ++row) {
                keys[row].identifier = listed.rows[row].identifier;
                keys[row].memberRow = listed.rows[row].image == LIST_IMAGE_MEMBER;
                readText(row);
            }
            for (int row = 0; row < rows; ++row)
                keys[row].text = reinterpret_cast<const char16_t*>(texts.c_str() + textAt[row]);
        }
        const std::vector<std::size_t> order =
            ListOrder(keys, sorting->state.sortDirection, byKeys ? CompareSortKeys : CompareText);

        // Rows are told apart by identifier; the few that share one stand in
        // with an identifier of their own until the sort is done.
        std::vector<LPARAM> sortedBy(static_cast<std::size_t>(rows));
        std::vector<bool> standsIn(static_cast<std::size_t>(rows), false);
        std::vector<bool> taken(static_cast<std::size_t>(kIdentifierLimit), false);
        for (int row = 0; row < rows; ++row) {
            const LPARAM identifier = keys[row].identifier;
            if (identifier >= 0 && identifier < kIdentifierLimit && !taken[static_cast<std::size_t>(identifier)]) {
                taken[static_cast<std::size_t>(identifier)] = true;
                sortedBy[row] = identifier;
            } else {
                sortedBy[row] = kStandInBase + row;
                standsIn[row] = true;
            }
        }
        Places place(static_cast<std::size_t>(kIdentifierLimit + rows), 0);
        for (int position = 0; position < rows; ++position) {
            const std::size_t row = order[position];
            const LPARAM at = standsIn[row] ? kIdentifierLimit + static_cast<LPARAM>(row) : sortedBy[row];
            place[static_cast<std::size_t>(at)] = position;
        }
        // The rows as they will stand, made before the list changes.
        ListedRows sorted;
        sorted.rows.reserve(static_cast<std::size_t>(rows));
        for (int position = 0; position < rows; ++position) {
            ListedRow row = listed.rows[order[position]];
            row.identifier = keys[order[position]].identifier;
            if (!byKeys)
                row = ListedRow{row.identifier, row.image, {}};
            sorted.rows.push_back(row);
        }
        sorted.keyCache = cache;
        sorted.keyClears = cache != nullptr ? cache->clears : 0;

        for (int row = 0; row < rows; ++row) {
            if (standsIn[row])
                SetRowIdentifier(list, row, static_cast<int>(sortedBy[row]));
        }
        SendMessageW(list, LVM_SORTITEMS, reinterpret_cast<WPARAM>(&place), reinterpret_cast<LPARAM>(CompareByPlace));
        for (int position = 0; position < rows; ++position) {
            const std::size_t row = order[position];
            if (standsIn[row])
                SetRowIdentifier(list, position, keys[row].identifier);
        }
        RememberListedRows(list, std::move(sorted));
    } catch (const std::bad_alloc&) {
        // Out of memory: the rows stay in their order (or, if memory ran
        // out after the sort, are read again next time).
    }
}

} // namespace

void ListedRowsOf(HWND page, int listId, ListedRows& rows) noexcept
{
    HWND list = GetDlgItem(page, listId);
    try {
        SeenRows* seen = SeenOf(list);
        if (seen != nullptr && seen->valid && seen->changes == ListRowChanges() && seen->rows.complete &&
            seen->rows.rows.size() == static_cast<std::size_t>(RowCount(list))) {
            rows = std::move(seen->rows);
            seen->valid = false;
            return;
        }
        ReadListedRows(list, rows);
    } catch (const std::bad_alloc&) {
        rows = ListedRows{};
        rows.complete = false;
    }
}

void SortList(HWND page, int listId)
{
    ListedRows rows;
    ListedRowsOf(page, listId, rows);
    SortRowsOfList(page, listId, rows);
}

void SortListedRows(HWND page, int listId, ListedRows& rows)
{
    SortRowsOfList(page, listId, rows);
}

void RemoveListedRow(ListedRows& rows, std::size_t position) noexcept
{
    if (position < rows.rows.size())
        rows.rows.erase(rows.rows.begin() + static_cast<std::ptrdiff_t>(position));
    else
        rows.complete = false;
}

void AddListedRow(ListedRows& rows, std::size_t position, int identifier, int image) noexcept
{
    if (!rows.complete)
        return;
    try {
        rows.rows.insert(rows.rows.begin() + static_cast<std::ptrdiff_t>(std::min(position, rows.rows.size())),
                         ListedRow{identifier, image, {}});
    } catch (const std::bad_alloc&) {
        rows.complete = false;
    }
}

void ForgetListedRows(HWND page)
{
    for (int listId : {IDC_DEST_USER_LIST, IDC_DEST_DESTINATION_LIST}) {
        HWND list = GetDlgItem(page, listId);
        delete SeenOf(list);
        if (list != nullptr)
            SetWindowLongPtrW(list, GWLP_USERDATA, 0);
    }
}
