// The CSV reader and the UTF-8 <-> UTF-16 conversion of faxbook.
#include <gtest/gtest.h>

#include "faxsheet/base/text_slots.h"
#include "tools/common/utf_text.h"
#include "tools/faxbook/csv_reader.h"
#include "tools/faxbook/csv_writer.h"
#include "tools/faxbook/whole_text_slots.h"

namespace {

using Table = std::vector<std::vector<std::string>>;

// Keeps only the text of each field and drops its line and column, so a whole parse can be
// compared with a nested list in one step. Records stay separate rows, and no records give an
// empty table.
Table Texts(const std::vector<CsvRecord>& records)
{
    Table table;
    for (const CsvRecord& record : records) {
        table.emplace_back();
        for (const CsvField& field : record.fields)
            table.back().push_back(field.text);
    }
    return table;
}

TEST(FaxbookCsv, ReadsQuotingLineEndsAndAByteOrderMark)
{
    struct Case {
        const char* what;
        std::string text;
        Table expected;
    } cases[] = {
        {"plain fields, LF", "a,b\nc,d\n", {{"a", "b"}, {"c", "d"}}},
        {"CR LF and no final line end", "a,b\r\nc,d", {{"a", "b"}, {"c", "d"}}},
        {"CR alone ends a line", "a\rb\r", {{"a"}, {"b"}}},
        {"a byte order mark is skipped", "\xEF\xBB\xBFname,x\n1,2\n", {{"name", "x"}, {"1", "2"}}},
        {"a byte order mark only at the start", "a\n\xEF\xBB\xBF" "b\n", {{"a"}, {"\xEF\xBB\xBF" "b"}}},
        {"comma inside quotes", "\"Okafor, Des\",x\n", {{"Okafor, Des", "x"}}},
        {"doubled quotes", "\"say \"\"hi\"\"\",\"\"\"\"\n", {{"say \"hi\"", "\""}}},
        {"LF inside quotes", "\"line 1\nline 2\",x\ny,z\n", {{"line 1\nline 2", "x"}, {"y", "z"}}},
        {"CR LF inside quotes kept", "\"a\r\nb\"\r\n", {{"a\r\nb"}}},
        {"empty fields", ",,\n\"\",x,\n", {{"", "", ""}, {"", "x", ""}}},
        {"empty lines are no records", "\n\na\n\r\n\nb\n", {{"a"}, {"b"}}},
        {"an empty text has no records", "", {}},
        {"spaces are kept", " a , b \n", {{" a ", " b "}}},
        {"UTF-8 bytes pass through", "L\xC3\xB6we,\xF0\x9F\x93\xA0\n", {{"L\xC3\xB6we", "\xF0\x9F\x93\xA0"}}},
    };
    for (const Case& c : cases) {
        std::vector<CsvRecord> records;
        CsvError error;
        // ASSERT ends the whole test at the first text that is refused, because the records of a
        // failed parse say nothing worth comparing.
        ASSERT_TRUE(ReadCsv(c.text, records, error)) << c.what << ": " << error.message;
        EXPECT_EQ(Texts(records), c.expected) << c.what;
    }
}

TEST(FaxbookCsv, KnowsWhereEachFieldStarts)
{
    std::vector<CsvRecord> records;
    CsvError error;
    ASSERT_TRUE(ReadCsv("\xEF\xBB\xBFh1,h2\n\"two\nlines\",L\xC3\xB6we,x\n\nlast,\"q\"\n", records, error));
    // The checks below index into the records, so a wrong count has to stop here.
    ASSERT_EQ(records.size(), 3u);
    EXPECT_EQ(records[0].fields[1].line, 1u);
    EXPECT_EQ(records[0].fields[1].column, 4u);  // the mark is no character
    // A record's line is where it begins, even when later fields of it start further down.
    EXPECT_EQ(records[1].line, 2u);
    EXPECT_EQ(records[1].fields[1].line, 3u);    // after the quoted line end
    // The column restarts after the line end inside the quotes: lines" takes columns 1 to 6, the
    // comma 7, so the next field starts at 8.
    EXPECT_EQ(records[1].fields[1].column, 8u);
    EXPECT_EQ(records[1].fields[2].column, 13u); // "ö" is one character of two bytes
    EXPECT_EQ(records[2].line, 5u);
    // A quoted field starts at its opening quote: last takes 1 to 4, the comma 5, the quote 6.
    EXPECT_EQ(records[2].fields[1].column, 6u);
}

TEST(FaxbookCsv, RefusesBadQuotingWithItsPlace)
{
    struct Case {
        const char* what;
        std::string text;
        std::size_t line, column, field;
        const char* message;
    } cases[] = {
        {"a quote inside an unquoted field", "a,b\nAnn,Co\"x\n", 2, 7, 2, "a quote inside a field"},
        {"text after the closing quote", "a,b\n\"Ann\"x,y\n", 2, 6, 1, "after a closing quote"},
        {"a quoted field never closed", "a,b\nx,\"never\nclosed\n", 2, 3, 2, "never closed"},
        {"space before a quote", "a\n \"x\"\n", 2, 2, 1, "a quote inside a field"},
    };
    for (const Case& c : cases) {
        std::vector<CsvRecord> records;
        CsvError error;
        ASSERT_FALSE(ReadCsv(c.text, records, error)) << c.what;
        EXPECT_EQ(error.line, c.line) << c.what;
        EXPECT_EQ(error.column, c.column) << c.what;
        EXPECT_EQ(error.fieldIndex, c.field) << c.what;
        EXPECT_NE(error.message.find(c.message), std::string::npos) << c.what << ": " << error.message;
    }
}

TEST(FaxbookCsv, WrittenFieldsReadBack)
{
    const std::vector<std::string> fields = {"plain", "a,b", "say \"hi\"", "two\r\nlines", " padded ", ""};
    std::vector<CsvRecord> records;
    CsvError error;
    // The two lines are joined with nothing between them, so CsvLine has to supply the line end
    // itself. The second record shows that the first one stops where it should, despite the CR LF
    // inside a field and the empty field at its end.
    ASSERT_TRUE(ReadCsv(CsvLine(fields) + CsvLine({"x"}), records, error));
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(Texts(records)[0], fields);
}

TEST(FaxbookUtf, ConvertsValidUtf8)
{
    // The pairs cover one to four bytes for a character. U+1F4E0 needs two UTF-16 units, D83D and
    // DCE0, and U+10FFFF is the highest code point there is. U+FFFD is valid input here and must
    // not be taken for a sign of failure.
    struct Case {
        std::string utf8;
        std::u16string utf16;
    } cases[] = {
        {"", u""},
        {"Ann", u"Ann"},
        {"L\xC3\xB6we", u"L\u00F6we"},
        {"\xE6\x9D\xB1\xE4\xBA\xAC", u"\u6771\u4EAC"},
        {"\xF0\x9F\x93\xA0", u"\U0001F4E0"},
        {"\xF4\x8F\xBF\xBF", u"\U0010FFFF"},
        {"\xEF\xBF\xBD", u"\uFFFD"},
    };
    for (const Case& c : cases) {
        std::u16string out;
        Utf8Problem problem;
        ASSERT_TRUE(Utf16FromUtf8(c.utf8, out, problem)) << c.utf8;
        EXPECT_EQ(out, c.utf16) << c.utf8;
        // The same pair is run backwards, so valid text survives the round trip byte for byte.
        EXPECT_EQ(Utf8FromUtf16(c.utf16), c.utf8);
    }
}

TEST(FaxbookUtf, RefusesInvalidUtf8AtItsOffset)
{
    struct Case {
        const char* what;
        std::string text;
        // The offset is that of the first byte of the bad character, not of the byte that exposed
        // it: in x, C3, y the y breaks the sequence at 2, but the answer is 1.
        std::size_t offset;
    } cases[] = {
        {"a lone continuation byte", "ab\x80", 2},
        {"a byte that starts nothing", "\xFF", 0},
        {"a cut sequence", "x\xC3y", 1},
        {"the text ends inside a character", "xy\xE6\x9D", 2},
        {"an overlong form", "\xC0\x80", 0},
        {"an overlong three-byte form", "a\xE0\x80\xAF", 1},
        {"a surrogate", "\xED\xA0\x80", 0},
        {"above U+10FFFF", "\xF4\x90\x80\x80", 0},
        {"five-byte lead", "\xF8\x88\x80\x80\x80", 0},
    };
    for (const Case& c : cases) {
        std::u16string out;
        Utf8Problem problem;
        EXPECT_FALSE(Utf16FromUtf8(c.text, out, problem)) << c.what;
        EXPECT_EQ(problem.offset, c.offset) << c.what;
        EXPECT_FALSE(problem.reason.empty()) << c.what;
    }
}

TEST(FaxbookUtf, UnpairedSurrogatesBecomeReplacementCharacters)
{
    EXPECT_EQ(Utf8FromUtf16(std::u16string{u'a', char16_t(0xD800), u'b'}), "a\xEF\xBF\xBD" "b");
    EXPECT_EQ(Utf8FromUtf16(std::u16string{char16_t(0xDC00)}), "\xEF\xBF\xBD");
    // A high surrogate as the last unit has no partner to look at, so the conversion must stop at
    // the end of the text.
    EXPECT_EQ(Utf8FromUtf16(std::u16string{char16_t(0xD83D)}), "\xEF\xBF\xBD");
}

TEST(FaxbookUtf, SlotsAreNeverCut)
{
    // The x units make an untouched slot tell apart from a cleared one. Four units hold at most
    // three characters, since one is kept for the terminating zero.
    char16_t slot[4] = {u'x', u'x', u'x', u'x'};
    EXPECT_FALSE(StoreSlot(slot, u"abcd"));
    EXPECT_EQ(std::u16string(slot, 4), u"xxxx");
    EXPECT_TRUE(StoreSlot(slot, u"abc"));
    EXPECT_EQ(std::u16string(slot, 4), (std::u16string{u'a', u'b', u'c', 0}));
    EXPECT_TRUE(StoreSlot(slot, u"a"));
    // The b and c of the previous store are gone: the whole rest of the slot is zeroed, not just
    // the unit after the text.
    EXPECT_EQ(std::u16string(slot, 4), (std::u16string{u'a', 0, 0, 0}));
    EXPECT_TRUE(SlotTerminated(slot));
    const char16_t full[3] = {u'a', u'b', u'c'};
    EXPECT_FALSE(SlotTerminated(full));
    // Without a zero, reading stops at the array's end and returns all three units.
    EXPECT_EQ(SlotText(full), u"abc");
}

}  // namespace
