// An address book as the address book program stores it: the user and group
// records and the counts the host hands over in "CountInfo".
#pragma once
#include <vector>

#include "faxsheet/base/settings_records.h"
#include "faxsheet/base/address_records.h"

struct AddressBook {
    std::vector<UserRecord> users;
    std::vector<GroupRecord> groups;
    CountRecord counts{};  // bytes 0-3 zero, then the user and group counts
};

// The longest text a field of 66 units holds: one unit is the terminator.
constexpr std::size_t kLongestFieldText = kFieldUnits - 1;
// The longest member list: one unit of the slot is the terminator.
constexpr std::size_t kLongestMemberList = kMemberKeysUnits - 1;
// Groups get keys "G0001" to "G9999".
constexpr std::size_t kMaxAddressBookGroups = 9999;
