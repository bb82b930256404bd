// The sheet worked with the keyboard alone, through SendInput as a user
// types: Tab and Shift+Tab between controls, arrows in the lists and the style
// list, Space on buttons and switches, text typed into boxes, the context-menu key, Shift+F10 and the
// keypad's "+" and "-" on group rows, Enter for OK. What it saves equals, byte
// for byte, what the same choices made with the mouse save.
#include "tests/windows/cover_page_fixture.h"
#include "tests/windows/destination_page_driver.h"
#include "tools/common/keyboard_input.h"

#include <map>

namespace {

using namespace destinations;

// Every value of the settings key, by name.
std::map<std::wstring, harness::Bytes> SettingsValues(const std::wstring& prefix)
{
    std::map<std::wstring, harness::Bytes> values;
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, harness::SettingsKey(prefix).c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS)
        return values;
    for (DWORD index = 0;; ++index) {
        wchar_t name[256];
        DWORD nameUnits = 256;
        DWORD size = 0;
        if (RegEnumValueW(key, index, name, &nameUnits, nullptr, nullptr, nullptr, &size) != ERROR_SUCCESS)
            break;
        values[name] = harness::ReadValue(prefix, name).value_or(harness::Bytes{});
    }
    RegCloseKey(key);
    return values;
}

// What OK left for the host: the settings key's values and the recipient file.
struct Saved {
    INT_PTR result = -1;
    std::map<std::wstring, harness::Bytes> values;
    std::optional<harness::Bytes> recipients;
};

bool InMenuMode(HWND sheet)
{
    GUITHREADINFO info = {};
    info.cbSize = sizeof info;
    return GetGUIThreadInfo(GetWindowThreadProcessId(sheet, nullptr), &info) && (info.flags & GUI_INMENUMODE) != 0;
}

// Presses the key and waits until `done`; a failure names the step.
void Key(WORD key, std::initializer_list<WORD> modifiers, const std::function<bool()>& done, const char* step)
{
    ASSERT_TRUE(ui::PressKey(key, modifiers)) << step;
    ASSERT_TRUE(ui::WaitUntil(done)) << step;
}

// Shift+F10. Wine's default handling of F10 starts the keyboard menu mode of
// the sheet when the key comes up, Shift held or not (Windows does so for F10
// alone); Escape leaves that mode, as a user would.
void PressShiftF10(HWND sheet)
{
    ASSERT_TRUE(ui::PressKey(VK_F10, {VK_SHIFT}));
    if (ui::WaitUntil([&] { return InMenuMode(sheet); }, 1000))
        Key(VK_ESCAPE, {}, [&] { return !InMenuMode(sheet); }, "Escape after Shift+F10");
}

// Tab (or Shift+Tab) until the control has the keyboard focus.
void TabTo(HWND sheet, HWND control, bool backward = false)
{
    for (int presses = 0; presses < 20 && ui::FocusedWindow(sheet) != control; ++presses) {
        HWND before = ui::FocusedWindow(sheet);
        Key(VK_TAB, backward ? std::initializer_list<WORD>{VK_SHIFT} : std::initializer_list<WORD>{},
            [&] { return ui::FocusedWindow(sheet) != before; }, "Tab");
    }
    ASSERT_EQ(ui::FocusedWindow(sheet), control) << "Tab never reached control " << GetDlgCtrlID(control);
}

// Up and Down in the focused list until the row with the name is focused.
void ArrowTo(const PageDriver& page, int listId, const std::wstring& name)
{
    const int wanted = page.RowOf(listId, name);
    ASSERT_GE(wanted, 0) << Narrow(name);
    while (page.FocusedRow(listId) != wanted) {
        const int from = page.FocusedRow(listId);
        Key(from < wanted ? VK_DOWN : VK_UP, {}, [&] { return page.FocusedRow(listId) != from; }, "arrow");
    }
}

// Space on the focused button, then waits until `done`.
void Space(const std::function<bool()>& done, const char* step)
{
    Key(VK_SPACE, {}, done, step);
}

constexpr int kStyleRow = 2;
constexpr wchar_t kSubject[] = L"Quarterly figures";

class KeyboardTest : public CoverPageTest {
protected:
    void SetUp() override
    {
        CoverPageTest::SetUp();
        users = {MakeUser(L"K1", L"Ann", L"Co A", L"101"), MakeUser(L"K2", L"Bob", L"Co B", L"102"),
                 MakeUser(L"K3", L"Cid", L"Co C", L"103"), MakeUser(L"K4", L"Dee", L"Co D", L"104"),
                 MakeUser(L"K5", L"Eve", L"Co E", L"105")};
        groups = {MakeGroup(L"Team", L"K1;K3;K4;"), MakeGroup(L"Night", L"K5;")};
    }

