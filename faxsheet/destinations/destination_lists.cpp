#include "faxsheet/destinations/destination_lists.h"

#include <commctrl.h>

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <vector>

#include "faxsheet/base/dpi_scale.h"
#include "faxsheet/base/list_view_rows.h"
#include "faxsheet/base/text_slots_win.h"
#include "faxsheet/base/window_dpi.h"
#include "faxsheet/core/sheet_context.h"
#include "faxsheet/destinations/row_image_background.h"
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

// The row images are drawn on white paper. Where the list's background is
// not white (the window colour of a high-contrast scheme), a white square
// around each picture would stand out: the paper around each picture of the
// 24-bit strip `pixels` (top row first, rows of `stride` bytes) takes the
// list's `background` instead. White inside a picture's outline stays; on a
// white list nothing changes.
void PaintRowImagePaper(unsigned char* pixels, int stride, int width, int height, int cell, COLORREF background)
{
    std::vector<std::uint32_t> colours(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    auto pixel = [&](int x, int y) {
        return pixels + static_cast<std::size_t>(y) * static_cast<std::size_t>(stride) + 3 * static_cast<std::size_t>(x);
    };
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const unsigned char* bgr = pixel(x, y);
            colours[static_cast<std::size_t>(y) * width + x] = bgr[0] | (bgr[1] << 8) | (bgr[2] << 16);
        }
    const std::vector<bool> paper = RowImageBackground(colours, width, height, cell, 0xFFFFFF);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            if (paper[static_cast<std::size_t>(y) * width + x]) {
                unsigned char* bgr = pixel(x, y);
                bgr[0] = GetBValue(background);
                bgr[1] = GetGValue(background);
                bgr[2] = GetRValue(background);
            }
}

// The row images at `size` pixels: the 16-pixel art as it is at 96 DPI, in
// an image list of the default colour depth; otherwise the 32-pixel art, made
// smaller with halftone where the display needs less (and larger where it
// needs more), in 24 bits. No mask: the paper is painted (see
// PaintRowImagePaper).
HIMAGELIST LoadListImages(HINSTANCE instance, int size, COLORREF background)
{
    const bool large = size > kImageWidth;
    auto art = static_cast<HBITMAP>(LoadImageW(instance, MAKEINTRESOURCEW(large ? IDB_LIST_IMAGES_LARGE : IDB_LIST_IMAGES),
                                               IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION));
    if (art == nullptr)
        return nullptr;
    BITMAP artSize = {};
    GetObjectW(art, sizeof artSize, &artSize);
    const int width = size * LIST_IMAGE_COUNT;
    const bool asDrawn = size == artSize.bmHeight && width == artSize.bmWidth;
    HIMAGELIST images =
        ImageList_Create(size, size, size == kImageWidth ? ILC_COLOR : ILC_COLOR24, LIST_IMAGE_COUNT, kImageGrowth);
    BITMAPINFO format = {};
    format.bmiHeader.biSize = sizeof format.bmiHeader;
    format.bmiHeader.biWidth = width;
    format.bmiHeader.biHeight = -size;  // top row first
    format.bmiHeader.biPlanes = 1;
    format.bmiHeader.biBitCount = 24;
    format.bmiHeader.biCompression = BI_RGB;
    void* pixels = nullptr;
    HDC screen = GetDC(nullptr);
    HDC source = CreateCompatibleDC(screen);
    HDC target = CreateCompatibleDC(screen);
    HBITMAP strip = CreateDIBSection(screen, &format, DIB_RGB_COLORS, &pixels, nullptr, 0);
    ReleaseDC(nullptr, screen);
    if (images != nullptr && source != nullptr && target != nullptr && strip != nullptr && pixels != nullptr) {
        HGDIOBJ firstSource = SelectObject(source, art);
        HGDIOBJ firstTarget = SelectObject(target, strip);
        if (asDrawn) {
            BitBlt(target, 0, 0, width, size, source, 0, 0, SRCCOPY);
        } else {
            SetStretchBltMode(target, HALFTONE);
            SetBrushOrgEx(target, 0, 0, nullptr);
            StretchBlt(target, 0, 0, width, size, source, 0, 0, artSize.bmWidth, artSize.bmHeight, SRCCOPY);
        }
        GdiFlush();
        SelectObject(source, firstSource);
        SelectObject(target, firstTarget);
        PaintRowImagePaper(static_cast<unsigned char*>(pixels), ((width * 3 + 3) / 4) * 4, width, size, size, background);
        ImageList_Add(images, strip, nullptr);
    }
    if (strip != nullptr)
        DeleteObject(strip);
    if (target != nullptr)
        DeleteDC(target);
    if (source != nullptr)
        DeleteDC(source);
    DeleteObject(art);
    return images;
}

