// Drives the Destination Settings page of an open sheet from the test thread,
// and writes the address book it starts from.
#pragma once
#include <windows.h>

#include <string>
#include <vector>

#include "faxsheet/base/address_records.h"
#include "tests/windows/sheet_harness.h"

namespace destinations {

constexpr int kUserList = 3801;
constexpr int kAddButton = 3802;
constexpr int kRemoveButton = 3803;
constexpr int kDestinationList = 3804;
constexpr int kNameBox = 3806;
constexpr int kFaxBox = 3808;
constexpr int kCounter = 3811;

enum Image { kGroupOpen = 0, kGroup = 1, kUser = 2, kMember = 3, kTyped = 4 };

struct Row {
    std::wstring name, company, fax, key;
    int image = -1;
    int identifier = -1;
    bool operator==(const Row& other) const
    {
        return name == other.name && company == other.company && fax == other.fax && key == other.key &&
               image == other.image && identifier == other.identifier;
    }
};
std::ostream& operator<<(std::ostream& out, const Row& row);

UserRecord MakeUser(const std::wstring& key, const std::wstring& name, const std::wstring& company = L"",
                    const std::wstring& fax = L"");
GroupRecord MakeGroup(const std::wstring& name, const std::wstring& members);
// Writes the user and group files and "CountInfo" with their counts.
void WriteAddressBook(const std::wstring& prefix, const std::vector<UserRecord>& users,
                      const std::vector<GroupRecord>& groups);
harness::Bytes RecordBytes(const std::vector<UserRecord>& records);

// Rows of users as the lists show them.
Row UserRow(const UserRecord& user, int identifier, int image = kUser);
Row GroupRow(const GroupRecord& group, int identifier, int image = kGroup);

class PageDriver {
public:
    explicit PageDriver(HWND sheet);
    HWND page() const { return page_; }
    HWND list(int listId) const { return GetDlgItem(page_, listId); }
    HWND control(int id) const { return GetDlgItem(page_, id); }

    std::vector<Row> Rows(int listId) const;
    std::vector<std::wstring> Names(int listId) const;
    int RowOf(int listId, const std::wstring& name) const;  // first row with that name, -1
    int FocusedRow(int listId) const;
    std::wstring Counter() const;
    bool CanAdd() const;
    bool CanRemove() const;

    // Makes the row with the name current in the list (as a click would).
    void Choose(int listId, const std::wstring& name) const;
    void Add() const;      // ">"
    void Remove() const;   // "<"
    void ChooseAndAdd(const std::wstring& name) const { Choose(kUserList, name); Add(); }
    void ChooseAndRemove(const std::wstring& name) const { Choose(kDestinationList, name); Remove(); }
    void SetBoxes(const std::wstring& name, const std::wstring& fax) const;
    std::wstring BoxText(int boxId) const;
    // The list's own notifications, sent as the list sends them.
    void RightClick(int listId, const std::wstring& name) const;
    void DoubleClick(int listId, const std::wstring& name) const;
    void ClickColumn(int listId, int column) const;

private:
    HWND page_;
};

}  // namespace destinations
