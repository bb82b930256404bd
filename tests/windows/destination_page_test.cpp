// The Destination Settings page as a user works it: its lists, counter and
// arrows, moves both ways, typed destinations, group members, the 50 limit
// and the OK check; then what OK saves, byte by byte.
#include "faxsheet/destinations/row_identifiers.h"
#include "tests/windows/destination_page_driver.h"
#include "tests/windows/sheet_fixture.h"

#include <commctrl.h>

#include <algorithm>

namespace {

// Row identifiers by slot: groups (and their member rows) and typed destinations.
constexpr int kGroupId0 = kGroupIdentifierBase;
// An identifier is its base plus the slot, not the row on screen. A group in slot 1 carries
// kGroupIdentifierBase + 1 wherever sorting puts it, and its member rows carry the same number.
constexpr int kGroupId1 = kGroupIdentifierBase + 1;
constexpr int kGroupId2 = kGroupIdentifierBase + 2;
constexpr int kTypedId0 = kTypedIdentifierBase;
constexpr int kTypedId1 = kTypedIdentifierBase + 1;

using namespace destinations;

// Holds the address book that a test writes and the values it expects back. A test fills users and
// groups, calls WriteBook, then passes OpenSheet a script that works the open sheet and copies
// what it sees into locals. The script has to end by closing the sheet, and the expectations on
// those locals follow once OpenSheet has returned: 1 after an accepted OK, 0 after Cancel. The
// base class supplies prefix, OpenSheet and RecipientFile.
class DestinationPageTest : public SheetTest {
protected:
    // Call it after users and groups are filled and before OpenSheet, so that the page starts from
    // them. A test that wants an empty address book skips it.
    void WriteBook() { WriteAddressBook(prefix, users, groups); }
    // Builds the expected "CountPout" value. The user count is the number of recipients saved, but
    // the group count is the number of groups in the address book, chosen or not: with two groups
    // in the book and one of them chosen, it is still 2.
    harness::Bytes CountPout(int recipients) const
    {
        // The result is compared byte by byte, so members not set below have to start at zero.
        CountRecord counts = {};
        counts.userCount = static_cast<std::int16_t>(recipients);
        counts.groupCount = static_cast<std::int16_t>(groups.size());
        return harness::BytesOf(counts);
    }

