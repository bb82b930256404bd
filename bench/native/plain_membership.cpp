#include "bench/native/plain_membership.h"

namespace bench {

namespace {

constexpr int kBufferUnits = 1000;

// Copies a slot's text (up to its terminator or its end) behind a ";".
int SemicolonAndSlot(char16_t* buffer, const char16_t* slot, int units)
{
    int length = 0;
    buffer[length++] = u';';
    for (int i = 0; i < units && slot[i] != 0; ++i)
        buffer[length++] = slot[i];
    return length;
}

} // namespace

bool PlainIsGroupMember(const UserRecord& user, const GroupRecord& group)
{
    char16_t pattern[kBufferUnits];
    char16_t text[kBufferUnits];
    int patternLength = SemicolonAndSlot(pattern, user.userKey, kUserKeyUnits);
    // An empty key, or one that fills its slot without a terminator, names nobody.
    if (patternLength == 1 || patternLength == 1 + static_cast<int>(kUserKeyUnits))
        return false;
    pattern[patternLength++] = u';';
    const int textLength = SemicolonAndSlot(text, group.memberKeys, kMemberKeysUnits);

    for (int at = 0; at + patternLength <= textLength; ++at) {
        int matched = 0;
        while (matched < patternLength && text[at + matched] == pattern[matched])
            ++matched;
        if (matched == patternLength)
            return true;
    }
    return false;
}

bool PlainIsMemberOfAny(const UserRecord& user, const GroupRecord* groups, int groupCount)
{
    for (int g = 0; g < groupCount; ++g) {
        if (PlainIsGroupMember(user, groups[g]))
            return true;
    }
    return false;
}

}  // namespace bench
