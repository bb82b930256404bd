/*
 * Checks the order in which ListOrder puts the rows of a destination list, for both directions,
 * for member rows that share a group's identifier, and for equal texts. Sorted turns the test's
 * rows into keys, passes Compare as the text comparison, and maps the returned indexes back to
 * identifiers and, on request, texts.
 */
#include "faxsheet/destinations/list_order.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Compares by code unit value, so the expected orders do not depend on a locale.
int Compare(const char16_t* a, const char16_t* b)
{
    const std::u16string first(a), second(b);
    return first < second ? -1 : first == second ? 0 : 1;
}

struct Row {
    std::int32_t identifier;
    bool member;
    std::u16string text;
};

std::vector<std::int32_t> Sorted(const std::vector<Row>& rows, int direction, std::vector<std::u16string>* texts = nullptr)
{
    // The keys get pointers into the texts of rows, which outlives the ListOrder call.
    std::vector<ListRowKey> keys;
    for (const Row& row : rows)
        keys.push_back({row.identifier, row.member, row.text.c_str()});
    std::vector<std::int32_t> identifiers;
    for (std::size_t index : ListOrder(keys, direction, Compare)) {
        identifiers.push_back(rows[index].identifier);
        if (texts)
            texts->push_back(rows[index].text);
    }
    return identifiers;
}

TEST(ListOrder, GroupsThenTypedThenUsersInEitherDirection)
{
    const std::vector<Row> rows = {
        {0, false, u"Cid"}, {6001, false, u"Zeta team"}, {5000, false, u"Typed B"}, {1, false, u"Ann"},
        {6000, false, u"Alpha team"}, {5001, false, u"Typed A"}, {2, false, u"Bob"},
    };
    EXPECT_EQ(Sorted(rows, 1), (std::vector<std::int32_t>{6000, 6001, 5001, 5000, 1, 2, 0}));
    // The direction turns the order only inside each kind: groups still come before typed entries,
    // and those before users.
    EXPECT_EQ(Sorted(rows, -1), (std::vector<std::int32_t>{6001, 6000, 5000, 5001, 0, 2, 1}));
}

TEST(ListOrder, MemberRowsFollowTheirGroupByTheGroupsText)
{
    // Member rows were placed by their own names when inserted; they carry the
    // group's identifier and go with the group row, ordered by their names.
    const std::vector<Row> rows = {
        {6000, true, u"Adams"},  {6001, false, u"Buyers"}, {6000, false, u"Sales"},
        {6000, true, u"Zed"},    {6000, true, u"Moe"},     {3, false, u"Aaron"},
    };
    // Texts are needed here because four rows share the identifier 6000 and identifiers alone
    // could not tell them apart.
    std::vector<std::u16string> ascending, descending;
    Sorted(rows, 1, &ascending);
    Sorted(rows, -1, &descending);
    // The first row carrying 6000 is "Adams", so the group sorts by "Adams".
    EXPECT_EQ(ascending, (std::vector<std::u16string>{u"Sales", u"Adams", u"Moe", u"Zed", u"Buyers", u"Aaron"}));
    // "Buyers" is above "Adams", so its group now leads. "Sales" still stands ahead of its
    // members, and only the members among themselves are reversed.
    EXPECT_EQ(descending, (std::vector<std::u16string>{u"Buyers", u"Sales", u"Zed", u"Moe", u"Adams", u"Aaron"}));
}

TEST(ListOrder, EqualTextsGoBySlotAndEmptyListsStayEmpty)
{
    const std::vector<Row> rows = {{4, false, u"Ann"}, {2, false, u"Ann"}, {6002, false, u"G"}, {6001, false, u"G"}};
    EXPECT_EQ(Sorted(rows, 1), (std::vector<std::int32_t>{6001, 6002, 2, 4}));
    // Rows with equal texts stay in ascending identifier order here too; the direction does not
    // reverse the tie.
    EXPECT_EQ(Sorted(rows, -1), (std::vector<std::int32_t>{6001, 6002, 2, 4}));
    EXPECT_TRUE(Sorted({}, 1).empty());
}

}  // namespace
