#include "faxsheet/core/group_member_set.h"

#include <algorithm>
#include <new>

#include "faxsheet/base/replace_all.h"
#include "faxsheet/core/group_membership.h"

namespace {

// The longest key that names anybody: a user key that fills all 8 units of
// its slot names nobody.
constexpr std::size_t kLongestKey = kUserKeyUnits - 1;

bool SameKey(const PackedMemberKey& a, const PackedMemberKey& b)
{
    return a.high == b.high && a.low == b.low;
}

// The slot where the search for `key` starts in a table of `size` slots (a
// power of two).
std::size_t HomeSlot(const PackedMemberKey& key, std::size_t size)
{
    std::uint64_t mixed = key.high * 0x9E3779B97F4A7C15u ^ key.low * 0xC2B2AE3D27D4EB4Fu;
    mixed ^= mixed >> 29;
    return static_cast<std::size_t>(mixed) & (size - 1);
}

// The slot that holds `key`, or the empty slot where it belongs.
std::size_t SlotOf(const std::vector<PackedMemberKey>& table, const PackedMemberKey& key)
{
    const std::size_t mask = table.size() - 1;
    std::size_t slot = HomeSlot(key, table.size());
    while (table[slot].low != 0 && !SameKey(table[slot], key))
        slot = (slot + 1) & mask;
    return slot;
}

// Adds one unit to a key being packed; units past the 7th are not kept, the
// length still counts them.
void PackUnit(PackedMemberKey& key, std::size_t& length, char16_t unit)
{
    if (length < 4)
        key.high |= std::uint64_t{unit} << (16 * (3 - length));
    else if (length < kLongestKey)
        key.low |= std::uint64_t{unit} << (16 * (7 - length));
    ++length;
}

// In ";" + list, a key K without ";" is found as ";K;" exactly when it stands
// between two separators: when it is a whole entry that a ";" ends. Entries
// that no user key can equal (empty, or longer than 7 units) are left out.
void AddGroupKeys(std::vector<PackedMemberKey>& keys, const GroupRecord& group)
{
    const char16_t* list = group.memberKeys;
    PackedMemberKey key;
    std::size_t length = 0;
    for (std::size_t at = 0; at < kMemberKeysUnits && list[at] != 0; ++at) {
        if (list[at] != u';') {
            PackUnit(key, length, list[at]);
            continue;
        }
        if (length > 0 && length <= kLongestKey) {
            key.low |= length;
            keys.push_back(key);
        }
        key = PackedMemberKey{};
        length = 0;
    }
}

// `key` holds 1 to 7 units.
PackedMemberKey PackKey(const char16_t* key, std::size_t length)
{
    PackedMemberKey packed;
    std::size_t packedLength = 0;
    for (std::size_t i = 0; i < length; ++i)
        PackUnit(packed, packedLength, key[i]);
    packed.low |= length;
    return packed;
}

bool IsMemberOfListed(const GroupMemberSet& set, const UserRecord& user)
{
    return (set.extra != nullptr && IsGroupMember(user, *set.extra)) ||
           IsMemberOfAny(user, set.groups, set.groupCount);
}

} // namespace

void PrepareGroupMemberSet(GroupMemberSet& set, const GroupRecord* groups, std::int16_t groupCount,
                           const GroupRecord* extra)
{
    set.keys.clear();
    set.groups = groups;
    set.groupCount = groupCount;
    set.extra = extra;
    try {
        std::vector<PackedMemberKey> entries;
        for (std::int16_t g = 0; g < groupCount; ++g)
            AddGroupKeys(entries, groups[g]);
        if (extra != nullptr)
            AddGroupKeys(entries, *extra);
        std::size_t size = 16;
        while (size < 2 * entries.size())
            size *= 2;
        set.keys.assign(size, PackedMemberKey{});
        for (const PackedMemberKey& key : entries)
            set.keys[SlotOf(set.keys, key)] = key;
        set.indexed = true;
    } catch (const std::bad_alloc&) {
        set.keys.clear();
        set.indexed = false;
    }
}

bool IsInGroupMemberSet(const GroupMemberSet& set, const UserRecord& user)
{
    if (!set.indexed)
        return IsMemberOfListed(set, user);
    const std::size_t length = TextLength(user.userKey, kUserKeyUnits);
    if (length == 0 || length == kUserKeyUnits)
        return false;
    if (std::find(user.userKey, user.userKey + length, u';') != user.userKey + length)
        return IsMemberOfListed(set, user);
    const PackedMemberKey key = PackKey(user.userKey, length);
    return SameKey(set.keys[SlotOf(set.keys, key)], key);
}

int CountGroupMembers(const GroupMemberSet& set, const UserRecord* users, std::int16_t userCount)
{
    int count = 0;
    for (std::int16_t u = 0; u < userCount; ++u) {
        if (IsInGroupMemberSet(set, users[u]))
            ++count;
    }
    return count;
}

void StartGroupMemberScan(GroupMemberScan& scan, const GroupRecord* groups, std::int16_t groupCount)
{
    scan.set = GroupMemberSet{};
    scan.set.groups = groups;
    scan.set.groupCount = groupCount;
    scan.prepared = false;
    scan.budget = groupCount > 0 ? static_cast<std::size_t>(groupCount) * kMemberKeysUnits : 0;
}

bool IsInGroupMemberScan(GroupMemberScan& scan, const UserRecord& user)
{
    if (!scan.prepared && scan.budget > 0) {
        // A list tried is read up to twice (its length, then the search):
        // charged twice its slot, which splitting reads once.
        for (std::int16_t g = 0; g < scan.set.groupCount; ++g) {
            scan.budget -= std::min(scan.budget, 2 * kMemberKeysUnits);
            if (IsGroupMember(user, scan.set.groups[g]))
                return true;
        }
        return false;
    }
    if (!scan.prepared) {
        PrepareGroupMemberSet(scan.set, scan.set.groups, scan.set.groupCount, nullptr);
        scan.prepared = true;
    }
    return IsInGroupMemberSet(scan.set, user);
}
