// The library's dialogs and texts as the system loads them.
#include <windows.h>
#include <commctrl.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/windows/sheet_harness.h"

namespace {

struct ControlRow {
    int dialog;
    int id;
    const wchar_t* className;
    int x, y, width, height;
};

// Every control in template order, which is also the tab order.
const ControlRow kControls[] = {
    {3800, 3809, L"Button", 10, 10, 163, 206},  // group box
    {3800, 3801, L"SysListView32", 16, 57, 150, 150},  // list view, the User/Group List
    {3800, 3802, L"Button", 175, 77, 15, 18},  // push button
    {3800, 3803, L"Button", 175, 116, 15, 18},  // push button
    {3800, 3810, L"Button", 192, 10, 163, 206},  // group box
    {3800, 3804, L"SysListView32", 199, 22, 150, 184},  // list view, the Destination List
    {3800, 3811, L"Static", 192, 216, 160, 10},  // static text, right-aligned
    {3800, 3805, L"Static", 19, 22, 45, 10},  // static text
    {3800, 3806, L"Edit", 68, 22, 98, 12},  // edit box, Name
    {3800, 3807, L"Static", 19, 40, 45, 10},  // static text
    {3800, 3808, L"Edit", 68, 38, 98, 12},  // edit box, Fax Number
    {3830, 3004, L"Button", 10, 10, 120, 209},  // group box
    {3830, 3001, L"Static", 12, 20, 116, 100},  // static, not visible
    {3830, 3601, L"Static", 12, 125, 116, 8},  // static, centred
    {3830, 3602, L"Button", 140, 10, 215, 40},  // group box
    {3830, 3604, L"ComboBox", 215, 25, 133, 50},  // drop-down list with vertical scroll bar
    {3830, 3605, L"Button", 140, 55, 215, 75},  // group box
    {3830, 3606, L"Button", 146, 55, 58, 8},  // automatic check box, starts a group
    {3830, 3607, L"Static", 165, 73, 36, 8},  // label
    {3830, 3608, L"Edit", 215, 73, 116, 12},  // edit, read-only
    {3830, 3615, L"Button", 333, 73, 16, 12},  // push button
    {3830, 3609, L"Static", 165, 91, 36, 8},  // label
    {3830, 3610, L"Edit", 215, 91, 34, 12},  // edit, digits only
    {3830, 3617, L"ScrollBar", 250, 91, 10, 12},  // vertical scroll bar
    {3830, 3616, L"Static", 266, 91, 36, 8},  // label
    {3830, 3611, L"Static", 165, 109, 36, 8},  // label, centred
    {3830, 3612, L"Edit", 215, 109, 34, 12},  // edit, digits only
    {3830, 3618, L"ScrollBar", 250, 109, 10, 12},  // vertical scroll bar
    {3830, 3613, L"Static", 265, 109, 36, 8},  // label
    {3830, 3614, L"Edit", 303, 109, 34, 12},  // edit, digits only
    {3830, 3619, L"ScrollBar", 338, 109, 10, 12},  // vertical scroll bar
    {3830, 3620, L"Button", 140, 135, 215, 84},  // group box
    {3830, 3621, L"Button", 150, 145, 58, 8},  // automatic check box, starts a group
    {3830, 3622, L"Edit", 215, 144, 133, 12},  // edit
    {3830, 3626, L"Button", 150, 160, 105, 8},  // automatic check box, starts a group
    {3830, 3627, L"Button", 150, 171, 130, 10},  // automatic radio button
    {3830, 3628, L"Button", 150, 182, 130, 10},  // automatic radio button
    {3830, 3623, L"Button", 150, 194, 58, 8},  // automatic check box, starts a group
    {3830, 3624, L"Button", 215, 193, 133, 12},  // push button
    {3830, 3625, L"Button", 150, 207, 58, 8},  // automatic check box, starts a group
    {3100, 3102, L"Static", 10, 11, 80, 10},  // static label
    {3100, 3103, L"Edit", 90, 10, 130, 12},  // edit box, bordered, tab stop, scrolls horizontally
    {3100, 3104, L"Static", 10, 32, 80, 10},  // static label
    {3100, 3105, L"Edit", 90, 32, 130, 12},  // edit box
    {3100, 3106, L"Static", 10, 54, 80, 10},  // static label
    {3100, 3107, L"Edit", 90, 54, 130, 12},  // edit box
    {3100, 3108, L"Static", 10, 76, 80, 10},  // static label
    {3100, 3109, L"Edit", 90, 76, 130, 12},  // edit box
    {3100, 3110, L"Static", 10, 98, 80, 10},  // static label
    {3100, 3111, L"Edit", 90, 98, 130, 12},  // edit box
    {3100, 3112, L"Static", 10, 120, 80, 10},  // static label
    {3100, 3113, L"Edit", 90, 120, 130, 12},  // edit box
    {3100, 3114, L"Static", 10, 142, 80, 10},  // static label
    {3100, 3115, L"Edit", 90, 142, 130, 12},  // edit box
    {3100, 3002, L"Button", 91, 163, 57, 12},  // push button, tab stop
    {3100, 2, L"Button", 153, 163, 57, 12},  // push button, tab stop
};

struct ShownControl {
    int id;
    std::wstring className;
    RECT rect;
    bool operator==(const ShownControl& other) const
    {
        return id == other.id && className == other.className && EqualRect(&rect, &other.rect);
    }
};

std::ostream& operator<<(std::ostream& out, const ShownControl& control)
{
    return out << control.id << " " << std::string(control.className.begin(), control.className.end()) << " ("
               << control.rect.left << "," << control.rect.top << ")-(" << control.rect.right << ","
               << control.rect.bottom << ")";
}

INT_PTR CALLBACK InertDialogProc(HWND, UINT message, WPARAM, LPARAM)
{
    return message == WM_INITDIALOG;
}

std::vector<ShownControl> ControlsOf(HWND dialog)
{
    std::vector<ShownControl> controls;
    for (HWND child = GetWindow(dialog, GW_CHILD); child != nullptr; child = GetWindow(child, GW_HWNDNEXT)) {
        wchar_t className[64] = {};
        GetClassNameW(child, className, 64);
        RECT rect;
        GetWindowRect(child, &rect);
        MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&rect), 2);
        if (lstrcmpiW(className, L"ComboBox") == 0)
            rect.bottom = rect.top;  // a drop-down list's height is its edit line's, not the template's
        controls.push_back({GetDlgCtrlID(child), className, rect});
    }
    return controls;
}

