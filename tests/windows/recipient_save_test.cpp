// The save writes the recipient array assembled from a sheet context's
// destination list, on the process heap, and leaves the list as it was.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstring>
#include <cwchar>

#include "faxsheet/base/heap_block.h"
#include "faxsheet/core/sheet_context.h"
#include "faxsheet/base/settings_store.h"
#include "faxsheet/core/sheet_save.h"
#include "faxsheet/base/record_arrays.h"
#include "tests/windows/sheet_fixture.h"

namespace {

// Goes into the context as modelPrefix and into the cleanup and the lookups below, so the save,
// the deletion and the checks meet on the same settings and files. The recipient file, for one,
// ends in SAVETESTREC.DAT.
const std::wstring kPrefix = L"SAVETEST";

// Starts from a zeroed record so that the fields left unset hold fixed bytes: the tests compare
// records byte by byte.
UserRecord Person(const char16_t* key, const char16_t* name, const char16_t* fax)
{
    UserRecord user = ZeroRecord<UserRecord>();
    StoreInSlot(user.userKey, key);
    StoreInSlot(user.name, name);
    StoreInSlot(user.faxNumber, fax);
    return user;
}

// The members are user keys, each ended by a semicolon, as in "U1;U4;".
GroupRecord Team(const char16_t* name, const char16_t* members)
{
    GroupRecord group = ZeroRecord<GroupRecord>();
    StoreInSlot(group.groupName, name);
    StoreInSlot(group.memberKeys, members);
    return group;
}

// Gives back a heap block even for an empty list, with count restarted at 0. A block already held
// by the context has to be freed before its pointer is replaced by this one.
template <typename Record>
Record* ArrayOf(std::initializer_list<Record> records, std::int16_t& count)
{
    void* storage = AllocateZeroed(kEmptyFileBlockBytes);
    count = 0;
    for (const Record& record : records)
        EXPECT_TRUE(AppendRecord(storage, count, &record, sizeof record, ProcessHeapBlocks()));
    return static_cast<Record*>(storage);
}

// Takes the size from the block, not from a record count, so bytes behind the last counted record
// are compared too.
harness::Bytes BlockBytes(const void* block)
{
    const auto* at = static_cast<const std::uint8_t*>(block);
    return harness::Bytes(at, at + BlockSize(block));
}

const UserRecord kAnn = Person(u"U1", u"Ann", u"111");
const UserRecord kBob = Person(u"U2", u"Bob", u"222");
const UserRecord kCid = Person(u"U3", u"Cid", u"333");
const UserRecord kDee = Person(u"U4", u"Dee", u"444");
const UserRecord kTyped = Person(u"", u"Typed", u"555");

class RecipientSaveTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Cleared here as well as in TearDown, because a run that broke off leaves its settings
        // and files behind, and the retry test needs CountPout to be absent at first.
        harness::DeleteSettings(kPrefix);
        harness::DeleteDataFiles(kPrefix);
        context = static_cast<SheetContext*>(AllocateZeroed(sizeof(SheetContext)));
        std::wcscpy(context->modelPrefix, kPrefix.c_str());
        context->counts = static_cast<CountRecord*>(AllocateZeroed(sizeof(CountRecord)));
        // The fifth byte starts at 9, which neither test expects, so a save that left it alone
        // would be noticed. The other seven must come through unchanged: CountPout(2) is 1, 2, 3,
        // 4, 2, 0, 7, 0.
        const std::uint8_t countInfo[8] = {1, 2, 3, 4, 9, 0, 7, 0};
        std::memcpy(context->counts, countInfo, sizeof countInfo);
        context->coverSettings = static_cast<CoverSheetSettings*>(AllocateZeroed(sizeof(CoverSheetSettings)));
        context->destinationUsers = ArrayOf<UserRecord>({}, context->destinationUserCount);
        context->typedDestinations = ArrayOf<UserRecord>({}, context->typedDestinationCount);
        context->availableUsers = ArrayOf<UserRecord>({}, context->availableUserCount);
        context->destinationGroups = ArrayOf<GroupRecord>({}, context->destinationGroupCount);
    }
    void TearDown() override
    {
        ReleaseSheetContext(context);
        harness::DeleteSettings(kPrefix);
        harness::DeleteDataFiles(kPrefix);
    }

    std::wstring RecipientFile() const { return harness::DataFolder() + kPrefix + L"REC.DAT"; }
    // The file is expected to be the records back to back, with no header or separator.
    harness::Bytes Recipients(std::initializer_list<UserRecord> records) const
    {
        harness::Bytes bytes;
        for (const UserRecord& record : records) {
            const harness::Bytes one = harness::BytesOf(record);
            bytes.insert(bytes.end(), one.begin(), one.end());
        }
        return bytes;
    }
    harness::Bytes CountPout(std::uint8_t recipients) const { return {1, 2, 3, 4, recipients, 0, 7, 0}; }

    SheetContext* context = nullptr;
};

