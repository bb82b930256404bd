/*
 * Runs ReadCoverTemplate and ReadStyleCount against a template held in memory. FakeTemplate hands
 * out a TemplateSource made of its own address and two callbacks; each callback logs the key it
 * was asked for, then takes the value from the map or the caller's fallback. The tests check the
 * values that end up in CoverTemplate and, through the log, which keys are read and in what order.
 */
#include "faxsheet/cover/cover_template.h"

#include <gtest/gtest.h>

#include <climits>
#include <map>
#include <string>
#include <vector>

namespace {

// A template file as a map of "SECTION/KEY" to its text; numbers are read
// from the text like the profile functions do. Records every key read.
struct FakeTemplate {
    std::map<std::u16string, std::u16string> keys;
    std::vector<std::u16string> reads;
    std::u16string Name(const char16_t* section, const char16_t* key)
    {
        return std::u16string(section) + u"/" + key;
    }
    // The context is a plain pointer to this object, so the FakeTemplate has to outlive each use
    // of the source.
    TemplateSource Source() { return {this, ReadNumber, ReadText}; }

    static std::int32_t ReadNumber(void* context, const char16_t* section, const char16_t* key, std::int32_t fallback)
    {
        auto* file = static_cast<FakeTemplate*>(context);
        // Logged before the lookup, so a key that is not in the map still shows up in reads.
        file->reads.push_back(file->Name(section, key));
        const auto found = file->keys.find(file->Name(section, key));
        if (found == file->keys.end())
            return fallback;
        // Narrowing unit by unit suits the ASCII digits stored here. std::stoll throws on text
        // that does not begin with a number.
        const std::string narrow(found->second.begin(), found->second.end());
        return static_cast<std::int32_t>(std::stoll(narrow));
    }
    static void ReadText(void* context, const char16_t* section, const char16_t* key, const char16_t* fallback,
                         char16_t* text, std::size_t units)
    {
        auto* file = static_cast<FakeTemplate*>(context);
        file->reads.push_back(file->Name(section, key));
        const auto found = file->keys.find(file->Name(section, key));
        const std::u16string value = found == file->keys.end() ? std::u16string(fallback) : found->second;
        // Fills the whole buffer when the text is longer, without a terminator.
        for (std::size_t i = 0; i < units; ++i)
            text[i] = i < value.size() ? value[i] : 0;
    }
};

TEST(CoverTemplate, MissingKeysGiveTheDefaults)
{
    FakeTemplate file;
    CoverTemplate cover;
    ReadCoverTemplate(file.Source(), 4, cover);
    EXPECT_EQ(cover.charset, 0);
    EXPECT_EQ(std::u16string(cover.title), u"FAX");
    EXPECT_EQ(cover.titleFontSize, 0);
    EXPECT_FALSE(cover.centered);
    EXPECT_EQ(cover.titleX, 0);
    EXPECT_EQ(cover.titleY, 0);
    EXPECT_FALSE(cover.rectangle);
    EXPECT_EQ(cover.lineCount, 0);
    // Without an ALIGN key the title is not centred, so TITLE_X is read, right after ALIGN. The
    // list is complete: a line count of 0 asks for no LINE keys.
    EXPECT_EQ(file.reads, (std::vector<std::u16string>{u"DEFINE/CHARSET", u"STYLE4/TITLE_FONTSIZE", u"STYLE4/ALIGN",
                                                       u"STYLE4/TITLE_X", u"STYLE4/TITLE_STRING", u"STYLE4/TITLE_Y",
                                                       u"STYLE4/RECTANGLE", u"STYLE4/LINE_COUNT"}));
    // Called after the log was compared, because its own read is added to reads.
    EXPECT_EQ(ReadStyleCount(file.Source()), 0);
}

TEST(CoverTemplate, AStyleIsReadInTheRenderersOrder)
{
    FakeTemplate file;
    file.keys = {
        {u"DEFINE/COUNT", u"3"},        {u"DEFINE/CHARSET", u"128"},     {u"STYLE2/TITLE_STRING", u"FACSIMILE"},
        {u"STYLE2/TITLE_FONTSIZE", u"10"}, {u"STYLE2/ALIGN", u"CENTER"}, {u"STYLE2/TITLE_X", u"99"},
        {u"STYLE2/TITLE_Y", u"9"},      {u"STYLE2/RECTANGLE", u"1"},     {u"STYLE2/LINE_COUNT", u"2"},
        {u"STYLE2/LINE1_SX", u"-15"},   {u"STYLE2/LINE1_SY", u"5"},      {u"STYLE2/LINE1_EX", u"-6"},
        {u"STYLE2/LINE1_EY", u"-5"},
    };
    CoverTemplate cover;
    ReadCoverTemplate(file.Source(), 2, cover);
    EXPECT_EQ(ReadStyleCount(file.Source()), 3);
    EXPECT_EQ(cover.charset, 128);
    EXPECT_EQ(std::u16string(cover.title), u"FACSIMILE");
    EXPECT_EQ(cover.titleFontSize, 10);
    EXPECT_TRUE(cover.centered);
    EXPECT_EQ(cover.titleX, 0);  // not read for a centred title
    EXPECT_EQ(cover.titleY, 9);
    EXPECT_TRUE(cover.rectangle);
    ASSERT_EQ(cover.lineCount, 2);
    EXPECT_EQ(cover.lines[0].startX, -15);
    EXPECT_EQ(cover.lines[0].endY, -5);
    // Line 2 has no keys: (0, 0) to (0, 0).
    EXPECT_EQ(cover.lines[1].startX, 0);
    EXPECT_EQ(cover.lines[1].endY, 0);
    const std::vector<std::u16string> expectedStart = {u"DEFINE/CHARSET", u"STYLE2/TITLE_FONTSIZE", u"STYLE2/ALIGN",
                                                       u"STYLE2/TITLE_STRING", u"STYLE2/TITLE_Y", u"STYLE2/RECTANGLE",
                                                       u"STYLE2/LINE_COUNT", u"STYLE2/LINE1_SX", u"STYLE2/LINE1_SY",
                                                       u"STYLE2/LINE1_EX", u"STYLE2/LINE1_EY", u"STYLE2/LINE2_SX"};
    EXPECT_EQ(std::vector<std::u16string>(file.reads.begin(), file.reads.begin() + expectedStart.size()),
              expectedStart);
}

TEST(CoverTemplate, ValuesAreTakenAsTheRulesSay)
{
    struct Case {
        const char* what;
        std::u16string key, value;
        bool centered;
        std::int32_t lineCount;
        std::uint8_t charset;
    } cases[] = {
        {"centre in lower case is not centred", u"STYLE1/ALIGN", u"center", false, 0, 0},
        {"CENTER with a trailing space is not centred", u"STYLE1/ALIGN", u"CENTER ", false, 0, 0},
        {"CENTER", u"STYLE1/ALIGN", u"CENTER", true, 0, 0},
        {"a negative line count draws none", u"STYLE1/LINE_COUNT", u"-3", false, 0, 0},
        {"a huge line count reads the first lines only", u"STYLE1/LINE_COUNT", u"2147483647", false,
         kMaxTemplateLines, 0},
        {"a character set is one byte", u"DEFINE/CHARSET", u"300", false, 0, 44},
    };
    // Each case sets a single key, so the columns it does not aim at hold the defaults. A
    // character set of 300 keeps its low byte: 300 - 256 = 44.
    for (const Case& c : cases) {
        FakeTemplate file;
        file.keys[c.key] = c.value;
        CoverTemplate cover;
        ReadCoverTemplate(file.Source(), 1, cover);
        EXPECT_EQ(cover.centered, c.centered) << c.what;
        EXPECT_EQ(cover.lineCount, c.lineCount) << c.what;
        EXPECT_EQ(cover.charset, c.charset) << c.what;
    }
}

TEST(CoverTemplate, ALongTitleIsCutTo127Characters)
{
    FakeTemplate file;
    // Longer than the title buffer, so ReadText fills every unit and writes no terminator. The
    // reader has to end the string itself, or the comparison below would run on past the buffer.
    file.keys[u"STYLE1/TITLE_STRING"] = std::u16string(300, u'T');
    // ALIGN gets the same treatment: an unterminated buffer that begins like CENTER must still not
    // match it.
    file.keys[u"STYLE1/ALIGN"] = std::u16string(300, u'C');
    CoverTemplate cover;
    ReadCoverTemplate(file.Source(), 1, cover);
    EXPECT_EQ(std::u16string(cover.title), std::u16string(127, u'T'));
    EXPECT_FALSE(cover.centered);
}

}  // namespace
