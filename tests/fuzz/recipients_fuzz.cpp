// The address book as the host hands it over (counts and the user and group
// files, of any length), through the count bounds, group membership, the
// member set, the recipient count and assembly, and the list order.
//
// The files are copied into blocks of exactly their size, so that a read past
// a record array's end is caught.
#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "faxsheet/base/address_records.h"
#include "faxsheet/base/record_arrays.h"
#include "faxsheet/base/record_counts.h"
#include "faxsheet/core/group_member_set.h"
#include "faxsheet/core/group_membership.h"
#include "faxsheet/core/recipient_array.h"
#include "faxsheet/destinations/list_order.h"
#include "faxsheet/destinations/row_identifiers.h"
#include "tests/fuzz/fuzz_check.h"
#include "tests/native/test_records.h"

namespace {

using testing_records::TestHeap;

constexpr std::size_t kMaxFileRecords = 12;

struct Block {
    std::unique_ptr<std::uint8_t[]> bytes;
    std::size_t size = 0;
};

// The length is drawn in bytes, not records, so a file may end in the middle of a record: with
// records of 100 bytes, 250 gives two whole ones and a part.
Block TakeFile(FuzzedDataProvider& input, std::size_t recordSize)
{
    const std::size_t wanted = input.ConsumeIntegralInRange<std::size_t>(0, kMaxFileRecords * recordSize);
    Block block;
    // Cut to what is left after the length is drawn: ConsumeData copies no more than that, and a
    // larger block would end in uninitialised bytes.
    block.size = std::min(wanted, input.remaining_bytes());
    block.bytes.reset(new std::uint8_t[block.size]);
    input.ConsumeData(block.bytes.get(), block.size);
    return block;
}

template <std::size_t Units>
std::u16string_view SlotView(const char16_t (&slot)[Units])
{
    // A slot filled to its last unit has no terminator, so the scan stops at Units as well.
    std::size_t length = 0;
    while (length < Units && slot[length] != 0)
        ++length;
    return std::u16string_view(slot, length);
}

template <std::size_t Units>
std::u16string Slot(const char16_t (&slot)[Units])
{
    return std::u16string(SlotView(slot));
}

// The membership rule written out plainly: the key is a whole entry of the
// list, one that a ";" ends ("K1;K2;"): ";" + key + ";" in ";" + list.
bool NamesUser(const GroupRecord& group, const UserRecord& user)
{
    const std::u16string_view key = SlotView(user.userKey);
    // An empty key would be found at every position, and a key that fills its slot has no
    // terminator; the rule lets neither name a user.
    if (key.empty() || key.size() == kUserKeyUnits)
        return false;
    const std::u16string_view list = SlotView(group.memberKeys);
    // Goes on past a match that is only part of an entry. For K1 in "K11;K1;" the match at 0 is
    // followed by "1" and fails; the search from 1 finds 4, after a ";" and before one, and
    // succeeds.
    for (std::size_t at = list.find(key); at != std::u16string_view::npos; at = list.find(key, at + 1)) {
        const bool startsEntry = at == 0 || list[at - 1] == u';';
        // The bound comes first, since a match at the very end of the list has no unit after it;
        // such an entry, without its ";", does not count.
        const bool endsEntry = at + key.size() < list.size() && list[at + key.size()] == u';';
        if (startsEntry && endsEntry)
            return true;
    }
    return false;
}

bool NamedByAny(const std::vector<GroupRecord>& groups, const GroupRecord* extra, const UserRecord& user)
{
    if (extra != nullptr && NamesUser(*extra, user))
        return true;
    return std::any_of(groups.begin(), groups.end(), [&](const GroupRecord& group) { return NamesUser(group, user); });
}

bool SameRecord(const void* a, const void* b, std::size_t size)
{
    return std::memcmp(a, b, size) == 0;
}

void CheckMembership(const UserRecord* users, std::int16_t userCount, const std::vector<GroupRecord>& chosenGroups,
                     const GroupRecord* extra)
{
    GroupMemberSet set;
    PrepareGroupMemberSet(set, chosenGroups.data(), static_cast<std::int16_t>(chosenGroups.size()), extra);
    int expected = 0;
    for (std::int16_t u = 0; u < userCount; ++u) {
        const bool named = NamedByAny(chosenGroups, extra, users[u]);
        FUZZ_CHECK(IsInGroupMemberSet(set, users[u]) == named);
        // This function takes no extra group, so the model is asked without it; a user whom only
        // the extra group names is true above and false here.
        FUZZ_CHECK(IsMemberOfAny(users[u], chosenGroups.data(), static_cast<std::int16_t>(chosenGroups.size())) ==
                   NamedByAny(chosenGroups, nullptr, users[u]));
        for (const GroupRecord& group : chosenGroups)
            FUZZ_CHECK(IsGroupMember(users[u], group) == NamesUser(group, users[u]));
        expected += named ? 1 : 0;
    }
    FUZZ_CHECK(CountGroupMembers(set, users, userCount) == expected);
}

struct Destinations {
    std::vector<std::uint8_t> chosenStorage;
    std::int16_t chosenCount = 0;
    std::vector<UserRecord> typed;
    std::vector<UserRecord> available;
    std::vector<GroupRecord> groups;

