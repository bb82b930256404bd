/*
 * Reads and changes a list view by sending it messages whose structures and buffers are allocated
 * on the heap. Each call follows one pattern: allocate, send, copy the result out, free. When the
 * send fails, the memory is deliberately not freed, because the list's thread may still get to the
 * message and write through the pointer. Failures come back as the same values as "nothing there":
 * -1, 0 or an empty string.
 */
#include "tools/common/list_rows.h"

#include <algorithm>
#include <cwchar>
#include <optional>

#include "tools/common/window_driver.h"

namespace ui {
namespace {

// Gets a list view item with LVM_GETITEMW; `mask` says which fields.
std::optional<LVITEMW> ListItem(HWND list, int row, UINT mask)
{
    auto* item = new LVITEMW{};
    item->mask = mask;
    item->iItem = row;
    LRESULT found = FALSE;
    if (!Send(list, LVM_GETITEMW, 0, reinterpret_cast<LPARAM>(item), &found))
        return std::nullopt;  // leaks `item`: see Send
    LVITEMW copy = *item;
    delete item;
    // Two failures end in nullopt: no answer in time, and an answer of FALSE, which the list gives
    // for a row it does not have.
    return found ? std::optional<LVITEMW>(copy) : std::nullopt;
}

// LVM_FINDITEMW from the top for what `find` names; `text` is the text an LVFI_STRING
// search looks for.
int FindRow(HWND list, const LVFINDINFOW& find, const std::wstring* text, DWORD timeoutMs)
{
    // The text is copied too, not just the structure: `psz` must stay valid for as long as the
    // list might read it, which can be longer than the caller's string lives.
    auto* held = text ? new std::wstring(*text) : nullptr;
    auto* search = new LVFINDINFOW(find);
    if (held)
        search->psz = held->c_str();
    LRESULT row = -1;
    // The start index -1 makes the search begin with row 0; a start of 0 would skip that row.
    if (!Send(list, LVM_FINDITEMW, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(search), &row, timeoutMs))
        return -1;  // leaks `held` and `search`: see Send
    delete search;
    delete held;
    return static_cast<int>(row);
}

}  // namespace

int ListRowCount(HWND list)
{
    return static_cast<int>(SendOr(list, LVM_GETITEMCOUNT, 0, 0, 0));
}

std::wstring ListCell(HWND list, int row, int column)
{
    for (int size = 256;; size *= 2) {
        auto* buffer = new wchar_t[size]();
        auto* item = new LVITEMW{};
        item->iSubItem = column;
        item->pszText = buffer;
        item->cchTextMax = size;
        LRESULT copied = 0;
        if (!Send(list, LVM_GETITEMTEXTW, row, reinterpret_cast<LPARAM>(item), &copied))
            return {};  // leaks `buffer` and `item`: see Send
        // The clamp keeps the length inside the buffer whatever number comes back.
        std::wstring text(buffer, std::clamp<LRESULT>(copied, 0, size - 1));
        delete item;
        delete[] buffer;
        // A text that fills the buffer may have been cut, so it is read again at double size. With
        // 300 characters the first pass yields 255, and 255 + 1 is not below 256; the second pass
        // with 512 returns all 300.
        if (static_cast<int>(text.size()) + 1 < size)
            return text;
    }
}

std::vector<std::wstring> ListColumn(HWND list, int column)
{
    std::vector<std::wstring> cells;
    // The row count is taken once, so rows added during the loop are left out.
    for (int row = 0, rows = ListRowCount(list); row < rows; ++row)
        cells.push_back(ListCell(list, row, column));
    return cells;
}

int ListImage(HWND list, int row)
{
    std::optional<LVITEMW> item = ListItem(list, row, LVIF_IMAGE);
    return item ? item->iImage : -1;
}

// A result of 0 can mean item data of 0 as well as no such row or no answer.
LPARAM ListParam(HWND list, int row)
{
    std::optional<LVITEMW> item = ListItem(list, row, LVIF_PARAM);
    return item ? item->lParam : 0;
}

int ListFocusedRow(HWND list, DWORD timeoutMs)
{
    return static_cast<int>(SendOr(list, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_FOCUSED, -1, timeoutMs));
}

int ListSelectedRow(HWND list)
{
    return static_cast<int>(SendOr(list, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED, -1));
}

void SelectListRow(HWND list, int row, DWORD timeoutMs)
{
    // The row travels in the message's WPARAM, so `iItem` and `mask` stay unset. Only the bits in
    // `stateMask` change.
    auto* item = new LVITEMW{};
    item->state = LVIS_FOCUSED | LVIS_SELECTED;
    item->stateMask = LVIS_FOCUSED | LVIS_SELECTED;
    if (Send(list, LVM_SETITEMSTATE, row, reinterpret_cast<LPARAM>(item), nullptr, timeoutMs))
        delete item;  // else leaked: see Send
}

int ListColumnCount(HWND list)
{
    // Without a header control there is nothing to count, and the result is 0.
    HWND header = reinterpret_cast<HWND>(SendOr(list, LVM_GETHEADER, 0, 0, 0));
    return header ? static_cast<int>(SendOr(header, HDM_GETITEMCOUNT, 0, 0, 0)) : 0;
}

std::wstring ListColumnTitle(HWND list, int column)
{
    constexpr int kSize = 1024;
    auto* buffer = new wchar_t[kSize]();
    auto* info = new LVCOLUMNW{};
    info->mask = LVCF_TEXT;
    info->pszText = buffer;
    info->cchTextMax = kSize;
    if (!Send(list, LVM_GETCOLUMNW, column, reinterpret_cast<LPARAM>(info)))
        return {};  // leaks `buffer` and `info`: see Send
    // The buffer starts zeroed, so a column the list does not know gives an empty title. Titles
    // are cut at 1023 characters.
    std::wstring title(buffer, wcsnlen(buffer, kSize));
    delete info;
    delete[] buffer;
    return title;
}

int ListRowWithText(HWND list, const std::wstring& text, DWORD timeoutMs)
{
    LVFINDINFOW find = {};
    find.flags = LVFI_STRING;
    return FindRow(list, find, &text, timeoutMs);
}

int ListRowWithParam(HWND list, LPARAM param, DWORD timeoutMs)
{
    LVFINDINFOW find = {};
    find.flags = LVFI_PARAM;
    find.lParam = param;
    return FindRow(list, find, nullptr, timeoutMs);
}

void RightClickListRow(HWND list, int row)
{
    auto* label = new RECT{};
    // LVM_GETITEMRECT reads from `left` which part of the row is wanted, then overwrites the whole
    // RECT with its client coordinates.
    label->left = LVIR_LABEL;
    if (!Send(list, LVM_GETITEMRECT, row, reinterpret_cast<LPARAM>(label)))
        return;  // leaks `label`: see Send
    const RECT rect = *label;
    delete label;
    RightClickAt(list, (rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2);
}

}  // namespace ui
