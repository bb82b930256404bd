// faxbook import: CSV in, user, group and CountInfo files out, read back
// through faxbook dump; broken CSV files name their line and column and
// leave the output folder as it was.
#include <gtest/gtest.h>

#include <sstream>

#include <nlohmann/json.hpp>

#include "tests/native/faxbook/faxbook_run.h"
#include "tests/native/faxbook/scratch_folder.h"
#include "tests/native/test_records.h"
#include "tools/faxbook/csv_import.h"
#include "tools/faxbook/faxbook_command.h"

namespace {

using faxbook_testing::Bytes;
using faxbook_testing::ReadBytes;
using faxbook_testing::ScratchFolder;
using faxbook_testing::WriteText;

using faxbook_testing::Faxbook;
using faxbook_testing::kHeader;
using faxbook_testing::Outcome;

// A user with every field, as the CSV gives it.
struct CsvUser {
    // The fields stand in the order of the CSV columns, without the groups, which are checked
    // through the group file. The texts are UTF-8, the form in which dump's JSON gives them back.
    std::string name, company, department, phone, fax, email, address;
};

// Quoting, a comma and quotes in a name, a line end in an address, non-ASCII
// and a character outside the BMP, a field of exactly 65 units, spaces
// around group names, a group named twice, a user in no group.
const std::string kBook =
    "\xEF\xBB\xBF" "Name,Company,Department,Phone,Fax,Email,Address,Groups\r\n"
    "\"Okafor, Desmond \"\"Des\"\"\",Calder & Finch LLP,Litigation,617-555-0119,617-555-0120,"
    "dokafor@calderfinch.example,\"4 Ledger Lane\nHarwick\",Legal; Partners \r\n"
    "Benedikt L\xC3\xB6we,Bramblewood,Accounts,212-555-0143,212-555-0144,b@bramble.example,,Partners;Partners\r\n"
    "\xE6\x9D\xB1\xE6\xB5\xB7\xE6\x9E\x97 \xF0\x9F\x93\xA0,,,,5550100,,,\r\n"
    "Ann,AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA,,,,,,;Legal;\r\n";

// One entry for each row of kBook, in the same order, because the test pairs them by index.
// Doubled quotes are single here, and the line feed inside the quoted address is kept.
const std::vector<CsvUser> kBookUsers = {
    {"Okafor, Desmond \"Des\"", "Calder & Finch LLP", "Litigation", "617-555-0119", "617-555-0120",
     "dokafor@calderfinch.example", "4 Ledger Lane\nHarwick"},
    {"Benedikt L\xC3\xB6we", "Bramblewood", "Accounts", "212-555-0143", "212-555-0144", "b@bramble.example", ""},
    {"\xE6\x9D\xB1\xE6\xB5\xB7\xE6\x9E\x97 \xF0\x9F\x93\xA0", "", "", "", "5550100", "", ""},
    {"Ann", std::string(65, 'A'), "", "", "", "", ""},
};

// The CSV starts with a byte order mark and has capitalised column names, so the test also needs
// the mark to be skipped and the names to match in either case.
TEST(FaxbookImport, RoundTripGivesBackTheCsvData)
{
    ScratchFolder folder("roundtrip");
    WriteText(folder.file("book.csv"), kBook);
    const Outcome import = Faxbook({"import", folder.file("book.csv"), "--prefix", "AX100", "--out", folder.file("out")});
    ASSERT_EQ(import.exitCode, kExitOk) << import.err;
    // The awkward name and the user without a fax number are warned about,
    // nothing else.
    const std::string source = "faxbook: " + folder.file("book.csv") + ": ";
    EXPECT_EQ(import.err, source + "line 2, column 1: warning: the name holds a comma and a double quote, which the "
                                   "sheet refuses when typed\n" +
                              source + "line 6, column 5: warning: the user has no fax number\n");

    // No --json here, while the group dump below passes it; both outputs are parsed as JSON.
    const Outcome users = Faxbook({"dump", folder.file("out/AX100USER.DAT")});
    ASSERT_EQ(users.exitCode, kExitOk) << users.err;
    const nlohmann::json userJson = nlohmann::json::parse(users.out);
    EXPECT_EQ(userJson["kind"], "user");
    EXPECT_EQ(userJson["trailingBytes"], 0);
    // An ASSERT, because the loop below indexes the records by the expected count.
    ASSERT_EQ(userJson["records"].size(), kBookUsers.size());
    for (std::size_t i = 0; i < kBookUsers.size(); ++i) {
        const nlohmann::json& record = userJson["records"][i];
        const CsvUser& user = kBookUsers[i];
        EXPECT_EQ(record["record"], i);
        // The fixed "U000" works for up to nine users; a longer book would need padding to four
        // digits.
        EXPECT_EQ(record["userKey"], "U000" + std::to_string(i + 1));
        EXPECT_EQ(record["name"], user.name);
        EXPECT_EQ(record["companyName"], user.company);
        EXPECT_EQ(record["department"], user.department);
        EXPECT_EQ(record["telephoneNumber"], user.phone);
        EXPECT_EQ(record["faxNumber"], user.fax);
        EXPECT_EQ(record["emailAddress"], user.email);
        EXPECT_EQ(record["address"], user.address);
    }

    const Outcome groups = Faxbook({"dump", folder.file("out/AX100GROUP.DAT"), "--json"});
    ASSERT_EQ(groups.exitCode, kExitOk) << groups.err;
    const nlohmann::json groupJson = nlohmann::json::parse(groups.out);
    ASSERT_EQ(groupJson["records"].size(), 2u);
    EXPECT_EQ(groupJson["records"][0]["groupKey"], "G0001");
    EXPECT_EQ(groupJson["records"][0]["groupName"], "Legal");
    // The first and fourth users name this group. The fourth writes ";Legal;", and the empty names
    // around it create no group.
    EXPECT_EQ(groupJson["records"][0]["memberKeys"], "U0001;U0004;");
    EXPECT_EQ(groupJson["records"][1]["groupKey"], "G0002");
    EXPECT_EQ(groupJson["records"][1]["groupName"], "Partners");
    // The second user names the group twice and is still listed once. Groups are numbered in the
    // order they are first named, so this one, second in the first user's list, is G0002.
    EXPECT_EQ(groupJson["records"][1]["memberKeys"], "U0001;U0002;");
    // The same members again as a list, with the ";" after the last key giving no empty entry.
    EXPECT_EQ(groupJson["records"][1]["members"], (nlohmann::json{"U0001", "U0002"}));

    const Outcome counts = Faxbook({"dump", folder.file("out/CountInfo.bin")});
    ASSERT_EQ(counts.exitCode, kExitOk) << counts.err;
    const nlohmann::json countJson = nlohmann::json::parse(counts.out);
    EXPECT_EQ(countJson["kind"], "count");
    EXPECT_EQ(countJson["record"]["reserved"], (nlohmann::json{0, 0, 0, 0}));
    EXPECT_EQ(countJson["record"]["userCount"], 4);
    EXPECT_EQ(countJson["record"]["groupCount"], 2);

    // The three files are given together, so the counts are checked along with the records they
    // count.
    const Outcome check = Faxbook({"check", folder.file("out/AX100USER.DAT"), folder.file("out/AX100GROUP.DAT"),
                               folder.file("out/CountInfo.bin")});
    EXPECT_EQ(check.exitCode, kExitOk) << check.out;
}

// Builds the expected records without the importer and compares whole files, so unused space in a
// field counts as much as its text.
TEST(FaxbookImport, FilesHoldTheRecordsByteForByte)
{
    ScratchFolder folder("bytes");
    WriteText(folder.file("book.csv"), kHeader + "Ann,Co A,Dep,111,222,ann@a.example,Street 1,Team\r\n"
                                                 "Bob,,,,333,,,Team;Solo\r\n");
    // The output goes into the folder that holds the CSV, which is why book.csv appears in the
    // file list at the end.
    ASSERT_EQ(Faxbook({"import", folder.file("book.csv"), "--prefix", "FAX", "--out", folder.path()}).exitCode,
              kExitOk);

    // The helper takes key, name and fax number; the other fields are put in one by one.
    UserRecord ann = testing_records::User(u"U0001", u"Ann", u"222");
    testing_records::PutText(ann.companyName, kFieldUnits, u"Co A");
    testing_records::PutText(ann.department, kFieldUnits, u"Dep");
    testing_records::PutText(ann.telephoneNumber, kFieldUnits, u"111");
    testing_records::PutText(ann.emailAddress, kFieldUnits, u"ann@a.example");
    testing_records::PutText(ann.address, kFieldUnits, u"Street 1");
    // Bob has only a name and a fax number, so his record shows what import must leave in fields
    // that are empty in the CSV.
    const UserRecord bob = testing_records::User(u"U0002", u"Bob", u"333");
    // Both rows name Team, so it has two members and comes first. Solo is first named in Bob's row
    // and becomes G0002.
    GroupRecord team = testing_records::Group(u"Team", u"U0001;U0002;");
    testing_records::PutText(team.groupKey, kUserKeyUnits, u"G0001");
    GroupRecord solo = testing_records::Group(u"Solo", u"U0002;");
    testing_records::PutText(solo.groupKey, kUserKeyUnits, u"G0002");

    const Bytes users = testing_records::BytesOf(std::vector<UserRecord>{ann, bob});
    const Bytes groups = testing_records::BytesOf(std::vector<GroupRecord>{team, solo});

    EXPECT_EQ(ReadBytes(folder.file("FAXUSER.DAT")), users);
    EXPECT_EQ(ReadBytes(folder.file("FAXGROUP.DAT")), groups);
    // Four zero bytes, then the user count and the group count as 16-bit numbers with the low byte
    // first: 2 and 2.
    EXPECT_EQ(ReadBytes(folder.file("CountInfo.bin")), (Bytes{0, 0, 0, 0, 2, 0, 2, 0}));
    // The exact list also shows that no temporary file stays behind. Capitals sort before small
    // letters, so book.csv comes last.
    EXPECT_EQ(folder.Files(), (std::vector<std::string>{"CountInfo.bin", "FAXGROUP.DAT", "FAXUSER.DAT", "book.csv"}));
}

// The numbers 12 and 3 describe the sample file. Adding a user or a group to it means changing
// them here and in the .reg test, which holds the same counts in hex.
TEST(FaxbookImport, TheSampleBookImports)
{
    ScratchFolder folder("sample");
    const Outcome import = Faxbook({"import", FAXBOOK_SAMPLE_CSV, "--prefix", "AX100", "--out", folder.path()});
    ASSERT_EQ(import.exitCode, kExitOk) << import.err;
    // The size must be a whole number of records, with no header before them and nothing after
    // them.
    EXPECT_EQ(ReadBytes(folder.file("AX100USER.DAT")).size(), 12 * sizeof(UserRecord));
    EXPECT_EQ(ReadBytes(folder.file("AX100GROUP.DAT")).size(), 3 * sizeof(GroupRecord));
    EXPECT_EQ(ReadBytes(folder.file("CountInfo.bin")), (Bytes{0, 0, 0, 0, 12, 0, 3, 0}));
}

// Makes rows without a header, each ending in a line feed, so results can be joined to kHeader and
// to each other. Row i stands on line i + 2 once the header is in front. Numbering starts at 0 in
// each call, so joined results repeat names. Every row has a fax number, and all of them carry the
// same groups text.
std::string Users(std::size_t count, const std::string& groups)
{
    std::string text;
    for (std::size_t i = 0; i < count; ++i)
        text += "User " + std::to_string(i) + ",,,,100,,," + groups + "\n";
    return text;
}

// Each text is tried twice: directly, where the exact place can be read from the error, and
// through the command, where the exit code and the folder count.
TEST(FaxbookImport, BrokenCsvNamesLineAndColumnAndWritesNothing)
{
    struct Case {
        const char* what;
        std::string text;
        std::size_t line, column;
        // An empty string means that the name is not compared. A ninth field, for example, has no
        // header to take a name from.
        const char* columnName;
        // Only a part of the message. The limits show in the numbers: 33 characters outside the
        // BMP are 66 units, one too many. For a missing column or field the place is the first
        // position after the last one present, 8 when there are 7.
        const char* message;
    } cases[] = {
        {"a name one unit too long", kHeader + "Ann,,,,1,,,\n" + std::string(66, 'N') + ",,,,1,,,\n", 3, 1, "name",
         "66 UTF-16 units"},
        {"an address of 33 characters outside the BMP (66 units)",
         kHeader + "Ann,,,,1,,\"" + [] { std::string s; for (int i = 0; i < 33; ++i) s += "\xF0\x9F\x93\xA0"; return s; }() + "\",\n",
         2, 7, "address", "66 UTF-16 units"},
        {"a group name too long", kHeader + "Ann,,,,1,,,ok;" + std::string(66, 'G') + "\n", 2, 8, "groups",
         "group name"},
        {"1001 users", kHeader + Users(1001, ""), 1002, 1, "name", "at most 1000 users"},
        {"a group of 50 members", kHeader + Users(50, "Big"), 51, 8, "groups", "\"Big\" is full"},
        {"a quote inside an unquoted field", kHeader + "Ann,Co\"x,,,1,,,\n", 2, 2, "", "a quote inside a field"},
        {"text after a closing quote", kHeader + "Ann,\"Co\"x,,,1,,,\n", 2, 2, "", "after a closing quote"},
        {"a quoted field never closed", kHeader + "Ann,,,,1,,\"Street\n", 2, 7, "", "never closed"},
        {"invalid UTF-8", kHeader + "Ann,,,,1,,,\nBob,,,,\xFF" "1,,,\n", 3, 5, "fax", "invalid UTF-8"},
        {"invalid UTF-8 after a line end in quotes", kHeader + "Ann,,,,1,,\"a\nb\nc\xC3(\",\n", 4, 7, "address",
         "invalid UTF-8"},
        {"invalid UTF-8 in the header", "name,company,department,phone,fax,email,address,gr\xE9ups\n", 1, 8, "",
         "invalid UTF-8"},
        {"a missing header column", "name,company,department,phone,fax,address,groups\nAnn,,,,1,,\n", 1, 8, "email",
         "no column \"email\""},
        {"a header column twice", "name,company,department,phone,fax,email,address,groups,Fax\n", 1, 9, "fax",
         "named twice"},
        {"a record with too few fields", kHeader + "Ann,,,,1,,\n", 2, 8, "groups", "7 fields, the header 8"},
        {"a record with too many fields", kHeader + "Ann,,,,1,,,,\n", 2, 9, "", "9 fields, the header 8"},
        {"a NUL character in the header", std::string("name\0,company,department,phone,fax,email,address,groups\n", 56),
         1, 1, "", "NUL"},
        {"no header", "", 1, 0, "", "no header row"},
    };
    for (const Case& c : cases) {
        // A new book and error for each case, so nothing left by an earlier failure can satisfy
        // the checks.
        AddressBook book;
        ImportError error;
        ASSERT_FALSE(ImportCsvBook(c.text, book, error)) << c.what;
        EXPECT_EQ(error.line, c.line) << c.what << ": " << DescribeImportError(error);
        EXPECT_EQ(error.column, c.column) << c.what << ": " << DescribeImportError(error);
        if (c.columnName[0] != 0) {
            EXPECT_EQ(error.columnName, c.columnName) << c.what;
        }
        EXPECT_NE(error.message.find(c.message), std::string::npos) << c.what << ": " << error.message;

        // Through the command: exit code 1, the place in the message, and
        // the folder as it was (an earlier user file kept, nothing added).
        ScratchFolder folder("broken");
        WriteText(folder.file("book.csv"), c.text);
        // Stands for a book from an earlier import under the same name. A failed run must neither
        // overwrite nor remove it.
        WriteText(folder.file("AX100USER.DAT"), "earlier");
        const Outcome run = Faxbook({"import", folder.file("book.csv"), "--prefix", "AX100", "--out", folder.path()});
        EXPECT_EQ(run.exitCode, kExitBadInput) << c.what;
        // The numbers were compared exactly above; here it is enough that the printed text carries
        // them.
        EXPECT_NE(run.err.find("line " + std::to_string(c.line)), std::string::npos) << c.what << ": " << run.err;
        if (c.column != 0) {
            EXPECT_NE(run.err.find("column " + std::to_string(c.column)), std::string::npos) << c.what << ": " << run.err;
        }
        EXPECT_NE(run.err.find("nothing written"), std::string::npos) << c.what;
        // Neither a group file, a count file nor a temporary file may appear, even when the error
        // comes as late as user 1001.
        EXPECT_EQ(folder.Files(), (std::vector<std::string>{"AX100USER.DAT", "book.csv"})) << c.what;
        EXPECT_EQ(ReadBytes(folder.file("AX100USER.DAT")), (Bytes{'e', 'a', 'r', 'l', 'i', 'e', 'r'})) << c.what;
    }
}

// The counterpart of the broken cases: 1000 users against 1001, 49 members against 50, 65 units
// against 66. Moving a limit means changing both tests. With six units for each key and its ";",
// 49 members fill 294 units.
TEST(FaxbookImport, LimitsAreReachedWithoutError)
{
    struct Case {
        const char* what;
        std::string text;
        // A header with no rows is a sound, empty book with 0 and 0, unlike an empty text, which
        // is refused for having no header.
        std::size_t users, groups;
    } cases[] = {
        {"1000 users", kHeader + Users(1000, ""), 1000, 0},
        {"a group of 49 members", kHeader + Users(49, "Big"), 49, 1},
        {"65 units in every field",
         kHeader + std::string(65, 'n') + "," + std::string(65, 'c') + "," + std::string(65, 'd') + "," +
             std::string(65, 'p') + "," + std::string(65, 'f') + "," + std::string(65, 'e') + "," +
             std::string(65, 'a') + "," + std::string(65, 'g') + "\n",
         1, 1},
        {"no users", kHeader, 0, 0},
    };
    for (const Case& c : cases) {
        AddressBook book;
        ImportError error;
        // The error's description is printed on failure, since it names the line and column that
        // were refused.
        ASSERT_TRUE(ImportCsvBook(c.text, book, error)) << c.what << ": " << DescribeImportError(error);
        EXPECT_EQ(book.users.size(), c.users) << c.what;
        EXPECT_EQ(book.groups.size(), c.groups) << c.what;
        // The counts are 16-bit fields in the record, so the expected number is cast to the same
        // type; 1000 fits easily.
        EXPECT_EQ(book.counts.userCount, static_cast<std::int16_t>(c.users)) << c.what;
        EXPECT_EQ(book.counts.groupCount, static_cast<std::int16_t>(c.groups)) << c.what;
    }
}

// The claim is only that the import ends in one of two ways, with a consistent book or with an
// error that has a place and a message. Which of the two comes out of a given text is not checked.
TEST(FaxbookImport, AnyBytesGiveABookOrAnErrorWithItsPlace)
{
    // Texts made of the bytes that matter to the reader, after a sound header.
    const char alphabet[] = {',', '"', '\n', '\r', ';', 'a', ' ', '\0', '\xC3', '\xA9', '\xFF', '\xF0', '\x9F'};
    // The fixed start makes every run produce the same texts, so a failing round can be repeated.
    // The unsigned type makes the multiplication wrap instead of overflowing.
    std::uint32_t state = 12345;
    for (int round = 0; round < 3000; ++round) {
        // Even rounds start with a sound header, so the random bytes reach the code that reads
        // records. Odd rounds have none, so the bytes meet the header's own checks.
        std::string text = round % 2 == 0 ? kHeader : std::string();
        // Lengths go from 0 to 199 and start again, 15 times in 3000 rounds.
        const std::size_t length = round % 200;
        for (std::size_t i = 0; i < length; ++i) {
            state = state * 1103515245u + 12345u;
            // The upper half is used because the low bits of such a generator repeat after few
            // steps. The array is filled from a brace list, so its size is exactly its 13
            // characters, with no closing NUL added; the NUL in it is one of the choices.
            text += alphabet[(state >> 16) % sizeof alphabet];
        }
        AddressBook book;
        ImportError error;
        if (ImportCsvBook(text, book, error)) {
            EXPECT_EQ(book.counts.userCount, static_cast<std::int16_t>(book.users.size()));
            // The last unit of the member list must be zero, so the list is terminated inside its
            // array even when the group is full.
            for (const GroupRecord& group : book.groups)
                EXPECT_EQ(group.memberKeys[kMemberKeysUnits - 1], 0);
        } else {
            // The column is not checked, because an error may have none and give 0.
            EXPECT_GE(error.line, 1u) << round;
            EXPECT_FALSE(error.message.empty()) << round;
        }
    }
}

// Keys are a letter and four digits, padded with zeros. The largest book allowed, 1000 users,
// still fits that width.
TEST(FaxbookImport, TheLastUserGetsKeyU1000)
{
    AddressBook book;
    ImportError error;
    ASSERT_TRUE(ImportCsvBook(kHeader + Users(1000, ""), book, error));
    // Index 999 is the last of 1000, since keys start at 1. Building the string reads up to a zero
    // unit, so the key must be terminated within the record.
    EXPECT_EQ(std::u16string(book.users[999].userKey), u"U1000");
    EXPECT_EQ(std::u16string(book.users[0].userKey), u"U0001");
}

// The bytes of a .reg file as regedit writes it: UTF-16LE after a byte order
// mark; `text` is ASCII.
Bytes RegFileBytes(const std::string& text)
{
    // The byte order mark U+FEFF with its low byte first, as in every unit that follows.
    Bytes bytes = {0xFF, 0xFE};
    // An ASCII character is its own UTF-16 value, so its second byte is zero: "C" becomes 43 00.
    // Other characters would come out wrong this way.
    for (char c : text) {
        bytes.push_back(static_cast<std::uint8_t>(c));
        bytes.push_back(0);
    }
    return bytes;
}

TEST(FaxbookImport, RegFileStoresCountInfoUnderTheModelKey)
{
    struct Case {
        const char* what;
        // An empty text stands for the sample file; the case without users passes the header, so
        // it is not mistaken for that.
        std::string csv;
        const char* prefix;
        // The same eight bytes as CountInfo.bin. 300 is 0x012C and so reads 2c,01. Only 40 of
        // those users are in the group, since a group takes at most 49.
        const char* hex;
    } cases[] = {
        {"the sample: 12 users, 3 groups", "", "AX100", "00,00,00,00,0c,00,03,00"},
        {"300 users in one group: the low byte first", kHeader + Users(40, "Big") + Users(260, ""),
         "FX-9", "00,00,00,00,2c,01,01,00"},
        {"no users", kHeader, "P", "00,00,00,00,00,00,00,00"},
    };
    for (const Case& c : cases) {
        ScratchFolder folder("reg");
        // The sample is used from where it lies, so only a case with its own text writes a CSV,
        // under the path chosen here.
        const std::string csv = c.csv.empty() ? std::string(FAXBOOK_SAMPLE_CSV) : folder.file("book.csv");
        if (!c.csv.empty())
            WriteText(csv, c.csv);
        // The .reg file has a path of its own, outside the output folder.
        const Outcome run = Faxbook({"import", csv, "--prefix", c.prefix, "--out", folder.file("out"), "--reg",
                                     folder.file("CountInfo.reg")});
        ASSERT_EQ(run.exitCode, kExitOk) << c.what << ": " << run.err;
        // The whole file is compared, with its CR LF line ends and the blank line at the end. The
        // prefix is the last part of the key.
        EXPECT_EQ(ReadBytes(folder.file("CountInfo.reg")),
                  RegFileBytes("Windows Registry Editor Version 5.00\r\n\r\n[HKEY_CURRENT_USER\\SoftWare\\VIZUV\\" +
                               std::string(c.prefix) + "]\r\n\"CountInfo\"=hex:" + c.hex + "\r\n\r\n"))
            << c.what;
        // The command must also tell the user which key the values are for.
        EXPECT_NE(run.out.find("CountInfo under HKEY_CURRENT_USER\\SoftWare\\VIZUV\\" + std::string(c.prefix)),
                  std::string::npos)
            << run.out;
    }
}

// A refusal for whatever reason, in the CSV, in the arguments or in the .reg path, must leave no
// file of the set behind.
TEST(FaxbookImport, RegFileIsWrittenOnlyWithTheOtherFiles)
{
    // One folder serves all cases, so a file left by one of them also fails those that follow.
    ScratchFolder folder("reg-refused");
    WriteText(folder.file("broken.csv"), kHeader + "Ann,\"Co\n");
    WriteText(folder.file("book.csv"), kHeader + "Ann,,,,1,,,\n");
    struct Case {
        const char* what;
        std::vector<std::string> args;
        // Three kinds of failure are told apart: a broken CSV is bad input, an argument that
        // cannot be used is a usage error, and a .reg path in a missing folder is a file error. A
        // "]" in the prefix would close the bracketed key line of the .reg file too early.
        int exitCode;
    } cases[] = {
        {"a broken CSV", {"import", folder.file("broken.csv"), "--prefix", "AX100", "--out", folder.file("out"), "--reg",
                          folder.file("c.reg")}, kExitBadInput},
        {"a prefix with a bracket", {"import", folder.file("book.csv"), "--prefix", "AX]1", "--out", folder.file("out"),
                                     "--reg", folder.file("c.reg")}, kExitUsage},
        {"an empty prefix", {"import", folder.file("book.csv"), "--prefix", "", "--out", folder.file("out"), "--reg",
                             folder.file("c.reg")}, kExitUsage},
        {"a prefix that is not UTF-8", {"import", folder.file("book.csv"), "--prefix", "A\xFF", "--out",
                                        folder.file("out"), "--reg", folder.file("c.reg")}, kExitUsage},
        {"no file name", {"import", folder.file("book.csv"), "--prefix", "AX100", "--out", folder.file("out"), "--reg", ""},
         kExitUsage},
        {"a .reg file in a missing folder", {"import", folder.file("book.csv"), "--prefix", "AX100", "--out",
                                             folder.file("out"), "--reg", folder.file("none/c.reg")}, kExitFiles},
        {"--reg given to dump", {"dump", folder.file("book.csv"), "--reg", folder.file("c.reg")}, kExitUsage},
    };
    for (const Case& c : cases) {
        const Outcome run = Faxbook(c.args);
        EXPECT_EQ(run.exitCode, c.exitCode) << c.what << ": " << run.err;
        // The output folder may have been made; it holds nothing.
        const std::vector<std::string> files = folder.Files();
        // The list names folders as well as files, so "out" shows up in it when a run got far
        // enough to create it.
        EXPECT_TRUE(files == (std::vector<std::string>{"book.csv", "broken.csv"}) ||
                    files == (std::vector<std::string>{"book.csv", "broken.csv", "out"}))
            << c.what;
        // Three entries mean that "out" exists. The case with the missing .reg folder matters most
        // here, as its CSV is sound and its records could have been written first.
        if (files.size() == 3) {
            EXPECT_TRUE(std::filesystem::is_empty(folder.file("out"))) << c.what;
        }
    }
}

}  // namespace