    // Lends pointers into the vectors, so the list must outlive the result and not be changed
    // while it is in use.
    RecipientSources Sources() const
    {
        return {chosenStorage.data(), chosenStorage.size(), chosenCount,
                typed.data(),         static_cast<std::int16_t>(typed.size()),
                available.data(),     static_cast<std::int16_t>(available.size()),
                groups.data(),        static_cast<std::int16_t>(groups.size())};
    }
};

void CheckAssembly(const Destinations& list, FuzzedDataProvider& input)
{
    const RecipientSources sources = list.Sources();
    const int counted = CountRecipients(sources);

    TestHeap heap;
    heap.failAfter = input.ConsumeIntegralInRange<int>(-1, 8);
    const bool mayFail = heap.failAfter >= 0;
    // The null and the -1 are markers: a failed assembly must leave both as they are and keep no
    // block.
    void* storage = nullptr;
    std::int16_t count = -1;
    if (!AssembleRecipientArray(sources, heap.heap(), storage, count)) {
        FUZZ_CHECK(storage == nullptr && count == -1);
        FUZZ_CHECK(heap.LiveBlocks() == 0);
        // Without a planned heap failure the only ground for refusal is a total above INT16_MAX.
        FUZZ_CHECK(mayFail || counted > INT16_MAX);
        return;
    }
    FUZZ_CHECK(count == counted);

    // The chosen storage whole, then the typed destinations, then the
    // available users a chosen group names, in their order.
    std::vector<const UserRecord*> appended;
    for (const UserRecord& typed : list.typed)
        appended.push_back(&typed);
    for (const UserRecord& user : list.available) {
        if (NamedByAny(list.groups, nullptr, user))
            appended.push_back(&user);
    }
    FUZZ_CHECK(count == list.chosenCount + static_cast<int>(appended.size()));
    const std::size_t size = heap.SizeOf(storage);
    const auto* bytes = static_cast<const std::uint8_t*>(storage);
    // With nothing to append, the result is the chosen storage byte for byte, records beyond its
    // count included: three stored with a count of two stay three.
    if (appended.empty()) {
        FUZZ_CHECK(size == list.chosenStorage.size());
        FUZZ_CHECK(size == 0 || SameRecord(bytes, list.chosenStorage.data(), size));
    } else {
        // Once something is appended, the records beyond the chosen count are dropped. Two chosen
        // in a storage of four plus one typed give three records, the typed one at index 2.
        FUZZ_CHECK(size == static_cast<std::size_t>(count) * sizeof(UserRecord));
        const std::size_t chosenBytes = static_cast<std::size_t>(list.chosenCount) * sizeof(UserRecord);
        FUZZ_CHECK(chosenBytes == 0 || SameRecord(bytes, list.chosenStorage.data(), chosenBytes));
        for (std::size_t i = 0; i < appended.size(); ++i)
            FUZZ_CHECK(SameRecord(bytes + chosenBytes + i * sizeof(UserRecord), appended[i], sizeof(UserRecord)));
    }
    heap.heap().release(storage);
}

int CompareTexts(const char16_t* a, const char16_t* b)
{
    return std::u16string(a).compare(b);
}

// Sorted by the order's own rule, and stable.
void CheckListOrder(const UserRecord* users, std::int16_t userCount, const Destinations& list, int direction)
{
    std::vector<std::u16string> texts;
    std::vector<ListRowKey> rows;
    // Must cover all the rows, which keep c_str() pointers: a reallocation would move short texts
    // held inside the string objects. A group adds its own row and at most one for each user, so 3
    // users, 1 typed and 2 groups need up to 3 + 1 + 2 * 4 = 12.
    texts.reserve(userCount + list.typed.size() + list.groups.size() * (userCount + 1));
    auto add = [&](std::int32_t identifier, bool memberRow, std::u16string text) {
        texts.push_back(std::move(text));
        rows.push_back({identifier, memberRow, texts.back().c_str()});
    };
    for (std::size_t g = 0; g < list.groups.size(); ++g) {
        add(kGroupIdentifierBase + static_cast<std::int32_t>(g), false, Slot(list.groups[g].groupName));
        for (std::int16_t u = 0; u < userCount; ++u) {
            // A member row carries its group's identifier, not the user's, which ties it to the
            // group in the order.
            if (IsGroupMember(users[u], list.groups[g]))
                add(kGroupIdentifierBase + static_cast<std::int32_t>(g), true, Slot(users[u].name));
        }
    }
    for (std::size_t t = 0; t < list.typed.size(); ++t)
        add(kTypedIdentifierBase + static_cast<std::int32_t>(t), false, Slot(list.typed[t].name));
    for (std::int16_t u = 0; u < userCount; ++u)
        add(u, false, Slot(users[u].name));

    const std::vector<std::size_t> order = ListOrder(rows, direction, CompareTexts);
    FUZZ_CHECK(order.size() == rows.size());
    std::vector<bool> seen(rows.size(), false);
    for (std::size_t index : order) {
        FUZZ_CHECK(index < rows.size() && !seen[index]);
        seen[index] = true;
    }
    const int sign = direction < 0 ? -1 : 1;
    // A group's own row is added before its member rows, so the first row with an identifier gives
    // the group's name, and members are placed among other groups by that and not by their own.
    auto firstText = [&](std::int32_t identifier) {
        return std::find_if(rows.begin(), rows.end(), [&](const ListRowKey& row) { return row.identifier == identifier; })
            ->text;
    };
    // -1, 0 or 1 as row a goes before, ties with or goes after row b.
    auto rank = [&](const ListRowKey& a, const ListRowKey& b) {
        // Higher identifier classes come first whatever the direction.
        if (a.identifier / kIdentifierClassSpan != b.identifier / kIdentifierClassSpan)
            return a.identifier / kIdentifierClassSpan > b.identifier / kIdentifierClassSpan ? -1 : 1;
        if (a.identifier != b.identifier) {
            const int byText = CompareTexts(firstText(a.identifier), firstText(b.identifier)) * sign;
            if (byText != 0)
                return byText < 0 ? -1 : 1;
            // Equal texts fall back to the lower identifier, which the direction does not turn
            // round: two groups named "Ops" keep their order both ways.
            return a.identifier < b.identifier ? -1 : 1;
        }
        // The group's own row precedes its members in both directions; only the members among
        // themselves follow the sign.
        if (a.memberRow != b.memberRow)
            return a.memberRow ? 1 : -1;
        const int byText = CompareTexts(a.text, b.text) * sign;
        return byText < 0 ? -1 : byText > 0 ? 1 : 0;
    };
    // Comparing neighbours is enough, since the ranking is transitive. A tie, such as two members
    // of one name in a group, must keep the order of adding.
    for (std::size_t i = 1; i < order.size(); ++i) {
        const int r = rank(rows[order[i - 1]], rows[order[i]]);
        FUZZ_CHECK(r < 0 || (r == 0 && order[i - 1] < order[i]));
    }
}

UserRecord TypedDestination(FuzzedDataProvider& input)
{
    UserRecord user;
    // Zeroes the whole record, so the other fields are empty and the byte comparison in
    // CheckAssembly reads no indeterminate values.
    std::memset(&user, 0, sizeof user);
    const std::vector<std::uint8_t> bytes = input.ConsumeBytes<std::uint8_t>(input.ConsumeIntegralInRange(0, 40));
    // At most two bytes fewer than the slot are copied, which leaves the last unit zero as
    // terminator. An empty vector is passed over, as its data may be null.
    if (!bytes.empty())
        std::memcpy(user.name, bytes.data(), std::min(bytes.size(), sizeof user.name - 2));
    return user;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzedDataProvider input(data, size);
    const auto hostUserCount = input.ConsumeIntegral<std::int16_t>();
    const auto hostGroupCount = input.ConsumeIntegral<std::int16_t>();
    const Block userFile = TakeFile(input, sizeof(UserRecord));
    const Block groupFile = TakeFile(input, sizeof(GroupRecord));

    const std::int16_t userCount =
        BoundedRecordCount(hostUserCount, userFile.size, sizeof(UserRecord), kMaxAddressBookUsers);
    const std::int16_t groupCount = BoundedRecordCount(hostGroupCount, groupFile.size, sizeof(GroupRecord), INT16_MAX);
    const std::size_t heldUsers = userFile.size / sizeof(UserRecord);
    const std::size_t heldGroups = groupFile.size / sizeof(GroupRecord);
    // Five announced with two and a half records held gives 2, and -1 gives 0. The model leaves
    // out kMaxAddressBookUsers, which is right while that is not below the twelve records a file
    // can have.
    FUZZ_CHECK(static_cast<std::size_t>(userCount) ==
               (hostUserCount <= 0 ? 0 : std::min<std::size_t>(hostUserCount, heldUsers)));
    FUZZ_CHECK(static_cast<std::size_t>(groupCount) ==
               (hostGroupCount <= 0 ? 0 : std::min<std::size_t>(hostGroupCount, heldGroups)));
    const auto* users = reinterpret_cast<const UserRecord*>(userFile.bytes.get());
    const auto* groups = reinterpret_cast<const GroupRecord*>(groupFile.bytes.get());

    // The destination list: each user chosen one by one or left available,
    // some groups chosen, a few typed destinations.
    Destinations list;
    std::vector<UserRecord> chosen;
    chosen.reserve(userCount + 2);
    list.available.reserve(userCount);
    list.groups.reserve(groupCount);
    list.typed.reserve(3);
    for (std::int16_t u = 0; u < userCount; ++u)
        (input.ConsumeBool() ? chosen : list.available).push_back(users[u]);
    for (std::int16_t g = 0; g < groupCount; ++g) {
        if (input.ConsumeBool())
            list.groups.push_back(groups[g]);
    }
    const int typedCount = input.ConsumeIntegralInRange(0, 3);
    for (int t = 0; t < typedCount; ++t)
        list.typed.push_back(TypedDestination(input));
    // The chosen storage may hold zero records beyond its count.
    list.chosenCount = static_cast<std::int16_t>(chosen.size());
    // Comes after the count is taken, so the added zero records lengthen the storage only.
    chosen.resize(chosen.size() + input.ConsumeIntegralInRange(0, 2), UserRecord{});
    const auto* chosenBytes = reinterpret_cast<const std::uint8_t*>(chosen.data());
    list.chosenStorage.assign(chosenBytes, chosenBytes + chosen.size() * sizeof(UserRecord));

    // The last group of the file, which may be among the chosen ones too; its members must then
    // still count once.
    const GroupRecord* extra = groupCount > 0 && input.ConsumeBool() ? &groups[groupCount - 1] : nullptr;
    CheckMembership(users, userCount, list.groups, extra);
    CheckAssembly(list, input);
    CheckListOrder(users, userCount, list, input.ConsumeBool() ? 1 : -1);
    return 0;
}
