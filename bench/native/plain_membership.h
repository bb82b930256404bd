// The membership rule computed the plain way, as the address book's format
// states it: ";" + userKey + ";" searched in ";" + memberKeys, position by
// position, in working buffers of 1000 code units. The reference that the
// benchmarks hold our results and times against.
#pragma once
#include "faxsheet/base/address_records.h"

namespace bench {

bool PlainIsGroupMember(const UserRecord& user, const GroupRecord& group);

// The groups tried in slot order, stopping at the first that names the user.
bool PlainIsMemberOfAny(const UserRecord& user, const GroupRecord* groups, int groupCount);

}  // namespace bench
