// The tools' UTF-8 <-> UTF-16 conversion: the lenient reading of profile
// files and the UTF-8 of a record's slot. (faxbook_text_test checks the
// strict reading and the writing.)
#include <gtest/gtest.h>

#include "tools/common/utf_text.h"

namespace {

TEST(LenientUtf8, ValidTextReadsAsTheStrictReadingHasIt)
{
    // The last text is built with its length, as the constructor without one would stop at the
    // zero and test only "a".
    const std::string texts[] = {"", "Ann", "L\xC3\xB6we", "\xE6\x9D\xB1\xE4\xBA\xAC", "\xF0\x9F\x93\xA0",
                                 "\xF4\x8F\xBF\xBF", "\xEF\xBB\xBFname=x", std::string("a\0b", 3)};
    for (const std::string& text : texts) {
        std::u16string strict;
        Utf8Problem problem;
        // The strict result is the expected value below, so it must have succeeded.
        ASSERT_TRUE(Utf16FromUtf8(text, strict, problem)) << text;
        EXPECT_EQ(Utf16FromUtf8Lenient(text), strict) << text;
    }
}

TEST(LenientUtf8, EachBrokenSequenceBecomesOneReplacementCharacter)
{
    // A sequence that is sound up to where it breaks off gives one U+FFFD: E6 9D before a z. Where
    // the second byte can never follow the lead, as 80 after E0, each byte counts alone, so E0 80
    // AF gives three.
    struct Case {
        const char* what;
        std::string text;
        std::u16string expected;
    } cases[] = {
        {"a lone continuation byte", "ab\x80", u"ab\uFFFD"},
        {"a byte that starts nothing", "\xFF" "a", u"\uFFFDa"},
        {"a cut two-byte sequence", "x\xC3y", u"x\uFFFDy"},
        {"a cut three-byte sequence", "\xE6\x9Dz", u"\uFFFDz"},
        {"the text ends inside a character", "xy\xE6\x9D", u"xy\uFFFD"},
        {"a cut four-byte sequence before a character", "\xF0\x9F\x93\xC3\xB6", u"\uFFFD\u00F6"},
        {"an overlong two-byte form", "\xC0\x80", u"\uFFFD\uFFFD"},
        {"an overlong three-byte form", "a\xE0\x80\xAF", u"a\uFFFD\uFFFD\uFFFD"},
        {"a surrogate", "\xED\xA0\x80", u"\uFFFD\uFFFD\uFFFD"},
        {"above U+10FFFF", "\xF4\x90\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD"},
        {"a five-byte lead", "\xF8\x88", u"\uFFFD\uFFFD"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Utf16FromUtf8Lenient(c.text), c.expected) << c.what;
}

TEST(SlotUtf8, ReadsUpToTheTerminatorOrTheSlotsEnd)
{
    // The slot's length comes from the array type. The x behind the zero must not appear.
    const char16_t terminated[6] = {u'L', 0x00F6, u'w', u'e', 0, u'x'};
    EXPECT_EQ(Utf8FromSlot(terminated), "L\xC3\xB6we");
    // Without a terminator all three units are read: the first two form one character of four
    // bytes, then the exclamation mark.
    const char16_t full[3] = {0xD83D, 0xDCE0, u'!'};
    EXPECT_EQ(Utf8FromSlot(full), "\xF0\x9F\x93\xA0!");
    const char16_t unpaired[2] = {0xDC00, 0};
    EXPECT_EQ(Utf8FromSlot(unpaired), "\xEF\xBF\xBD");
}

TEST(LoneSurrogates, TheFirstUnpairedOneIsFound)
{
    // `at` counts UTF-16 units, so a pair takes two. With two high ones before a low one the
    // answer is 0, since the second high one owns the pair.
    const struct {
        const char* what;
        std::u16string text;
        std::size_t at;
    } cases[] = {
        {"no surrogates", u"Ann", std::u16string::npos},
        {"a pair", u"a\xD83D\xDCE0" u"b", std::u16string::npos},
        {"a high one at the end", u"ab\xD83D", 2},
        {"a high one before a letter", u"\xD83Dx", 0},
        {"a low one alone", u"a\xDCE0", 1},
        {"two high ones, then a low one", u"\xD83D\xD83D\xDCE0", 0},
        {"a pair, then a low one", u"\xD83D\xDCE0\xDCE0", 2},
        {"empty", u"", std::u16string::npos},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FindLoneSurrogate(c.text), c.at) << c.what;
}

}  // namespace
