// Address book records: users (also recipients and the cover sheet's sender)
// and groups. Texts are UTF-16LE, NUL-terminated inside fixed slots.
#pragma once
#include <cstddef>
#include <cstdint>

constexpr std::size_t kFieldUnits = 66;
constexpr std::size_t kUserKeyUnits = 8;
constexpr std::size_t kMemberKeysUnits = 300;
constexpr std::int16_t kMaxAddressBookUsers = 1000;

struct UserRecord {
    char16_t userKey[kUserKeyUnits];  // all zero in a typed-in destination
    char16_t name[kFieldUnits];
    char16_t companyName[kFieldUnits];
    char16_t department[kFieldUnits];
    char16_t telephoneNumber[kFieldUnits];
    char16_t faxNumber[kFieldUnits];
    char16_t emailAddress[kFieldUnits];
    char16_t address[kFieldUnits];
};
static_assert(sizeof(UserRecord) == 940);
static_assert(offsetof(UserRecord, name) == 16);
static_assert(offsetof(UserRecord, companyName) == 148);
static_assert(offsetof(UserRecord, department) == 280);
static_assert(offsetof(UserRecord, telephoneNumber) == 412);
static_assert(offsetof(UserRecord, faxNumber) == 544);
static_assert(offsetof(UserRecord, emailAddress) == 676);
static_assert(offsetof(UserRecord, address) == 808);

struct GroupRecord {
    char16_t groupKey[kUserKeyUnits];
    char16_t groupName[kFieldUnits];
    char16_t memberKeys[kMemberKeysUnits];  // "K1;K2;"
};
static_assert(sizeof(GroupRecord) == 748);
static_assert(offsetof(GroupRecord, groupName) == 16);
static_assert(offsetof(GroupRecord, memberKeys) == 148);
