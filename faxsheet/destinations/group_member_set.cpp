#include "faxsheet/destinations/group_member_set.h"

#include <algorithm>
#include <new>

#include "faxsheet/core/replace_all.h"
#include "faxsheet/destinations/group_membership.h"

namespace {

// In ";" + list, a key K without ";" is found as ";K;" exactly when it stands
// between two separators: when it is a whole entry that a ";" ends.
void AddGroupKeys(std::vector<std::u16string_view>& keys, const GroupRecord& group)
{
    const std::size_t length = TextLength(group.memberKeys, kMemberKeysUnits);
    const std::u16string_view list(group.memberKeys, length);
    std::size_t start = 0;
    for (std::size_t at = 0; at < length; ++at) {
        if (list[at] == u';') {
            keys.push_back(list.substr(start, at - start));
            start = at + 1;
        }
    }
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
        for (std::int16_t g = 0; g < groupCount; ++g)
            AddGroupKeys(set.keys, groups[g]);
        if (extra != nullptr)
            AddGroupKeys(set.keys, *extra);
        std::sort(set.keys.begin(), set.keys.end());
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
    const std::u16string_view key(user.userKey, length);
    if (key.find(u';') != std::u16string_view::npos)
        return IsMemberOfListed(set, user);
    return std::binary_search(set.keys.begin(), set.keys.end(), key);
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