TEST(Resources, DialogsHoldEveryControlInOrderAndPlace)
{
    harness::Library library(harness::ProgramFolder() + FAXSHEET_DLL_NAME);
    ASSERT_TRUE(library.loaded());
    InitCommonControls();
    HWND parent = CreateWindowExW(0, L"STATIC", L"", WS_OVERLAPPEDWINDOW, 0, 0, 800, 600, nullptr, nullptr,
                                  nullptr, nullptr);
    for (int dialogId : {3800, 3830, 3100}) {
        SCOPED_TRACE(dialogId);
        HWND dialog = CreateDialogParamW(library.module(), MAKEINTRESOURCEW(dialogId), parent, InertDialogProc, 0);
        ASSERT_NE(dialog, nullptr);
        std::vector<ShownControl> expected;
        for (const ControlRow& row : kControls) {
            if (row.dialog != dialogId)
                continue;
            // Position and size are converted each on its own, as dialogs do.
            RECT units = {row.x, row.y, row.width, row.height};
            MapDialogRect(dialog, &units);
            RECT rect = {units.left, units.top, units.left + units.right, units.top + units.bottom};
            if (lstrcmpiW(row.className, L"ComboBox") == 0)
                rect.bottom = rect.top;
            expected.push_back({row.id, row.className, rect});
        }
        std::vector<ShownControl> shown = ControlsOf(dialog);
        for (ShownControl& control : shown) {
            if (lstrcmpiW(control.className.c_str(), L"ComboBox") == 0)
                control.className = L"ComboBox";
        }
        EXPECT_EQ(shown, expected);
        DestroyWindow(dialog);
    }
    DestroyWindow(parent);
}