    // A user's index here is also the identifier of its row when the page opens, which is why
    // expectations pair users[i] with i. Group member lists refer to users by key, not by index.
    std::vector<UserRecord> users;
    std::vector<GroupRecord> groups;
};

// A closed message box's caption and text; empty when none came.
ui::MessageBoxInfo TakeMessageBox()
{
    // The box is modal, so it has to be closed before the page can go on. The texts are returned
    // from the info gathered while it was open. If no box came, the empty result makes the
    // caller's text comparison fail instead of stopping the script half way.
    auto box = ui::WaitForMessageBox();
    if (!box)
        return {};
    ui::CloseMessageBox(*box);
    return *box;
}

// Returns count names numbered upwards from first: Numbered(L"User", 1, 60) gives "User 01" to
// "User 60", so names[49] is "User 50".
std::vector<std::wstring> Numbered(const wchar_t* stem, int first, int count)
{
    std::vector<std::wstring> names;
    for (int i = first; i < first + count; ++i) {
        wchar_t name[32];
        // Two digits with a leading zero keep the sorted order equal to the numeric order, which
        // holds up to 99. Without the zero, "User 10" would sort before "User 2".
        swprintf(name, 32, L"%ls %02d", stem, i);
        names.push_back(name);
    }
    return names;
}

// With no rows to pick, the add button depends on the two boxes alone: it needs text in both and
// is disabled again as soon as one is emptied.
TEST_F(DestinationPageTest, AnEmptyAddressBookLeavesOnlyTypingIn)
{
    std::vector<std::wstring> labels, titles;
    std::vector<int> widths;
    std::wstring counter;
    // Each flag starts at the opposite of its expected value, so a script that stops early fails
    // the test instead of passing by default.
    bool addAtStart = true, removeAtStart = true, addWithName = true, addWithBoth = false, addAfterClear = true;
    ui::MessageBoxInfo refusal;
    bool stayedOpen = false;
    const INT_PTR result = OpenSheet([&](HWND sheet) {
        PageDriver page(sheet);
        // The order of these control ids has to match the order of the label texts expected below.
        for (int id : {3809, 3805, 3807, 3810})
            labels.push_back(ui::WindowText(page.control(id)));
        // Walks the columns that the list really has, so an extra or missing column fails the
        // comparison too. The fourth column is expected without a title and with width 0, which
        // means it takes no room on screen.
        for (int column = 0; column < ui::ListColumnCount(page.list(kUserList)); ++column) {
            titles.push_back(ui::ListColumnTitle(page.list(kUserList), column));
            widths.push_back(static_cast<int>(SendMessageW(page.list(kUserList), LVM_GETCOLUMNWIDTH, column, 0)));
        }
        counter = page.Counter();
        addAtStart = page.CanAdd();
        removeAtStart = page.CanRemove();
        ui::SetText(page.control(kNameBox), L"Ann");
        addWithName = page.CanAdd();
        ui::SetText(page.control(kFaxBox), L"123");
        addWithBoth = page.CanAdd();
        ui::SetText(page.control(kNameBox), L"");
        addAfterClear = page.CanAdd();

        ui::PressSheetButton(sheet, PSBTN_OK);
        refusal = TakeMessageBox();
        // Here the wait is meant to run out: the sheet still existing after 500 ms is the proof
        // that OK was refused. A passing run therefore spends the full half second.
        stayedOpen = !ui::WaitUntil([&] { return !IsWindow(sheet); }, 500);
        ui::PressSheetButton(sheet, PSBTN_CANCEL);
    });
    EXPECT_EQ(labels, (std::vector<std::wstring>{L"User/Group List", L"Name:", L"Fax Number:", L"Destination List"}));
    EXPECT_EQ(titles, (std::vector<std::wstring>{L"Name", L"Company Name", L"Fax Number", L""}));
    EXPECT_EQ(widths, (std::vector<int>{100, 100, 100, 0}));
    EXPECT_EQ(counter, L"0 / 50");
    EXPECT_FALSE(addAtStart);
    EXPECT_FALSE(removeAtStart);
    EXPECT_FALSE(addWithName);
    EXPECT_TRUE(addWithBoth);
    EXPECT_FALSE(addAfterClear);
    EXPECT_EQ(refusal.caption, L"Error");
    EXPECT_EQ(refusal.text, L"Please specify recipient users from [Address Book].");
    EXPECT_TRUE(stayedOpen);
    EXPECT_EQ(result, 0);
    // Cancel leaves no count value behind, not even one with zero recipients.
    EXPECT_FALSE(harness::ReadValue(prefix, L"CountPout").has_value());
}

// Groups form a block above the users, and each block is sorted by name while the identifiers keep
// the address book's slots.
TEST_F(DestinationPageTest, StartsWithGroupsAboveUsersAndTheFirstRowCurrent)
{
    users = {MakeUser(L"K0", L"Cid", L"Co C", L"300"), MakeUser(L"K1", L"Ann", L"Co A", L"100"),
             MakeUser(L"K2", L"Bob", L"Co B", L"200")};
    groups = {MakeGroup(L"Zeta", L"K0;"), MakeGroup(L"Alpha", L"K1;")};
    WriteBook();
    std::vector<Row> left, right;
    int focusedRow = -1, selectedRow = -1;
    bool focusInList = false, canAdd = false, canRemove = true;
    std::wstring counter;
    OpenSheet([&](HWND sheet) {
        PageDriver page(sheet);
        left = page.Rows(kUserList);
        right = page.Rows(kDestinationList);
        focusedRow = page.FocusedRow(kUserList);
        selectedRow = ui::ListSelectedRow(page.list(kUserList));
        focusInList = ui::FocusedWindow(sheet) == page.list(kUserList);
        counter = page.Counter();
        canAdd = page.CanAdd();
        canRemove = page.CanRemove();
        ui::PressSheetButton(sheet, PSBTN_CANCEL);
    });
    // Traced from the data: Alpha (group slot 1) comes before Zeta (slot 0), then Ann (1), Bob (2)
    // and Cid (0). An identifier taken from the row number would fail here.
    EXPECT_EQ(left, (std::vector<Row>{GroupRow(groups[1], kGroupId1), GroupRow(groups[0], kGroupId0),
                                      UserRow(users[1], 1), UserRow(users[2], 2), UserRow(users[0], 0)}));
    EXPECT_TRUE(right.empty());
    EXPECT_EQ(focusedRow, 0);
    EXPECT_EQ(selectedRow, 0);
    EXPECT_TRUE(focusInList);
    EXPECT_EQ(counter, L"0 / 50");
    EXPECT_TRUE(canAdd);
    EXPECT_FALSE(canRemove);
}

// Rows with the same name start in the address book's order, however the
// list received them.
TEST_F(DestinationPageTest, EqualNamesStartInAddressBookOrder)
{
    // Bob stands in slots 0, 2 and 5, Ann in 1 and 4, and Team in group slots 0 and 2, so a sort
    // that does not settle ties by slot would mix them. The user in slot 3 has an empty name and
    // is expected first among the users, still below the groups.
    users = {MakeUser(L"K0", L"Bob", L"Co 1", L"1"), MakeUser(L"K1", L"Ann", L"Co 2", L"2"),
             MakeUser(L"K2", L"Bob", L"Co 3", L"3"), MakeUser(L"K3", L"", L"Co 4", L"4"),
             MakeUser(L"K4", L"Ann", L"Co 5", L"5"), MakeUser(L"K5", L"Bob", L"Co 6", L"6")};
    groups = {MakeGroup(L"Team", L"K0;"), MakeGroup(L"Crew", L"K1;"), MakeGroup(L"Team", L"K2;")};
    WriteBook();
    std::vector<Row> left;
    OpenSheet([&](HWND sheet) {
        left = PageDriver(sheet).Rows(kUserList);
        ui::PressSheetButton(sheet, PSBTN_CANCEL);
    });
    EXPECT_EQ(left, (std::vector<Row>{GroupRow(groups[1], kGroupId1), GroupRow(groups[0], kGroupId0),
                                      GroupRow(groups[2], kGroupId2), UserRow(users[3], 3), UserRow(users[1], 1),
                                      UserRow(users[4], 4), UserRow(users[0], 0), UserRow(users[2], 2),
                                      UserRow(users[5], 5)}));
}

// A move takes the row's slot out of one list and appends it to the other. Later slots in the
// source list shift down by one, so identifiers stay without gaps.
TEST_F(DestinationPageTest, MovesKeepIdentifiersEqualToSlotsAndTheNextRowCurrent)
{
    users = {MakeUser(L"K0", L"Ann", L"Co", L"100"), MakeUser(L"K1", L"Bob", L"Co", L"101"),
             MakeUser(L"K2", L"Cid", L"Co", L"102"), MakeUser(L"K3", L"Dee", L"Co", L"103"),
             MakeUser(L"K4", L"Eve", L"Co", L"104")};
    WriteBook();
    std::vector<Row> leftAfterTwo, rightAfterTwo, leftAfterBack, rightAfterBack, rightAfterDouble;
    int currentAfterFirst = -1;
    bool focusInRight = false;
    const INT_PTR result = OpenSheet([&](HWND sheet) {
        PageDriver page(sheet);
        page.ChooseAndAdd(L"Bob");
        currentAfterFirst = page.FocusedRow(kUserList);  // the row that followed Bob
        focusInRight = ui::FocusedWindow(sheet) == page.list(kDestinationList);
        page.ChooseAndAdd(L"Dee");
        leftAfterTwo = page.Rows(kUserList);
        rightAfterTwo = page.Rows(kDestinationList);
        page.ChooseAndRemove(L"Bob");
        leftAfterBack = page.Rows(kUserList);
        rightAfterBack = page.Rows(kDestinationList);
        // Double clicks move rows just as the arrows do. Dee starts in slot 0 on the right; Cid
        // joins as slot 1, Dee leaves so that Cid drops to 0, and Dee returns behind it as slot 1.
        // Without the round trip the two identifiers would be the other way round.
        page.DoubleClick(kUserList, L"Cid");
        page.DoubleClick(kDestinationList, L"Dee");
        page.DoubleClick(kUserList, L"Dee");
        rightAfterDouble = page.Rows(kDestinationList);
        ui::PressSheetButton(sheet, PSBTN_OK);
    });
    // Bob was row 1. Once he is gone Cid has moved up into row 1, so the same row number now means
    // the next user.
    EXPECT_EQ(currentAfterFirst, 1);
    EXPECT_TRUE(focusInRight);
    // Taking out slots 1 and 3 renumbers the rest: Ann stays 0, Cid goes from 2 to 1, Eve from 4
    // to 2.
    EXPECT_EQ(leftAfterTwo, (std::vector<Row>{UserRow(users[0], 0), UserRow(users[2], 1), UserRow(users[4], 2)}));
    EXPECT_EQ(rightAfterTwo, (std::vector<Row>{UserRow(users[1], 0), UserRow(users[3], 1)}));
    // Bob comes back behind the others: slot 3 on the left.
    EXPECT_EQ(leftAfterBack, (std::vector<Row>{UserRow(users[0], 0), UserRow(users[1], 3), UserRow(users[2], 1),
                                               UserRow(users[4], 2)}));
    EXPECT_EQ(rightAfterBack, (std::vector<Row>{UserRow(users[3], 0)}));
    EXPECT_EQ(rightAfterDouble, (std::vector<Row>{UserRow(users[2], 0), UserRow(users[3], 1)}));
    EXPECT_EQ(result, 1);
    EXPECT_EQ(harness::ReadValue(prefix, L"CountPout"), CountPout(2));
    EXPECT_EQ(harness::ReadFileBytes(RecipientFile()), RecordBytes({users[2], users[3]}));
}

// Sorting works inside blocks: groups stay on top, typed destinations follow, and users come last,
// in either direction. Each list keeps its own direction, and a newly clicked column starts with
// descending.
TEST_F(DestinationPageTest, ColumnClicksSortEachListByItsOwnDirections)
{
    users = {MakeUser(L"K0", L"Ann", L"Delta", L"4"), MakeUser(L"K1", L"Bob", L"Alpha", L"2"),
             MakeUser(L"K2", L"Cid", L"Charlie", L"3"), MakeUser(L"K3", L"Dee", L"Bravo", L"1")};
    groups = {MakeGroup(L"Team", L"K0;"), MakeGroup(L"Crew", L"K1;")};
    WriteBook();
    std::vector<std::wstring> leftDescending, leftAscending, rightDescending, rightAscending;
    OpenSheet([&](HWND sheet) {
        PageDriver page(sheet);
        page.ChooseAndAdd(L"Ann");
        page.ChooseAndAdd(L"Cid");
        page.ChooseAndAdd(L"Team");
        // The typed row has no company and a name late in the alphabet. It would sink to the
        // bottom in a plain descending company sort and below Ann in a plain name sort, so its
        // place above the users shows that it has a block of its own.
        page.SetBoxes(L"Typed", L"5");
        page.Add();
        page.ClickColumn(kUserList, 1);  // company, first click: descending
        leftDescending = page.Names(kUserList);
        page.ClickColumn(kUserList, 1);
        leftAscending = page.Names(kUserList);
        // The left list has been clicked twice by now. A direction shared by both lists would not
        // be bound to start this one with descending.
        page.ClickColumn(kDestinationList, 1);  // its own first click: descending too
        rightDescending = page.Names(kDestinationList);
        // If the direction were carried over from the company column, these two clicks would end
        // in descending order and put Cid before Ann.
        page.ClickColumn(kDestinationList, 0);  // by name: first click descending
        page.ClickColumn(kDestinationList, 0);
        rightAscending = page.Names(kDestinationList);
        ui::PressSheetButton(sheet, PSBTN_CANCEL);
    });
    // Ann and Cid are on the right by now, so the left keeps Bob (Alpha) and Dee (Bravo), and
    // descending company order puts Dee first. Crew stays on top as a group.
    EXPECT_EQ(leftDescending, (std::vector<std::wstring>{L"Crew", L"Dee", L"Bob"}));
    EXPECT_EQ(leftAscending, (std::vector<std::wstring>{L"Crew", L"Bob", L"Dee"}));
    EXPECT_EQ(rightDescending, (std::vector<std::wstring>{L"Team", L"Typed", L"Ann", L"Cid"}));
    EXPECT_EQ(rightAscending, (std::vector<std::wstring>{L"Team", L"Typed", L"Ann", L"Cid"}));
}

// Names that the user's locale sorts by words: hyphens and apostrophes count
// for little, lower case before upper, accents after plain letters.
TEST_F(DestinationPageTest, ColumnClicksSortNamesAsTheUsersLocaleDoes)
{
    const std::vector<std::wstring> names = {L"Coop", L"co-op", L"O'Neil", L"Oneil", L"\u00c9va", L"Eva",
                                             L"eva", L"10 Downing", L"9 Elms", L"co op", L"Zeta"};
    for (std::size_t i = 0; i < names.size(); ++i)
        users.push_back(MakeUser(L"K" + std::to_wstring(i), names[i], L"Co", L"100"));
    WriteBook();
    std::vector<std::wstring> descending, ascending;
    OpenSheet([&](HWND sheet) {
        PageDriver page(sheet);
        // The list opens in ascending name order, so the first click on the name column turns it
        // round and the second brings it back.
        page.ClickColumn(kUserList, 0);
        descending = page.Names(kUserList);
        page.ClickColumn(kUserList, 0);
        ascending = page.Names(kUserList);
        ui::PressSheetButton(sheet, PSBTN_CANCEL);
    });
    std::vector<std::wstring> expected = names;
    // The expected order is computed with lstrcmpW, which compares by the current user's locale,
    // so the test does not depend on the locale of the machine it runs on.
    std::stable_sort(expected.begin(), expected.end(),
                     [](const std::wstring& a, const std::wstring& b) { return lstrcmpW(a.c_str(), b.c_str()) < 0; });
    EXPECT_EQ(ascending, expected);
    // The plain reversal also reverses names that compare equal. Names added to this test should
    // therefore differ under lstrcmpW, or the list may rightly order them otherwise.
    std::reverse(expected.begin(), expected.end());
    EXPECT_EQ(descending, expected);
}

// The limit has to hold for each way of adding: the arrow, a double click and a typed destination.
TEST_F(DestinationPageTest, TheCounterStopsAtFifty)
{
    const auto names = Numbered(L"User", 1, 60);
    for (std::size_t i = 0; i < names.size(); ++i)
        users.push_back(MakeUser(L"K" + std::to_wstring(i), names[i], L"Co", L"100"));
    WriteBook();
    std::wstring at49, at50;
    bool canAddAt49 = false, canAddAt50 = true, canAddTypedAt50 = true;
    int leftAfterDoubleClick = -1;
    OpenSheet([&](HWND sheet) {
        PageDriver page(sheet);
        for (int i = 0; i < 49; ++i)
            page.ChooseAndAdd(names[i]);
        at49 = page.Counter();
        canAddAt49 = page.CanAdd();
        page.ChooseAndAdd(names[49]);
        at50 = page.Counter();
        canAddAt50 = page.CanAdd();
        // A double click does not go through the add button, so the disabled button alone would
        // not stop it. The left list has to keep its 60 - 50 = 10 rows.
        page.DoubleClick(kUserList, names[50]);
        leftAfterDoubleClick = ui::ListRowCount(page.list(kUserList));
        // With both boxes filled the button would normally be enabled, so this shows that the
        // limit outranks the boxes.
        page.SetBoxes(L"Typed", L"5");
        canAddTypedAt50 = page.CanAdd();
        ui::PressSheetButton(sheet, PSBTN_CANCEL);
    });
    EXPECT_EQ(at49, L"49 / 50");
    EXPECT_TRUE(canAddAt49);
    EXPECT_EQ(at50, L"50 / 50");
    EXPECT_FALSE(canAddAt50);
    EXPECT_EQ(leftAfterDoubleClick, 10);
    EXPECT_FALSE(canAddTypedAt50);
}

// A group counts by the members it would newly add, not by its size. Members that are already
// chosen cost nothing and are saved once.
TEST_F(DestinationPageTest, AGroupIsTakenOnlyWhenItsNewMembersFit)
{
    const auto names = Numbered(L"User", 1, 56);
    // Keys start at K1 here, so that key Kn belongs to the user named with number n, at index n -
    // 1.
    for (std::size_t i = 0; i < names.size(); ++i)
        users.push_back(MakeUser(L"K" + std::to_wstring(i + 1), names[i], L"Co", L"100"));
    groups = {
        MakeGroup(L"Six new", L"K46;K47;K48;K49;K50;K51;"),
        MakeGroup(L"Already chosen", L"K1;K2;"),
        MakeGroup(L"Five new", L"K3;K52;K53;K54;K55;K56;"),  // K3 is chosen already
        MakeGroup(L"Nothing new", L"K4;"),
    };
    WriteBook();
    ui::MessageBoxInfo refusal;
    std::wstring afterChosen, afterRefusal, afterAlreadyChosen, afterFive;
    std::vector<std::wstring> leftGroupsAfterRefusal;
    bool canAddAt50 = true;
    const INT_PTR result = OpenSheet([&](HWND sheet) {
        PageDriver page(sheet);
        // Chooses K1 to K45, which leaves five places. "Six new" would make 51 and is refused,
        // "Already chosen" adds none, and "Five new" has six members of which K3 is chosen
        // already, so it ends at exactly 50.
        for (int i = 0; i < 45; ++i)
            page.ChooseAndAdd(names[i]);
        afterChosen = page.Counter();
        page.Choose(kUserList, L"Six new");
        ui::Click(page.control(kAddButton));
        refusal = TakeMessageBox();
        // The counter and the rows are read once the button is enabled again, so that they show
        // the page after the refusal has been dealt with.
        ui::WaitUntil([&] { return ui::IsEnabled(page.control(kAddButton)); });
        afterRefusal = page.Counter();
        leftGroupsAfterRefusal = page.Names(kUserList);
        page.ChooseAndAdd(L"Already chosen");
        afterAlreadyChosen = page.Counter();
        page.ChooseAndAdd(L"Five new");
        afterFive = page.Counter();
        // "Nothing new" is still on the left and would add no recipient, yet at 50 the button is
        // expected to be disabled all the same.
        canAddAt50 = page.CanAdd();
        ui::PressSheetButton(sheet, PSBTN_OK);
    });
    EXPECT_EQ(afterChosen, L"45 / 50");
    EXPECT_EQ(refusal.caption, L"Error");
    EXPECT_EQ(refusal.text, L"Maximum 50 members can be selected at one time.");
    EXPECT_EQ(afterRefusal, L"45 / 50");
    ASSERT_FALSE(leftGroupsAfterRefusal.empty());
    // The refused group has to stay on the left. The four groups sort as Already chosen, Five new,
    // Nothing new, Six new, which puts it in row 3.
    EXPECT_EQ(leftGroupsAfterRefusal[3], L"Six new");
    EXPECT_EQ(afterAlreadyChosen, L"45 / 50");
    EXPECT_EQ(afterFive, L"50 / 50");
    EXPECT_FALSE(canAddAt50);
    EXPECT_EQ(result, 1);
    // Indexes 0 to 44 are K1 to K45, and 51 to 55 are K52 to K56. K46 to K51 belong to the refused
    // group and are left out. K1, K2 and K3 appear once although chosen groups name them too.
    std::vector<UserRecord> expected(users.begin(), users.begin() + 45);
    expected.insert(expected.end(), users.begin() + 51, users.end());
    EXPECT_EQ(harness::ReadValue(prefix, L"CountPout"), CountPout(50));
    EXPECT_EQ(harness::ReadFileBytes(RecipientFile()), RecordBytes(expected));
}

// Follows one group through opening, moving, losing a member and returning. Member rows share the
// group's identifier and are told apart by their image, while the same users keep their own rows
// further down.
TEST_F(DestinationPageTest, GroupMembersShowUnderTheirGroupAndCanBeDropped)
{
    users = {MakeUser(L"K1", L"Ann", L"Co", L"1"), MakeUser(L"K2", L"Bob", L"Co", L"2"),
             MakeUser(L"K3", L"Cid", L"Co", L"3"), MakeUser(L"K4", L"Dee", L"Co", L"4")};
    groups = {MakeGroup(L"Team", L"K1;K3;K4;"), MakeGroup(L"Other", L"K2;")};
    WriteBook();
    std::vector<Row> teamOpen, otherOpen, bothClosed, leftAfterMemberMove, rightOpen, rightAfterDrop,
        leftRestored;
    std::wstring counterAfterDrop, nameAfterDrop;
    const INT_PTR result = OpenSheet([&](HWND sheet) {
        PageDriver page(sheet);
        page.RightClick(kUserList, L"Team");
        teamOpen = page.Rows(kUserList);
        // Opening a second group closes the first: Team is expected back as a single closed row
        // while Other shows its member.
        page.RightClick(kUserList, L"Other");
        otherOpen = page.Rows(kUserList);
        page.RightClick(kUserList, L"Other");
        bothClosed = page.Rows(kUserList);

        // ">" on a member row moves its whole group.
        page.RightClick(kUserList, L"Team");
        // Cid has two rows at this point, a member row under Team and his own user row. The name
        // lookup takes the first match, so the image is checked to make sure that the member row
        // is the one being moved.
        page.Choose(kUserList, L"Cid");
        ASSERT_EQ(ui::ListImage(page.list(kUserList), page.RowOf(kUserList, L"Cid")), kMember);
        page.Add();
        leftAfterMemberMove = page.Rows(kUserList);

        // "<" on a member row drops it from the chosen group.
        page.RightClick(kDestinationList, L"Team");
        rightOpen = page.Rows(kDestinationList);
        // Text is put in the boxes beforehand to show that dropping a member empties them.
        page.SetBoxes(L"x", L"1");
        page.ChooseAndRemove(L"Cid");
        rightAfterDrop = page.Rows(kDestinationList);
        counterAfterDrop = page.Counter();
        nameAfterDrop = page.BoxText(kNameBox);

        // "<" on the group: it returns whole.
        page.ChooseAndRemove(L"Team");
        // Opened again to see its members: Cid, dropped on the right, is back, because a drop
        // affects the chosen copy and not the group itself.
        page.RightClick(kUserList, L"Team");
        leftRestored = page.Rows(kUserList);

        // Chosen again with a member dropped, then saved.
        page.ChooseAndAdd(L"Team");
        page.RightClick(kDestinationList, L"Team");
        // This time Dee is dropped, so Ann and Cid are saved. Cid being in the file shows that the
        // earlier drop was not remembered.
        page.ChooseAndRemove(L"Dee");
        ui::PressSheetButton(sheet, PSBTN_OK);
    });
    // A group sorts by the text of the first row that carries its identifier:
    // its member rows were placed by their own names, so "Ann" leads "Team".
    EXPECT_EQ(teamOpen,
              (std::vector<Row>{GroupRow(groups[0], kGroupId0, kGroupOpen), UserRow(users[0], kGroupId0, kMember),
                                UserRow(users[2], kGroupId0, kMember), UserRow(users[3], kGroupId0, kMember),
                                GroupRow(groups[1], kGroupId1), UserRow(users[0], 0), UserRow(users[1], 1),
                                UserRow(users[2], 2), UserRow(users[3], 3)}));
    EXPECT_EQ(otherOpen,
              (std::vector<Row>{GroupRow(groups[1], kGroupId1, kGroupOpen), UserRow(users[1], kGroupId1, kMember),
                                GroupRow(groups[0], kGroupId0), UserRow(users[0], 0), UserRow(users[1], 1),
                                UserRow(users[2], 2), UserRow(users[3], 3)}));
    EXPECT_EQ(bothClosed, (std::vector<Row>{GroupRow(groups[1], kGroupId1), GroupRow(groups[0], kGroupId0),
                                            UserRow(users[0], 0), UserRow(users[1], 1), UserRow(users[2], 2),
                                            UserRow(users[3], 3)}));
    // Moving the group takes no user rows with it: all four users remain, Cid included. Other
    // slides from group slot 1 to slot 0.
    EXPECT_EQ(leftAfterMemberMove, (std::vector<Row>{GroupRow(groups[1], kGroupId0), UserRow(users[0], 0),
                                                     UserRow(users[1], 1), UserRow(users[2], 2),
                                                     UserRow(users[3], 3)}));
    EXPECT_EQ(rightOpen,
              (std::vector<Row>{GroupRow(groups[0], kGroupId0, kGroupOpen), UserRow(users[0], kGroupId0, kMember),
                                UserRow(users[2], kGroupId0, kMember), UserRow(users[3], kGroupId0, kMember)}));
    EXPECT_EQ(rightAfterDrop,
              (std::vector<Row>{GroupRow(groups[0], kGroupId0, kGroupOpen), UserRow(users[0], kGroupId0, kMember),
                                UserRow(users[3], kGroupId0, kMember)}));
    EXPECT_EQ(counterAfterDrop, L"2 / 50");
    EXPECT_EQ(nameAfterDrop, L"");
    // Team came back behind Other, so it now holds group slot 1 and Other slot 0, the reverse of
    // the start. It is still listed first, since its member Ann sorts before Other.
    EXPECT_EQ(leftRestored,
              (std::vector<Row>{GroupRow(groups[0], kGroupId1, kGroupOpen), UserRow(users[0], kGroupId1, kMember),
                                UserRow(users[2], kGroupId1, kMember), UserRow(users[3], kGroupId1, kMember),
                                GroupRow(groups[1], kGroupId0), UserRow(users[0], 0), UserRow(users[1], 1),
                                UserRow(users[2], 2), UserRow(users[3], 3)}));
    EXPECT_EQ(result, 1);
    EXPECT_EQ(harness::ReadValue(prefix, L"CountPout"), CountPout(2));
    EXPECT_EQ(harness::ReadFileBytes(RecipientFile()), RecordBytes({users[0], users[2]}));
}

// Sends mouse input to the list itself, so the list has to turn it into its own right-click
// notification, a step that the driver's RightClick skips.
TEST_F(DestinationPageTest, ARealRightClickOpensAndClosesAGroup)
{
    users = {MakeUser(L"K1", L"Ann")};
    groups = {MakeGroup(L"Team", L"K1;")};
    WriteBook();
    bool opened = false, closed = false;
    OpenSheet([&](HWND sheet) {
        PageDriver page(sheet);
        HWND list = page.list(kUserList);
        // LVM_GETITEMRECT reads the wanted part of the row from the left member and then
        // overwrites the structure with the rectangle, in the list's client coordinates. Mouse
        // messages use the same coordinates, so no conversion is needed.
        RECT row = {LVIR_BOUNDS, 0, 0, 0};
        SendMessageW(list, LVM_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&row));
        const LPARAM at = MAKELPARAM(row.left + 20, (row.top + row.bottom) / 2);
        // Both messages are posted, so the button-up is queued even if the list waits for it while
        // handling the button-down. Sending the first one could block this thread before the
        // second went out.
        PostMessageW(list, WM_RBUTTONDOWN, MK_RBUTTON, at);
        PostMessageW(list, WM_RBUTTONUP, 0, at);
        // Open, the list has three rows: Team, its member Ann and the user Ann. Closed, it has
        // two. The group stays in row 0 both times, so the same point can be clicked again.
        opened = ui::WaitUntil([&] { return ui::ListRowCount(list) == 3 && ui::ListImage(list, 0) == kGroupOpen; });
        PostMessageW(list, WM_RBUTTONDOWN, MK_RBUTTON, at);
        PostMessageW(list, WM_RBUTTONUP, 0, at);
        closed = ui::WaitUntil([&] { return ui::ListRowCount(list) == 2 && ui::ListImage(list, 0) == kGroup; });
        ui::PressSheetButton(sheet, PSBTN_CANCEL);
    });
    EXPECT_TRUE(opened);
    EXPECT_TRUE(closed);
}

