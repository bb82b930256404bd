/*
 * Tests and edits a group's list of keys by matching whole entries: the key gets a ";" on both
 * sides, so that "AB" is not found inside "CAB;". The test handles the list's missing leading ";"
 * with a separate comparison, while the removal works on a copy that has one.
 */
#include "faxsheet/core/group_membership.h"

#include <algorithm>
#include <string>

#include "faxsheet/base/replace_all.h"

bool IsGroupMember(const UserRecord& user, const GroupRecord& group)
{
    const std::size_t keyLength = TextLength(user.userKey, kUserKeyUnits);
    if (keyLength == 0 || keyLength == kUserKeyUnits)
        return false;
    const std::size_t listLength = TextLength(group.memberKeys, kMemberKeysUnits);

    char16_t pattern[kUserKeyUnits + 2];
    pattern[0] = u';';
    for (std::size_t i = 0; i < keyLength; ++i)
        pattern[1 + i] = user.userKey[i];
    pattern[1 + keyLength] = u';';
    const std::size_t patternLength = keyLength + 2;

    // In ";" + list the pattern either starts at the added ";" (the list
    // starts with key + ";") or lies wholly inside the list.
    const char16_t* list = group.memberKeys;
    // For key "AB" and list "AB;CD;" this compares the three units "AB;" with the list's start.
    // For "CD" it fails, and the search below finds ";CD;" at index 2.
    if (listLength >= patternLength - 1 && std::equal(pattern + 1, pattern + patternLength, list))
        return true;
    return FindText(list, listLength, pattern, patternLength) != listLength;
}

bool IsMemberOfAny(const UserRecord& user, const GroupRecord* groups, std::int16_t groupCount)
{
    for (std::int16_t g = 0; g < groupCount; ++g) {
        if (IsGroupMember(user, groups[g]))
            return true;
    }
    return false;
}

void RemoveMemberKey(GroupRecord& group, std::u16string_view key)
{
    if (key.empty())
        return;
    // ";" + the list, and room for the terminator.
    char16_t members[kMemberKeysUnits + 2] = {u';'};
    const std::size_t length = TextLength(group.memberKeys, kMemberKeysUnits);
    std::copy(group.memberKeys, group.memberKeys + length, members + 1);
    const std::u16string pattern = u";" + std::u16string(key) + u";";
    ReplaceAll(members, kMemberKeysUnits + 2, pattern.c_str(), u";");
    // Each replacement leaves a ";" where the pattern began, so the added one is still first and
    // is skipped here: key "B" turns ";A;B;C;" into ";A;C;", and "A;C;" is stored.
    const std::size_t kept = TextLength(members + 1, kMemberKeysUnits);
    std::copy(members + 1, members + 1 + kept, group.memberKeys);
    std::fill(group.memberKeys + kept, group.memberKeys + kMemberKeysUnits, char16_t{0});
}
