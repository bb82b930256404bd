#include "faxsheet/destinations/group_membership.h"

#include <gtest/gtest.h>

#include "tests/native/test_records.h"

namespace {

using testing_records::Group;
using testing_records::User;

TEST(GroupMembership, KeysMatchWholeBetweenSemicolons)
{
    struct Case {
        std::u16string key, members;
        bool member;
    } cases[] = {
        {u"U1", u"U1;U2;U3;", true},        // first key
        {u"U3", u"U1;U2;U3;", true},        // last key
        {u"U2", u"U1;U2;U3;", true},
        {u"U3", u"U1;U2;U3", false},        // last key without its ";"
        {u"U1", u"U1", false},
        {u"U", u"U1;U2;", false},           // prefix of a key
        {u"1", u"U1;U2;", false},           // suffix of a key
        {u"U12", u"U1;U2;", false},         // longer than a key
        {u"u1", u"U1;", false},             // case counts
        {u"U1", u";U1;", true},             // a leading ";" is harmless
        {u"U4", u"", false},                // no members
        {u"1234567", u"A;1234567;", true},  // a key of seven characters
    };
    for (const auto& c : cases)
        EXPECT_EQ(IsGroupMember(User(c.key, u"x"), Group(u"G", c.members)), c.member)
            << std::string(c.key.begin(), c.key.end()) << " in " << std::string(c.members.begin(), c.members.end());
}

TEST(GroupMembership, SlotsWithoutTerminatorAreReadToTheirEndOnly)
{
    // A member list that fills all 300 code units: its keys still match, up to
    // the slot's end, and nothing behind the slot is read (the sanitizers
    // watch the copy on the heap).
    std::u16string full;
    for (int i = 0; full.size() < kMemberKeysUnits; ++i)
        full += u"K" + std::u16string(1, char16_t(u'a' + i % 26)) + u";";
    full.resize(kMemberKeysUnits);
    ASSERT_EQ(full.substr(full.size() - 3), u"Kv;");  // the slot ends on a whole key
    auto group = std::make_unique<GroupRecord>(Group(u"G", full));
    EXPECT_TRUE(IsGroupMember(User(u"Ka", u"x"), *group));
    EXPECT_TRUE(IsGroupMember(User(u"Kv", u"x"), *group));
    EXPECT_FALSE(IsGroupMember(User(u"Kz0", u"x"), *group));

    // A slot cut inside a key: the cut key is not a member.
    full[kMemberKeysUnits - 1] = u'x';  // "...Kvx" with no ";"
    group = std::make_unique<GroupRecord>(Group(u"G", full));
    EXPECT_FALSE(IsGroupMember(User(u"Kvx", u"x"), *group));

    // A user key that fills its 8 code units has no end: it names nobody,
    // not even a list that holds its first seven characters.
    // (With an empty name behind it, a read past the slot would see the key
    // "ABCDEFGH" and find it.)
    auto user = std::make_unique<UserRecord>(User(u"ABCDEFGH", u""));
    EXPECT_FALSE(IsGroupMember(*user, Group(u"G", u"ABCDEFGH;ABCDEFG;")));
}

TEST(GroupMembership, AnEmptyKeyNamesNobody)
{
    // ";" + "" + ";" would find an empty entry or a leading ";" of the list.
    for (const std::u16string members : {u"U1;U2;", u";U1;", u"U1;;U2;"})
        EXPECT_FALSE(IsGroupMember(User(u"", u"x"), Group(u"G", members)));
}

}  // namespace