TEST_F(DestinationPageTest, TypedDestinationsAreStoredWithoutSpacesAndCanBeTakenBack)
{
    users = {MakeUser(L"K1", L"Ann", L"Co", L"1")};
    WriteBook();
    std::vector<Row> typedRows, afterTakeBack;
    std::wstring boxesAfterAdd, nameBack, faxBack, nameAfterUserBack;
    ui::MessageBoxInfo noFax, noName, spacesOnly;
    bool focusOnFax = false, focusOnName = false;
    const INT_PTR result = OpenSheet([&](HWND sheet) {
        PageDriver page(sheet);
        page.SetBoxes(L"First", L"555 01-(02)");  // the filter drops the parentheses at once
        page.Add();
        // The separator keeps the two texts apart: both boxes empty gives exactly "|", and any
        // leftover shows on which side it was.
        boxesAfterAdd = page.BoxText(kNameBox) + L"|" + page.BoxText(kFaxBox);
        page.SetBoxes(L"Second", L"555 01-02");
        page.Add();
        typedRows = page.Rows(kDestinationList);

        // Unlike with an empty address book, the button can be pressed here with one box filled.
        // The press then counts as an unfinished typed destination: a message names the missing
        // box, the focus goes there, and Ann is not moved.
        page.SetBoxes(L"Named", L"");
        ui::Click(page.control(kAddButton));
        noFax = TakeMessageBox();
        focusOnFax = ui::WaitUntil([&] { return ui::FocusedWindow(sheet) == page.control(kFaxBox); });
        page.SetBoxes(L"", L"123");
        ui::Click(page.control(kAddButton));
        noName = TakeMessageBox();
        focusOnName = ui::WaitUntil([&] { return ui::FocusedWindow(sheet) == page.control(kNameBox); });
        // Spaces are removed before the number is checked, so a number made of spaces counts as
        // missing.
        page.SetBoxes(L"Named", L"   ");
        ui::Click(page.control(kAddButton));
        spacesOnly = TakeMessageBox();
        page.SetBoxes(L"", L"");

        // A typed destination has no place in the address book, so "<" puts it back into the boxes
        // for editing. The number returns in its stored form, without the spaces first typed.
        page.ChooseAndRemove(L"First");
        nameBack = page.BoxText(kNameBox);
        faxBack = page.BoxText(kFaxBox);
        afterTakeBack = page.Rows(kDestinationList);

        // The boxes have to be empty before Ann is added, since filled boxes make the add button
        // take the typed destination instead of the current row.
        page.SetBoxes(L"", L"");
        page.ChooseAndAdd(L"Ann");
        page.SetBoxes(L"x", L"1");
        page.ChooseAndRemove(L"Ann");  // any other "<" empties the boxes
        nameAfterUserBack = page.BoxText(kNameBox);
        ui::PressSheetButton(sheet, PSBTN_OK);
    });
    Row first{L"First", L"", L"55501-02", L"", kTyped, kTypedId0};
    Row second{L"Second", L"", L"55501-02", L"", kTyped, kTypedId1};
    EXPECT_EQ(boxesAfterAdd, L"|");
    EXPECT_EQ(typedRows, (std::vector<Row>{first, second}));
    EXPECT_EQ(noFax.text, L"Please enter [Fax Number].");
    EXPECT_EQ(noFax.caption, L"Error");
    EXPECT_TRUE(focusOnFax);
    // The expected text ends with a space after the full stop, and the comparison is exact.
    EXPECT_EQ(noName.text, L"Please enter [Name]. ");
    EXPECT_TRUE(focusOnName);
    EXPECT_EQ(spacesOnly.text, L"Please enter [Fax Number].");
    EXPECT_EQ(nameBack, L"First");
    EXPECT_EQ(faxBack, L"55501-02");
    // With First gone, Second moves from typed slot 1 to slot 0; the rest of its row is unchanged.
    second.identifier = kTypedId0;
    EXPECT_EQ(afterTakeBack, (std::vector<Row>{second}));
    EXPECT_EQ(nameAfterUserBack, L"");
    EXPECT_EQ(result, 1);
    EXPECT_EQ(harness::ReadValue(prefix, L"CountPout"), CountPout(1));
    EXPECT_EQ(harness::ReadFileBytes(RecipientFile()), harness::TypedRecipientBytes(L"Second", L"55501-02"));
}

