// A long seeded run of what a user may do on the Destination Settings page,
// checked after every step against what the rows show and a small model of
// the chosen groups' member lists; at the end OK, and the recipient file
// compared with an independent computation.
#include "faxsheet/destinations/row_identifiers.h"
#include "tests/windows/destination_page_driver.h"
#include "tests/windows/sheet_fixture.h"

#include <commctrl.h>

#include <algorithm>
#include <map>
#include <random>
#include <set>
#include <sstream>

namespace {

using namespace destinations;

// With 40 users the user rows alone stay below the limit of 50, so only runs that also collect
// more than ten typed destinations can reach the refusal of a group.
constexpr int kUsers = 40;
constexpr int kGroups = 8;
constexpr int kSteps = 120;

// The address book as written to disk, with lookups beside it. The index of a user in `users` is
// its slot, so `slotOfUser` leads from a row's name back to the full record.
struct Book {
    std::vector<UserRecord> users;
    std::vector<GroupRecord> groups;
    std::map<std::wstring, std::wstring> keyOfUser;     // name -> key
    std::map<std::wstring, std::wstring> membersOfGroup;  // name -> member list in the file
    std::map<std::wstring, int> slotOfUser;             // name -> slot in the user file
};

Book MakeBook(std::mt19937& random)
{
    Book book;
    std::vector<int> numbers(kUsers);
    for (int i = 0; i < kUsers; ++i)
        numbers[i] = i;
    // Names are dealt to the slots in shuffled order, so that a row's place by name, its slot and
    // its key differ. A mix-up of the three would otherwise go unnoticed.
    std::shuffle(numbers.begin(), numbers.end(), random);
    const wchar_t* companies[] = {L"Alder", L"Birch", L"Cedar", L""};
    for (int slot = 0; slot < kUsers; ++slot) {
        const std::wstring key = L"K" + std::to_wstring(slot);
        const std::wstring name = L"User " + std::to_wstring(100 + numbers[slot]);
        book.users.push_back(MakeUser(key, name, companies[random() % 4], std::to_wstring(5550000 + slot)));
        book.keyOfUser[name] = key;
        book.slotOfUser[name] = slot;
    }
    for (int g = 0; g < kGroups; ++g) {
        std::wstring members;
        const int size = static_cast<int>(random() % 9);
        // Keys are drawn from K0 to K44 while users have only K0 to K39, so a list can hold keys
        // that belong to nobody. The same key can also come up twice.
        for (int m = 0; m < size; ++m)
            members += L"K" + std::to_wstring(random() % (kUsers + 5)) + L";";
        if (!members.empty() && random() % 4 == 0)
            members.pop_back();  // a last key without its ";" names nobody
        // For 8 groups this gives A, F, C, H, E, B, G, D: names out of file order, each once,
        // because 5 and 8 share no factor. With a multiple of 5 for `kGroups` names would repeat
        // and `membersOfGroup` would lose entries.
        const std::wstring name = L"Group " + std::wstring(1, static_cast<wchar_t>(L'A' + (g * 5) % kGroups));
        book.groups.push_back(MakeGroup(name, members));
        book.membersOfGroup[name] = members;
    }
    return book;
}

// The membership rule, written out again: ";" + key + ";" in ";" + list.
bool Names(const std::wstring& members, const std::wstring& key)
{
    // The separators on both sides keep K1 from matching K12. The one put in front lets the first
    // key of the list match like the others.
    return (L";" + members).find(L";" + key + L";") != std::wstring::npos;
}

std::wstring WithoutMember(std::wstring members, const std::wstring& key)
{
    std::wstring list = L";" + members;
    const std::wstring pattern = L";" + key + L";";
    // Neighbouring keys share a separator, so each match shrinks to one ";" and the search starts
    // over, which also takes out duplicates. "K1;K1;K2;" without K1 goes from ";K1;K1;K2;" over
    // ";K1;K2;" to ";K2;", and the result is "K2;". An unterminated last key does not match and
    // stays.
    for (std::size_t at; (at = list.find(pattern)) != std::wstring::npos;)
        list.replace(at, pattern.size(), L";");
    return list.substr(1);
}

struct Typed {
    std::wstring name, fax;
};

// Plays one seeded run. `Step` performs an action and records in `chosenGroups_` what it does to
// groups; `Check` then compares both lists and the counter with that model and keeps the rows it
// saw; `Expected` turns the rows of the last `Check` into the recipient file. Where users and
// typed rows stand is read from the page, not modelled.
class RandomRun {
public:
    RandomRun(const Book& book, unsigned seed) : book_(book), random_(seed) {}

