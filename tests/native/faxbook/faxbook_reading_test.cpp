// What faxbook import reads from the bytes of a file: line ends (CR CR LF,
// CR, LF in any mix), unfolding before decoding, vCard CHARSET per value,
// --encoding for the platform's character sets, UTF-16 without a byte order
// mark, lines skipped with a warning, the work fax first, Android's and
// Google's own groups left out, and the limits the readers count as they read.
// Each file is made here, and each import compared field by field.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/native/faxbook/expected_book.h"
#include "tests/native/faxbook/faxbook_run.h"
#include "tests/native/faxbook/scratch_folder.h"
#include "tools/common/utf_text.h"
#include "tools/faxbook/csv_encoding.h"
#include "tools/faxbook/csv_reader.h"
#include "tools/faxbook/decoded_text.h"
#include "tools/faxbook/vcard_reader.h"

namespace {

using faxbook_testing::ExpectBook;
using faxbook_testing::ImportWithPrefixP;
using faxbook_testing::kHeader;
using faxbook_testing::Outcome;
using faxbook_testing::ScratchFolder;
using faxbook_testing::WriteText;
using User = faxbook_testing::ExpectedUser;
using Group = faxbook_testing::ExpectedGroup;

// UTF-16 bytes of `utf8`, without a byte order mark.
std::string Utf16Bytes(const std::string& utf8, bool littleEndian)
{
    // EXPECT and not ASSERT here: an ASSERT that fails does a plain return, which does not compile
    // in a function that returns a string. A failed conversion therefore marks the test as failed
    // and the helper still returns the bytes it has.
    std::u16string units;
    Utf8Problem problem;
    EXPECT_TRUE(Utf16FromUtf8(utf8, units, problem));
    std::string bytes;
    for (const char16_t unit : units) {
        const char low = static_cast<char>(unit & 0xFF), high = static_cast<char>(unit >> 8);
        // Each unit gives two bytes, the low one first for little endian. "ë" (U+00EB) becomes EB
        // 00, or 00 EB in big endian. The braces build a string of exactly two characters, so the
        // zero byte that ASCII text has in each unit is kept; appending through a C string would
        // lose it, and with it the pattern by which the encoding is recognised.
        bytes += littleEndian ? std::string{low, high} : std::string{high, low};
    }
    return bytes;
}

// An Android phone's export: every contact in "My Contacts", one starred.
std::string AndroidExport(std::size_t people)
{
    std::string text;
    for (std::size_t i = 1; i <= people; ++i) {
        text += "BEGIN:VCARD\r\nVERSION:2.1\r\nN:;P" + std::to_string(i) + ";;;\r\nFN:P" + std::to_string(i) +
                "\r\nTEL;WORK;FAX:" + std::to_string(i) + "\r\n";
        // Only person 2 has further categories, so "Team" is the one group expected from the
        // export and its member list is "U0002;". The caller must ask for at least two people for
        // that group to exist.
        text += i == 2 ? "CATEGORIES:My Contacts,Starred in Android,Team\r\n" : "CATEGORIES:My Contacts\r\n";
        text += "END:VCARD\r\n";
    }
    return text;
}

// The users that importing AndroidExport(people) must give, in the order of its cards. The number
// goes into the fifth field, the fax number, because the export's only TEL line is a work fax.
// Change the two functions together.
std::vector<User> AndroidUsers(std::size_t people)
{
    std::vector<User> users;
    for (std::size_t i = 1; i <= people; ++i)
        users.push_back({"P" + std::to_string(i), "", "", "", std::to_string(i), "", ""});
    return users;
}

const std::string kYamada = "\xE5\xB1\xB1\xE7\x94\xB0";  // 山田
const std::string kYamadaSjis = "\x8E\x52\x93\x63";
const std::string kSo = "\xE3\x82\xBD";  // ソ, whose second Shift_JIS byte is "\"
// In Shift_JIS bytes "ソ;Tokyo" is 83 5C 3B and so on. A reader that looked for "\;" before
// decoding would see 5C 3B as an escaped semicolon, and "Tokyo" would end up in the company and
// not in the department. The cases that use this text check the order of the two steps.
const std::string kSoSjis = "\x83\x5C";

struct ImportCase {
    const char* what;
    std::string bytes;
    // Extra arguments of the import. When empty, the format and the encoding have to come from the
    // bytes, as the file is named "book" without an extension.
    std::vector<std::string> options;
    // Fields in the order name, company, department, phone, fax, email, address. The order of the
    // users matters too, because groups refer to them by position.
    std::vector<User> users;
    // A group's name, then its members as "U" and the user's four-digit position counted from 1,
    // each ended by ";".
    std::vector<Group> groups;
    std::string warnings;  // stderr, each line after "faxbook: FILE: "
};

// Successful imports, each run from end to end: the file is written, imported, and then both the
// warnings and the two data files are compared. A case therefore fails on an unexpected warning as
// well as on a wrong field.
TEST(FaxbookReading, FilesAsRealExportersWriteThem)
{
    const ImportCase cases[] = {
        {"iOS: CR CR LF line ends, folded lines, line numbers as an editor counts them",
         "BEGIN:VCARD\r\r\nVERSION:3.0\r\r\nN:Doe;Jo;;;\r\r\nFN:Jo\r\r\n  Doe\r\r\nNOTE:long\r\r\n text\r\r\n"
         "TEL;type=WORK;type=FAX:+1 555\r\r\nEND:VCARD\r\r\n"
         "BEGIN:VCARD\r\r\nVERSION:3.0\r\r\nFN:No Fax\r\r\nEND:VCARD\r\r\n",
         {},
         {{"Jo Doe", "", "", "", "+1 555", "", ""}, {"No Fax", "", "", "", "", "", ""}},
         {},
         "line 10: warning: the user has no fax number\n"},
        {"Thunderbird 4.0: a bare CR inside an unused value",
         "BEGIN:VCARD\r\nVERSION:4.0\r\nFN:Tom\r\nNOTE:first\rsecond\r\nTEL;TYPE=work,fax:5\r\nEND:VCARD\r\n",
         {},
         {{"Tom", "", "", "", "5", "", ""}},
         {},
         "line 5: warning: not a property (no \":\"), skipped: \"second\"\n"},
        {"a fold inside the two bytes of \"\xC3\xA9\", and LF-folded lines in a CR LF file",
         "BEGIN:VCARD\r\nVERSION:4.0\r\nFN:Caf\xC3\r\n \xA9 Noir\r\nORG:Ann\n  Lee\r\nTEL;TYPE=fax:1\r\nEND:VCARD\r\n",
         {},
         {{"Caf\xC3\xA9 Noir", "Ann Lee", "", "", "1", "", ""}},
         {},
         ""},
        {"2.1: CHARSET=ISO-8859-2 quoted-printable, a soft break inside a character",
         "BEGIN:VCARD\r\nVERSION:2.1\r\nFN;CHARSET=ISO-8859-2;ENCODING=QUOTED-PRINTABLE:=A3=F3d=\r\n=BC\r\n"
         "ORG;CHARSET=UTF-8;ENCODING=QUOTED-PRINTABLE:Zo=C3=\r\n=AB\r\nTEL;FAX:1\r\nEND:VCARD\r\n",
         {},
         {{"\xC5\x81\xC3\xB3" "d\xC5\xBA", "Zo\xC3\xAB", "", "", "1", "", ""}},
         {},
         ""},
        {"2.1: a soft break before a line that starts with a space keeps the space, not the \"=\"",
         "BEGIN:VCARD\r\nVERSION:2.1\r\nFN;ENCODING=QUOTED-PRINTABLE:Anna=\r\n Lee\r\nTEL;FAX:1\r\nEND:VCARD\r\n",
         {},
         {{"Anna Lee", "", "", "", "1", "", ""}},
         {},
         ""},
        {"2.1: windows-1252 and ISO-8859-1 values in a UTF-8 file; unused bytes do not matter",
         "BEGIN:VCARD\r\nVERSION:2.1\r\nFN;CHARSET=ISO-8859-1:Jos\xE9\r\n"
         "ORG;CHARSET=windows-1252;ENCODING=QUOTED-PRINTABLE:=80uro\r\nNOTE:\xFF\xFE\r\nTEL;FAX:1\r\nEND:VCARD\r\n",
         {},
         {{"Jos\xC3\xA9", "\xE2\x82\xAC" "uro", "", "", "1", "", ""}},
         {},
         ""},
        {"2.1: Shift_JIS values by CHARSET",
         "BEGIN:VCARD\r\nVERSION:2.1\r\nFN;CHARSET=SHIFT_JIS:" + kYamadaSjis + "\r\nORG;CHARSET=SHIFT_JIS:" + kSoSjis +
             ";Tokyo\r\nTEL;FAX:03\r\nEND:VCARD\r\n",
         {},
         {{kYamada, kSo, "Tokyo", "", "03", "", ""}},
         {},
         ""},
        {"3.0 in Shift_JIS by --encoding: the file decoded before \"\\;\" is looked for",
         "BEGIN:VCARD\r\nVERSION:3.0\r\nFN:" + kYamadaSjis + "\r\nORG:" + kSoSjis + ";Tokyo\r\nTEL;TYPE=fax:03\r\n"
             "END:VCARD\r\n",
         {"--encoding", "Shift_JIS"},
         {{kYamada, kSo, "Tokyo", "", "03", "", ""}},
         {},
         ""},
        {"a Shift_JIS CSV by --encoding",
         kHeader + kYamadaSjis + "," + kSoSjis + ",,,03,,,\r\n",
         {"--encoding", "shift_jis"},
         {{kYamada, kSo, "", "", "03", "", ""}},
         {},
         ""},
        {"an ISO-8859-2 CSV by --encoding",
         kHeader + "\xA3\xF3" "d\xBC,,,,1,,,\r\n",
         {"--encoding", "ISO-8859-2"},
         {{"\xC5\x81\xC3\xB3" "d\xC5\xBA", "", "", "", "1", "", ""}},
         {},
         ""},
        {"a Windows-1252 vCard by --encoding: 8-bit values and quoted-printable ones without CHARSET",
         "BEGIN:VCARD\r\nVERSION:2.1\r\nFN:Ren\xE9\r\nORG;ENCODING=QUOTED-PRINTABLE:Caf=E9\r\nTEL;FAX:1\r\n"
         "END:VCARD\r\n",
         {"--encoding", "windows-1252"},
         {{"Ren\xC3\xA9", "Caf\xC3\xA9", "", "", "1", "", ""}},
         {},
         ""},
        {"UTF-16BE without a byte order mark (macOS)",
         Utf16Bytes("BEGIN:VCARD\nVERSION:3.0\nFN:Zo\xC3\xAB\nTEL;TYPE=WORK,FAX:7\nEND:VCARD\n", false),
         {},
         {{"Zo\xC3\xAB", "", "", "", "7", "", ""}},
         {},
         ""},
        {"a UTF-16LE CSV without a byte order mark",
         Utf16Bytes(kHeader + "Zo\xC3\xAB,,,,7,,,\r\n", true),
         {},
         {{"Zo\xC3\xAB", "", "", "", "7", "", ""}},
         {},
         ""},
        {"the work fax first, then the home fax, then any other",
         "BEGIN:VCARD\nVERSION:3.0\nFN:A\nTEL;TYPE=fax:9\nTEL;TYPE=home,fax:8\nTEL;TYPE=WORK,FAX:7\nEND:VCARD\n"
         "BEGIN:VCARD\nVERSION:2.1\nFN:B\nTEL;FAX:9\nTEL;HOME;FAX:8\nEND:VCARD\n"
         "BEGIN:VCARD\nVERSION:4.0\nFN:C\nTEL;TYPE=fax:9\nTEL;TYPE=fax:6\nEND:VCARD\n",
         {},
         {{"A", "", "", "", "7", "", ""}, {"B", "", "", "", "8", "", ""}, {"C", "", "", "", "9", "", ""}},
         {},
         ""},
        {"an Android export of 60 people: \"My Contacts\" and \"Starred in Android\" are no groups",
         AndroidExport(60),
         {},
         AndroidUsers(60),
         {{"Team", "U0002;"}},
         ""},
        {"Google's vCard groups \"myContacts\" and \"starred\" left out",
         "BEGIN:VCARD\nVERSION:3.0\nFN:G\nTEL;TYPE=WORK,FAX:1\nCATEGORIES:myContacts,starred,Mathematicians\n"
         "END:VCARD\n",
         {},
         {{"G", "", "", "", "1", "", ""}},
         {{"Mathematicians", "U0001;"}},
         ""},
        {"a line before the first card and a property name without \":\" (old Evolution)",
         "ENCODING:UTF-8\r\nBEGIN:VCARD\r\nVERSION:3.0\r\nFN\r\nN:Lee;Ann;;;\r\nTEL;TYPE=fax:1\r\nEND:VCARD\r\n",
         {"--format", "vcard"},
         {{"Ann Lee", "", "", "", "1", "", ""}},
         {},
         "line 1: warning: skipped before the first BEGIN:VCARD: \"ENCODING:UTF-8\"\n"
         "line 4: warning: not a property (no \":\"), skipped: \"FN\"\n"},
        {"a CSV with CR CR LF line ends: lines counted once",
         kHeader + "Ann,,,,1,,,\r\r\n\r\r\nBob,,,,,,,\r\r\n",
         {},
         {{"Ann", "", "", "", "1", "", ""}, {"Bob", "", "", "", "", "", ""}},
         {},
         "line 4, column 5: warning: the user has no fax number\n"},
    };
    for (const ImportCase& c : cases) {
        ScratchFolder folder("reading");
        const std::string file = folder.file("book");
        WriteText(file, c.bytes);
        const Outcome import = ImportWithPrefixP(file, folder.path(), c.options);
        // Fatal, unlike the checks below: without a finished import there are no data files to
        // compare. It ends the whole test, so later cases do not run after such a failure.
        ASSERT_EQ(import.exitCode, kExitOk) << c.what << ": " << import.err;
        std::string expected;
        for (std::size_t at = 0; at < c.warnings.size();) {
            // The end is one past the line feed, so the feed is copied too. Each warning must end
            // in "\n", the last one included: otherwise find gives npos, adding 1 wraps to 0, and
            // the loop starts again from the beginning without end.
            const std::size_t end = c.warnings.find('\n', at) + 1;
            expected += "faxbook: " + file + ": " + c.warnings.substr(at, end - at);
            at = end;
        }
        // Compares the whole of stderr, so a case with empty warnings also demands that the import
        // prints nothing there.
        EXPECT_EQ(import.err, expected) << c.what;
        ExpectBook(folder.file("PUSER.DAT"), folder.file("PGROUP.DAT"), c.users, c.groups, c.what);
    }
}

// Imports that must fail. Besides the exit code, the cases fix which advice the message gives, and
// that advice given where it cannot help is left out.
TEST(FaxbookReading, RefusalsSayWhatWouldReadTheFile)
{
    // "Ren\xE9" reads as Windows-1252, but after a UTF-8 byte order mark the file's encoding is
    // settled, so the first case must not offer the option. In the Shift_JIS file the position
    // counts characters and not bytes: the two characters of kYamadaSjis take four bytes, and
    // 0xA0, the fifth byte, is character 3. The lone 0x93 at the end of the ORG value is the first
    // half of a pair, hence "ends inside a character".
    struct Case {
        const char* what;
        std::string bytes;
        std::vector<std::string> options;
        std::vector<std::string> found;    // in stderr
        std::vector<std::string> notFound; // nowhere in stderr
    } cases[] = {
        {"a UTF-8 byte order mark: no encoding option would help", "\xEF\xBB\xBF" + kHeader + "Ren\xE9,,,,1,,,\r\n",
         {}, {"line 2, column 1 (name): invalid UTF-8"}, {"--encoding"}},
        {"bytes that are not Windows-1252 either", kHeader + "Ann,\x81,,,1,,,\r\n", {},
         {"the file is not UTF-8: name its encoding with --encoding (utf-8,", "such as shift_jis)"},
         {"looks like Windows-1252"}},
        {"Windows-1252 where the option reads it", kHeader + "Ren\xE9,,,,1,,,\r\n", {},
         {"try --encoding windows-1252"}, {}},
        {"a vCard value in Windows-1252 without CHARSET",
         "BEGIN:VCARD\nVERSION:2.1\nFN;ENCODING=QUOTED-PRINTABLE:Caf=E9\nTEL;FAX:1\nEND:VCARD\n", {},
         {"line 3 (FN): invalid UTF-8", "try --encoding windows-1252"}, {}},
        {"a CHARSET this system does not convert",
         "BEGIN:VCARD\nVERSION:2.1\nFN;CHARSET=X-NOWHERE:Ann\nTEL;FAX:1\nEND:VCARD\n", {},
         {"line 3 (FN): the character set \"X-NOWHERE\" is not one this system converts"}, {"--encoding"}},
        {"a Shift_JIS value cut inside a character",
         "BEGIN:VCARD\nVERSION:2.1\nFN:Ann\nORG;CHARSET=SHIFT_JIS:" + kYamadaSjis + "\x93\nTEL;FAX:1\nEND:VCARD\n", {},
         {"line 4 (ORG): CHARSET=SHIFT_JIS: the text ends inside a character of SHIFT_JIS"}, {"--encoding"}},
        {"a Shift_JIS file with a byte that starts no character", kHeader + kYamadaSjis + "\xA0\x80,,,,1,,,\r\n",
         {"--encoding", "shift_jis"}, {"line 2, character 3: the byte 0xA0 starts no character of shift_jis"}, {}},
        {"--strict makes a skipped line an error", "VERSION:3.0\nBEGIN:VCARD\nFN:A\nTEL;TYPE=fax:1\nEND:VCARD\n",
         {"--strict", "--format", "vcard"},
         {"line 1: skipped before the first BEGIN:VCARD: \"VERSION:3.0\" (--strict makes this warning an error)"},
         {}},
        {"text between two cards is still refused",
         "BEGIN:VCARD\nFN:A\nEND:VCARD\nstray\nBEGIN:VCARD\nFN:B\nEND:VCARD\n", {},
         {"line 4: text outside a card"}, {}},
    };
    for (const Case& c : cases) {
        ScratchFolder folder("readingrefused");
        WriteText(folder.file("book"), c.bytes);
        const Outcome run = ImportWithPrefixP(folder.file("book"), folder.path(), c.options);
        // Not fatal, so the remaining checks and cases still run and one run shows all the
        // messages that have changed.
        EXPECT_EQ(run.exitCode, kExitBadInput) << c.what << ": " << run.err;
        for (const std::string& text : c.found)
            EXPECT_NE(run.err.find(text), std::string::npos) << c.what << ": " << run.err;
        for (const std::string& text : c.notFound)
            EXPECT_EQ(run.err.find(text), std::string::npos) << c.what << ": " << run.err;
        EXPECT_NE(run.err.find("nothing written"), std::string::npos) << c.what;
        // The output folder is the one that holds the input, so finding only "book" afterwards
        // proves that a refused import leaves neither data files nor partial ones behind.
        EXPECT_EQ(folder.Files(), std::vector<std::string>{"book"}) << c.what;
    }
}

TEST(FaxbookReading, ImportStopsReadingPastTheRowsABookCanTake)
{
    // 1000 users, then rows that give no user (text only in a column not
    // used): past 2000 rows the reading stops, and the import says so.
    std::string text = "name,company,department,phone,fax,email,address,groups,note\r\n";
    for (int i = 0; i < 1000; ++i)
        text += "U" + std::to_string(i) + ",,,,1,,,,\r\n";
    for (int i = 0; i < 1001; ++i)
        text += ",,,,,,,,n\r\n";
    ScratchFolder folder("readinglimit");
    WriteText(folder.file("book.csv"), text);
    const Outcome run = ImportWithPrefixP(folder.file("book.csv"), folder.path(), {});
    EXPECT_EQ(run.exitCode, kExitBadInput) << run.err;
    // On failure only the last 400 characters of stderr are shown. The size is compared first
    // because subtracting 400 from a shorter length would wrap round, and substr would then throw.
    EXPECT_NE(run.err.find("line 2002: the file goes on past 2000 rows, more than faxbook reads for an address book "
                           "of at most 1000 users"),
              std::string::npos)
        << run.err.substr(run.err.size() > 400 ? run.err.size() - 400 : 0);
}

TEST(FaxbookReading, AUserPastTheLimitEndsTheReading)
{
    // The 1001st user is the error: a malformed row further on is never read.
    for (const bool vcard : {false, true}) {
        std::string text = vcard ? "" : "name,company,department,phone,fax,email,address,groups\r\n";
        // One user more than the limit, in four lines per card or one line per row. The numbers
        // expected below depend on this layout.
        for (int i = 0; i < 1001; ++i)
            text += vcard ? "BEGIN:VCARD\r\nFN:U" + std::to_string(i) + "\r\nTEL;TYPE=FAX:1\r\nEND:VCARD\r\n"
                          : "U" + std::to_string(i) + ",,,,1,,,\r\n";
        // A card without END:VCARD, or a quote that is never closed. Either would be an error of
        // its own if the reader got that far, and it would then be reported in place of the user
        // limit.
        text += vcard ? "BEGIN:VCARD\r\nFN:Anna\r\n" : "\"never closed\r\n";
        ScratchFolder folder("userlimit");
        const std::string file = folder.file(vcard ? "book.vcf" : "book.csv");
        WriteText(file, text);
        const Outcome run = ImportWithPrefixP(file, folder.path(), {});
        EXPECT_EQ(run.exitCode, kExitBadInput) << run.err;
        const std::string line = std::to_string(vcard ? 4001 : 1002);
        EXPECT_NE(run.err.find("line " + line + (vcard ? " (FN)" : ", column 1 (name)") +
                               ": user 1001: an address book holds at most 1000 users"),
                  std::string::npos)
            << (vcard ? "vCard: " : "CSV: ") << run.err;
    }
}

// The limit is tested from both sides: text that a record or card would keep is refused once it
// passes the limit, while long text that is not kept must not stop the import.
TEST(FaxbookReading, NoTextOfTheFileIsHeldPastAMebibyte)
{
    // One record (a vCard's line, a card's categories) of more than 1 MiB is
    // refused where it passes it; a line of a property no card reads is not held.
    const std::string mebibyte(std::size_t{1} << 20, 'x');
    const std::string header = "name,company,department,phone,fax,email,address,groups,note\r\n";
    // No line here is long. 300000 values of four bytes are 1200000 bytes, more than 1048576, so
    // only a count kept over the whole card can refuse them.
    std::string categories;
    for (int i = 0; i < 300000; ++i)
        categories += "CATEGORIES:Team\r\n";
    // The record of exactly 1 MiB starts with "Anna,,,,1,,,,", which is 13 bytes, so 13 are cut
    // from the filler: separators count towards the limit and the line end does not. In the last
    // case the warning quotes the first 40 characters of the line, "X" and 39 times "x", and then
    // "...".
    struct Case {
        const char* what;
        std::string text;
        bool vcard;
        std::string said;  // in what the run prints
    } cases[] = {
        {"a CSV record of 1 MiB exactly", header + "Anna,,,,1,,,," + mebibyte.substr(13) + "\r\n", false,
         "1 user, 0 groups"},
        {"a CSV note past 1 MiB", header + "Anna,,,,1,,,," + mebibyte + "\r\n", false,
         "line 2, column 9: the record holds more than 1048576 bytes, more than faxbook reads (character 1048577)"},
        {"a CSV header past 1 MiB", "name," + mebibyte + "\r\n", false,
         "line 1, column 2: the record holds more than 1048576 bytes"},
        {"a vCard name past 1 MiB", "BEGIN:VCARD\r\nFN:" + mebibyte + "\r\nEND:VCARD\r\n", true,
         "line 2 (FN): the property holds more than 1048576 bytes, more than faxbook reads"},
        {"a vCard address's parameters past 1 MiB, folded",
         "BEGIN:VCARD\r\nFN:Anna\r\nADR;X-" + mebibyte + "\r\n =1:;;1 Main St\r\nEND:VCARD\r\n", true,
         "line 3 (ADR): the property holds more than 1048576 bytes"},
        {"a card's categories past 1 MiB together",
         "BEGIN:VCARD\r\nFN:Anna\r\nTEL;TYPE=FAX:1\r\n" + categories + "END:VCARD\r\n", true,
         "(CATEGORIES): the card's categories hold more than 1048576 bytes, more than faxbook reads"},
        {"an unread photo past 1 MiB", "BEGIN:VCARD\r\nFN:Anna\r\nTEL;TYPE=FAX:1\r\nPHOTO;ENCODING=b:" + mebibyte +
                                            "\r\nEND:VCARD\r\n",
         true, "1 user, 0 groups"},
        {"a name not ended in 1 MiB is of no property read", "BEGIN:VCARD\r\nFN:Anna\r\nTEL;TYPE=FAX:1\r\nX" +
                                                                   mebibyte + "\r\nEND:VCARD\r\n",
         true, "line 4: warning: not a property (no \":\"), skipped: \"X" + std::string(39, 'x') + "...\""},
    };
    for (const Case& c : cases) {
        ScratchFolder folder("mebibyte");
        const std::string file = folder.file(c.vcard ? "book.vcf" : "book.csv");
        WriteText(file, c.text);
        const Outcome run = ImportWithPrefixP(file, folder.path(), {});
        // A case expects either a refusal or warning, or the summary of a finished import, so both
        // output streams are searched together.
        EXPECT_NE((run.err + run.out).find(c.said), std::string::npos) << c.what << ": " << run.err << run.out;
    }
}

// Calls the CSV reader directly, with limits small enough to work out by hand. The limit on
// records with text ends the reading with success and reports where; going past one of the others
// is an error.
TEST(FaxbookReading, CsvLineEndsAndLimits)
{
    struct Case {
        const char* what;
        std::string text;
        // In the order the cases use them: records with text, empty records, fields in the whole
        // file, fields in one record, bytes in one record. {} keeps the defaults, and SIZE_MAX
        // switches off the limits that come before the one tested.
        CsvLimits limits;
        std::vector<std::size_t> lines;  // of the records read
        std::vector<std::size_t> fieldCounts;
        std::size_t stoppedAt;
        const char* error;  // empty: read
    } cases[] = {
        {"CR CR LF is one line end", "a,b\r\r\nc,d\r\r\n\r\r\ne\r\r\n", {}, {1, 2, 4}, {2, 2, 1}, 0, ""},
        {"LF, CR LF, CR and CR CR LF mixed", "a\nb\r\nc\rd\r\r\ne", {}, {1, 2, 3, 4, 5}, {1, 1, 1, 1, 1}, 0, ""},
        {"CR CR without LF is two", "a\r\rb\n", {}, {1, 3}, {1, 1}, 0, ""},
        {"inside quotes CR CR LF is one line", "\"x\r\r\ny\",\"z\"\nw\n", {}, {1, 3}, {2, 1}, 0, ""},
        {"empty records after the first keep no fields", ",,\n,,\nx,,\n,,\n", {}, {1, 2, 3, 4}, {3, 0, 3, 0}, 0, ""},
        {"records with text stop at the limit", "h\n1\n,\n2\n3\n", {2, SIZE_MAX, SIZE_MAX}, {1, 2, 3}, {1, 1, 0}, 4,
         ""},
        {"too many empty records", "h,h\n,\n,\n,\n", {SIZE_MAX, 2, SIZE_MAX}, {}, {}, 0,
         "more than 2 records whose fields are all empty"},
        {"too many fields: a long line of separators", "a,b\n" + std::string(20, ','), {SIZE_MAX, SIZE_MAX, 10}, {},
         {}, 0, "more than 10 fields"},
        {"too many fields in one record", "a,b\n1,2\n" + std::string(20, ','), {SIZE_MAX, SIZE_MAX, SIZE_MAX, 5}, {},
         {}, 0, "the record holds more than 5 fields"},
        {"a record of its bytes exactly", "a,b\n12,45\n\"12\",\r\n", {SIZE_MAX, SIZE_MAX, SIZE_MAX, SIZE_MAX, 5},
         {1, 2, 3}, {2, 2, 2}, 0, ""},
        {"a record past its bytes", "a,b\n1,2\n123,56\n", {SIZE_MAX, SIZE_MAX, SIZE_MAX, SIZE_MAX, 5}, {}, {}, 0,
         "line 3, character 6: the record holds more than 5 bytes"},
        {"a quoted field past them, line ends inside", "a,b\n\"1\r\n\r\n345\",b\n",
         {SIZE_MAX, SIZE_MAX, SIZE_MAX, SIZE_MAX, 5}, {}, {}, 0, "line 3, character 1: the record holds more than 5"},
        {"spaces before a quote past them", "a,b\n1," + std::string(10, ' ') + "\"x\"\n",
         {SIZE_MAX, SIZE_MAX, SIZE_MAX, SIZE_MAX, 5}, {}, {}, 0, "line 2, character 6: the record holds more than 5"},
        {"a first line past them", std::string(10, 'h') + "\n1\n", {SIZE_MAX, SIZE_MAX, SIZE_MAX, SIZE_MAX, 5}, {},
         {}, 0, "line 1, character 6: the record holds more than 5 bytes"},
    };
    for (const Case& c : cases) {
        std::vector<CsvRecord> records;
        CsvError error;
        // A value no case expects, so a reader that does not set it on success is noticed.
        std::size_t stoppedAt = 99;
        const bool read = ReadCsv(c.text, records, error, ',', c.limits, &stoppedAt);
        if (c.error[0] != 0) {
            EXPECT_FALSE(read) << c.what;
            const std::string said = "line " + std::to_string(error.line) + ", character " +
                                     std::to_string(error.column) + ": " + error.message;
            EXPECT_NE((std::string(c.error).compare(0, 5, "line ") == 0 ? said : error.message).find(c.error),
                      std::string::npos)
                << c.what << ": " << said;
            // After a refusal only the error is compared; the records and stoppedAt are not looked
            // at.
            continue;
        }
        ASSERT_TRUE(read) << c.what << ": " << error.message;
        std::vector<std::size_t> lines, counts;
        for (const CsvRecord& record : records) {
            lines.push_back(record.line);
            counts.push_back(record.fields.size());
        }
        EXPECT_EQ(lines, c.lines) << c.what;
        EXPECT_EQ(counts, c.fieldCounts) << c.what;
        EXPECT_EQ(stoppedAt, c.stoppedAt) << c.what;
    }
    // A field's line after CR CR LF inside quotes.
    std::vector<CsvRecord> records;
    CsvError error;
    ASSERT_TRUE(ReadCsv("\"a\r\r\nb\",c\n", records, error));
    EXPECT_EQ(records[0].fields[1].line, 2u);
    EXPECT_EQ(records[0].fields[1].column, 4u);
}

TEST(FaxbookReading, VcardReaderCountsLinesSkipsAndCards)
{
    VcardReading reading;
    // Reading ends at the third card, which is reported through stoppedAt and not as an error.
    reading.cards = 2;
    VcardBook book;
    VcardError error;
    std::string text = "junk\r\r\nBEGIN:VCARD\r\r\nFN:A\r\r\n";
    for (int i = 0; i < 103; ++i)
        text += "x\r\r\n";
    text += "END:VCARD\r\r\nBEGIN:VCARD\rFN:B\rEND:VCARD\rBEGIN:VCARD\nFN:C\nEND:VCARD\n";
    ASSERT_TRUE(ReadVcards(text, reading, book, error)) << error.message;
    ASSERT_EQ(book.rows.size(), 2u);
    EXPECT_EQ(book.rows[0].record.line, 2u);
    EXPECT_EQ(book.rows[0].record.fields[0].text, "A");
    EXPECT_EQ(book.rows[1].record.line, 108u);
    EXPECT_EQ(book.stoppedAt, 111u);
    ASSERT_EQ(book.warnings.size(), 101u);  // 100 by line, then how many more
    EXPECT_EQ(book.warnings[0].line, 1u);
    EXPECT_EQ(book.warnings[1].line, 4u);
    EXPECT_EQ(book.warnings[1].message, "not a property (no \":\"), skipped: \"x\"");
    // Entry 100 is the 101st: 104 skipped lines less the 100 listed leave 4, which are summed up
    // in one warning.
    EXPECT_EQ(book.warnings[100].message, "4 more lines skipped");
}

TEST(FaxbookReading, Decoders)
{
    struct Case {
        const char* what;
        std::string bytes;
        const char* charset;
        bool decodes;
        std::string utf8;        // when it decodes
        // Byte offset where the bad character starts, not where the error shows. In "ab\xC3(" it
        // is 2, the lead byte, although "(" is what breaks the sequence; in the cut Shift_JIS text
        // it is 1 + 4 = 5. A refused charset name gives 0, as no byte was looked at:
        // "cp1252//IGNORE" must fail there and not at the 0x81, since iconv would take the suffix
        // as leave to drop bytes it cannot convert.
        std::size_t badOffset;   // when not
    } cases[] = {
        {"UTF-8 by default", "Zo\xC3\xAB", "", true, "Zo\xC3\xAB", 0},
        {"UTF-8 refused strictly", "ab\xC3(", "utf-8", false, "", 2},
        {"ISO-8859-1 by our table", "\x80\xE9", "ISO-8859-1", true, "\xC2\x80\xC3\xA9", 0},
        {"Windows-1252's unassigned bytes", "ab\x81", "cp1252", false, "", 2},
        {"ISO-8859-2 by the platform", "\xA3", "iso-8859-2", true, "\xC5\x81", 0},
        {"Shift_JIS as code page 932: 0x5C is \"\\\"", "\\" + kSoSjis, "SJIS", true, "\\" + kSo, 0},
        {"Shift_JIS cut", "a" + kYamadaSjis + "\x93", "shift_jis", false, "", 5},
        {"a name no platform knows", "a", "no-such-set", false, "", 0},
        {"iconv's suffix refused", "a\x81", "cp1252//IGNORE", false, "", 0},
    };
    for (const Case& c : cases) {
        std::string utf8, message;
        std::size_t bad = 99;
        const bool decoded = DecodeCharset(c.bytes, c.charset, utf8, bad, message);
        EXPECT_EQ(decoded, c.decodes) << c.what << ": " << message;
        if (c.decodes)
            EXPECT_EQ(utf8, c.utf8) << c.what;
        else
            EXPECT_EQ(bad, c.badOffset) << c.what;
    }

    // The guess rests on which side of the byte pairs the NULs are: second bytes for little
    // endian, first bytes for big endian. The lengths are given because a string built from the
    // literal alone would end at its first NUL.
    struct Nuls {
        std::string bytes;
        CsvEncoding encoding;
    } nuls[] = {
        {std::string("B\0E\0G\0I\0N\0", 10), CsvEncoding::utf16le},
        {std::string("\0B\0E\0G\0I\0N", 10), CsvEncoding::utf16be},
        {"BEGIN:VCARD", CsvEncoding::automatic},
        {std::string("B\0", 2), CsvEncoding::automatic},            // too little to tell
        {std::string("\0\0\0\0\0\0\0\0", 8), CsvEncoding::automatic},  // NULs on both sides
    };
    for (const Nuls& n : nuls)
        EXPECT_EQ(Utf16ByNulBytes(n.bytes), n.encoding) << n.bytes.size();

    // A byte order mark names the encoding; a text with NULs is UTF-16.
    std::string text;
    CsvDecodeError decodeError;
    // Starts as a value neither call below should leave in it, so both checks show that the
    // decoder has set it.
    CsvEncoding used = CsvEncoding::utf8;
    ASSERT_TRUE(DecodeCsvBytes(std::string("a\0b\0", 4), TextEncoding(), text, decodeError, &used));
    EXPECT_EQ(text, "ab");
    EXPECT_EQ(used, CsvEncoding::utf16le);
    ASSERT_TRUE(DecodeCsvBytes("ab", TextEncoding(), text, decodeError, &used));
    // Plain text without a byte order mark is reported as automatic, not as utf8.
    EXPECT_EQ(used, CsvEncoding::automatic);
    TextEncoding latin2;
    // The name decides who converts: ISO-8859-2 is left to the platform, while CP1252 maps to an
    // encoding with a kind of its own. The variable is reused for both.
    ASSERT_TRUE(TextEncodingFromName("ISO-8859-2", latin2));
    EXPECT_EQ(latin2.kind, CsvEncoding::platform);
    ASSERT_TRUE(TextEncodingFromName("CP1252", latin2));
    EXPECT_EQ(latin2.kind, CsvEncoding::windows1252);
    ASSERT_FALSE(DecodeCsvBytes("a\r\r\nb\r\n\x80", TextEncoding{CsvEncoding::platform, "shift_jis"}, text,
                                decodeError));
    EXPECT_EQ(DescribeCsvDecodeError(decodeError), "line 3, character 1: the byte 0x80 starts no character of shift_jis");
    // Only the first byte of a two-byte character is left at the end. It is reported as character
    // 3, after "a" and "b", and the message repeats the charset name as it was given, "sjis".
    ASSERT_FALSE(DecodeCsvBytes("ab" + kYamadaSjis.substr(0, 1), TextEncoding{CsvEncoding::platform, "sjis"}, text,
                                decodeError));
    EXPECT_EQ(DescribeCsvDecodeError(decodeError), "line 1, character 3: the file ends inside a character of sjis");
}

}  // namespace
