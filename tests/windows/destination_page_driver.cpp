/*
 * Builds address book records and expected list rows for the tests, and works the page through its
 * window handles. A test fills user and group records, writes them to disk with matching counts,
 * opens the sheet and then reads its lists back as Row values to compare with rows built from the
 * same records. The driver keeps no state but the page handle, so a read goes to the live
 * controls. Actions find a row by name at the moment of use, because moves and sorting change row
 * numbers.
 */
#include "tests/windows/destination_page_driver.h"

#include <commctrl.h>

#include <gtest/gtest.h>

#include <cstring>
#include <ostream>

#include "faxsheet/base/settings_records.h"
#include "faxsheet/base/text_slots.h"
#include "faxsheet/base/text_slots_win.h"
#include "tests/support/ui_driver.h"

namespace destinations {

namespace {

std::string Narrow(const std::wstring& text)
{
    std::string narrow;
    for (wchar_t unit : text)
        narrow += unit < 0x80 ? static_cast<char>(unit) : '?';
    return narrow;
}

// The slot's length is deduced from its array type. Copying unit by unit is enough because wchar_t
// is 16 bits wide on Windows.
template <std::size_t Units>
std::wstring RowText(const char16_t (&slot)[Units])
{
    const std::u16string text = SlotText(slot);
    return std::wstring(text.begin(), text.end());
}

} // namespace

// Lives in the namespace of Row so that GoogleTest finds it and prints readable rows when a
// comparison fails.
std::ostream& operator<<(std::ostream& out, const Row& row)
{
    return out << "{" << Narrow(row.name) << "|" << Narrow(row.company) << "|" << Narrow(row.fax) << "|"
               << Narrow(row.key) << " image " << row.image << " id " << row.identifier << "}";
}

UserRecord MakeUser(const std::wstring& key, const std::wstring& name, const std::wstring& company,
                    const std::wstring& fax)
{
    UserRecord user;
    // Zeroes padding, unset fields and the space behind short texts, since records are later
    // compared with saved files byte by byte.
    std::memset(&user, 0, sizeof user);
    StoreInSlot(user.userKey, TextView(key.c_str()));
    StoreInSlot(user.name, TextView(name.c_str()));
    StoreInSlot(user.companyName, TextView(company.c_str()));
    StoreInSlot(user.faxNumber, TextView(fax.c_str()));
    StoreInSlot(user.emailAddress, TextView((name + L"@example.com").c_str()));
    return user;
}

GroupRecord MakeGroup(const std::wstring& name, const std::wstring& members)
{
    GroupRecord group;
    std::memset(&group, 0, sizeof group);
    // Keys come from the first three letters: "Zeta" gives "GZet", and two groups named "Team"
    // share "GTea".
    StoreInSlot(group.groupKey, TextView((L"G" + name.substr(0, 3)).c_str()));
    StoreInSlot(group.groupName, TextView(name.c_str()));
    // Member keys are user keys, each closed by a semicolon, as in "K1;K3;".
    StoreInSlot(group.memberKeys, TextView(members.c_str()));
    return group;
}

// The records' memory in order, with nothing between them; an empty vector gives empty bytes.
harness::Bytes RecordBytes(const std::vector<UserRecord>& records)
{
    const auto* at = reinterpret_cast<const std::uint8_t*>(records.data());
    return harness::Bytes(at, at + records.size() * sizeof(UserRecord));
}

void WriteAddressBook(const std::wstring& prefix, const std::vector<UserRecord>& users,
                      const std::vector<GroupRecord>& groups)
{
    harness::WriteFileBytes(harness::DataFolder() + prefix + L"USER.DAT", RecordBytes(users));
    const auto* at = reinterpret_cast<const std::uint8_t*>(groups.data());
    harness::WriteFileBytes(harness::DataFolder() + prefix + L"GROUP.DAT",
                            harness::Bytes(at, at + groups.size() * sizeof(GroupRecord)));
    // The counts come from the same vectors as the files, so the two agree; they are stored as
    // 16-bit numbers.
    CountRecord counts = {};
    counts.userCount = static_cast<std::int16_t>(users.size());
    counts.groupCount = static_cast<std::int16_t>(groups.size());
    harness::WriteValue(prefix, L"CountInfo", harness::BytesOf(counts));
}

Row UserRow(const UserRecord& user, int identifier, int image)
{
    Row row;
    row.name = RowText(user.name);
    row.company = RowText(user.companyName);
    row.fax = RowText(user.faxNumber);
    // Only member rows carry the user key in the fourth column; a plain user's row is expected to
    // have it empty.
    if (image == kMember)
        row.key = RowText(user.userKey);
    row.image = image;
    row.identifier = identifier;
    return row;
}

Row GroupRow(const GroupRecord& group, int identifier, int image)
{
    Row row;
    row.name = RowText(group.groupName);
    row.image = image;
    row.identifier = identifier;
    return row;
}

// The handle is looked up once, so build the driver while the sheet is open and drop it with the
// sheet.
PageDriver::PageDriver(HWND sheet) : page_(ui::SheetPage(sheet, 0)) {}

std::vector<Row> PageDriver::Rows(int listId) const
{
    HWND view = list(listId);
    std::vector<Row> rows;
    const int count = ui::ListRowCount(view);
    for (int index = 0; index < count; ++index) {
        Row row;
        row.name = ui::ListCell(view, index, 0);
        row.company = ui::ListCell(view, index, 1);
        row.fax = ui::ListCell(view, index, 2);
        row.key = ui::ListCell(view, index, 3);
        row.image = ui::ListImage(view, index);
        // The item's parameter carries the identifier the tests compare, which is separate from
        // the row's place on screen.
        row.identifier = static_cast<int>(ui::ListParam(view, index));
        rows.push_back(row);
    }
    return rows;
}

std::vector<std::wstring> PageDriver::Names(int listId) const
{
    return ui::ListColumn(list(listId), 0);
}

// With an open group, a member row above the plain user of the same name is the one found.
int PageDriver::RowOf(int listId, const std::wstring& name) const
{
    const auto names = Names(listId);
    for (std::size_t row = 0; row < names.size(); ++row) {
        if (names[row] == name)
            return static_cast<int>(row);
    }
    return -1;
}

int PageDriver::FocusedRow(int listId) const
{
    return ui::ListFocusedRow(list(listId));
}

std::wstring PageDriver::Counter() const
{
    return ui::WindowText(control(kCounter));
}

bool PageDriver::CanAdd() const
{
    return ui::IsEnabled(control(kAddButton));
}

bool PageDriver::CanRemove() const
{
    return ui::IsEnabled(control(kRemoveButton));
}

void PageDriver::Choose(int listId, const std::wstring& name) const
{
    const int row = RowOf(listId, name);
    // A fatal assertion returns from this method only; the caller goes on to its next step.
    ASSERT_GE(row, 0) << "no row " << Narrow(name);
    ui::SelectListRow(list(listId), row);
}

void PageDriver::Add() const
{
    ui::Press(control(kAddButton));
}

void PageDriver::Remove() const
{
    ui::Press(control(kRemoveButton));
}

void PageDriver::SetBoxes(const std::wstring& name, const std::wstring& fax) const
{
    ui::SetText(control(kNameBox), name);
    ui::SetText(control(kFaxBox), fax);
}

std::wstring PageDriver::BoxText(int boxId) const
{
    return ui::WindowText(control(boxId));
}

void PageDriver::RightClick(int listId, const std::wstring& name) const
{
    Choose(listId, name);
    // The notification names the row itself, so its index is looked up after the row is made
    // current.
    NMITEMACTIVATE click = {};
    click.iItem = RowOf(listId, name);
    ui::Notify(list(listId), NM_RCLICK, click);
}

void PageDriver::DoubleClick(int listId, const std::wstring& name) const
{
    Choose(listId, name);
    NMITEMACTIVATE click = {};
    click.iItem = RowOf(listId, name);
    ui::Notify(list(listId), NM_DBLCLK, click);
}

void PageDriver::ClickColumn(int listId, int column) const
{
    NMLISTVIEW click = {};
    // A column click concerns no row, hence -1; the column number, counted from 0, travels in
    // iSubItem.
    click.iItem = -1;
    click.iSubItem = column;
    ui::Notify(list(listId), LVN_COLUMNCLICK, click);
}

}  // namespace destinations