TEST_F(RecipientSaveTest, ThreeChosenOneRemovedKeepsTheZeroRecordBehind)
{
    FreeBlock(context->destinationUsers);
    context->destinationUsers = ArrayOf<UserRecord>({kAnn, kBob, kCid}, context->destinationUserCount);
    // Index 1 is Bob. The call is not given the count, so the test lowers it itself, from 3 to 2.
    RemoveRecordAt(context->destinationUsers, BlockSize(context->destinationUsers), sizeof(UserRecord), 1);
    --context->destinationUserCount;

    ASSERT_TRUE(SaveSheetResults(context));
    // Three records are expected although the count is 2: Cid has moved into Bob's place and the
    // freed third place is written as zeros.
    EXPECT_EQ(harness::ReadFileBytes(RecipientFile()), Recipients({kAnn, kCid, ZeroRecord<UserRecord>()}));
    EXPECT_EQ(harness::ReadValue(kPrefix, L"CountPout"), CountPout(2));
}

TEST_F(RecipientSaveTest, ARetriedSaveWritesTheSameRecipientsAndLeavesTheListAlone)
{
    FreeBlock(context->destinationUsers);
    context->destinationUsers = ArrayOf<UserRecord>({kCid, kAnn}, context->destinationUserCount);
    // Takes Ann out again, so the list counts one record, Cid, in a block made for two.
    RemoveRecordAt(context->destinationUsers, BlockSize(context->destinationUsers), sizeof(UserRecord), 1);
    --context->destinationUserCount;
    FreeBlock(context->typedDestinations);
    context->typedDestinations = ArrayOf<UserRecord>({kTyped}, context->typedDestinationCount);
    FreeBlock(context->availableUsers);
    context->availableUsers = ArrayOf<UserRecord>({kBob, kDee, kAnn}, context->availableUserCount);
    FreeBlock(context->destinationGroups);
    context->destinationGroups = ArrayOf<GroupRecord>({Team(u"G", u"U1;U4;")}, context->destinationGroupCount);
    const harness::Bytes chosenBefore = BlockBytes(context->destinationUsers);
    // Typed follows Cid directly, with no zero record between them. The group "U1;U4;" then adds
    // its members in the order of the available users, Dee before Ann, and Bob is left out as no
    // member: four records.
    const harness::Bytes expected = Recipients({kCid, kTyped, kDee, kAnn});

    // The first save fails: the recipient file is held open without sharing.
    HANDLE held = CreateFileW(RecipientFile().c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_ALWAYS, 0,
                              nullptr);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    EXPECT_FALSE(SaveSheetResults(context));
    CloseHandle(held);
    // A failed recipient file must also keep the count out of the settings.
    EXPECT_FALSE(harness::ReadValue(kPrefix, L"CountPout").has_value());

    // The second round shows that the assembled array is not put back into the context; otherwise
    // the typed user and the members would be added again and the count would pass 4.
    for (int attempt = 0; attempt < 2; ++attempt) {
        ASSERT_TRUE(SaveSheetResults(context)) << attempt;
        EXPECT_EQ(harness::ReadFileBytes(RecipientFile()), expected) << attempt;
        EXPECT_EQ(harness::ReadValue(kPrefix, L"CountPout"), CountPout(4)) << attempt;
    }
    EXPECT_EQ(context->destinationUserCount, 1);
    EXPECT_EQ(context->typedDestinationCount, 1);
    EXPECT_EQ(BlockBytes(context->destinationUsers), chosenBefore);
}

}  // namespace
