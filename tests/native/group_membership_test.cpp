#include "faxsheet/core/group_membership.h"
#include "faxsheet/core/group_member_set.h"

#include <cstring>
#include <memory>
#include <random>

#include <gtest/gtest.h>

#include "tests/native/test_records.h"

namespace {

using testing_records::Group;
using testing_records::User;

// Keys "Ka;", "Kb;", ... that fill all 300 units of a member list, with no
// room left for a terminator.
std::u16string MemberListFillingItsSlot()
{
    std::u16string full;
    for (int i = 0; full.size() < kMemberKeysUnits; ++i)
        full += u"K" + std::u16string(1, char16_t(u'a' + i % 26)) + u";";
    full.resize(kMemberKeysUnits);
    return full;
}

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
    std::u16string full = MemberListFillingItsSlot();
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

TEST(GroupMembership, RemovingAKeyLeavesTheOtherEntriesAndZeroesTheRest)
{
    struct Case {
        std::u16string members, key, left;
    } cases[] = {
        {u"U1;U2;U3;", u"U2", u"U1;U3;"},     // a middle entry
        {u"U1;U2;", u"U1", u"U2;"},           // the first entry
        {u"U1;U2;", u"U2", u"U1;"},           // the last entry
        {u"U1;", u"U1", u""},                 // the only entry
        {u"U1;U2;U1;", u"U1", u"U2;"},        // every entry of the key
        {u"A;A;A;", u"A", u""},               // entries that touch: searched again after each removal
        {u"U12;XU1;1U1;", u"U1", u"U12;XU1;1U1;"},  // keys that hold the key are kept
        {u"u1;U1;", u"U1", u"u1;"},           // case counts
        {u";U1;U2;", u"U1", u";U2;"},         // a leading ";" stays
        {u"U1;U2", u"U2", u"U1;U2"},          // a last entry without its ";" is no entry
        {u"U1;;U2;", u"", u"U1;;U2;"},        // an empty key changes nothing
        {u"U1;U2;", u"U3", u"U1;U2;"},        // a key that is not there
        {u"", u"U1", u""},
    };
    for (const auto& c : cases) {
        GroupRecord group = Group(u"G", c.members);
        RemoveMemberKey(group, c.key);
        const GroupRecord expected = Group(u"G", c.left);
        EXPECT_EQ(std::memcmp(&group, &expected, sizeof group), 0)
            << std::string(c.key.begin(), c.key.end()) << " from " << std::string(c.members.begin(), c.members.end());
    }
}

TEST(GroupMembership, RemovingFromAListThatFillsItsSlotReadsNoFurther)
{
    // 300 units without a terminator, as a hostile group file may hold them;
    // the record sits alone on the heap, so the sanitizers see any read past it.
    const std::u16string full = MemberListFillingItsSlot();
    auto group = std::make_unique<GroupRecord>(Group(u"G", full));
    RemoveMemberKey(*group, u"Ka");
    std::u16string left = full;
    for (std::size_t at; (at = (u";" + left).find(u";Ka;")) != std::u16string::npos;)
        left.erase(at, 3);
    const GroupRecord expected = Group(u"G", left);
    EXPECT_LT(left.size(), kMemberKeysUnits);
    EXPECT_EQ(std::memcmp(group.get(), &expected, sizeof expected), 0);
}

}  // namespace