TEST(Resources, StringTableHoldsTheExactTexts)
{
    struct Text {
        int id;
        const wchar_t* text;
    } texts[] = {
        {8011, L"Sender Information"}, {8012, L"Name:"}, {8013, L"Company Name:"}, {8014, L"Department:"},
        {8015, L"Telephone No.:"}, {8016, L"Fax Number:"}, {8017, L"E-mail Address:"}, {8018, L"Address:"},
        {8042, L"Destination Settings"}, {8043, L"User/Group List"}, {8044, L"Destination List"},
        {8045, L"Cover Sheet"}, {8046, L"Select Cover Sheet"}, {8047, L"No Cover Sheet"},
        {8048, L"Style 1"}, {8052, L"Style 5"}, {8056, L"Style 9"}, {8057, L"Insert Image"},
        {8058, L"File Path:"}, {8059, L"Zoom:"}, {8060, L"X :"}, {8061, L"Y :"},
        {8062, L"Cover Sheet Information"}, {8063, L"Subject:"}, {8064, L"Sender:"}, {8065, L"Date/Time:"},
        {8066, L"Edit..."}, {8068, L"Error"}, {8081, L"OK"}, {8082, L"Cancel"}, {8093, L"Name"},
        {8094, L"Company Name"}, {8097, L"Fax Number"}, {8116, L"Show all destinations"},
        {8117, L"Show only one whom received"},
        {8502, L"Maximum 50 members can be selected at one time."}, {8507, L"Please enter Subject."},
        {8508, L"Please specify recipient users from [Address Book]."}, {8509, L"Please enter [Fax Number]."},
        {8510, L"Please enter [Name]. "},
    };
    harness::Library library(harness::ProgramFolder() + FAXSHEET_DLL_NAME);
    ASSERT_TRUE(library.loaded());
    for (const Text& t : texts)
        EXPECT_EQ(harness::LoadText(library.module(), t.id), t.text) << t.id;
}

TEST(Resources, BitmapsHaveTheirSizes)
{
    harness::Library library(harness::ProgramFolder() + FAXSHEET_DLL_NAME);
    ASSERT_TRUE(library.loaded());
    struct Picture {
        int id, width, height;
    } pictures[] = {{3900, 80, 16}, {3901, 97, 127}, {3902, 127, 97}};
    for (const Picture& p : pictures) {
        HBITMAP bitmap = LoadBitmapW(library.module(), MAKEINTRESOURCEW(p.id));
        ASSERT_NE(bitmap, nullptr) << p.id;
        BITMAP info = {};
        GetObjectW(bitmap, sizeof info, &info);
        EXPECT_EQ(info.bmWidth, p.width) << p.id;
        EXPECT_EQ(info.bmHeight, p.height) << p.id;
        DeleteObject(bitmap);
    }
}

TEST(Resources, TheVersionResourceCarriesTheProjectVersionAndFileName)
{
    const std::wstring path = harness::ProgramFolder() + FAXSHEET_DLL_NAME;
    DWORD ignored = 0;
    const DWORD size = GetFileVersionInfoSizeW(path.c_str(), &ignored);
    ASSERT_GT(size, 0u);
    std::vector<BYTE> block(size);
    ASSERT_TRUE(GetFileVersionInfoW(path.c_str(), 0, size, block.data()));

    VS_FIXEDFILEINFO* fixed = nullptr;
    UINT length = 0;
    ASSERT_TRUE(VerQueryValueW(block.data(), L"\\", reinterpret_cast<void**>(&fixed), &length));
    const DWORD expected[] = {FAX_VERSION_MAJOR, FAX_VERSION_MINOR, FAX_VERSION_PATCH};
    EXPECT_EQ(fixed->dwFileVersionMS, (expected[0] << 16) | expected[1]);
    EXPECT_EQ(fixed->dwFileVersionLS, expected[2] << 16);
    EXPECT_EQ(fixed->dwProductVersionMS, fixed->dwFileVersionMS);
    EXPECT_EQ(fixed->dwProductVersionLS, fixed->dwFileVersionLS);
    EXPECT_EQ(fixed->dwFileType, static_cast<DWORD>(VFT_DLL));

    auto text = [&](const wchar_t* name) {
        wchar_t* value = nullptr;
        UINT units = 0;
        const std::wstring query = std::wstring(L"\\StringFileInfo\\040904b0\\") + name;
        if (!VerQueryValueW(block.data(), query.c_str(), reinterpret_cast<void**>(&value), &units) || value == nullptr)
            return std::wstring(L"(none)");
        return std::wstring(value);
    };
    EXPECT_EQ(text(L"FileVersion"), FAX_VERSION_TEXT);
    EXPECT_EQ(text(L"ProductVersion"), FAX_VERSION_TEXT);
    EXPECT_EQ(text(L"OriginalFilename"), FAXSHEET_DLL_NAME);
    EXPECT_NE(text(L"FileDescription"), L"(none)");
    EXPECT_NE(text(L"ProductName"), L"(none)");
    EXPECT_NE(text(L"LegalCopyright").find(L"Copyright"), std::wstring::npos);
}

}  // namespace