    void Drive(HWND sheet)
    {
        PageDriver page(sheet);
        // An ASSERT leaves only the function it stands in, so the loop has to ask for a fatal
        // failure itself.
        for (int step = 0; step < kSteps && !::testing::Test::HasFatalFailure(); ++step) {
            std::ostringstream what;
            Step(page, what);
            SCOPED_TRACE("step " + std::to_string(step) + ": " + what.str());
            Check(page);
        }
        // The `Check` after the extra row is needed although the steps are over: `Expected` works
        // from the rows of the last check and would miss this recipient.
        if (page.Counter() == L"0 / 50") {  // OK needs a recipient
            page.SetBoxes(L"Last", L"1");
            page.Add();
            Check(page);
        }
        ui::PressSheetButton(sheet, PSBTN_OK);
    }

    // The recipient file as the save must write it, and the recipient count.
    std::pair<harness::Bytes, int> Expected() const
    {
        // The order is part of the comparison: users of the right list, then typed rows, then
        // users still on the left whom a chosen group names. Within each part the maps iterate by
        // ascending identifier. A user on the left named by two chosen groups is written once.
        std::vector<UserRecord> records;
        for (const auto& [identifier, name] : lastRightUsers_)
            records.push_back(book_.users[book_.slotOfUser.at(name)]);
        for (const auto& [identifier, typed] : lastTyped_) {
            UserRecord record = MakeUser(L"", typed.name, L"", typed.fax);
            // The expected record of a typed row has an empty e-mail field, whatever `MakeUser`
            // put there.
            std::memset(record.emailAddress, 0, sizeof record.emailAddress);
            records.push_back(record);
        }
        for (const auto& [identifier, name] : lastLeftUsers_) {
            if (IsGroupMemberNow(name))
                records.push_back(book_.users[book_.slotOfUser.at(name)]);
        }
        return {RecordBytes(records), static_cast<int>(records.size())};
    }

private:
    // With nothing to choose from it returns -1 and draws no number. The sequence of actions thus
    // depends on the rows shown as well as on the seed.
    int Pick(int count) { return count <= 0 ? -1 : static_cast<int>(random_() % count); }

    std::wstring PickRow(const PageDriver& page, int listId, const std::function<bool(const Row&)>& wanted)
    {
        std::vector<std::wstring> names;
        for (const Row& row : page.Rows(listId)) {
            if (wanted(row))
                names.push_back(row.name);
        }
        const int at = Pick(static_cast<int>(names.size()));
        return at < 0 ? L"" : names[at];
    }

    // Asks the lists as edited during the run, not those in the book: a member removed from the
    // only chosen group that names it no longer counts.
    bool IsGroupMemberNow(const std::wstring& userName) const
    {
        for (const auto& [group, members] : chosenGroups_) {
            if (Names(members, book_.keyOfUser.at(userName)))
                return true;
        }
        return false;
    }

    int ModelCount(const std::vector<Row>& left, const std::vector<Row>& right) const
    {
        // Group and member rows do not count themselves. With 3 users and 2 typed rows on the
        // right, and chosen groups naming 4 users on the left, the result is 9, even if two groups
        // name the same user.
        int count = 0;
        for (const Row& row : right)
            count += row.image == kUser || row.image == kTyped ? 1 : 0;
        for (const Row& row : left)
            count += row.image == kUser && IsGroupMemberNow(row.name) ? 1 : 0;
        return count;
    }