    // Opens the sheet on a fresh address book and settings, lets `drive`
    // work it, and reads back what OK saved.
    Saved Run(const std::function<void(HWND sheet)>& drive)
    {
        harness::DeleteSettings(prefix);
        harness::DeleteDataFiles(prefix);
        WriteDriverPath(prefix, folder);
        WriteAddressBook(prefix, users, groups);
        Saved saved;
        saved.result = OpenSheet(drive);
        saved.values = SettingsValues(prefix);
        saved.recipients = harness::ReadFileBytes(RecipientFile());
        return saved;
    }

    std::vector<UserRecord> users;
    std::vector<GroupRecord> groups;
};

// The choices made with the mouse (clicks, a right-click, boxes set).
void ChooseWithTheMouse(HWND sheet)
{
    PageDriver page(sheet);
    page.ChooseAndAdd(L"Bob");
    page.ChooseAndAdd(L"Eve");
    page.ChooseAndAdd(L"Team");
    page.RightClick(kDestinationList, L"Team");
    page.ChooseAndRemove(L"Dee");
    page.SetBoxes(L"Kim Typed", L"555 0101");
    page.Add();
    ui::SelectSheetPage(sheet, kCoverPage);
    HWND cover = ui::SheetPage(sheet, kCoverPage);
    ui::ChooseComboRow(GetDlgItem(cover, IDC_COVER_STYLE), kStyleRow);
    HWND subject = GetDlgItem(cover, IDC_COVER_SUBJECT_CHECK);
    ui::Click(subject);
    ASSERT_TRUE(ui::WaitUntil([&] { return ui::SendOr(subject, BM_GETCHECK, 0, 0, -1) == BST_CHECKED; }));
    ui::SetText(GetDlgItem(cover, IDC_COVER_SUBJECT), kSubject);
    ui::PressSheetButton(sheet, PSBTN_OK);
}

// The same choices with the keyboard alone.
void ChooseWithTheKeyboard(HWND sheet)
{
    ASSERT_TRUE(ui::BringToForeground(sheet));
    PageDriver page(sheet);
    HWND left = page.list(kUserList);
    HWND right = page.list(kDestinationList);
    HWND add = page.control(kAddButton);
    HWND remove = page.control(kRemoveButton);
    ASSERT_EQ(ui::FocusedWindow(sheet), left);

    // Two users and a group, each with ">" (Tab to it, Space); ">" leaves
    // the focus in the Destination List.
    for (const wchar_t* name : {L"Bob", L"Eve", L"Team"}) {
        TabTo(sheet, left, true);
        ArrowTo(page, kUserList, name);
        TabTo(sheet, add);
        Space([&] { return page.RowOf(kDestinationList, name) >= 0; }, "Space on >");
    }
    ASSERT_EQ(ui::FocusedWindow(sheet), right);

    // The group's members shown by the context-menu key; one dropped with "<".
    ArrowTo(page, kDestinationList, L"Team");
    Key(VK_APPS, {}, [&] { return page.RowOf(kDestinationList, L"Dee") >= 0; }, "context-menu key on Team");
    ArrowTo(page, kDestinationList, L"Dee");
    TabTo(sheet, remove, true);
    Space([&] { return page.RowOf(kDestinationList, L"Dee") < 0; }, "Space on <");

    // A destination typed in, added with ">".
    TabTo(sheet, page.control(kNameBox));
    ASSERT_TRUE(ui::TypeKeys(L"Kim Typed"));
    ASSERT_TRUE(ui::WaitUntil([&] { return page.BoxText(kNameBox) == L"Kim Typed"; }));
    TabTo(sheet, page.control(kFaxBox));
    ASSERT_TRUE(ui::TypeKeys(L"555 0101"));
    ASSERT_TRUE(ui::WaitUntil([&] { return page.BoxText(kFaxBox) == L"555 0101"; }));
    TabTo(sheet, add, true);
    Space([&] { return page.RowOf(kDestinationList, L"Kim Typed") >= 0; }, "Space on > with typed boxes");

    // The Cover Sheet page by its tab: Wine's modal sheet leaves Ctrl+Tab and
    // Ctrl+PageDown to no one, the tabs take Right as on Windows.
    HWND tabs = FindWindowExW(sheet, nullptr, WC_TABCONTROLW, nullptr);
    TabTo(sheet, tabs);
    Key(VK_RIGHT, {}, [&] { return ui::SheetCurrentPage(sheet) == ui::SheetPage(sheet, kCoverPage); },
        "Right on the tabs");
    HWND cover = ui::SheetPage(sheet, kCoverPage);

    // A style by Down in its list, the subject switched on by Space.
    HWND style = GetDlgItem(cover, IDC_COVER_STYLE);
    TabTo(sheet, style);
    while (ui::SendOr(style, CB_GETCURSEL, 0, 0, -1) != kStyleRow) {
        const LRESULT from = ui::SendOr(style, CB_GETCURSEL, 0, 0, -1);
        ASSERT_LT(from, kStyleRow);
        Key(VK_DOWN, {}, [&] { return ui::SendOr(style, CB_GETCURSEL, 0, 0, -1) != from; }, "Down in the style list");
    }
    HWND subject = GetDlgItem(cover, IDC_COVER_SUBJECT_CHECK);
    TabTo(sheet, subject);
    Space([&] { return ui::SendOr(subject, BM_GETCHECK, 0, 0, -1) == BST_CHECKED; }, "Space on Subject:");
    HWND subjectBox = GetDlgItem(cover, IDC_COVER_SUBJECT);
    TabTo(sheet, subjectBox);
    ASSERT_TRUE(ui::TypeKeys(kSubject));
    ASSERT_TRUE(ui::WaitUntil([&] { return ui::WindowText(subjectBox) == kSubject; }));

    // Enter: the sheet's default button, OK.
    Key(VK_RETURN, {}, [&] { return !IsWindow(sheet); }, "Enter");
}

