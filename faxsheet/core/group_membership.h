// Which address book users belong to a group.
#pragma once
#include <string_view>

#include "faxsheet/base/address_records.h"

// True when the group's member list names the user: ";" + userKey + ";" occurs
// in ";" + memberKeys, compared code unit by code unit. Each slot is read up
// to its terminator or its end; a key that fills its slot without a
// terminator names nobody, and so does an empty key (which would otherwise
// match an empty entry or a leading ";" of a list).
bool IsGroupMember(const UserRecord& user, const GroupRecord& group);

// True when any of the first `groupCount` groups names the user.
bool IsMemberOfAny(const UserRecord& user, const GroupRecord* groups, std::int16_t groupCount);

// Removes the key from the group's member list ("K1;K2;"): every ";" + key +
// ";" in ";" + memberKeys becomes ";", searching again from the start after
// each removal, so that an entry formed where a removal joins its neighbours
// goes as well. The list is read up to its terminator or its slot's end, and
// the slot's units behind the result become zero. An empty key changes nothing.
void RemoveMemberKey(GroupRecord& group, std::u16string_view key);
