// faxbook import of books in other encodings and with other separators:
// UTF-16 with a byte order mark, Windows-1252 by option, ";" and tab, Excel's
// "sep=" line; each compared field by field, and the refusals with their
// places and nothing written.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "tests/native/faxbook/faxbook_run.h"
#include "tests/native/faxbook/scratch_folder.h"
#include "tools/common/utf_text.h"
#include "tools/faxbook/csv_encoding.h"
#include "tools/faxbook/csv_reader.h"
#include "tools/faxbook/decoded_text.h"

namespace {

using faxbook_testing::Bytes;
using faxbook_testing::Faxbook;
using faxbook_testing::ImportWithPrefixP;
using faxbook_testing::Outcome;
using faxbook_testing::ReadBytes;
using faxbook_testing::ScratchFolder;
using faxbook_testing::WriteText;

// A book in UTF-8 with `sep` between fields: non-ASCII text (Windows-1252
// has all of it), a quoted address that holds every separator, and
// `beforeQuote` between a separator and that quoted field.
std::string Book(const std::string& sep, const std::string& beforeQuote = "")
{
    const std::string header = "name,company,department,phone,fax,email,address,groups";
    std::string text;
    for (char c : header)
        text += c == ',' ? sep : std::string(1, c);
    return text + "\r\n" +
           "Zo\xC3\xAB Wei\xC3\x9F" + sep + "Caf\xC3\xA9 \xE2\x82\xACuro" + sep + sep + sep + "555" + sep + sep + sep +
           "Sales\r\n" +
           "Ann" + sep + sep + sep + sep + "1" + sep + sep + beforeQuote + "\"a;b,\tc\"" + sep + "\"Sales; Ops\"\r\n";
}

struct User {
    std::string name, company, fax, address;
};
const std::vector<User> kBookUsers = {
    {"Zo\xC3\xAB Wei\xC3\x9F", "Caf\xC3\xA9 \xE2\x82\xACuro", "555", ""},
    {"Ann", "", "1", "a;b, c"},  // the tab becomes a space
};

std::u16string Utf16(const std::string& utf8)
{
    std::u16string units;
    Utf8Problem problem;
    EXPECT_TRUE(Utf16FromUtf8(utf8, units, problem));
    return units;
}

// UTF-16 bytes of `utf8` after the byte order mark.
std::string Utf16Bytes(const std::string& utf8, bool littleEndian)
{
    std::string bytes = littleEndian ? "\xFF\xFE" : "\xFE\xFF";
    for (const char16_t unit : Utf16(utf8)) {
        // Takes the unit apart by value, so the result does not depend on the machine's byte
        // order: "€", U+20AC, gives AC 20 in little endian and 20 AC in big endian.
        const char low = static_cast<char>(unit & 0xFF), high = static_cast<char>(unit >> 8);
        bytes += littleEndian ? std::string{low, high} : std::string{high, low};
    }
    return bytes;
}

// Windows-1252 bytes of `utf8`, which holds only Latin-1 characters and "€".
std::string Windows1252Bytes(const std::string& utf8)
{
    std::string bytes;
    // Printable Latin-1 characters have the same byte in Windows-1252, so dropping the high half
    // is enough: U+00EB becomes EB. "€" needs its own case, since its low half, AC, is another
    // character there.
    for (const char16_t unit : Utf16(utf8))
        bytes += unit == u'\u20AC' ? '\x80' : static_cast<char>(unit);
    return bytes;
}

TEST(FaxbookEncoding, EveryEncodingAndSeparatorGivesTheSameRecords)
{
    // The cases differ in bytes and options but hold the same book, so one list of expected
    // records serves them. The case named without a mark cuts the first two bytes, which are the
    // mark Utf16Bytes puts there, so only the option tells the encoding.
    struct Case {
        const char* what;
        std::string bytes;
        std::vector<std::string> options;
    } cases[] = {
        {"UTF-8 with a byte order mark", "\xEF\xBB\xBF" + Book(","), {}},
        {"UTF-16LE with a byte order mark and tabs", Utf16Bytes(Book("\t"), true), {}},
        {"UTF-16BE with a byte order mark", Utf16Bytes(Book(","), false), {}},
        {"Windows-1252 by option, \";\"", Windows1252Bytes(Book(";")), {"--encoding", "windows-1252"}},
        {"\";\" found in the header", Book(";"), {}},
        {"\"sep=;\" first line", "sep=;\r\n" + Book(";"), {}},
        {"tabs found in the header", Book("\t"), {}},
        {"--separator tab", Book("\t"), {"--separator", "tab"}},
        {"spaces before a quoted field", Book(",", "  "), {}},
        {"UTF-16LE by name without a mark", Utf16Bytes(Book(";"), true).substr(2), {"--encoding", "UTF-16LE"}},
    };
    for (const Case& c : cases) {
        ScratchFolder folder("encodings");
        WriteText(folder.file("book.csv"), c.bytes);
        const Outcome import = ImportWithPrefixP(folder.file("book.csv"), folder.path(), c.options);
        // ASSERT rather than EXPECT, since the dumps below read files that a successful import
        // leaves; it ends the test, so the cases after a failed one are not run.
        ASSERT_EQ(import.exitCode, kExitOk) << c.what << ": " << import.err;

        const Outcome users = Faxbook({"dump", folder.file("PUSER.DAT")});
        ASSERT_EQ(users.exitCode, kExitOk) << c.what;
        const nlohmann::json records = nlohmann::json::parse(users.out)["records"];
        ASSERT_EQ(records.size(), kBookUsers.size()) << c.what;
        for (std::size_t i = 0; i < kBookUsers.size(); ++i) {
            EXPECT_EQ(records[i]["name"], kBookUsers[i].name) << c.what;
            EXPECT_EQ(records[i]["companyName"], kBookUsers[i].company) << c.what;
            EXPECT_EQ(records[i]["department"], "") << c.what;
            EXPECT_EQ(records[i]["faxNumber"], kBookUsers[i].fax) << c.what;
            EXPECT_EQ(records[i]["address"], kBookUsers[i].address) << c.what;
        }
        const Outcome groups = Faxbook({"dump", folder.file("PGROUP.DAT")});
        const nlohmann::json groupRecords = nlohmann::json::parse(groups.out)["records"];
        // Both users name Sales and only the second names Ops, so the groups stand in the order
        // first met. "Sales; Ops" is split at its ";" and the blank dropped, also in the files
        // where ";" separates fields.
        ASSERT_EQ(groupRecords.size(), 2u) << c.what;
        EXPECT_EQ(groupRecords[0]["groupName"], "Sales") << c.what;
        EXPECT_EQ(groupRecords[0]["memberKeys"], "U0001;U0002;") << c.what;
        EXPECT_EQ(groupRecords[1]["groupName"], "Ops") << c.what;
    }
}

TEST(FaxbookEncoding, RefusedBooksSayWhereAndWriteNothing)
{
    const std::string header = "name,company,department,phone,fax,email,address,groups\r\n";
    // Places are counted in characters: in the tab case the one beyond U+FFFF is two UTF-16 units
    // and four UTF-8 bytes but counts once, so the "x" is character 11, after five for the name,
    // the tab, and four for "Co" with its quotes. The lone surrogate is given with its length,
    // since its zero byte would end a plain literal.
    struct Case {
        const char* what;
        std::string bytes;
        std::vector<std::string> options;
        // Options that are not understood give kExitUsage; a file whose bytes, mark or quoting do
        // not fit gives kExitBadInput.
        int exitCode;
        std::vector<std::string> messages;
    } cases[] = {
        {"Windows-1252 without the option", Windows1252Bytes(Book(",")), {}, kExitBadInput,
         {"line 2, column 1 (name): invalid UTF-8",
          "not UTF-8; it looks like Windows-1252 (Excel's \"CSV\" on Western Windows): try --encoding windows-1252"}},
        {"bytes that are no single high bytes", header + "\xC3\xC3,,,,1,,,\r\n", {}, kExitBadInput,
         {"line 2, column 1", "not UTF-8: name its encoding with --encoding (utf-8, "}},
        {"an unknown encoding", Book(","), {"--encoding", "koi8-x"}, kExitUsage,
         {"--encoding takes utf-8, utf-16le, utf-16be, windows-1252, cp1252, iso-8859-1, latin1 or another character "
          "set the system converts (such as shift_jis), not \"koi8-x\""}},
        {"iconv's suffixes are no character set", Book(","), {"--encoding", "cp1252//IGNORE"}, kExitUsage,
         {"not \"cp1252//IGNORE\""}},
        {"an unknown separator", Book(","), {"--separator", "pipe"}, kExitUsage, {"--separator takes comma"}},
        {"a byte Windows-1252 has no character for", header + "Ann,\x81,,,1,,,\r\n", {"--encoding", "windows-1252"},
         kExitBadInput, {"line 2, character 5: the byte 0x81 has no character in Windows-1252"}},
        {"UTF-16 of an odd number of bytes", Utf16Bytes(Book(","), true) + "x", {}, kExitBadInput,
         {"line 4, character 1: the file is UTF-16 but its last character is cut"}},
        {"a lone surrogate in UTF-16", Utf16Bytes(header + "A", false) + std::string("\xD8\x00", 2), {}, kExitBadInput,
         {"line 2, character 2: a lone UTF-16 surrogate"}},
        {"a mark that contradicts --encoding", Utf16Bytes(Book(","), true), {"--encoding", "latin1"}, kExitBadInput,
         {"UTF-16LE byte order mark, but --encoding names another"}},
        {"text after a quote in UTF-16 with tabs: characters, not units",
         Utf16Bytes(Book("\t") + "Zo\xC3\xAB \xF0\x9F\x93\xA0\t\"Co\"x\t\t\t1\t\t\t\r\n", true), {}, kExitBadInput,
         {"line 4, column 2: after a closing quote only the separator (a tab) or the end of the line may follow "
          "(character 11)"}},
        {"text after a quote in a \";\" file after \"sep=;\"", "sep=;\n" + Book(";") + "Ann;\"Co\" ;;;1;;;\n", {},
         kExitBadInput, {"line 5, column 2: after a closing quote only the separator (\";\")"}},
    };
    for (const Case& c : cases) {
        ScratchFolder folder("refused");
        WriteText(folder.file("book.csv"), c.bytes);
        // An earlier user file stands in the folder, so that a refused import that wrote or
        // cleared it would be seen.
        WriteText(folder.file("PUSER.DAT"), "earlier");
        const Outcome run = ImportWithPrefixP(folder.file("book.csv"), folder.path(), c.options);
        EXPECT_EQ(run.exitCode, c.exitCode) << c.what << ": " << run.err;
        for (const std::string& message : c.messages)
            EXPECT_NE(run.err.find(message), std::string::npos) << c.what << ": " << run.err;
        if (c.exitCode == kExitBadInput) {
            EXPECT_NE(run.err.find("nothing written"), std::string::npos) << c.what;
        }
        // No group file and no leftover of a half-done write may appear beside the two files put
        // there.
        EXPECT_EQ(folder.Files(), (std::vector<std::string>{"PUSER.DAT", "book.csv"})) << c.what;
        EXPECT_EQ(ReadBytes(folder.file("PUSER.DAT")), (Bytes{'e', 'a', 'r', 'l', 'i', 'e', 'r'})) << c.what;
    }
    EXPECT_EQ(Faxbook({"dump", "x", "--encoding", "latin1"}).exitCode, kExitUsage);
}

TEST(FaxbookEncoding, SeparatorIsFoundInTheFirstRecord)
{
    struct Case {
        const char* text;
        char separator;
        // With "a;b;c,d,e,f" the first 5 bytes hold two ";" and no comma, so ";" wins; all 11 hold
        // three commas against two, so the comma does. The default looks at the whole record.
        std::size_t bytes = SIZE_MAX;  // of the first record looked at
    } cases[] = {
        {"a;b;c,d\n1,2,3,4,5\n", ';'},
        {"a\tb\n", '\t'},
        {"\"a,b,c\";d;e\n", ';'},     // commas inside quotes do not count
        {"a,b;c\n", ','},             // a tie
        {"abc\n", ','},               // none
        {"\n\na;b\n", ';'},           // empty lines first
        {"sep=\t\na,b,c\n", '\t'},    // the sep= line decides
        {"\xEF\xBB\xBFsep=;\na,b\n", ';'},
        {"sep=|\na;b\n", ','},        // no sep= line Excel writes: the first record
        {"a;b;c,d,e,f\n", ';', 5},   // only the record's start counts
        {"a;b;c,d,e,f\n", ',', 11},
        {"\n\na,b;c;d\n", ',', 3},    // the empty lines before it do not count
    };
    for (const Case& c : cases)
        EXPECT_EQ(DetectCsvSeparator(c.text, c.bytes), c.separator) << c.text << " in " << c.bytes;

    std::vector<CsvRecord> records;
    CsvError error;
    ASSERT_TRUE(ReadCsv("sep=;\r\na;b\r\n\"x\";  \"y\"\n", records, error)) << error.message;
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0].line, 2u);
    EXPECT_EQ(records[1].fields[1].text, "y");
    EXPECT_EQ(records[1].fields[1].column, 7u);  // the quote after the spaces
}

TEST(FaxbookEncoding, Latin1MapsEveryByteToItsCodePoint)
{
    std::string text;
    CsvDecodeError error;
    // Latin-1 has a character for each of the 256 bytes, so 0x81 is accepted here though the
    // import above refuses it as Windows-1252.
    ASSERT_TRUE(DecodeCsvBytes("\x80\x81\xE9\xFF", CsvEncoding::latin1, text, error));
    EXPECT_EQ(text, "\xC2\x80\xC2\x81\xC3\xA9\xC3\xBF");
    // The same string is used again, so the comparison also shows that decoding replaces what it
    // held. Here 0x80 is U+20AC and not U+0080, as it was in Latin-1.
    ASSERT_TRUE(DecodeCsvBytes("\x80\x9F\x8A", CsvEncoding::windows1252, text, error));
    EXPECT_EQ(text, "\xE2\x82\xAC\xC5\xB8\xC5\xA0");
}

}  // namespace