TEST_F(KeyboardTest, KeysAloneSaveWhatTheMouseSaves)
{
    const Saved byMouse = Run(ChooseWithTheMouse);
    const Saved byKeys = Run(ChooseWithTheKeyboard);

    // The choices themselves: Bob, Eve, the group without Dee, the typed one.
    EXPECT_EQ(byMouse.result, 1);
    ASSERT_TRUE(byMouse.recipients.has_value());
    EXPECT_EQ(byMouse.recipients->size(), 5u * sizeof(UserRecord));
    CoverSheetSettings cover = ZeroRecord<CoverSheetSettings>();
    const auto coverValue = byMouse.values.find(L"CoverPagePout");
    ASSERT_NE(coverValue, byMouse.values.end());
    ASSERT_EQ(coverValue->second.size(), sizeof cover);
    std::memcpy(&cover, coverValue->second.data(), sizeof cover);
    EXPECT_EQ(cover.coverStyle, kStyleRow);
    EXPECT_EQ(cover.subjectEnabled, 1);
    EXPECT_EQ(std::u16string(cover.subject), u"Quarterly figures");

    EXPECT_EQ(byKeys.result, byMouse.result);
    EXPECT_EQ(byKeys.values, byMouse.values);
    EXPECT_EQ(byKeys.recipients, byMouse.recipients);
}

// The keys that open and close a group, on which rows, in which list: each
// leaves the list as the right-click leaves it, or unchanged.
enum class Press { MenuKey, ShiftF10, KeypadPlus, KeypadMinus, MouseMenu };
enum class After { Open, Closed };

struct KeyCase {
    const char* what;
    int list;
    const wchar_t* row;  // made the focused row first, by the arrows
    Press press;
    After after;
    bool acts;           // the rows change (else they stay as they were)
};

class GroupKeysTest : public SheetTest {};

