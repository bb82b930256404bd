/*
 * Builds the invented address books and destination lists that the benchmarks run on. Texts and
 * keys are printed from an index, so the same arguments give the same records in each run. Keys
 * tie the records together: group lists hold keys of available users or keys that nobody carries.
 * Sources then lends the finished vectors out as pointers and counts.
 */
#include "bench/native/address_book.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "tests/native/test_records.h"

namespace bench {

namespace {

using testing_records::PutText;

std::u16string Ascii(const std::string& text)
{
    // Widens one char to one code unit, which is right for ASCII only.
    return std::u16string(text.begin(), text.end());
}

std::u16string Numbered(const char* format, int index)
{
    char text[64];
    std::snprintf(text, sizeof text, format, index);
    return Ascii(text);
}

} // namespace

std::u16string UserKey(int index)
{
    return Numbered("K%03d", index);
}

std::u16string UnknownKey(int index)
{
    return Numbered("Z%03d", index);
}

UserRecord BookUser(int index)
{
    UserRecord user = testing_records::User(UserKey(index), Numbered("User %d", index), Numbered("+49 30 1234 %04d", index));
    PutText(user.companyName, kFieldUnits, Numbered("Company %d", index % 37));
    PutText(user.department, kFieldUnits, Numbered("Department %d", index % 11));
    PutText(user.telephoneNumber, kFieldUnits, Numbered("+49 30 5678 %04d", index));
    PutText(user.emailAddress, kFieldUnits, Numbered("user%d@example.com", index));
    PutText(user.address, kFieldUnits, Numbered("%d Main Street, Springfield", index));
    return user;
}

UserRecord TypedDestination(int index)
{
    return testing_records::User(u"", Numbered("Typed %d", index), Numbered("+49 40 9876 %04d", index));
}

GroupRecord FullGroup(int index, const std::function<std::u16string(int)>& key)
{
    std::u16string members;
    // With 300 units, the last entry goes in at size 295 and j ends at 59. The bound assumes
    // entries of five units, so key must return four characters.
    for (int j = 0; members.size() + 5 <= kMemberKeysUnits; ++j)
        members += key(j) + u";";
    return testing_records::Group(Numbered("Group %d", index), members);
}

RecipientSources DestinationList::Sources() const
{
    // The pointers lead into this list's vectors, so the list must outlive the result and must not
    // grow while it is in use.
    return {chosen.data(),    chosen.size() * sizeof(UserRecord),
            static_cast<std::int16_t>(chosen.size()),
            typed.data(),     static_cast<std::int16_t>(typed.size()),
            available.data(), static_cast<std::int16_t>(available.size()),
            groups.data(),    static_cast<std::int16_t>(groups.size())};
}

DestinationList MembershipList(int users, int groups)
{
    DestinationList list;
    for (int u = 0; u < users; ++u)
        list.available.push_back(BookUser(u));
    for (int t = 0; t < 3; ++t)
        list.typed.push_back(TypedDestination(t));
    for (int c = 0; c < 2; ++c)
        list.chosen.push_back(BookUser(users + c));
    // With 10 users the step of 17 reaches every user, six times per group; users must not be 0
    // here.
    for (int g = 0; g < groups; ++g)
        list.groups.push_back(FullGroup(g, [&](int j) { return UserKey((g * 61 + j * 17) % users); }));
    return list;
}

DestinationList CoverList(int users, int recipients)
{
    DestinationList list;
    for (int u = 0; u < users; ++u)
        list.available.push_back(BookUser(u));
    // For 10 users and 50 recipients this gives 10 members, 20 typed and 20 chosen.
    const int members = std::min(users, recipients * 3 / 5);
    const int typed = (recipients - members) / 2;
    const int chosen = recipients - members - typed;
    for (int t = 0; t < typed; ++t)
        list.typed.push_back(TypedDestination(t));
    for (int c = 0; c < chosen; ++c)
        list.chosen.push_back(BookUser(users + c));
    for (int g = 0; g < 3; ++g) {
        list.groups.push_back(FullGroup(g, [&](int j) {
            // Since members is at most users, the indexes differ: 1000 users and 6 members give 0,
            // 166, 333, 500, 666 and 833.
            return j < members ? UserKey(j * users / members) : UnknownKey(g * 100 + j);
        }));
    }
    return list;
}

}  // namespace bench
