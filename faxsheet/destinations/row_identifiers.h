// The identifiers of the rows of both lists of the Destination Settings page,
// kept in each row's item parameter. The identifier says what a row shows and
// which slot of its record array holds it; its class (identifier / 1000)
// orders groups before typed destinations before users.
#pragma once

// A user of the address book: its slot in the available or chosen users.
constexpr int kUserIdentifierBase = 0;
// A destination typed in on the page: 5000 + its slot.
constexpr int kTypedIdentifierBase = 5000;
// A group, and each member row shown under it: 6000 + the group's slot.
constexpr int kGroupIdentifierBase = 6000;
// The identifiers of one kind of row lie within one span.
constexpr int kIdentifierClassSpan = 1000;