TEST_F(GroupKeysTest, KeysOpenAndCloseAGroupAsTheRightClickDoes)
{
    // Users whose names start with the keypad's characters: the list's
    // search by typed text would jump to them.
    const std::vector<UserRecord> users = {MakeUser(L"K1", L"Ann", L"Co", L"1"), MakeUser(L"K2", L"Bob", L"Co", L"2"),
                                           MakeUser(L"K3", L"+Plus", L"Co", L"3"),
                                           MakeUser(L"K4", L"-Minus", L"Co", L"4")};
    WriteAddressBook(prefix, users, {MakeGroup(L"Team", L"K1;K2;"), MakeGroup(L"Night", L"K3;")});
    const KeyCase cases[] = {
        {"context-menu key on a closed group", kUserList, L"Team", Press::MenuKey, After::Open, true},
        {"context-menu key on the open group", kUserList, L"Team", Press::MenuKey, After::Closed, true},
        {"Shift+F10 on a closed group", kUserList, L"Team", Press::ShiftF10, After::Open, true},
        {"Shift+F10 on a member row", kUserList, L"Bob", Press::ShiftF10, After::Closed, true},
        {"keypad + on a closed group", kUserList, L"Team", Press::KeypadPlus, After::Open, true},
        {"keypad + on the open group", kUserList, L"Team", Press::KeypadPlus, After::Open, false},
        {"keypad + on a member row", kUserList, L"Ann", Press::KeypadPlus, After::Open, false},
        {"keypad - on a member row", kUserList, L"Ann", Press::KeypadMinus, After::Closed, true},
        {"keypad - on the closed group", kUserList, L"Team", Press::KeypadMinus, After::Closed, false},
        {"context-menu key on a user", kUserList, L"Bob", Press::MenuKey, After::Closed, false},
        {"Shift+F10 on a user", kUserList, L"Ann", Press::ShiftF10, After::Closed, false},
        {"a mouse context menu on a group", kUserList, L"Team", Press::MouseMenu, After::Closed, false},
        {"context-menu key on a chosen group", kDestinationList, L"Team", Press::MenuKey, After::Open, true},
        {"keypad - on a chosen group", kDestinationList, L"Team", Press::KeypadMinus, After::Closed, true},
    };
    OpenSheet([&](HWND sheet) {
        PageDriver page(sheet);
        // The rows a right-click leaves, with the group open and closed, in
        // each list; the group is also chosen, so that both lists hold it.
        std::map<int, std::vector<Row>> openRows, closedRows;
        page.ChooseAndAdd(L"Night");
        page.RightClick(kUserList, L"Team");
        openRows[kUserList] = page.Rows(kUserList);
        page.RightClick(kUserList, L"Team");
        closedRows[kUserList] = page.Rows(kUserList);
        page.RightClick(kDestinationList, L"Night");
        openRows[kDestinationList] = page.Rows(kDestinationList);
        page.RightClick(kDestinationList, L"Night");
        closedRows[kDestinationList] = page.Rows(kDestinationList);
        ASSERT_NE(openRows[kDestinationList], closedRows[kDestinationList]);

        ASSERT_TRUE(ui::BringToForeground(sheet));
        for (const KeyCase& step : cases) {
            SCOPED_TRACE(step.what);
            HWND list = page.list(step.list);
            const wchar_t* group = step.list == kUserList ? L"Team" : L"Night";
            const wchar_t* row = step.list == kUserList ? step.row : group;
            TabTo(sheet, list, step.list == kUserList);
            ArrowTo(page, step.list, row);
            const std::vector<Row> before = page.Rows(step.list);
            switch (step.press) {
            case Press::MenuKey:
                ASSERT_TRUE(ui::PressKey(VK_APPS));
                break;
            case Press::ShiftF10:
                PressShiftF10(sheet);
                break;
            case Press::KeypadPlus:
                ASSERT_TRUE(ui::PressKey(VK_ADD));
                break;
            case Press::KeypadMinus:
                ASSERT_TRUE(ui::PressKey(VK_SUBTRACT));
                break;
            case Press::MouseMenu: {
                RECT bounds = {LVIR_BOUNDS, 0, 0, 0};
                ui::Send(list, LVM_GETITEMRECT, page.RowOf(step.list, row), reinterpret_cast<LPARAM>(&bounds));
                POINT at = {bounds.left + 10, (bounds.top + bounds.bottom) / 2};
                ClientToScreen(list, &at);
                PostMessageW(list, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(list), MAKELPARAM(at.x, at.y));
                break;
            }
            }
            ASSERT_TRUE(ui::WaitForKeysHandled(sheet));
            const std::vector<Row> expected = step.after == After::Open ? openRows[step.list] : closedRows[step.list];
            const std::vector<Row> after = page.Rows(step.list);
            EXPECT_EQ(after, expected);
            EXPECT_EQ(after != before, step.acts);
            // A change leaves the group's row current, as the right-click
            // does; nothing else moves the focus (not even the list's search
            // by typed text, which "+" and "-" would start).
            EXPECT_EQ(ui::ListCell(list, page.FocusedRow(step.list), 0), step.acts ? group : row);
        }
        ui::PressSheetButton(sheet, PSBTN_CANCEL);
    });
}

}  // namespace
