// Membership of many users in a set of groups. The member lists are split
// once into their keys, kept in a hash table, so each user is looked up
// instead of searched for in every list; the answers are exactly
// IsGroupMember's.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "faxsheet/base/address_records.h"

// A key of 1 to 7 code units as two numbers: units 0-3 in `high`, units 4-6
// and the length in `low`. Equal keys give equal numbers and unequal keys
// unequal ones, so keys compare and hash as pairs of integers. A key's `low`
// is never 0; an all-zero PackedMemberKey is an empty slot of the table.
struct PackedMemberKey {
    std::uint64_t high = 0;
    std::uint64_t low = 0;
};

struct GroupMemberSet {
    // Each key of 1 to 7 units that a list ends with ";", in an open-addressed
    // table whose size is a power of two, at most half of it in use.
    std::vector<PackedMemberKey> keys;
    bool indexed = false;               // false: memory ran out, look in the lists one by one
    const GroupRecord* groups = nullptr;
    std::int16_t groupCount = 0;
    const GroupRecord* extra = nullptr;  // one more group, or null
};

// Prepares the set of the first `groupCount` groups and `extra` (may be null).
// The groups must outlive the set and stay unchanged while it is used.
void PrepareGroupMemberSet(GroupMemberSet& set, const GroupRecord* groups, std::int16_t groupCount,
                           const GroupRecord* extra);
// True when IsGroupMember(user, G) holds for a group G of the set.
bool IsInGroupMemberSet(const GroupMemberSet& set, const UserRecord& user);
// How many of the users a group of the set names.
int CountGroupMembers(const GroupMemberSet& set, const UserRecord* users, std::int16_t userCount);

// Membership of users asked one after the other, for a pass over an address
// book. The first users are tested against the lists directly; once those
// tests may have read as many units as splitting the lists reads, the lists
// are split into a GroupMemberSet and the remaining users are looked up. A
// short pass costs what the direct tests cost; a long one, one split of the
// lists and a lookup per user.
struct GroupMemberScan {
    GroupMemberSet set;
    bool prepared = false;   // the set is ready
    std::size_t budget = 0;  // units the direct tests may still read: the lists' slots at the start
};

// Starts a pass over the first `groupCount` groups, which must outlive it and
// stay unchanged while it is used.
void StartGroupMemberScan(GroupMemberScan& scan, const GroupRecord* groups, std::int16_t groupCount);
// True when IsGroupMember(user, G) holds for a group G of the pass.
bool IsInGroupMemberScan(GroupMemberScan& scan, const UserRecord& user);
