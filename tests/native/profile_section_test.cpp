/*
 * Checks how a key is looked up in a profile section and how the value found is copied out.
 * FindProfileValue reports a value as a pointer and a unit count, so the tests build a string from
 * both before comparing. CopyProfileValue takes such a pair, drops one matching pair of quotes and
 * cuts the text to the capacity given.
 */
#include "faxsheet/cover/profile_section.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <string>

namespace {

// A section as the profile functions list it: entries separated by NULs.
constexpr char16_t kEntryText[] = u"A=1\0b = two \0noequals\0H=first\0h=second\0ABC=3\0K=a=b\0E=\0\0Z=after\0";
// The length is passed because the text holds NULs: built from the pointer alone, the string would
// end after "A=1". The 1 taken off is the literal's own terminator.
const std::u16string kEntries(kEntryText, std::size(kEntryText) - 1);

TEST(ProfileSection, KeysAreFoundAsTheProfileFunctionsFindThem)
{
    struct Case {
        const char16_t* key;
        const char16_t* expected;  // nullptr: not found
    };
    // Case is ignored, spaces around key and value are dropped, and the first of two equal keys
    // wins. "Z" is not found because the empty entry before it ends the list.
    const Case cases[] = {
        {u"A", u"1"},           {u"a", u"1"},      {u"B", u"two"},    {u"noequals", nullptr},
        {u"h", u"first"},       {u"AB", nullptr},  {u"ABCD", nullptr}, {u"K", u"a=b"},
        {u"E", u""},            {u"Z", nullptr},   {u"", nullptr},    {u"missing", nullptr},
    };
    for (const Case& c : cases) {
        ProfileValue value = {};
        const bool found = FindProfileValue(kEntries.data(), kEntries.size(), c.key, value);
        EXPECT_EQ(found, c.expected != nullptr) << std::string(c.key, c.key + std::char_traits<char16_t>::length(c.key));
        if (found && c.expected != nullptr) {
            EXPECT_EQ(std::u16string(value.text, value.units), c.expected);
        }
    }
}

TEST(ProfileSection, NothingPastTheGivenUnitsIsRead)
{
    // The last entry has no terminator inside the units given.
    const std::u16string entries(u"A=1\0B=22", 8);
    ProfileValue value = {};
    ASSERT_TRUE(FindProfileValue(entries.data(), entries.size(), u"B", value));
    EXPECT_EQ(std::u16string(value.text, value.units), u"22");
    // Four units end right after "A=1" and its NUL, so B lies outside them although it is there in
    // memory.
    EXPECT_FALSE(FindProfileValue(entries.data(), 4, u"B", value));
    EXPECT_FALSE(FindProfileValue(entries.data(), 0, u"A", value));
}

TEST(ProfileSection, ValuesAreCopiedAsTheProfileFunctionsCopyThem)
{
    struct Case {
        const char16_t* value;
        std::size_t units;
        const char16_t* expected;
    };
    const Case cases[] = {
        {u"\"12\"", 30, u"12"},   {u"'12'", 30, u"12"},        {u"12\"", 30, u"12\""},
        {u"'x", 30, u"'x"},       {u"\"x'", 30, u"\"x'"},      {u"\"\"", 30, u""},
        {u"\"", 30, u"\""},       {u"abcdef", 4, u"abc"},      {u"\"quoted text\"", 4, u"quo"},
        // Room for the text but not for its closing quote: the last unit goes.
        {u"\"abc\"", 4, u"ab"},   {u"\"abc\"", 5, u"abc"},     {u"abc", 1, u""},
    };
    for (const Case& c : cases) {
        const std::u16string value(c.value);
        char16_t text[32];
        std::fill(std::begin(text), std::end(text), u'#');
        CopyProfileValue({value.data(), value.size()}, text, c.units);
        EXPECT_EQ(std::u16string(text), c.expected) << std::string(value.begin(), value.end()) << " in " << c.units;
        // The unit just behind the capacity must keep its filler; with capacities up to 30 the
        // index stays inside the 32 units.
        EXPECT_EQ(text[c.units], u'#');
    }
}

} // namespace
