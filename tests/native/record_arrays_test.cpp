/*
 * Checks adding a record to a counted array and removing one from it. AppendRecord works on a heap
 * block and may replace it, so it takes the storage pointer and the count by reference;
 * RemoveRecordAt works in place and leaves size and count to its caller. TestHeap remembers block
 * sizes, so comparing the content also proves how long the storage is.
 */
#include "faxsheet/base/record_arrays.h"

#include <gtest/gtest.h>

#include "tests/native/test_records.h"

namespace {

using testing_records::Bytes;
using testing_records::BytesOf;
using testing_records::TestHeap;
using testing_records::User;

const UserRecord kA = User(u"A", u"Ann");
const UserRecord kB = User(u"B", u"Bob");
const UserRecord kC = User(u"C", u"Cid");
const UserRecord kZero = User(u"", u"");

TEST(RecordArrays, AppendSizesTheStorageToExactlyTheCountedRecords)
{
    struct Case {
        const char* what;
        std::size_t storageBytes;  // before; the first `count` records are A, B, ...
        std::int16_t count;
    } cases[] = {
        {"empty storage of 32 zero bytes", 32, 0},
        {"storage of exactly its records", 2 * 940, 2},
        {"storage with a zero record behind the count shrinks", 3 * 940, 2},
        {"storage with several spare records shrinks", 5 * 940, 1},
    };
    const UserRecord records[] = {kA, kB, kC};
    for (const Case& c : cases) {
        TestHeap heap;
        Bytes before(c.storageBytes, 0);
        // Only the counted records are filled in. The rest stays zero, as spare room that the
        // append has to drop.
        std::memcpy(before.data(), records, c.count * sizeof(UserRecord));
        void* storage = heap.Block(before);
        std::int16_t count = c.count;

        ASSERT_TRUE(AppendRecord(storage, count, &kC, sizeof kC, heap.heap())) << c.what;
        EXPECT_EQ(count, c.count + 1) << c.what;
        // The expected bytes are count + 1 records and nothing more: storage of 5 * 940 = 4700
        // bytes with a count of 1 must end as 1880 bytes.
        Bytes expected = BytesOf(records, c.count);
        const Bytes added = BytesOf(&kC, 1);
        expected.insert(expected.end(), added.begin(), added.end());
        EXPECT_EQ(heap.Content(storage), expected) << c.what;
    }
}

TEST(RecordArrays, AppendChangesNothingWhenItCannot)
{
    TestHeap heap;
    void* storage = heap.Block(BytesOf(&kA, 1));
    const Bytes before = heap.Content(storage);

    std::int16_t count = 1;
    heap.failAfter = 0;
    EXPECT_FALSE(AppendRecord(storage, count, &kB, sizeof kB, heap.heap()));
    EXPECT_EQ(count, 1);
    EXPECT_EQ(heap.Content(storage), before);

    // Heap calls succeed again from here, so the refusal can only come from the count: one more
    // than INT16_MAX does not fit the 16-bit field.
    heap.failAfter = -1;
    count = INT16_MAX;
    EXPECT_FALSE(AppendRecord(storage, count, &kB, sizeof kB, heap.heap()));
    EXPECT_EQ(count, INT16_MAX);
    EXPECT_EQ(heap.Content(storage), before);
}

TEST(RecordArrays, RemoveClosesTheGapAndZeroesTheLastRecord)
{
    struct Case {
        std::size_t index;
        std::vector<UserRecord> expected;
    } cases[] = {
        {0, {kB, kC, kZero}},
        {1, {kA, kC, kZero}},
        {2, {kA, kB, kZero}},
        {3, {kA, kB, kC}},  // no such slot: unchanged
    };
    for (const Case& c : cases) {
        std::vector<UserRecord> storage = {kA, kB, kC};
        // The function is given no count, only the size of the storage, so the zeroed record is
        // the last one of the storage.
        RemoveRecordAt(storage.data(), 3 * sizeof(UserRecord), sizeof(UserRecord), c.index);
        EXPECT_EQ(BytesOf(storage), BytesOf(c.expected)) << "slot " << c.index;
    }
}

TEST(RecordArrays, RemoveFromStorageWithACutRecordAtItsEnd)
{
    // A file image of two records and 100 bytes of a third: the last 940
    // bytes of the storage become zero, its size stays.
    Bytes storage = BytesOf(std::vector<UserRecord>{kA, kB});
    storage.resize(2 * 940 + 100, 0x55);
    // The storage has 1980 bytes. Removing slot 0 moves the 1040 bytes behind it to the front: Bob
    // to 0..939 and the cut record's 0x55 bytes to 940..1039. The last 940 bytes, 1040..1979, are
    // then zeroed.
    RemoveRecordAt(storage.data(), storage.size(), 940, 0);

    Bytes expected = BytesOf(&kB, 1);
    expected.resize(2 * 940 + 100, 0x55);
    std::fill(expected.end() - 940, expected.end(), 0);
    EXPECT_EQ(storage, expected);

    // A slot that does not fit wholly in the storage is left alone.
    const Bytes before = storage;
    // Slot 2 would cover bytes 1880 to 2819, but the storage ends at 1980.
    RemoveRecordAt(storage.data(), storage.size(), 940, 2);
    EXPECT_EQ(storage, before);
}

}  // namespace