// A group without members can be chosen and removed like any other, but it adds no recipient, so
// OK is refused as if nothing had been chosen.
TEST_F(DestinationPageTest, OkNeedsARecipientNotJustAGroup)
{
    users = {MakeUser(L"K1", L"Ann")};
    groups = {MakeGroup(L"Empty", L"")};
    WriteBook();
    ui::MessageBoxInfo refusal;
    bool canRemoveWithGroup = false;
    const INT_PTR result = OpenSheet([&](HWND sheet) {
        PageDriver page(sheet);
        page.ChooseAndAdd(L"Empty");
        canRemoveWithGroup = page.CanRemove();
        ui::PressSheetButton(sheet, PSBTN_OK);
        refusal = TakeMessageBox();
        EXPECT_TRUE(IsWindow(sheet));
        // The refused sheet is still usable: adding one typed destination is enough for OK to go
        // through, and that destination is all the file holds.
        harness::ConfirmWithTypedDestination(sheet);
    });
    EXPECT_TRUE(canRemoveWithGroup);
    EXPECT_EQ(refusal.text, L"Please specify recipient users from [Address Book].");
    EXPECT_EQ(result, 1);
    EXPECT_EQ(harness::ReadFileBytes(RecipientFile()), harness::TypedRecipientBytes());
}