    // Which rows a ">" on this row of the left list would add.
    int CountWithGroup(const PageDriver& page, const std::wstring& group) const
    {
        // The result is the total after the ">", not the increase. Users already counted through
        // another chosen group are not counted again: at 48, a group of 4 with 2 of them already
        // counted gives 50 and still fits.
        int count = 0;
        for (const Row& row : page.Rows(kDestinationList))
            count += row.image == kUser || row.image == kTyped ? 1 : 0;
        for (const Row& row : page.Rows(kUserList)) {
            if (row.image == kUser &&
                (IsGroupMemberNow(row.name) || Names(book_.membersOfGroup.at(group), book_.keyOfUser.at(row.name))))
                ++count;
        }
        return count;
    }

    // A member row carries the identifier of its group's row. The first loop finds that
    // identifier, the second the group row that has it. If no row matches, -1 remains, no group
    // has it, and the result is empty.
    static std::wstring GroupOfRow(const std::vector<Row>& rows, const std::wstring& name, int image)
    {
        int identifier = -1;
        for (const Row& row : rows) {
            if (row.name == name && row.image == image)
                identifier = row.identifier;
        }
        for (const Row& row : rows) {
            if (row.identifier == identifier && (row.image == kGroup || row.image == kGroupOpen))
                return row.name;
        }
        return L"";
    }

    // Each of the seven actions is equally likely. One that finds no suitable row, or is not
    // possible now, returns without effect, and the step is still checked.
    void Step(const PageDriver& page, std::ostringstream& what)
    {
        // `stoi` stops at the space, so "12 / 50" gives 12. This is the count before the action,
        // also where it is used after a removal below.
        const int counter = std::stoi(page.Counter());
        switch (Pick(7)) {
        case 0: {  // ">" on a user, a group or a member row
            const std::wstring name = PickRow(page, kUserList, [](const Row&) { return true; });
            if (name.empty() || !page.CanAdd())
                return;
            what << "> " << std::string(name.begin(), name.end());
            page.Choose(kUserList, name);
            // The name alone does not tell what kind of row was chosen, so the image is read from
            // the row that now has the focus.
            const int image = ui::ListImage(page.list(kUserList), page.FocusedRow(kUserList));
            if (image == kUser) {
                page.Add();
                return;
            }
            // A ">" on a member row adds the whole group it belongs to.
            const std::wstring group =
                image == kMember ? GroupOfRow(page.Rows(kUserList), name, kMember) : name;
            // Exactly 50 is still allowed. Beyond that a message box is expected, read and closed,
            // and `chosenGroups_` stays unchanged, so the next `Check` demands that the group did
            // not move.
            if (CountWithGroup(page, group) > kMaxRecipientCount) {
                ui::Click(page.control(kAddButton));
                auto box = ui::WaitForMessageBox();
                ASSERT_TRUE(box.has_value());
                EXPECT_EQ(box->text, L"Maximum 50 members can be selected at one time.");
                ui::CloseMessageBox(*box);
                return;
            }
            page.Add();
            // Starts from the list in the file, so a group that was edited, removed and added
            // again has all its members back.
            chosenGroups_[group] = book_.membersOfGroup.at(group);
            return;
        }
        case 1: {  // "<" on any row
            const std::wstring name = PickRow(page, kDestinationList, [](const Row&) { return true; });
            if (name.empty() || !page.CanRemove())
                return;
            what << "< " << std::string(name.begin(), name.end());
            page.Choose(kDestinationList, name);
            // The row is copied, and below its group looked up, before `Remove`; afterwards it may
            // be gone from the list.
            const Row row = page.Rows(kDestinationList)[page.FocusedRow(kDestinationList)];
            if (row.image == kMember) {
                const std::wstring group = GroupOfRow(page.Rows(kDestinationList), name, kMember);
                // Only this group's list loses the key. The user still counts if another chosen
                // group names it.
                chosenGroups_[group] = WithoutMember(chosenGroups_[group], row.key);
            } else if (row.image == kGroup || row.image == kGroupOpen) {
                chosenGroups_.erase(name);
            }
            page.Remove();
            // Removing a typed row is expected to put its name and fax number back into the boxes.
            if (row.image == kTyped) {
                EXPECT_EQ(page.BoxText(kNameBox), row.name);
                EXPECT_EQ(page.BoxText(kFaxBox), row.fax);
                if (Pick(2) == 0 && counter < kMaxRecipientCount)
                    page.Add();  // added again at once
                else
                    page.SetBoxes(L"", L"");
            }
            return;
        }
        case 2: {  // a typed destination
            if (counter >= kMaxRecipientCount)
                return;
            // Only 15 pairs of name and number exist, so a run is likely to enter the same
            // destination more than once.
            const std::wstring name = L"Typed " + std::to_wstring(Pick(5));
            const std::wstring fax = L"0" + std::to_wstring(Pick(3)) + L" 12-3";
            what << "typed " << std::string(name.begin(), name.end());
            page.SetBoxes(name, fax);
            page.Add();
            return;
        }
        case 3: {  // right-click a group or member row
            const int listId = Pick(2) == 0 ? kUserList : kDestinationList;
            const std::wstring name =
                PickRow(page, listId, [](const Row& row) { return row.identifier >= kGroupIdentifierBase; });
            if (name.empty())
                return;
            what << "right-click " << std::string(name.begin(), name.end());
            // The model is not touched here, so the next `Check` demands that a right-click
            // changes neither the set of chosen groups nor the count.
            page.RightClick(listId, name);
            return;
        }
        case 4: {  // a column header
            const int listId = Pick(2) == 0 ? kUserList : kDestinationList;
            const int column = Pick(3);
            what << "column " << column;
            page.ClickColumn(listId, column);
            return;
        }
        case 5: {  // a double-click on a user row (">" or "<")
            const int listId = Pick(2) == 0 ? kUserList : kDestinationList;
            // Limited to user rows because this case does not update `chosenGroups_`; their new
            // place is read from the lists.
            const std::wstring name = PickRow(page, listId, [](const Row& row) { return row.image == kUser; });
            if (name.empty())
                return;
            what << "double-click " << std::string(name.begin(), name.end());
            page.DoubleClick(listId, name);
            return;
        }
        default: {  // a click on a row
            const int listId = Pick(2) == 0 ? kUserList : kDestinationList;
            const std::wstring name = PickRow(page, listId, [](const Row&) { return true; });
            if (!name.empty())
                page.Choose(listId, name);
            return;
        }
        }
    }

