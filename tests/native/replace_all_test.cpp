/*
 * Checks in-place replacement in a fixed buffer of UTF-16 units, and the search and length helpers
 * tested with it. Replaced wraps ReplaceAll for the short cases by building the buffer, running
 * the replacement and reading the text back. The long case fills its own buffer, because there the
 * text is meant to exceed what takes part.
 */
#include "faxsheet/base/replace_all.h"

#include <gtest/gtest.h>

#include <string>

namespace {

std::u16string Replaced(std::u16string text, const char16_t* searched, const char16_t* replacement,
                        std::size_t capacity = 1000)
{
    // The filler is not zero, so a result that lacks its own terminator would come back with
    // filler units behind it.
    std::u16string buffer(capacity, u'\xFFFF');
    // At most capacity - 1 units are copied, which leaves room for the terminator set next.
    std::copy(text.begin(), text.begin() + std::min(text.size(), capacity - 1), buffer.begin());
    buffer[std::min(text.size(), capacity - 1)] = 0;
    ReplaceAll(buffer.data(), capacity, searched, replacement);
    return std::u16string(buffer.c_str());
}

// In "RERECC" the match at index 2 goes first. What is left joins to "REC", which must go as well,
// so the result is empty.
TEST(ReplaceAll, ReplacesEveryOccurrenceIncludingJoinedOnes)
{
    struct Case {
        const char16_t* text;
        const char16_t* searched;
        const char16_t* replacement;
        const char16_t* expected;
    } cases[] = {
        {u"ABCREC", u"REC", u"", u"ABC"},
        {u"RERECC", u"REC", u"", u""},
        {u"RECEIPT", u"REC", u"", u"EIPT"},
        {u"FAX", u"REC", u"", u"FAX"},
        {u"RECRECREC", u"REC", u"", u""},
        {u"030 12 34", u" ", u"", u"0301234"},
        {u";K1;K2;K3;", u";K2;", u";", u";K1;K3;"},
        {u"", u"REC", u"", u""},
        {u"aREC", u"rec", u"", u"aREC"},  // code units compare exactly
    };
    for (const Case& c : cases)
        EXPECT_EQ(Replaced(c.text, c.searched, c.replacement), c.expected);
}

TEST(ReplaceAll, RefusesReplacementsThatWouldNotEnd)
{
    // An empty search text matches everywhere, and "BB" contains "B" again, so repeated
    // replacement would never finish. Accepting only shorter replacements guarantees an end, since
    // each step shrinks the text.
    EXPECT_EQ(Replaced(u"ABC", u"", u"X"), u"ABC");
    EXPECT_EQ(Replaced(u"ABC", u"B", u"BB"), u"ABC");
    EXPECT_EQ(Replaced(u"ABC", u"B", u"X"), u"ABC");  // not shorter
}

TEST(ReplaceAll, StaysInsideSmallAndLongBuffers)
{
    // A buffer of 4 units holds 3; the result never writes past it.
    EXPECT_EQ(Replaced(u"ABC", u"B", u"", 4), u"AC");
    // Only the first 999 units take part; the result stays below 1000.
    std::u16string longText(1500, u'x');
    longText[10] = u'R';
    longText[11] = u'E';
    longText[12] = u'C';
    std::u16string buffer = longText + u'\0';
    ReplaceAll(buffer.data(), buffer.size(), u"REC", u"");
    // 999 units minus the three of "REC" leave 996.
    EXPECT_EQ(std::u16string(buffer.c_str()).size(), 996u);
}

TEST(TextSearch, FindsFirstOccurrenceOrNone)
{
    const std::u16string text = u";A;BB;A;";
    EXPECT_EQ(FindText(text.data(), text.size(), u";A;", 3), 0u);
    EXPECT_EQ(FindText(text.data(), text.size(), u";BB;", 4), 2u);
    // Not found is reported as the length of the text, here 8, so callers must compare with the
    // length and not with 0. An empty search text counts as not found too.
    EXPECT_EQ(FindText(text.data(), text.size(), u";C;", 3), text.size());
    EXPECT_EQ(FindText(text.data(), text.size(), u"", 0), text.size());
    EXPECT_EQ(TextLength(u"ABC", 2), 2u);
}

} // namespace
