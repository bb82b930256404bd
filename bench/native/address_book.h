// Address books for the benchmarks: users with every field filled, and groups
// whose member lists fill all 300 code units (60 keys of four characters,
// each with its ";", and no terminator).
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "faxsheet/core/recipient_array.h"

namespace bench {

// "K007": the key of address book user 7; "Z007" is carried by nobody.
std::u16string UserKey(int index);
std::u16string UnknownKey(int index);

// Address book user `index`, with key UserKey(index) and every text filled.
UserRecord BookUser(int index);
// A destination typed in: name and fax number only, no key.
UserRecord TypedDestination(int index);
// A group whose member list is full: entry j of 60 is key(j) + ";".
GroupRecord FullGroup(int index, const std::function<std::u16string(int)>& key);

// The destination list of a sheet, as plain vectors.
struct DestinationList {
    std::vector<UserRecord> chosen;  // the users chosen one by one (their whole storage)
    std::vector<UserRecord> typed;
    std::vector<UserRecord> available;
    std::vector<GroupRecord> groups;

    RecipientSources Sources() const;
};

// `users` available users, 3 typed destinations, 2 users chosen one by one,
// and `groups` chosen groups with full member lists naming available users
// all over the address book (some more than once).
DestinationList MembershipList(int users, int groups);

// A list that stands for `recipients` recipients: three chosen groups with
// full member lists that name the same few available users (at most
// recipients * 3 / 5 of them, spread over the address book) among keys that
// nobody carries; the rest half typed in, half chosen one by one.
DestinationList CoverList(int users, int recipients);

}  // namespace bench