// When the last row leaves a list, the other one has to hold the selection, so that the user can
// go on from there. Which row is selected is left open; the checks ask just for some row.
TEST_F(DestinationPageTest, EmptyingAListLeavesTheOtherSelected)
{
    users = {MakeUser(L"K1", L"Ann"), MakeUser(L"K2", L"Bob")};
    WriteBook();
    int leftRows = -1, rightSelected = -1, leftSelectedBack = -1;
    OpenSheet([&](HWND sheet) {
        PageDriver page(sheet);
        page.ChooseAndAdd(L"Ann");
        page.ChooseAndAdd(L"Bob");
        leftRows = ui::ListRowCount(page.list(kUserList));
        rightSelected = ui::ListSelectedRow(page.list(kDestinationList));
        page.ChooseAndRemove(L"Bob");
        page.ChooseAndRemove(L"Ann");
        leftSelectedBack = ui::ListSelectedRow(page.list(kUserList));
        ui::PressSheetButton(sheet, PSBTN_CANCEL);
    });
    EXPECT_EQ(leftRows, 0);
    EXPECT_GE(rightSelected, 0);
    EXPECT_GE(leftSelectedBack, 0);
}

}  // namespace

namespace {

TEST_F(DestinationPageTest, AClickOnEmptySpaceLeavesTheCurrentRowSelected)
{
    users = {MakeUser(L"K1", L"Ann"), MakeUser(L"K2", L"Bob")};
    WriteBook();
    int selectedAfter = -1;
    OpenSheet([&](HWND sheet) {
        PageDriver page(sheet);
        // Bob is chosen because he is not in the first row. A page that fell back to row 0 would
        // otherwise pass unnoticed.
        page.Choose(kUserList, L"Bob");
        // A click on empty space: the list drops its selection, keeps the
        // focused row, and tells the page.
        auto* none = new LVITEMW{};
        // The state stays zero, so the mask clears the selection, and index -1 applies this to all
        // rows. The focus bit is not in the mask, which is why the focused row survives.
        none->stateMask = LVIS_SELECTED;
        // The structure lives on the heap because the list might still read it after a timeout,
        // when a local would be gone. It is deleted once the send has succeeded and is
        // deliberately left alone otherwise.
        if (SendMessageTimeoutW(page.list(kUserList), LVM_SETITEMSTATE, static_cast<WPARAM>(-1),
                                reinterpret_cast<LPARAM>(none), SMTO_NORMAL, ui::kTimeoutMs, nullptr))
            delete none;
        // Changing the state by message does not produce a click notification, so one is sent by
        // hand. An item of -1 tells the page that the click hit no row.
        NMITEMACTIVATE click = {};
        click.iItem = -1;
        ui::Notify(page.list(kUserList), NM_CLICK, click);
        selectedAfter = ui::ListSelectedRow(page.list(kUserList));
        ui::PressSheetButton(sheet, PSBTN_CANCEL);
    });
    // Row 1 is Bob: the page has to select the focused row again, so that the arrows still have a
    // row to act on.
    EXPECT_EQ(selectedAfter, 1);
}

}  // namespace
