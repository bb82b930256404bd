// faxbook import's warnings: each names its line and column and the files
// are still written; --strict turns each into an error that writes nothing;
// prefixes the library would never read are refused; the closing summary
// counts users, groups, warnings and skipped rows.
#include <gtest/gtest.h>

#include <algorithm>

#include "tests/native/faxbook/faxbook_run.h"
#include "tests/native/faxbook/scratch_folder.h"
#include "tools/faxbook/csv_import.h"
#include "tools/faxbook/faxbook_command.h"
#include "tools/faxbook/library_prefix.h"
#include "tools/faxbook/typed_text_rules.h"

namespace {

using faxbook_testing::Bytes;
using faxbook_testing::Faxbook;
using faxbook_testing::kHeader;
using faxbook_testing::Outcome;
using faxbook_testing::ReadBytes;
using faxbook_testing::ScratchFolder;
using faxbook_testing::WriteText;

// One CSV text with the single warning it must give. The table serves two tests: one that expects
// the warning and a finished book, and one that expects the same place and words as an error under
// strict.
struct WarningCase {
    const char* what;
    std::string csv;
    std::size_t line, column;
    std::string message;  // a part of the warning's text
    // What the import without strict must leave. Names that differ only in case stay separate
    // groups, so Sales, Partners and SALES count as three.
    std::size_t users, groups, skippedRows;
};

// Each book gives exactly one warning.
const WarningCase kWarningCases[] = {
    {"a row of empty fields", kHeader + "Ann,,,,1,,,\n,,,,,,,\n", 3, 1,
     "every field of the row is empty: the row is skipped", 1, 0, 1},
    {"a row of empty quoted fields", kHeader + "\"\",\"\",,,,,,\"\"\n", 2, 1, "the row is skipped", 0, 0, 1},
    {"a row of too few empty fields", kHeader + ",,\nAnn,,,,1,,,\n", 2, 1, "the row is skipped", 1, 0, 1},
    {"no fax number", kHeader + "Ann,,,,,,,\n", 2, 5, "the user has no fax number", 1, 0, 0},
    {"a fax number of spaces", kHeader + "Ann,,,,   ,,,\n", 2, 5, "the user has no fax number", 1, 0, 0},
    {"an extension in the fax number", kHeader + "Ann,,,,555-0100 ext. 12,,,\n", 2, 5,
     "the fax number holds \"e\", \"x\", \"t\" and \".\", which the sheet's fax filter drops", 1, 0, 0},
    {"brackets in the fax number", kHeader + "Ann,,,,+49 (30) 1234,,,\n", 2, 5, "holds \"(\" and \")\", which", 1, 0,
     0},
    {"a small p in the fax number", kHeader + "Ann,,,,555p1P,,,\n", 2, 5, "holds \"p\", which", 1, 0, 0},
    {"a character outside the BMP in the fax number", kHeader + "Ann,,,,1\xF0\x9F\x93\xA0,,,\n", 2, 5,
     "holds \"\xF0\x9F\x93\xA0\", which", 1, 0, 0},
    {"the fax column elsewhere, after a record of two lines",
     "fax,name,company,department,phone,email,address,groups\n1,Ann,,,,,\"a\nb\",\nx2,Bob,,,,,,\n", 4, 1,
     "holds \"x\", which", 2, 0, 0},
    {"a comma in a name", kHeader + "\"Smith, John\",,,,1,,,\n", 2, 1,
     "the name holds a comma, which the sheet refuses when typed", 1, 0, 0},
    {"a double quote in a name", kHeader + "\"Des \"\"D\"\"\",,,,1,,,\n", 2, 1, "the name holds a double quote,", 1,
     0, 0},
    {"a line break in a name", kHeader + "\"Ann\r\nLee\",,,,1,,,\n", 2, 1,
     "the name holds a line break, which became a space", 1, 0, 0},
    {"a tab in a name", kHeader + "Ann\tLee,,,,1,,,\n", 2, 1, "the name holds a tab, which became a space", 1, 0, 0},
    {"a comma in a company, the column elsewhere",
     "company,name,department,phone,fax,email,address,groups\n\"A, B\",Ann,,,1,,,\n", 2, 1,
     "the company holds a comma,", 1, 0, 0},
    {"the same person twice", kHeader + "Ann,,,,1,,,\nBob,,,,2,,,\nAnn,Other Co,,,1,,,\n", 4, 1,
     "the same name and fax number as the user on line 2; both are kept", 3, 0, 0},
    {"group names that differ in case", kHeader + "Ann,,,,1,,,Sales\nBob,,,,2,,,Partners;SALES\n", 3, 8,
     "the group \"SALES\" differs from the group \"Sales\" (line 2) only in letter case; they stay two groups", 2, 3,
     0},
    {"group names that differ in a Latin-1 capital",
     kHeader + "Ann,,,,1,,,L\xC3\xB6we\nBob,,,,2,,,L\xC3\x96WE\n", 3, 8, "only in letter case", 2, 2, 0},
};

// Runs each case twice, first through the import function, which shows the report's fields, then
// through the command, which shows what is printed and written.
TEST(FaxbookWarnings, EachCaseGivesItsWarningAndTheBookStillImports)
{
    for (const WarningCase& c : kWarningCases) {
        AddressBook book;
        ImportReport report;
        ImportError error;
        ASSERT_TRUE(ImportCsvBook(c.csv, false, book, report, error)) << c.what << ": " << DescribeImportError(error);
        // An assertion, because the lines below read the first warning and there has to be one.
        ASSERT_EQ(report.warnings.size(), 1u) << c.what;
        EXPECT_EQ(report.warnings[0].line, c.line) << c.what;
        EXPECT_EQ(report.warnings[0].column, c.column) << c.what;
        EXPECT_NE(report.warnings[0].message.find(c.message), std::string::npos)
            << c.what << ": " << report.warnings[0].message;
        // The counts show that a warning does not cost a user: only the rows that are wholly empty
        // are missing from the book, and these are counted as skipped.
        EXPECT_EQ(book.users.size(), c.users) << c.what;
        EXPECT_EQ(book.groups.size(), c.groups) << c.what;
        EXPECT_EQ(report.skippedRows, c.skippedRows) << c.what;

        // Through the command: the warning on its own line, the files written.
        ScratchFolder folder("warning");
        WriteText(folder.file("book.csv"), c.csv);
        const Outcome run = Faxbook({"import", folder.file("book.csv"), "--prefix", "AX100", "--out", folder.path()});
        EXPECT_EQ(run.exitCode, kExitOk) << c.what << ": " << run.err;
        const std::string opening = "faxbook: " + folder.file("book.csv") + ": line " + std::to_string(c.line) +
                                    ", column " + std::to_string(c.column) + ": warning: ";
        // rfind from position 0 can match only at the start, so this demands that stderr opens
        // with the file's name and the place.
        EXPECT_EQ(run.err.rfind(opening, 0), 0u) << c.what << ": " << run.err;
        EXPECT_NE(run.err.find(c.message), std::string::npos) << c.what << ": " << run.err;
        // One line break in all of stderr: the warning is given once, alone, and a line break in
        // the field's text does not split it.
        EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << c.what << ": " << run.err;
        // Both data files and CountInfo.bin are written even when the book has no users, as in the
        // case whose only row is made of empty quoted fields.
        EXPECT_EQ(folder.Files(),
                  (std::vector<std::string>{"AX100GROUP.DAT", "AX100USER.DAT", "CountInfo.bin", "book.csv"}))
            << c.what;
        // The file is nothing but records, one for each user, so its size gives their number; no
        // users means an empty file.
        EXPECT_EQ(ReadBytes(folder.file("AX100USER.DAT")).size(), c.users * sizeof(UserRecord)) << c.what;
        EXPECT_NE(run.out.find("; 1 warning; "), std::string::npos) << c.what << ": " << run.out;
    }
}

// The same table under strict. The place and the words must be those of the warning, so that a
// user who adds the option is led to the same field.
TEST(FaxbookWarnings, StrictRefusesEachCaseAndWritesNothing)
{
    for (const WarningCase& c : kWarningCases) {
        AddressBook book;
        ImportReport report;
        ImportError error;
        ASSERT_FALSE(ImportCsvBook(c.csv, true, book, report, error)) << c.what;
        EXPECT_EQ(error.line, c.line) << c.what;
        EXPECT_EQ(error.column, c.column) << c.what;
        EXPECT_NE(error.message.find(c.message), std::string::npos) << c.what << ": " << error.message;
        // The warning moves into the error and is not reported a second time.
        EXPECT_TRUE(report.warnings.empty()) << c.what;

        // Through the command: exit 1, the place named, the earlier files kept.
        ScratchFolder folder("strict");
        WriteText(folder.file("book.csv"), c.csv);
        // A file of the same name as the output stands ready, so that a run which wrote or cleared
        // it before the refusal would be noticed.
        WriteText(folder.file("AX100USER.DAT"), "earlier");
        const Outcome run = Faxbook(
            {"import", folder.file("book.csv"), "--prefix", "AX100", "--out", folder.path(), "--strict"});
        EXPECT_EQ(run.exitCode, kExitBadInput) << c.what << ": " << run.err;
        EXPECT_NE(run.err.find("line " + std::to_string(c.line) + ", column " + std::to_string(c.column)),
                  std::string::npos)
            << c.what << ": " << run.err;
        EXPECT_NE(run.err.find(c.message), std::string::npos) << c.what << ": " << run.err;
        // The colon matters: the text of a strict error may itself speak of "this warning", and
        // only the label of a printed warning has to be absent.
        EXPECT_EQ(run.err.find("warning:"), std::string::npos) << c.what << ": " << run.err;
        EXPECT_NE(run.err.find("nothing written"), std::string::npos) << c.what << ": " << run.err;
        // No summary either, since nothing was written that it could count.
        EXPECT_TRUE(run.out.empty()) << c.what << ": " << run.out;
        // No new file and none missing; the next line checks that the earlier one still holds its
        // seven bytes.
        EXPECT_EQ(folder.Files(), (std::vector<std::string>{"AX100USER.DAT", "book.csv"})) << c.what;
        EXPECT_EQ(ReadBytes(folder.file("AX100USER.DAT")), (Bytes{'e', 'a', 'r', 'l', 'i', 'e', 'r'})) << c.what;
    }
}

// The counterpart to the table above: texts close to a warning that must not give one. Name and
// fax number have to match together to count as the same person, a comma matters in names and
// companies but not in a department, phone, address or group, and one filled field keeps a row
// from being skipped.
TEST(FaxbookWarnings, TextsTheSheetTakesAsTheyAreGiveNoWarning)
{
    const struct {
        const char* what;
        std::string csv;
    } cases[] = {
        {"every character the fax filter keeps", kHeader + "Ann,,,,+49 30-1234*#P 5,,,\n"},
        {"names with other punctuation and non-ASCII",
         kHeader + "O'Neil & Sons (East); L\xC3\xB6we \xE6\x9D\xB1,Calder & Finch LLP.,,,1,,,\n"},
        {"line ends and commas in fields not checked",
         kHeader + "Ann,,\"Dep, 2\",\"a,b\",1,\"x\",\"Street 1,\nTown\",\"A, B\"\n"},
        {"the same name with another fax number", kHeader + "Ann,,,,1,,,\nAnn,,,,2,,,\n"},
        {"the same fax number with another name", kHeader + "Ann,,,,1,,,\nBob,,,,1,,,\n"},
        {"a group named twice in the same case", kHeader + "Ann,,,,1,,,Sales\nBob,,,,2,,,Sales;sales2\n"},
        {"a row with one field not empty", kHeader + ",,,,1,,,\n"},
    };
    for (const auto& c : cases) {
        AddressBook book;
        ImportReport report;
        ImportError error;
        // Run under strict, so a warning that should not be there already fails the import, and
        // the error names it in the output.
        ASSERT_TRUE(ImportCsvBook(c.csv, true, book, report, error)) << c.what << ": " << DescribeImportError(error);
        EXPECT_TRUE(report.warnings.empty()) << c.what;
        EXPECT_EQ(report.skippedRows, 0u) << c.what;
    }
}

// Sets the two rules side by side on the same texts: what the fax filter drops, and what the sheet
// refuses when typed. An empty answer means that the rule has nothing against the text.
TEST(FaxbookWarnings, TypedTextRulesNameEachCharacterOnce)
{
    const struct {
        // Characters are named in the order they first appear and only once: "1 ext. 2 ext. 3"
        // gives e, x, t and the full stop. CR LF and a lone LF are both "a line break" and share
        // one mention. A surrogate pair is named as one character, and the full-width digit U+FF11
        // does not pass as a digit.
        std::u16string text;
        const char* fax;
        const char* typed;
    } cases[] = {
        {u"", "", ""},
        {u"0123456789 +-*#P", "", ""},
        {u"1 ext. 2 ext. 3", "\"e\", \"x\", \"t\" and \".\"", ""},
        {u"a,b\"c\"", "\"a\", a comma, \"b\", a double quote and \"c\"", "a comma and a double quote"},
        {u"a\r\nb\nc", "\"a\", a line break, \"b\" and \"c\"", "a line break"},
        {u"\t\x7F", "the control character U+0009 and the control character U+007F",
         "the control character U+0009 and the control character U+007F"},
        {u"\U0001F4E0", "\"\xF0\x9F\x93\xA0\"", ""},
        {u"\uFF11", "\"\xEF\xBC\x91\"", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FaxFilterDrops(c.text), c.fax) << c.fax;
        EXPECT_EQ(TypedTextRefuses(c.text), c.typed) << c.typed;
    }
    // Latin-1 capitals move up by 0x20, so U+00C0 becomes U+00E0. U+00D7 is the multiplication
    // sign in the middle of that range and must stay, as adding 0x20 would turn it into the
    // division sign; U+00DF is already small.
    EXPECT_EQ(FoldedCase(u"SaLes \u00C0\u00D6\u00D7\u00DE\u00DF"), u"sales \u00E0\u00F6\u00D7\u00FE\u00DF");
}

// Each refused prefix is tried on the rule itself and through the command, and then prefixes just
// inside the rule must pass: 32 units are refused and 31 taken, REC is refused anywhere in the
// prefix while RE, EC and RXEC are taken.
TEST(FaxbookWarnings, PrefixesTheLibraryWouldNeverReadAreRefused)
{
    const struct {
        const char* what;
        std::string prefix;
        const char* message;
    } cases[] = {
        {"all small", "ax100", "not upper case"},
        {"one small letter", "AX100b", "not upper case"},
        {"REC at the end", "AXREC", "holds \"REC\""},
        {"REC at the start", "RECAX", "holds \"REC\""},
        {"only REC", "REC", "holds \"REC\""},
        {"32 characters", std::string(32, 'A'), "32 UTF-16 units long (the library keeps 31)"},
        {"not UTF-8", "A\xFF", "not UTF-8"},
    };
    for (const auto& c : cases) {
        EXPECT_NE(LibraryPrefixRefusal(c.prefix).find(c.message), std::string::npos)
            << c.what << ": " << LibraryPrefixRefusal(c.prefix);
        ScratchFolder folder("prefix");
        WriteText(folder.file("book.csv"), kHeader + "Ann,,,,1,,,\n");
        // The output folder does not exist yet. As the listing below shows only the source, the
        // refusal has to come before the folder is made.
        const Outcome run =
            Faxbook({"import", folder.file("book.csv"), "--prefix", c.prefix, "--out", folder.file("out")});
        // A usage error and not bad input: the fault is in the command line, and the CSV is well
        // formed.
        EXPECT_EQ(run.exitCode, kExitUsage) << c.what << ": " << run.err;
        EXPECT_NE(run.err.find(c.message), std::string::npos) << c.what << ": " << run.err;
        EXPECT_NE(run.err.find("the library would never read these files"), std::string::npos) << c.what;
        EXPECT_EQ(folder.Files(), (std::vector<std::string>{"book.csv"})) << c.what;
    }
    // Next to each refusal, one the library reads.
    for (const std::string& prefix :
         std::vector<std::string>{"AX100", "AX-9_", "RE", "EC", "RXEC", std::string(31, 'A'), std::string()}) {
        // An empty answer means the prefix is accepted. The empty prefix is among them and gives a
        // file called just USER.DAT.
        EXPECT_EQ(LibraryPrefixRefusal(prefix), "") << prefix;
        ScratchFolder folder("prefix-ok");
        WriteText(folder.file("book.csv"), kHeader + "Ann,,,,1,,,\n");
        const Outcome run = Faxbook({"import", folder.file("book.csv"), "--prefix", prefix, "--out", folder.path()});
        EXPECT_EQ(run.exitCode, kExitOk) << prefix << ": " << run.err;
        // Exactly one record for the one user, which also proves that the file carries the prefix
        // as it was given.
        EXPECT_EQ(ReadBytes(folder.file(prefix + "USER.DAT")).size(), sizeof(UserRecord)) << prefix;
    }
}

// Compares the last line of the output with the full summary, in which one is singular and zero
// plural: "1 user, 0 groups". The five warnings of the mixed case are two empty rows, two users
// without a fax number, and the group "a" beside "A".
TEST(FaxbookWarnings, TheSummaryCountsUsersGroupsWarningsAndSkippedRows)
{
    const struct {
        const char* what;
        std::string csv;  // empty: the sample book
        const char* summary;
        // Left empty where no warning is singled out. Searching for an empty string finds it at
        // once, so the check below then passes whatever stderr holds.
        const char* warning = "";  // one of the warnings
    } cases[] = {
        {"the sample", "", "12 users, 3 groups written to DIR; 1 warning; 0 rows skipped"},
        {"no users", kHeader, "0 users, 0 groups written to DIR; 0 warnings; 0 rows skipped"},
        {"one of each", kHeader + "Ann,,,,1,,,Team\n", "1 user, 1 group written to DIR; 0 warnings; 0 rows skipped"},
        {"two empty rows and two users without fax number",
         kHeader + ",,,,,,,\nAnn,,,,,,,A\n,,,,,,,\nBob,,,,,,,B;a\n",
         "2 users, 3 groups written to DIR; 5 warnings; 2 rows skipped"},
        {"one empty row", kHeader + "Ann,,,,1,,,\n,,,,,,,\n",
         "1 user, 0 groups written to DIR; 1 warning; 1 row skipped"},
        {"150 empty rows: 100 named, the rest counted in one",
         [] {
             std::string csv = kHeader;
             for (int i = 0; i < 150; ++i)
                 csv += ",,,,,,,\n";
             return csv;
         }(),
         "0 users, 0 groups written to DIR; 101 warnings; 150 rows skipped",
         "line 151: warning: 50 more rows whose fields are all empty are skipped"},
    };
    for (const auto& c : cases) {
        ScratchFolder folder("summary");
        // An empty text picks the sample book from its own place; the others are written to the
        // scratch folder first.
        const std::string csv = c.csv.empty() ? std::string(FAXBOOK_SAMPLE_CSV) : folder.file("book.csv");
        if (!c.csv.empty())
            WriteText(csv, c.csv);
        const std::string out = folder.file("out");
        const Outcome run = Faxbook({"import", csv, "--prefix", "AX100", "--out", out, "--reg", folder.file("c.reg")});
        ASSERT_EQ(run.exitCode, kExitOk) << c.what << ": " << run.err;
        std::string summary = c.summary;
        // DIR stands for the output folder, whose path is known only once the scratch folder
        // exists.
        summary.replace(summary.find("DIR"), 3, out);
        // The last line.
        ASSERT_GE(run.out.size(), summary.size() + 1) << c.what;
        // The size check before this keeps the subtraction from wrapping below zero, as sizes are
        // unsigned. The extra one is the line break that has to end the output.
        EXPECT_EQ(run.out.substr(run.out.size() - summary.size() - 1), summary + "\n") << c.what << ":\n" << run.out;
        // The summary must be a whole line: either it is all the output, or a line break stands
        // right before it. The first half of the condition also keeps the index of the second from
        // going below zero.
        EXPECT_TRUE(run.out.size() == summary.size() + 1 || run.out[run.out.size() - summary.size() - 2] == '\n')
            << c.what << ":\n" << run.out;
        // A failure shows only the last 300 characters of stderr, as the case of 150 rows prints a
        // hundred lines and more.
        EXPECT_NE(run.err.find(c.warning), std::string::npos)
            << c.what << ": " << run.err.substr(run.err.size() > 300 ? run.err.size() - 300 : 0);
    }
}

// The option belongs to import. The other commands have to refuse it as a usage error, not ignore
// it.
TEST(FaxbookWarnings, OnlyImportTakesStrict)
{
    ScratchFolder folder("strict-elsewhere");
    // One record of zero bytes gives each command an existing file of a whole record's size, so
    // that the exit code is not about a missing file.
    WriteText(folder.file("AX100USER.DAT"), std::string(sizeof(UserRecord), '\0'));
    const std::vector<std::vector<std::string>> asks = {
        {"dump", folder.file("AX100USER.DAT"), "--strict"},
        {"check", folder.file("AX100USER.DAT"), "--strict"},
        {"export", folder.file("AX100USER.DAT"), "--out", folder.file("x.csv"), "--strict"},
    };
    for (const std::vector<std::string>& args : asks) {
        const Outcome run = Faxbook(args);
        EXPECT_EQ(run.exitCode, kExitUsage) << args[0] << ": " << run.err;
    }
    // The export named an output file; that it is not there shows the refusal came before any
    // writing.
    EXPECT_EQ(folder.Files(), (std::vector<std::string>{"AX100USER.DAT"}));
}

}  // namespace
