/*
 * Checks how AssembleRecipientArray merges chosen users, typed destinations and members of chosen
 * groups into one block of user records. Each test fills a DestinationList, whose Sources() lends
 * its vectors to the function under test; Assemble runs that on a fresh TestHeap and copies the
 * outcome out. Results are compared byte for byte with the expected records, so order, spare
 * records and length all count. The last tests cover an empty list, repeated assembly from the
 * same sources, and a failing heap.
 */
#include "faxsheet/core/recipient_array.h"

#include <gtest/gtest.h>

#include "tests/native/test_records.h"

namespace {

using testing_records::Bytes;
using testing_records::BytesOf;
using testing_records::Group;
using testing_records::TestHeap;
using testing_records::User;

// Groups refer to users by these keys, so a member list "U4;U1;" selects kDee and kAnn.
const UserRecord kAnn = User(u"U1", u"Ann", u"111");
const UserRecord kBob = User(u"U2", u"Bob", u"222");
const UserRecord kCid = User(u"U3", u"Cid", u"333");
const UserRecord kDee = User(u"U4", u"Dee", u"444");
// A typed destination carries no key, so no group entry can match it.
const UserRecord kTyped = User(u"", u"Typed", u"555");
const UserRecord kZero = User(u"", u"");

// The destination list of a sheet, as plain vectors.
struct DestinationList {
    Bytes chosenStorage = Bytes(32, 0);  // the empty storage a sheet starts with
    // Counted in records, while the storage size is in bytes; the storage may hold more records
    // than this count.
    std::int16_t chosenCount = 0;
    std::vector<UserRecord> typed;
    std::vector<UserRecord> available;
    std::vector<GroupRecord> groups;

