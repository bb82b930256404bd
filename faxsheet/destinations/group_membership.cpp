#include "faxsheet/destinations/group_membership.h"

#include "faxsheet/core/replace_all.h"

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

    char16_t text[kMemberKeysUnits + 1];
    text[0] = u';';
    for (std::size_t i = 0; i < listLength; ++i)
        text[1 + i] = group.memberKeys[i];
    const std::size_t textLength = listLength + 1;

    return FindText(text, textLength, pattern, patternLength) != textLength;
}

bool IsMemberOfAny(const UserRecord& user, const GroupRecord* groups, std::int16_t groupCount)
{
    for (std::int16_t g = 0; g < groupCount; ++g) {
        if (IsGroupMember(user, groups[g]))
            return true;
    }
    return false;
}