// The record field that a user's row shows in `column` (name, company, fax
// number), or null for the columns that InsertUserRow does not fill from one.
const char16_t* UserColumnSlot(const UserRecord& user, int column)
{
    switch (column) {
    case 0:
        return user.name;
    case 1:
        return user.companyName;
    case 2:
        return user.faxNumber;
    default:
        return nullptr;
    }
}

} // namespace

void SetUpListView(HWND list, HINSTANCE instance)
{
    const int dpi = WindowDpi(list);
    // The list's background: the window colour unless the list was given its own.
    COLORREF background = static_cast<COLORREF>(SendMessageW(list, LVM_GETBKCOLOR, 0, 0));
    if (background == CLR_NONE)
        background = GetSysColor(COLOR_WINDOW);
    HIMAGELIST images = LoadListImages(instance, ScaleForDpi(kImageWidth, dpi), background);
    SendMessageW(list, LVM_SETIMAGELIST, LVSIL_NORMAL, reinterpret_cast<LPARAM>(images));
    SendMessageW(list, LVM_SETIMAGELIST, LVSIL_SMALL, reinterpret_cast<LPARAM>(images));

    for (int column = 0; column < static_cast<int>(std::size(kColumns)); ++column) {
        wchar_t title[kColumnTitleUnits] = {};
        if (kColumns[column].titleId != 0)
            LoadStringW(instance, kColumns[column].titleId, title, kColumnTitleUnits);
        LVCOLUMNW description = {};
        description.mask = LVCF_WIDTH | LVCF_TEXT | LVCF_SUBITEM;
        description.cx = ScaleForDpi(kColumns[column].width, dpi);
        description.pszText = title;
        description.iSubItem = column;
        SendMessageW(list, LVM_INSERTCOLUMNW, column, reinterpret_cast<LPARAM>(&description));
    }
}

int InsertUserRow(HWND list, const UserRecord& user, int image, int identifier, bool withKey)
{
    wchar_t text[kFieldUnits + 1];
    SlotToText(UserColumnSlot(user, 0), kFieldUnits, text);
    const int row = SetListRow(list, 0, image, 0, text, identifier);
    if (row < 0)
        return row;
    for (int column = 1; column <= 2; ++column) {
        SlotToText(UserColumnSlot(user, column), kFieldUnits, text);
        SetListRow(list, row, image, column, text, identifier);
    }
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
    // Only the first column is filled; a group has no company or fax number to show.
    return SetListRow(list, 0, image, 0, text, identifier);
}

bool RecordRowText(const SheetContext& context, int listId, const LVITEMW& row, int column,
                   wchar_t (&text)[kListTextUnits])
{
    static_assert(kFieldUnits < kListTextUnits, "a record's text fits a list text");
    const bool left = listId == IDC_DEST_USER_LIST;
    if (!left && listId != IDC_DEST_DESTINATION_LIST)
        return false;
    const LPARAM identifier = row.lParam;
    if (identifier >= 0 && identifier < kTypedIdentifierBase && row.iImage == LIST_IMAGE_USER) {
        const UserRecord* users = left ? context.availableUsers : context.destinationUsers;
        const std::int16_t userCount = left ? context.availableUserCount : context.destinationUserCount;
        if (users == nullptr || identifier >= userCount)
            return false;
        const char16_t* slot = UserColumnSlot(users[identifier], column);
        if (slot == nullptr)
            return false;
        SlotToText(slot, kFieldUnits, text);
        return true;
    }
    if (identifier >= kGroupIdentifierBase && (row.iImage == LIST_IMAGE_GROUP || row.iImage == LIST_IMAGE_GROUP_OPEN)) {
        const GroupRecord* groups = left ? context.availableGroups : context.destinationGroups;
        const std::int16_t groupCount = left ? context.availableGroupCount : context.destinationGroupCount;
        if (groups == nullptr || identifier - kGroupIdentifierBase >= groupCount || column < 0 || column > 2)
            return false;
        // A group's row shows its name and nothing in the other columns.
        if (column == 0)
            SlotToText(groups[identifier - kGroupIdentifierBase].groupName, kFieldUnits, text);
        else
            text[0] = 0;
        return true;
    }
    return false;
}

int GetCurrentItem(HWND page, int listId)
{
    SheetContext* context = GetSheetContext(page);
    HWND list = GetDlgItem(page, listId);
    // Starting at -1 includes row 0 in the search. It looks for the focus, not the selection.
    const int row = static_cast<int>(SendMessageW(list, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_FOCUSED));
    context->currentItemIndex = static_cast<std::int16_t>(row);
    // Without a focused row `currentItemImage` keeps its earlier value, so check the index before
    // using it.
    if (row < 0) {
        context->currentItemIndex = -1;
        return -1;
    }
    const LVITEMW item = ReadRow(list, row);
    context->currentItemImage = static_cast<std::int16_t>(item.iImage);
    // The item parameter is the row's identifier: 5003, for example, is the typed destination in
    // slot 3.
    return static_cast<int>(item.lParam);
}