    void Choose(std::vector<UserRecord> chosen, std::size_t spareRecords = 0)
    {
        // Taken before the resize, so spare records enlarge the storage but not the count: two
        // chosen and one spare give three records and a count of 2.
        chosenCount = static_cast<std::int16_t>(chosen.size());
        chosen.resize(chosen.size() + spareRecords, kZero);
        chosenStorage = BytesOf(chosen);
    }
    RecipientSources Sources() const
    {
        // The pointers refer to this object's vectors, so the result may be used only while the
        // list lives and its vectors are not resized.
        return {chosenStorage.data(), chosenStorage.size(), chosenCount,
                typed.data(),         static_cast<std::int16_t>(typed.size()),
                available.data(),     static_cast<std::int16_t>(available.size()),
                groups.data(),        static_cast<std::int16_t>(groups.size())};
    }
};

struct Assembled {
    bool built = false;
    Bytes content;
    // No valid count is negative, so -1 shows that nothing was written.
    std::int16_t count = -1;
};

Assembled Assemble(const DestinationList& list)
{
    TestHeap heap;
    Assembled result;
    void* storage = nullptr;
    result.built = AssembleRecipientArray(list.Sources(), heap.heap(), storage, result.count);
    // The content has to be copied out here, because the heap ends with this function.
    if (result.built)
        result.content = heap.Content(storage);
    return result;
}

TEST(RecipientArray, ListsChosenThenTypedThenGroupMembers)
{
    struct Case {
        const char* what;
        DestinationList list;
        std::vector<UserRecord> expected;  // the whole file
        std::int16_t count;
    };
    auto list = [](std::vector<UserRecord> chosen, std::size_t spare, std::vector<UserRecord> typed,
                   std::vector<UserRecord> available, std::vector<GroupRecord> groups) {
        DestinationList l;
        // Choose with nothing would swap the 32 zero bytes for storage of length zero, so an empty
        // choice without spares skips it.
        if (!chosen.empty() || spare > 0)
            l.Choose(chosen, spare);
        l.typed = typed;
        l.available = available;
        l.groups = groups;
        return l;
    };
    // Spare records survive only when nothing is appended: the first case keeps its zero record,
    // the second overwrites it with kTyped. Members follow the order of the available users, not
    // of the group's keys, so "U4;U1;" yields kAnn before kDee.
    const Case cases[] = {
        {"three chosen, one removed: the zero record stays, count 2",
         list({kAnn, kCid}, 1, {}, {kBob, kDee}, {}), {kAnn, kCid, kZero}, 2},
        {"chosen, typed and members in that order, storage exactly the records",
         list({kCid}, 1, {kTyped}, {kAnn, kBob, kDee}, {Group(u"G", u"U4;U1;")}), {kCid, kTyped, kAnn, kDee}, 4},
        {"a member of two chosen groups is written once, at its place among the users",
         list({}, 0, {}, {kAnn, kBob, kCid}, {Group(u"G1", u"U2;U3;"), Group(u"G2", u"U3;U2;")}), {kBob, kCid}, 2},
        {"a chosen user in a chosen group is written once, among the chosen",
         list({kBob}, 0, {}, {kAnn, kCid}, {Group(u"G", u"U2;U3;")}), {kBob, kCid}, 2},
        {"a group without members, or whose members were all chosen, adds nothing",
         list({kAnn}, 0, {}, {kBob}, {Group(u"Empty", u""), Group(u"Chosen", u"U1;")}), {kAnn}, 1},
        {"the same fax number typed twice is written twice",
         list({}, 0, {kTyped, kTyped}, {kAnn}, {}), {kTyped, kTyped}, 2},
        {"a key that no user carries adds nobody",
         list({kBob}, 0, {}, {kAnn}, {Group(u"G", u"U9;")}), {kBob}, 1},
        {"a last key without its \";\" does not count",
         list({}, 0, {}, {kAnn, kBob}, {Group(u"G", u"U1;U2")}), {kAnn}, 1},
        {"typed destinations alone replace the empty storage by exactly their records",
         list({}, 0, {kTyped}, {}, {}), {kTyped}, 1},
    };
    for (const Case& c : cases) {
        const Assembled result = Assemble(c.list);
        ASSERT_TRUE(result.built) << c.what;
        EXPECT_EQ(result.count, c.count) << c.what;
        EXPECT_EQ(result.content, BytesOf(c.expected)) << c.what;
        // The count computed without building the array must agree with the assembled one.
        EXPECT_EQ(CountRecipients(c.list.Sources()), c.count) << c.what;
    }
}

TEST(RecipientArray, NothingChosenKeepsTheEmptyStorage)
{
    const Assembled result = Assemble(DestinationList{});
    ASSERT_TRUE(result.built);
    EXPECT_EQ(result.count, 0);
    EXPECT_EQ(result.content, Bytes(32, 0));
}

TEST(RecipientArray, SourcesStayAsTheyWereSoATriedAgainSaveGivesTheSameArray)
{
    DestinationList list;
    // Two spare records make room for exactly the two that follow, kTyped and kCid, so an assembly
    // that wrote into the source storage would show up below.
    list.Choose({kAnn}, 2);
    list.typed = {kTyped};
    list.available = {kBob, kCid};
    list.groups = {Group(u"G", u"U3;")};
    const Bytes chosenBefore = list.chosenStorage;
    const Bytes typedBefore = BytesOf(list.typed);

    const Assembled first = Assemble(list);
    const Assembled second = Assemble(list);
    ASSERT_TRUE(first.built && second.built);
    EXPECT_EQ(first.content, BytesOf(std::vector<UserRecord>{kAnn, kTyped, kCid}));
    EXPECT_EQ(second.content, first.content);
    EXPECT_EQ(second.count, first.count);
    EXPECT_EQ(list.chosenStorage, chosenBefore);
    EXPECT_EQ(BytesOf(list.typed), typedBefore);
}

TEST(RecipientArray, AHeapFailureLeavesNoBlockBehind)
{
    DestinationList list;
    list.Choose({kAnn});
    list.typed = {kTyped, kTyped};
    list.available = {kBob};
    list.groups = {Group(u"G", u"U2;")};
    // The list yields four records: one chosen, two typed and one member. Every limit from 0 to 3
    // must make the assembly fail.
    for (int failAfter = 0; failAfter < 4; ++failAfter) {
        TestHeap heap;
        heap.failAfter = failAfter;
        void* storage = nullptr;
        std::int16_t count = -1;
        EXPECT_FALSE(AssembleRecipientArray(list.Sources(), heap.heap(), storage, count)) << failAfter;
        // On failure both outputs keep the caller's values, and blocks obtained before the failing
        // step must have been released.
        EXPECT_EQ(storage, nullptr);
        EXPECT_EQ(count, -1);
        EXPECT_EQ(heap.LiveBlocks(), 0u) << failAfter;
    }
}

}  // namespace
