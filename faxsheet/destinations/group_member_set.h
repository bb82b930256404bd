// Membership of many users in a set of groups. The member lists are split
// once into their keys, so each user is looked up instead of searched for in
// every list; the answers are exactly IsGroupMember's.
#pragma once
#include <cstdint>
#include <string_view>
#include <vector>

#include "faxsheet/destinations/address_records.h"

struct GroupMemberSet {
    std::vector<std::u16string_view> keys;  // each key that a list ends with ";", sorted; views into the groups
    bool indexed = false;                   // false: memory ran out, look in the lists one by one
    const GroupRecord* groups = nullptr;
    std::int16_t groupCount = 0;
    const GroupRecord* extra = nullptr;     // one more group, or null
};

// Prepares the set of the first `groupCount` groups and `extra` (may be null).
// The groups must outlive the set and stay unchanged while it is used.
void PrepareGroupMemberSet(GroupMemberSet& set, const GroupRecord* groups, std::int16_t groupCount,
                           const GroupRecord* extra);
// True when IsGroupMember(user, G) holds for a group G of the set.
bool IsInGroupMemberSet(const GroupMemberSet& set, const UserRecord& user);
// How many of the users a group of the set names.
int CountGroupMembers(const GroupMemberSet& set, const UserRecord* users, std::int16_t userCount);