    void Check(const PageDriver& page)
    {
        const auto left = page.Rows(kUserList);
        const auto right = page.Rows(kDestinationList);
        // A multiset, so that a user shown twice is not swallowed before the count is compared.
        std::multiset<std::wstring> users;
        lastLeftUsers_.clear();
        lastRightUsers_.clear();
        lastTyped_.clear();
        std::set<int> leftGroups, rightGroups;
        for (const Row& row : left) {
            if (row.image == kUser) {
                users.insert(row.name);
                lastLeftUsers_[row.identifier] = row.name;
            } else if (row.image == kGroup || row.image == kGroupOpen) {
                leftGroups.insert(row.identifier);
            }
            ASSERT_NE(row.image, kTyped);
        }
        for (const Row& row : right) {
            if (row.image == kUser) {
                users.insert(row.name);
                lastRightUsers_[row.identifier] = row.name;
            } else if (row.image == kTyped) {
                lastTyped_[row.identifier] = {row.name, row.fax};
            } else if (row.image == kGroup || row.image == kGroupOpen) {
                rightGroups.insert(row.identifier);
            }
        }
        // Every user once, in one list or the other.
        ASSERT_EQ(users.size(), static_cast<std::size_t>(kUsers));
        // The size alone would miss one user shown twice while another is absent: 40 rows, but 39
        // names.
        ASSERT_EQ(std::set<std::wstring>(users.begin(), users.end()).size(), static_cast<std::size_t>(kUsers));
        // Identifiers are slots without gaps.
        auto slots = [](const auto& byIdentifier, int base) {
            // The map iterates in ascending order, so each key must be the base plus its position:
            // 0, 1, 3 fails at 3. An empty map passes.
            int expected = base;
            for (const auto& entry : byIdentifier) {
                if (entry.first != expected++)
                    return false;
            }
            return true;
        };
        ASSERT_TRUE(slots(lastLeftUsers_, 0));
        ASSERT_TRUE(slots(lastRightUsers_, 0));
        ASSERT_TRUE(slots(lastTyped_, kTypedIdentifierBase));
        // The values mean nothing; the maps exist because `slots` reads `entry.first`, which a set
        // of int does not offer.
        std::map<int, int> leftGroupIds, rightGroupIds;
        for (int id : leftGroups)
            leftGroupIds[id] = 0;
        for (int id : rightGroups)
            rightGroupIds[id] = 0;
        ASSERT_TRUE(slots(leftGroupIds, kGroupIdentifierBase));
        ASSERT_TRUE(slots(rightGroupIds, kGroupIdentifierBase));
        ASSERT_EQ(leftGroups.size() + rightGroups.size(), static_cast<std::size_t>(kGroups));
        ASSERT_EQ(rightGroups.size(), chosenGroups_.size());
        // Member rows belong to a group row of their list; in the right list
        // they are the group's members as edited.
        for (const Row& row : right) {
            if (row.image != kMember)
                continue;
            ASSERT_TRUE(rightGroups.count(row.identifier));
            const std::wstring group = GroupOfRow(right, row.name, kMember);
            EXPECT_TRUE(Names(chosenGroups_[group], row.key));
        }
        // The counter is what the save would write.
        const int count = ModelCount(left, right);
        EXPECT_EQ(page.Counter(), std::to_wstring(count) + L" / 50");
        // A chosen group can count nobody, for instance after its last member was removed. The
        // count is then 0, but the group row can still be taken back.
        EXPECT_EQ(page.CanRemove(), count > 0 || !rightGroups.empty());
    }