namespace {

// Keys drawn from a small alphabet that holds ";", so that keys collide,
// nest and contain separators; slots are sometimes filled to their end.
std::u16string RandomText(std::mt19937& random, std::size_t maxLength)
{
    static const char16_t kUnits[] = u"ab;;1";
    std::uniform_int_distribution<std::size_t> lengthOf(0, maxLength);
    std::uniform_int_distribution<int> unitOf(0, 4);
    std::u16string text(lengthOf(random), u'a');
    for (char16_t& unit : text)
        unit = kUnits[unitOf(random)];
    return text;
}

TEST(GroupMemberSet, AnswersExactlyAsTheMembershipRule)
{
    for (unsigned seed = 1; seed <= 200; ++seed) {
        std::mt19937 random(seed);
        std::vector<GroupRecord> groups;
        for (int g = 0; g < 4; ++g)
            groups.push_back(Group(u"G", RandomText(random, seed % 7 == 0 ? kMemberKeysUnits : 40)));
        const GroupRecord extra = Group(u"X", RandomText(random, 20));
        std::vector<UserRecord> users;
        for (int u = 0; u < 60; ++u)
            users.push_back(User(RandomText(random, kUserKeyUnits), u"x"));

        for (const GroupRecord* withExtra : {static_cast<const GroupRecord*>(nullptr), &extra}) {
            GroupMemberSet set;
            PrepareGroupMemberSet(set, groups.data(), static_cast<std::int16_t>(groups.size()), withExtra);
            ASSERT_TRUE(set.indexed);
            GroupMemberSet unindexed = set;
            unindexed.indexed = false;
            int expectedCount = 0;
            for (const UserRecord& user : users) {
                const bool expected = IsMemberOfAny(user, groups.data(), static_cast<std::int16_t>(groups.size())) ||
                                      (withExtra != nullptr && IsGroupMember(user, *withExtra));
                expectedCount += expected ? 1 : 0;
                ASSERT_EQ(IsInGroupMemberSet(set, user), expected) << "seed " << seed;
                ASSERT_EQ(IsInGroupMemberSet(unindexed, user), expected) << "seed " << seed;
            }
            EXPECT_EQ(CountGroupMembers(set, users.data(), static_cast<std::int16_t>(users.size())), expectedCount);
        }
    }
}

}  // namespace

namespace {

TEST(GroupMemberScan, AnswersExactlyAsTheMembershipRuleBeforeAndAfterItSplitsTheLists)
{
    for (unsigned seed = 1; seed <= 100; ++seed) {
        std::mt19937 random(seed);
        std::vector<GroupRecord> groups;
        for (int g = 0; g < 3; ++g)
            groups.push_back(Group(u"G", RandomText(random, seed % 5 == 0 ? kMemberKeysUnits : 40)));
        std::vector<UserRecord> users;
        for (int u = 0; u < 40; ++u)
            users.push_back(User(RandomText(random, kUserKeyUnits), u"x"));

        GroupMemberScan scan;
        StartGroupMemberScan(scan, groups.data(), static_cast<std::int16_t>(groups.size()));
        bool testedDirectly = false;
        for (const UserRecord& user : users) {
            testedDirectly = testedDirectly || !scan.prepared;
            const bool expected = IsMemberOfAny(user, groups.data(), static_cast<std::int16_t>(groups.size()));
            ASSERT_EQ(IsInGroupMemberScan(scan, user), expected) << "seed " << seed;
        }
        // 40 users are more than three lists' worth of direct tests.
        EXPECT_TRUE(testedDirectly) << "seed " << seed;
        EXPECT_TRUE(scan.prepared && scan.set.indexed) << "seed " << seed;
    }
}

TEST(GroupMemberScan, APassWithoutGroupsNamesNobody)
{
    GroupMemberScan scan;
    StartGroupMemberScan(scan, nullptr, 0);
    EXPECT_FALSE(IsInGroupMemberScan(scan, User(u"U1", u"x")));
    EXPECT_FALSE(IsInGroupMemberScan(scan, User(u"", u"x")));
}

TEST(GroupMemberSet, SevenUnitKeysThatDifferOnlyInTheirLastUnitsStayApart)
{
    // Units 5 to 7 of a key go into the second half of its packed form.
    const GroupRecord group = Group(u"G", u"ABCDEFG;ABCD;ABCDE;\xFFFF\xFFFF\xFFFF\xFFFF\xFFFF\xFFFF\xFFFF;");
    GroupMemberSet set;
    PrepareGroupMemberSet(set, &group, 1, nullptr);
    ASSERT_TRUE(set.indexed);
    for (const std::u16string key : {u"ABCDEFG", u"ABCD", u"ABCDE", u"\xFFFF\xFFFF\xFFFF\xFFFF\xFFFF\xFFFF\xFFFF"})
        EXPECT_TRUE(IsInGroupMemberSet(set, User(key, u"x")));
    for (const std::u16string key : {u"ABCDEFH", u"ABCDEF", u"ABC", u"ABCDEG", u"\xFFFF\xFFFF\xFFFF\xFFFF\xFFFF\xFFFF"})
        EXPECT_FALSE(IsInGroupMemberSet(set, User(key, u"x")));
}

}  // namespace
