// Which address book users belong to a group.
#pragma once
#include "faxsheet/destinations/address_records.h"

// True when the group's member list names the user: ";" + userKey + ";" occurs
// in ";" + memberKeys, compared code unit by code unit. Each slot is read up
// to its terminator or its end; a key that fills its slot without a
// terminator names nobody, and so does an empty key (which would otherwise
// match an empty entry or a leading ";" of a list).
bool IsGroupMember(const UserRecord& user, const GroupRecord& group);

// True when any of the first `groupCount` groups names the user.
bool IsMemberOfAny(const UserRecord& user, const GroupRecord* groups, std::int16_t groupCount);