    // The same limit is written out in the expected counter texts and in the message; a change
    // here must reach those too.
    static constexpr int kMaxRecipientCount = 50;
    // Only a reference: the book must outlive the run.
    const Book& book_;
    std::mt19937 random_;
    std::map<std::wstring, std::wstring> chosenGroups_;  // chosen group -> its member list as edited
    // Rebuilt by each `Check` and read by `Expected` once the sheet has returned. The keys are the
    // rows' identifiers.
    std::map<int, std::wstring> lastLeftUsers_, lastRightUsers_;
    std::map<int, Typed> lastTyped_;
};

class DestinationRandomTest : public SheetTest {};

TEST_F(DestinationRandomTest, LongSeededRunsKeepListsArraysAndCounterInStep)
{
    for (unsigned seed : {11u, 2024u, 777u}) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        std::mt19937 random(seed);
        const Book book = MakeBook(random);
        // Data and settings of the previous seed go first, and the new address book is written
        // after that, or the deletion could take it along.
        harness::DeleteDataFiles(prefix);
        harness::DeleteSettings(prefix);
        WriteAddressBook(prefix, book.users, book.groups);
        RandomRun run(book, seed);
        const INT_PTR result = OpenSheet([&](HWND sheet) { run.Drive(sheet); });
        // After a fatal failure the rows kept for `Expected` may be incomplete, so nothing is
        // compared.
        ASSERT_FALSE(HasFatalFailure());
        const auto [file, count] = run.Expected();
        EXPECT_EQ(result, 1);
        const auto countPout = harness::ReadValue(prefix, L"CountPout");
        ASSERT_TRUE(countPout.has_value());
        // The count is read as 16 bits, low byte first: bytes 12 and 0 give 12.
        EXPECT_EQ((*countPout)[4] | ((*countPout)[5] << 8), count);
        const auto written = harness::ReadFileBytes(RecipientFile());
        ASSERT_TRUE(written.has_value());
        // Records behind the counted ones may be zero: only the counted ones bind.
        ASSERT_GE(written->size(), file.size());
        EXPECT_EQ(harness::Bytes(written->begin(), written->begin() + file.size()), file);
        EXPECT_TRUE(std::all_of(written->begin() + file.size(), written->end(), [](std::uint8_t b) { return b == 0; }));
    }
}

}  // namespace
