/*
 * Runs a table of texts through RemoveRejectedChars under three rules and checks both things it
 * reports: the text left over and where the first rejected unit stood. The function edits a buffer
 * in place and shortens the length passed to it, so each row is copied before the call and cut to
 * the new length before the comparison.
 */
#include "faxsheet/base/filter_rules.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Makes UTF-16 text printable in a failure message; units from 0x80 up show as "?".
std::string Narrow(const std::u16string& text)
{
    std::string narrow;
    for (char16_t unit : text)
        narrow += unit < 0x80 ? static_cast<char>(unit) : '?';
    return narrow;
}

TEST(FilterRules, RemoveEveryRejectedCharAndTellTheFirst)
{
    struct Case {
        FilterRule rule;
        std::u16string text, cleaned;
        // Counted in the text before removal: "1,2,3" gives 1, the place of its first comma.
        std::size_t firstRejected;  // the text's length when it passes
    } cases[] = {
        {FilterRule::Dial, u"12a3", u"123", 2},
        {FilterRule::Dial, u"1,2,3", u"123", 1},
        {FilterRule::Dial, u"+49 (0)30-123*#P", u"+49 030-123*#P", 4},
        {FilterRule::Dial, u"p1P", u"1P", 0},  // small p rejected, capital P kept
        {FilterRule::Dial, u"0123456789 +-*#P", u"0123456789 +-*#P", 16},
        {FilterRule::Dial, u"\uFF11", u"", 0},  // a full-width digit is not a digit
        {FilterRule::Email, u"Ann_B-c.d@x9.Z", u"Ann_B-c.d@x9.Z", 14},
        {FilterRule::Email, u"a b+c@d", u"abc@d", 1},
        {FilterRule::Email, u"j\u00F6rg@x", u"jrg@x", 1},  // accented letter
        {FilterRule::Plain, u"\"x\"", u"x", 0},
        {FilterRule::Plain, u"Smith, John", u"Smith John", 5},
        {FilterRule::Plain, u"J\u00F6rg \u5C71\u7530 (x) +;'", u"J\u00F6rg \u5C71\u7530 (x) +;'", 15},
        {FilterRule::Plain, u"", u"", 0},
        {FilterRule::Email, u",,,,", u"", 0},
    };
    for (const auto& c : cases) {
        std::u16string text = c.text;
        std::size_t length = text.size();
        const std::size_t firstRejected = RemoveRejectedChars(c.rule, text.data(), length);
        text.resize(length);
        EXPECT_EQ(text, c.cleaned) << Narrow(c.text);
        EXPECT_EQ(firstRejected, c.firstRejected) << Narrow(c.text);
    }
}

}  // namespace
