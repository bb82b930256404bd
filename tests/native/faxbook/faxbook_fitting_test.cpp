// What import writes, check and export take: texts that do not fit their
// slots, users without a name, control characters and group names holding
// ";" are mended at import with a warning that names the user, or refused;
// every book import writes passes check and comes back from export byte for
// byte. Each case is a small file of its own, compared field by field.
#include <gtest/gtest.h>

#include <algorithm>

#include "tests/native/faxbook/expected_book.h"
#include "tests/native/faxbook/faxbook_run.h"
#include "tests/native/faxbook/scratch_folder.h"
#include "faxsheet/base/address_records.h"
#include "tools/faxbook/fitted_text.h"
#include "tools/faxbook/readable_text.h"

namespace {

using faxbook_testing::Bytes;
using faxbook_testing::ExpectBook;
using faxbook_testing::Faxbook;
using faxbook_testing::ImportWithPrefixP;
using faxbook_testing::kHeader;
using faxbook_testing::Outcome;
using faxbook_testing::ReadBytes;
using faxbook_testing::ScratchFolder;
using faxbook_testing::WriteText;

using User = faxbook_testing::ExpectedUser;
using Group = faxbook_testing::ExpectedGroup;

std::string Card(const std::string& properties)
{
    return "BEGIN:VCARD\r\nVERSION:3.0\r\n" + properties + "END:VCARD\r\n";
}

// Nothing is put between the copies, so lengths are plain products: 14 times "Long " is 70 units.
// A count of zero or less gives an empty string.
std::string Repeated(const std::string& text, int times)
{
    std::string out;
    for (int i = 0; i < times; ++i)
        out += text;
    return out;
}

// Built with a count because the literal "\0" would convert to an empty std::string. This one has
// length 1 and keeps its NUL when joined with +.
const std::string kNul(1, '\0');
// Thirty-three of these make 66 units, one more than a slot holds, and a cut after unit 65 would
// fall between the two halves of the last one. The case that uses it therefore expects 32 of them,
// which is 64 units.
const std::string kFax = "\xF0\x9F\x93\xA0";  // outside the BMP: two UTF-16 units
// The address is spread over columns 5 to 8 here. A warning about the joined text names column 5,
// where its first part stands.
const std::string kOutlookHeader =
    "First Name,Last Name,Company,Business Fax,Business Street,Business City,Business Postal Code,"
    "Business Country/Region,Categories\r\n";
// Groups share one field with " ::: " between them, so a ";" inside a name belongs to that name.
// The entry "* myContacts" gives no group in the expected book.
const std::string kGoogleHeader = "Name,Phone 1 - Type,Phone 1 - Value,Group Membership\r\n";

// One import and what must come of it. A refused case leaves users and groups empty, because there
// is no written book to compare them with, and the closing "nothing written" line is added by the
// test, not listed here.
struct Case {
    const char* what;
    const char* file;  // its name: .csv or .vcf
    // Some cases hold a NUL in the middle of the text, which a plain C string could not carry to
    // its end.
    std::string text;
    // Given to the first import and, with --strict added, to the last one. The import of the
    // exported CSV gets none of them.
    std::vector<std::string> options;
    int exitCode;
    // Every line needs its closing line feed. The loop that adds the prefix searches for it, and a
    // missing one would make npos + 1 wrap to 0 and send the loop back to the start of the text.
    std::string messages;  // stderr, each line after "faxbook: FILE: "
    // In key order: the first entry is the user that the groups call U0001. The fields run name,
    // company, department, phone, fax, e-mail address, address.
    std::vector<User> users;
    // A group's name and its member keys, with a ";" after each key, the last one included: two
    // members read "U0001;U0002;".
    std::vector<Group> groups;
};

// The strings above must stay above this table, which joins them when it is built at program
// start. The first address shows the counting: "15 Crescent Moon Drive" is 22 units, ", Albany"
// makes 30, ", New York 12345" makes 46 and ", United States of America" makes 72. The last part
// end within 65 is 46. The long street has 74 units before its first part end, so the cut moves
// back to the space at 64. The street of 70 letters has no space, so it is cut at 65.
const Case kCases[] = {
    // Texts import composes: shortened at a part, else at a space, else after 65 units.
    {"a joined vCard address drops its last part", "book.vcf",
     Card("FN:Anna Lee\r\nTEL;TYPE=fax:1\r\n"
          "ADR;TYPE=WORK:;;15 Crescent Moon Drive;Albany;New York;12345;United States of America\r\n"),
     {}, 0,
     "line 1 (Anna Lee): warning: the address of 72 characters is shortened to 46 to fit its 65-character field\n",
     {{"Anna Lee", "", "", "", "1", "", "15 Crescent Moon Drive, Albany, New York 12345"}}, {}},
    {"a joined vCard address of one long street is cut at its last space", "book.vcf",
     Card("FN:Anna Lee\r\nTEL;TYPE=fax:1\r\nADR:;;" + Repeated("Long ", 14) + "Road;Town;;;\r\n"), {}, 0,
     "line 1 (Anna Lee): warning: the address of 80 characters is shortened to 64 to fit its 65-character field\n",
     {{"Anna Lee", "", "", "", "1", "", Repeated("Long ", 12) + "Long"}}, {}},
    {"a street without spaces is cut after 65 units", "book.vcf",
     Card("FN:Anna Lee\r\nTEL;TYPE=fax:1\r\nADR:;;" + std::string(70, 's') + ";Town;;;\r\n"), {}, 0,
     "line 1 (Anna Lee): warning: the address of 76 characters is shortened to 65 to fit its 65-character field\n",
     {{"Anna Lee", "", "", "", "1", "", std::string(65, 's')}}, {}},
    {"a name from N's parts drops its family name", "book.vcf",
     Card("N:" + std::string(40, 'L') + ";" + std::string(30, 'G') + ";;;\r\nTEL;TYPE=fax:1\r\n"), {}, 0,
     "line 1: warning: the name of 71 characters is shortened to 30 to fit its 65-character field\n",
     {{std::string(30, 'G'), "", "", "", "1", "", ""}}, {}},
    {"an Outlook address of several columns keeps its whole parts", "book.csv",
     kOutlookHeader + "Ann,Lee,,1,\"Building 5, 1 Long Industrial Estate Road\",Springfield,12345,Freedonia,\r\n",
     {}, 0,
     "line 2, column 5 (Ann Lee): warning: the address of 72 characters is shortened to 61 to fit its "
     "65-character field\n",
     {{"Ann Lee", "", "", "", "1", "", "Building 5, 1 Long Industrial Estate Road, Springfield, 12345"}}, {}},
    // Texts taken as they stand: refused, or with --cut-long shortened.
    {"a card's FN too long is refused", "book.vcf", Card("FN:" + std::string(70, 'x') + "\r\nTEL;TYPE=fax:1\r\n"),
     {}, 1,
     "line 1 (FN): the name is 70 UTF-16 units long; its slot holds 65 (--cut-long shortens such texts)\n", {}, {}},
    {"the same with --cut-long", "book.vcf", Card("FN:" + std::string(70, 'x') + "\r\nTEL;TYPE=fax:1\r\n"),
     {"--cut-long"}, 0,
     "line 1: warning: the name of 70 characters is shortened to 65 to fit its 65-character field\n",
     {{std::string(65, 'x'), "", "", "", "1", "", ""}}, {}},
    {"an e-mail address too long names its user", "book.csv",
     kHeader + "Ann,,,,1," + std::string(70, 'e') + ",,\r\n", {}, 1,
     "line 2, column 6 (email, Ann): the e-mail address is 70 UTF-16 units long; its slot holds 65 (--cut-long "
     "shortens such texts)\n",
     {}, {}},
    {"the same with --cut-long", "book.csv", kHeader + "Ann,,,,1," + std::string(70, 'e') + ",,\r\n",
     {"--cut-long"}, 0,
     "line 2, column 6 (Ann): warning: the e-mail address of 70 characters is shortened to 65 to fit its "
     "65-character field\n",
     {{"Ann", "", "", "", "1", std::string(65, 'e'), ""}}, {}},
    {"--cut-long never splits a surrogate pair", "book.csv", kHeader + Repeated(kFax, 33) + ",,,,1,,,\r\n",
     {"--cut-long"}, 0,
     "line 2, column 1: warning: the name of 66 characters is shortened to 64 to fit its 65-character field\n",
     {{Repeated(kFax, 32), "", "", "", "1", "", ""}}, {}},
    {"a group name too long with --cut-long", "book.csv",
     kHeader + "Ann,,,,1,,,Team;" + Repeated("Group ", 12) + "\r\n", {"--cut-long"}, 0,
     "line 2, column 8 (Ann): warning: the group name of 71 characters is shortened to 65 to fit its 65-character "
     "field: it is \"" + Repeated("Group ", 10) + "Group\"\n",
     {{"Ann", "", "", "", "1", "", ""}}, {{"Team", "U0001;"}, {Repeated("Group ", 10) + "Group", "U0001;"}}},
    // Users without a name.
    {"a company-only card takes the company's name", "book.vcf", Card("ORG:Acme Ltd;Sales\r\nTEL;TYPE=fax:1\r\n"), {},
     0, "line 1: warning: the contact has no name: its company \"Acme Ltd\" stands in\n",
     {{"Acme Ltd", "Acme Ltd", "Sales", "", "1", "", ""}}, {}},
    {"an e-mail-only card takes the address", "book.vcf", Card("EMAIL:john.doe@company.example\r\n"), {}, 0,
     "line 1: warning: the contact has no name: its e-mail address \"john.doe@company.example\" stands in\n"
     "line 1: warning: the user has no fax number\n",
     {{"john.doe@company.example", "", "", "", "", "john.doe@company.example", ""}}, {}},
    {"a CSV row with a company and no name", "book.csv", kHeader + ",Acme,,,1,,,\r\n", {}, 0,
     "line 2, column 2: warning: the contact has no name: its company \"Acme\" stands in\n",
     {{"Acme", "Acme", "", "", "1", "", ""}}, {}},
    // Control characters.
    {"control characters in every field", "book.csv",
     kHeader + "An" + kNul + "n,Co\x7F,\"Sales\nEU\",555\x01 0100,1\t2,ann@x.example\x1B,\"A\r\nB\tC\",\"Sales\tEU;Ops\"\r\n",
     {}, 0,
     "line 2, column 1: warning: the name holds a NUL character, which was removed\n"
     "line 2, column 2 (Ann): warning: the company holds the control character U+007F, which was removed\n"
     "line 2, column 3 (Ann): warning: the department holds a line break, which became a space\n"
     "line 3, column 4 (Ann): warning: the phone number holds the control character U+0001, which was removed\n"
     "line 3, column 5 (Ann): warning: the fax number holds a tab, which became a space\n"
     "line 3, column 6 (Ann): warning: the e-mail address holds the control character U+001B, which was removed\n"
     "line 3, column 7 (Ann): warning: the address holds a tab, which became a space\n"
     "line 4, column 8 (Ann): warning: a group name holds a tab, which became a space: the group is \"Sales EU\"\n",
     {{"Ann", "Co", "Sales EU", "555 0100", "1 2", "ann@x.example", "A\r\nB C"}}, {{"Sales EU", "U0001;"}, {"Ops", "U0001;"}}},
    {"a NUL in a card's name", "book.vcf", Card("FN:An" + kNul + "n Lee\r\nTEL;TYPE=fax:1\r\n"), {}, 0,
     "line 1: warning: the name holds a NUL character, which was removed\n",
     {{"Ann Lee", "", "", "", "1", "", ""}}, {}},
    {"several kinds in one field, named once each", "book.csv",
     kHeader + "Ann,,\"a\r\nb\x02\x02\tc\nd\",,1,,,\r\n", {}, 0,
     "line 2, column 3 (Ann): warning: the department holds a line break, which became a space, the control "
     "character U+0002, which was removed, and a tab, which became a space\n",
     {{"Ann", "", "a b c d", "", "1", "", ""}}, {}},
    {"a row of control characters only is skipped", "book.csv", kHeader + "\x01,\t,,,,,,\r\nAnn,,,,1,,,\r\n", {}, 0,
     "line 2, column 1: warning: no field the import uses holds text: the row is skipped\n",
     {{"Ann", "", "", "", "1", "", ""}}, {}},
    // Group names holding ";".
    {"a card's categories holding \";\"", "book.vcf", Card("FN:Ann\r\nTEL;TYPE=fax:1\r\nCATEGORIES:Sales;EU,Ops\r\n"),
     {}, 0,
     "line 1 (Ann): warning: the group name \"Sales;EU\" holds \";\", which separates group names in the CSV that "
     "export writes: the group is \"Sales,EU\"\n",
     {{"Ann", "", "", "", "1", "", ""}}, {{"Sales,EU", "U0001;"}, {"Ops", "U0001;"}}},
    {"a Google group holding \";\"", "book.csv",
     kGoogleHeader + "Ann,Work Fax,1,R&D; EU ::: * myContacts\r\nBob,Work Fax,2,\"R&D, EU\"\r\n", {}, 0,
     "line 2, column 4 (Ann): warning: the group name \"R&D; EU\" holds \";\", which separates group names in the "
     "CSV that export writes: the group is \"R&D, EU\"\n",
     {{"Ann", "", "", "", "1", "", ""}, {"Bob", "", "", "", "2", "", ""}}, {{"R&D, EU", "U0001;U0002;"}}},
};

// The three files import wrote into `folder`.
std::vector<Bytes> BookFiles(const std::string& folder)
{
    // The prefix P gives the first two names; CountInfo.bin has no prefix. Both folders are read
    // in the same order, so comparing the two vectors compares file with file.
    return {ReadBytes(folder + "/PUSER.DAT"), ReadBytes(folder + "/PGROUP.DAT"), ReadBytes(folder + "/CountInfo.bin")};
}

// Each case goes through up to five runs: import, check, export, import of the exported CSV, and
// import with --strict. Refused cases stop after the first run.
TEST(FaxbookFitting, EachCaseImportsAsTheHelpSaysAndComesBackWhole)
{
    for (const Case& c : kCases) {
        // A new folder for each case, so the file lists and the check that no "strict" folder
        // exists see only what this case made.
        ScratchFolder folder("fitting");
        const std::string file = folder.file(c.file);
        WriteText(file, c.text);
        const Outcome run = ImportWithPrefixP(file, folder.file("first"), c.options);
        // An ASSERT ends the whole test at the first wrong exit code, since the later steps read
        // files that only a run with the expected result leaves behind.
        ASSERT_EQ(run.exitCode, c.exitCode) << c.what << ": " << run.err;
        std::string expected;
        for (std::size_t at = 0; at < c.messages.size();) {
            // One past the line feed, so the piece copied keeps it. With two messages the loop
            // runs twice and each line gets the prefix with the real path of the source file.
            const std::size_t end = c.messages.find('\n', at) + 1;
            expected += "faxbook: " + file + ": " + c.messages.substr(at, end - at);
            at = end;
        }
        if (c.exitCode != kExitOk) {
            EXPECT_EQ(run.err, expected + "faxbook: nothing written\n") << c.what;
            // Only the source is listed, so a refused import must not even create its output
            // folder "first".
            EXPECT_EQ(folder.Files(), std::vector<std::string>{c.file}) << c.what;
            continue;
        }
        // The whole of stderr is compared, so a warning that the case does not list fails it too.
        EXPECT_EQ(run.err, expected) << c.what;
        ExpectBook(folder.file("first/PUSER.DAT"), folder.file("first/PGROUP.DAT"), c.users, c.groups, c.what);

        // What import wrote passes check, and export gives it back byte for byte.
        const Outcome check = Faxbook({"check", folder.file("first/PUSER.DAT"), folder.file("first/PGROUP.DAT"),
                                       folder.file("first/CountInfo.bin")});
        // The failure text prints check's standard output, while the import and export checks
        // print stderr.
        EXPECT_EQ(check.exitCode, kExitOk) << c.what << ": " << check.out;
        const Outcome exported = Faxbook({"export", folder.file("first/PUSER.DAT"), folder.file("first/PGROUP.DAT"),
                                          "--out", folder.file("again.csv")});
        ASSERT_EQ(exported.exitCode, kExitOk) << c.what << ": " << exported.err;
        // No options are passed: the texts were already shortened or mended by the first import
        // and must now fit as they are. Its warnings are not compared, because some, such as a
        // missing fax number, rightly come again.
        const Outcome again = ImportWithPrefixP(folder.file("again.csv"), folder.file("second"), {});
        ASSERT_EQ(again.exitCode, kExitOk) << c.what << ": " << again.err;
        // Equality of bytes also means that users and groups come back in the same order, as their
        // keys are part of the records.
        EXPECT_EQ(BookFiles(folder.file("second")), BookFiles(folder.file("first"))) << c.what;

        // --strict refuses the first warning and writes nothing.
        if (run.err.find("warning: ") == std::string::npos)
            continue;
        // The case's own options stay in. Without --cut-long, a text that is too long would be
        // refused for its length and the message looked for below would not appear.
        std::vector<std::string> strict = c.options;
        strict.push_back("--strict");
        const Outcome refused = ImportWithPrefixP(file, folder.file("strict"), strict);
        EXPECT_EQ(refused.exitCode, kExitBadInput) << c.what << ": " << refused.err;
        // 9 is the length of "warning: " with its space, so the message starts right after it. The
        // search finds the first warning, which is the one --strict must stop at.
        const std::size_t first = run.err.find("warning: ") + 9;
        // The line number and user name stand before "warning: " and are left out, so only the
        // words of the message are compared.
        const std::string message = run.err.substr(first, run.err.find('\n', first) - first);
        EXPECT_NE(refused.err.find(message + " (--strict makes this warning an error)"), std::string::npos)
            << c.what << ": " << refused.err;
        // The output folder itself must be missing, not just empty.
        EXPECT_FALSE(std::filesystem::exists(folder.file("strict"))) << c.what;
    }
}

// Calls the cutting function directly, without a file or a command, so that each of its choices
// can be seen with short texts.
TEST(FaxbookFitting, FittedTextCutsAtPartsThenSpacesThenUnits)
{
    const struct {
        const char* what;
        std::u16string text;
        // Offsets in UTF-16 units at which the text may be cut between parts. In "abc, def, ghi"
        // they are 3 and 8, the ends of "abc" and "abc, def".
        std::vector<std::size_t> breaks;
        // The most units the result may have. With breaks 3 and 8, a room of 10 and a room of 8
        // both keep "abc, def", as a break equal to the room still counts.
        std::size_t room;
        // Spaces left at the end of a cut are dropped: "ab  , cd" cut at 4 gives "ab". Leading
        // spaces are no place to cut, as nothing would remain, so "  abcdefgh" in a room of 5
        // gives "  abc". A pair at units 3 and 4 does not fit a room of 4 and is left out whole.
        std::u16string fitted;
    } cases[] = {
        {"fits", u"abc, def", {3}, 8, u"abc, def"},
        {"the last whole part", u"abc, def, ghi", {3, 8}, 10, u"abc, def"},
        {"a part that ends at the room", u"abc, def, ghi", {3, 8}, 8, u"abc, def"},
        {"the first part too long: its last space", u"ab cd efgh, x", {11}, 9, u"ab cd"},
        {"a space just past the room", u"abcdefgh ij", {}, 8, u"abcdefgh"},
        {"no space: after the room", u"abcdefghij", {}, 4, u"abcd"},
        {"no space: never inside a pair", u"abc\U0001F4E0def", {}, 4, u"abc"},
        {"a pair that ends at the room", u"ab\U0001F4E0def", {}, 4, u"ab\U0001F4E0"},
        {"only leading spaces: after the room", u"  abcdefgh", {}, 5, u"  abc"},
        {"spaces before a break dropped", u"ab  , cd", {4}, 6, u"ab"},
        {"breaks past the text ignored", u"abcdefgh", {20}, 4, u"abcd"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FittedText(c.text, c.breaks, c.room), c.fitted) << c.what;
}

// Checks the three results of one call together: the changed text, the moved breaks and the
// returned description, which is empty when nothing was changed.
TEST(FaxbookFitting, MakeReadableSaysWhatItDid)
{
    const struct {
        const char* what;
        // The row with a NUL gives its length, 7, since a u16string made from the bare literal
        // would end at the NUL.
        std::u16string text;
        // True leaves CR and LF as they are. A tab still becomes a space, and the row with a tab
        // and a line feed shows both at once.
        bool keepLineBreaks;
        std::vector<std::size_t> breaks;
        std::u16string readable;
        // Breaks must follow the text when units before them go. In the NUL and DEL row two units
        // vanish before offset 4, so it becomes 2; CR LF turning into one space moves 3 to 2.
        std::vector<std::size_t> movedBreaks;
        // Kinds are named in the order they first occur, with commas between them and "and" before
        // the last.
        const char* done;
    } cases[] = {
        {"nothing to do", u"Ann, Lee", false, {3}, u"Ann, Lee", {3}, ""},
        {"CR LF is one space", u"a\r\nb", false, {3}, u"a b", {2}, "a line break, which became a space"},
        {"CR and LF alone", u"a\rb\nc", false, {}, u"a b c", {}, "a line break, which became a space"},
        {"line breaks kept in an address", u"a\r\nb\rc\nd", true, {}, u"a\r\nb\rc\nd", {}, ""},
        {"a tab in an address", u"a\tb\nc", true, {}, u"a b\nc", {}, "a tab, which became a space"},
        {"NUL and DEL removed, breaks moved", std::u16string(u"a\0b\x7F, c", 7), false, {4}, u"ab, c", {2},
         "a NUL character, which was removed, and the control character U+007F, which was removed"},
        {"a break at the end", u"a\x01", false, {2}, u"a", {1}, "the control character U+0001, which was removed"},
        {"three kinds", u"\x1F\t\n", false, {}, u"  ", {},
         "the control character U+001F, which was removed, a tab, which became a space, and a line break, which "
         "became a space"},
    };
    for (const auto& c : cases) {
        // MakeReadable changes the text and the breaks in place, so each row is copied first. The
        // call has to come before the two comparisons below it, which look at what it left behind.
        std::u16string text = c.text;
        std::vector<std::size_t> breaks = c.breaks;
        EXPECT_EQ(MakeReadable(text, c.keepLineBreaks, breaks), c.done) << c.what;
        EXPECT_EQ(text, c.readable) << c.what;
        EXPECT_EQ(breaks, c.movedBreaks) << c.what;
    }
}

}  // namespace

namespace {

// Each of the other commands must turn the option down as a usage error instead of ignoring it.
TEST(FaxbookFitting, OnlyImportTakesCutLong)
{
    ScratchFolder folder("cut-long-elsewhere");
    // The file has the size of exactly one user record, so its length gives the commands no other
    // reason to fail.
    WriteText(folder.file("PUSER.DAT"), std::string(sizeof(UserRecord), '\0'));
    const std::vector<std::vector<std::string>> asks = {
        {"dump", folder.file("PUSER.DAT"), "--cut-long"},
        {"check", folder.file("PUSER.DAT"), "--cut-long"},
        {"export", folder.file("PUSER.DAT"), "--out", folder.file("x.csv"), "--cut-long"},
    };
    for (const std::vector<std::string>& args : asks) {
        const Outcome run = Faxbook(args);
        // The exact code matters: a complaint about the contents of the file would end with a
        // different one and would not show that the option was refused.
        EXPECT_EQ(run.exitCode, kExitUsage) << args[0] << ": " << run.err;
    }
    // The export request names x.csv, so this also proves that the refusal comes before any output
    // is opened.
    EXPECT_EQ(folder.Files(), (std::vector<std::string>{"PUSER.DAT"}));
}

}  // namespace
