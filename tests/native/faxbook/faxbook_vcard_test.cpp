// faxbook import of vCard files: 2.1 with quoted-printable UTF-8 and folded
// lines, 3.0 with escapes and TYPE lists, 4.0 with tel: URIs and categories,
// several cards in one file; each compared field by field. Then the files
// refused without writing anything.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "tests/native/faxbook/expected_book.h"
#include "tests/native/faxbook/faxbook_run.h"
#include "tests/native/faxbook/scratch_folder.h"

namespace {

using faxbook_testing::Faxbook;
using faxbook_testing::ImportWithPrefixP;
using faxbook_testing::Outcome;
using faxbook_testing::ScratchFolder;
using faxbook_testing::WriteText;

using User = faxbook_testing::ExpectedUser;
using Group = faxbook_testing::ExpectedGroup;
using faxbook_testing::ExpectBook;

// Both names are written as UTF-8 bytes. The =C3=AB and =C3=BC of the first card decode to the
// same bytes, so the comparison is byte for byte.
const std::string kZoe = "Zo\xC3\xAB";
const std::string kCity = "M\xC3\xBCnchen";

// Checks how the properties of a card map to a user's fields. FN wins over N; without FN the name
// is put together from N, and Lee;Ann;B.;Dr. gives "Ann B. Lee". A WORK number or address wins
// over a HOME one that comes earlier.
TEST(FaxbookVcard, EachVersionIsReadByTheMapping)
{
    struct Case {
        const char* what;
        std::string text;
        std::vector<std::string> options;
        // The fields stand in the order name, company, department, phone, fax, email, address.
        // Empty parts of an address leave no separator behind, and region and postal code are
        // joined by a space, as in "BY 80331".
        std::vector<User> users;
        // A group's name and its members, numbered in the order of the cards, with a semicolon
        // after each: a category on both cards gives "U0001;U0002;".
        std::vector<Group> groups;
        std::string warning;  // stderr after the file's name, when any
    } cases[] = {
        {"2.1, quoted-printable UTF-8 name, folded lines",
         "BEGIN:VCARD\r\nVERSION:2.1\r\n"
         "N;CHARSET=UTF-8;ENCODING=QUOTED-PRINTABLE:Wei=C3=9F;Zo=C3=AB;;;\r\n"
         "FN;CHARSET=UTF-8;ENCODING=QUOTED-PRINTABLE:Zo=C3=AB =\r\nWei=C3=9F\r\n"
         "ORG:Acme;Einkauf\r\n"
         "TEL;WORK;VOICE:+49 89 100\r\n"
         "TEL;FAX;WORK:+49 89\r\n 123\r\n"
         "EMAIL;INTERNET:zoe@example.com\r\n"
         "ADR;WORK;CHARSET=UTF-8;ENCODING=QUOTED-PRINTABLE:;;Hauptstr. 5;M=C3=BCnchen;BY;80331;Deutschland\r\n"
         "END:VCARD\r\n",
         {},
         {{kZoe + " Wei\xC3\x9F", "Acme", "Einkauf", "+49 89 100", "+49 89 123", "zoe@example.com",
           "Hauptstr. 5, " + kCity + ", BY 80331, Deutschland"}},
         {},
         ""},
        {"3.0, escaped comma in ORG, TYPE=WORK,FAX, N without FN",
         "\xEF\xBB\xBF\nbegin:vcard\nversion:3.0\nn:Lee;Ann;B.;Dr.;\n"
         "item1.ORG:Lee\\, Smith & Co;Sales\ntel;type=HOME:555 0\nTEL;TYPE=WORK,VOICE:555 1\n"
         "TEL;TYPE=WORK,FAX:555 2\nEMAIL;TYPE=INTERNET:ann@example.com\nX-NOTE:ignored\n"
         "ADR;TYPE=HOME:;;Home 1;Leeds;;;\nADR;TYPE=WORK:;;Mill\\nLane 2;Leeds;;LS1;UK\nend:vcard\n",
         {},
         {{"Ann B. Lee", "Lee, Smith & Co", "Sales", "555 1", "555 2", "ann@example.com", "Mill\nLane 2, Leeds, LS1, UK"}},
         {},
         "line 2: warning: the company holds a comma, which the sheet refuses when typed\n"},
        {"4.0, tel: URI fax, two categories",
         "BEGIN:VCARD\r\nVERSION:4.0\r\nFN:Bo Chen\r\nTEL;TYPE=\"work,fax\";VALUE=uri:tel:+1 555 7\r\n"
         "TEL;VALUE=uri;TYPE=cell:tel:+1 555 8\r\nCATEGORIES:Partners, Customers\r\nEND:VCARD\r\n",
         {},
         {{"Bo Chen", "", "", "+1 555 8", "+1 555 7", "", ""}},
         {{"Partners", "U0001;"}, {"Customers", "U0001;"}},
         ""},
        {"two cards sharing a category, forced by --format",
         "BEGIN:VCARD\nVERSION:3.0\nFN:One\nTEL;TYPE=fax:1\nCATEGORIES:Team\nEND:VCARD\n\n"
         "BEGIN:VCARD\nVERSION:3.0\nFN:Two\nTEL;TYPE=fax:2\nCATEGORIES:Team,Solo\nEND:VCARD\n",
         {"--format", "vcard"},
         {{"One", "", "", "", "1", "", ""}, {"Two", "", "", "", "2", "", ""}},
         {{"Team", "U0001;U0002;"}, {"Solo", "U0002;"}},
         ""},
    };
    for (const Case& c : cases) {
        // A new folder for each case, so that files of an earlier one cannot be read by mistake.
        ScratchFolder folder("vcard");
        WriteText(folder.file("book.vcf"), c.text);
        const Outcome import = ImportWithPrefixP(folder.file("book.vcf"), folder.path(), c.options);
        // Stops here on failure, as the files compared below would not have been written.
        ASSERT_EQ(import.exitCode, kExitOk) << c.what << ": " << import.err;
        // The whole of stderr is compared, so a case without a warning demands silence and one
        // with a warning allows nothing besides it.
        EXPECT_EQ(import.err, c.warning.empty() ? "" : "faxbook: " + folder.file("book.vcf") + ": " + c.warning)
            << c.what;

        // The P in both file names is the prefix the import was run with.
        ExpectBook(folder.file("PUSER.DAT"), folder.file("PGROUP.DAT"), c.users, c.groups, c.what);
    }
}

TEST(FaxbookVcard, WarningsAndRefusals)
{
    struct Case {
        const char* what;
        std::string text;
        std::vector<std::string> options;
        int exitCode;
        std::string message;  // found in stderr
    } cases[] = {
        {"a card without a fax number warns at its line",
         "BEGIN:VCARD\nVERSION:3.0\nFN:One\nTEL;TYPE=fax:1\nEND:VCARD\nBEGIN:VCARD\nVERSION:3.0\nFN:Two\nEND:VCARD\n",
         {}, kExitOk, "book.vcf: line 6: warning: the user has no fax number\n"},
        {"the same under --strict", "BEGIN:VCARD\nVERSION:3.0\nFN:Two\nEND:VCARD\n", {"--strict"}, kExitBadInput,
         "line 1 (TEL): the user has no fax number (--strict makes this warning an error)"},
        {"a name too long names its property",
         "BEGIN:VCARD\nVERSION:3.0\nFN:" + std::string(70, 'x') + "\nTEL;TYPE=fax:1\nEND:VCARD\n", {},
         kExitBadInput, "line 1 (FN): the name is 70 UTF-16 units long"},
        {"a card without END", "BEGIN:VCARD\nVERSION:3.0\nFN:One\nTEL;TYPE=fax:1\n", {}, kExitBadInput,
         "line 1: the card has no END:VCARD"},
        {"invalid UTF-8", "BEGIN:VCARD\nVERSION:3.0\nFN:Caf\xE9\nTEL;TYPE=fax:1\nEND:VCARD\n", {}, kExitBadInput,
         "line 3 (FN): invalid UTF-8"},
        {"invalid UTF-8 from quoted-printable",
         "BEGIN:VCARD\nVERSION:2.1\nFN;ENCODING=QUOTED-PRINTABLE:Caf=E9\nTEL;FAX:1\nEND:VCARD\n", {}, kExitBadInput,
         "line 3 (FN): invalid UTF-8"},
    };
    for (const Case& c : cases) {
        ScratchFolder folder("vcardrefusals");
        WriteText(folder.file("book.vcf"), c.text);
        const Outcome run = ImportWithPrefixP(folder.file("book.vcf"), folder.path(), c.options);
        EXPECT_EQ(run.exitCode, c.exitCode) << c.what << ": " << run.err;
        // Only a part of stderr is asked for, since the message stands among other text such as
        // the file's name.
        EXPECT_NE(run.err.find(c.message), std::string::npos) << c.what << ": " << run.err;
        // The refusals have to leave the folder as it was: the message says so, and the listing
        // proves it with the source file alone.
        if (c.exitCode != kExitOk) {
            EXPECT_NE(run.err.find("nothing written"), std::string::npos) << c.what;
            EXPECT_EQ(folder.Files(), std::vector<std::string>{"book.vcf"}) << c.what;
        }
    }
}

}  // namespace
