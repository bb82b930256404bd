// faxbook export: the user and group files back to the CSV that import reads,
// so that import, export and import again give the same files byte for byte;
// files import could not have written are refused and nothing is written.
#include <gtest/gtest.h>

#include <sstream>

#include "tests/native/faxbook/faxbook_run.h"
#include "tests/native/faxbook/scratch_folder.h"
#include "tests/native/test_records.h"
#include "tools/faxbook/csv_export.h"
#include "tools/faxbook/faxbook_command.h"

namespace {

using faxbook_testing::Bytes;
using faxbook_testing::ReadBytes;
using faxbook_testing::ScratchFolder;
using faxbook_testing::WriteBytes;
using faxbook_testing::WriteText;

using faxbook_testing::Faxbook;
using faxbook_testing::kHeader;
using faxbook_testing::Outcome;

// Imports `csvPath` into folder/`into` and returns the three files' bytes.
std::vector<Bytes> Import(const ScratchFolder& folder, const std::string& csvPath, const std::string& into)
{
    // CountInfo.bin carries no prefix in its name, so two imports into one folder would overwrite
    // each other's count record; callers that compare imports pass a different `into` for each.
    const Outcome run = Faxbook({"import", csvPath, "--prefix", "AX100", "--out", folder.file(into)});
    EXPECT_EQ(run.exitCode, kExitOk) << csvPath << ": " << run.err;
    // The order is users, groups, counts, and ExpectRoundTrip compares by these positions.
    return {ReadBytes(folder.file(into + "/AX100USER.DAT")), ReadBytes(folder.file(into + "/AX100GROUP.DAT")),
            ReadBytes(folder.file(into + "/CountInfo.bin"))};
}

// import -> export -> import; the second files must be the first.
void ExpectRoundTrip(const std::string& what, const std::string& csvPath)
{
    // The helper has a folder of its own, apart from the one that may hold `csvPath`, so the file
    // list checked at the end contains only what the three commands made.
    ScratchFolder folder("export-roundtrip");
    const std::vector<Bytes> first = Import(folder, csvPath, "first");
    const Outcome run = Faxbook({"export", folder.file("first/AX100USER.DAT"), folder.file("first/AX100GROUP.DAT"),
                                 "--out", folder.file("again.csv")});
    // A failed ASSERT leaves this helper but not the test that called it, so a table of books goes
    // on with its next case; `what` tells which one failed.
    ASSERT_EQ(run.exitCode, kExitOk) << what << ": " << run.err;
    // Export has to be silent on the error stream, so even a warning with exit code 0 fails here.
    EXPECT_TRUE(run.err.empty()) << what << ": " << run.err;
    const std::vector<Bytes> second = Import(folder, folder.file("again.csv"), "second");
    EXPECT_EQ(second[0], first[0]) << what << ": the user files differ";
    EXPECT_EQ(second[1], first[1]) << what << ": the group files differ";
    EXPECT_EQ(second[2], first[2]) << what << ": the count records differ";
    // The list names the two import folders but not the files within them; a stray file beside
    // again.csv would show.
    EXPECT_EQ(folder.Files(), (std::vector<std::string>{"again.csv", "first", "second"})) << what;
}

TEST(FaxbookExport, TheSampleBookComesBackByteForByte)
{
    ExpectRoundTrip("the sample", FAXBOOK_SAMPLE_CSV);
}

TEST(FaxbookExport, AwkwardBooksComeBackByteForByte)
{
    // Four bytes in UTF-8 but two units in a record, so it tells apart limits counted in bytes,
    // characters and units.
    const std::string astral = "\xF0\x9F\x93\xA0";  // outside the BMP: two UTF-16 units
    // The limits count UTF-16 units: 32 fax signs and an "x" make 32 * 2 + 1 = 65, a full field.
    // "groups in several orders" gives the group file B, A, C, D by first appearance. Export then
    // writes Bob's "A;C;B" as "B; A; C" and Dee's "D;A" as "A; D", and reading that again still
    // meets the groups as B, A, C, D, so the files match although the CSV text does not.
    struct Case {
        const char* what;
        std::string csv;
    } cases[] = {
        {"quotes and commas", kHeader + "\"Okafor, Desmond \"\"Des\"\"\",\"a,b\",\"\"\"\",,1,,,\"Sales, East\"\n"},
        {"line ends inside fields",
         kHeader + "Ann,,,,1,,\"4 Ledger Lane\r\nHarwick\",\nBob,,,,2,,\"one\rtwo\nthree\",\"Team, \"\"Two\"\"\"\n"},
        {"non-ASCII text", kHeader + "Benedikt L\xC3\xB6we,\xE6\x9D\xB1\xE6\xB5\xB7,,,1,,," + astral + "\n"},
        {"65 units in a field and a group name",
         kHeader + std::string(65, 'n') + ",,,,1,," + [&] { std::string s; for (int i = 0; i < 32; ++i) s += astral; return s + "x"; }() + "," +
             std::string(65, 'g') + "\n"},
        {"spaces kept around fields", kHeader + " Ann ,  Co ,,,1,,,Team\n"},
        {"users in no group", kHeader + "Ann,,,,1,,,\nBob,,,,2,,,Team\nCid,,,,3,,,\n"},
        {"no groups at all", kHeader + "Ann,,,,1,,,\nBob,,,,2,,,\n"},
        {"no users", kHeader},
        {"groups in several orders", kHeader + "Ann,,,,1,,,B;A\nBob,,,,2,,,A;C;B\nCid,,,,3,,,C\nDee,,,,4,,,D;A\n"},
        {"a group of 49 members",
         kHeader + [] { std::string s; for (int i = 0; i < 49; ++i) s += "User " + std::to_string(i) + ",,,,1,,,Big\n"; return s; }()},
        {"a group name with quotes and a comma", kHeader + "Ann,,,,1,,,\"\"\"Best\"\", friends\"\n"},
    };
    for (const Case& c : cases) {
        // This folder must outlive the call below, which reads book.csv from it; the imports and
        // the export go to the helper's own folder.
        ScratchFolder folder("export-case");
        WriteText(folder.file("book.csv"), c.csv);
        ExpectRoundTrip(c.what, folder.file("book.csv"));
    }
}

TEST(FaxbookExport, TheCsvListsEachUsersGroupsInGroupFileOrder)
{
    ScratchFolder folder("export-text");
    // Ann's list makes Beta the first group and Alpha the second, and Bob adds Gamma as the third.
    // Bob typed Alpha, Gamma, Beta, so his line shows whether export follows the file's order or
    // the typed one.
    WriteText(folder.file("book.csv"), kHeader + "Ann,Co,,,1,,\"Street 1, Town\",Beta;Alpha\n"
                                                 "Bob,,,,2,,,Alpha;Gamma; Beta\nCid,,,,3,,,\n");
    Import(folder, folder.file("book.csv"), "out");
    const Outcome run = Faxbook({"export", folder.file("out/AX100USER.DAT"), folder.file("out/AX100GROUP.DAT"),
                                 "--out", folder.file("out/book.csv")});
    ASSERT_EQ(run.exitCode, kExitOk) << run.err;
    EXPECT_NE(run.out.find("3 users, 3 groups"), std::string::npos) << run.out;
    const Bytes csv = ReadBytes(folder.file("out/book.csv"));
    // The order typed by a user is not kept in the files, as a group record holds just its
    // members. The expected text also fixes the form of the CSV: "; " between groups, CR LF after
    // a record even though the source had bare line feeds, and quotes around the address because
    // of its comma, with no quotes on plain fields.
    EXPECT_EQ(std::string(csv.begin(), csv.end()), kHeader + "Ann,Co,,,1,,\"Street 1, Town\",Beta; Alpha\r\n"
                                                             "Bob,,,,2,,,Beta; Alpha; Gamma\r\n"
                                                             "Cid,,,,3,,,\r\n");
}

TEST(FaxbookExport, WithoutAGroupFileTheGroupsColumnIsEmpty)
{
    ScratchFolder folder("export-users");
    WriteText(folder.file("book.csv"), kHeader + "Ann,,,,1,,,Team\n");
    Import(folder, folder.file("book.csv"), "out");
    const Outcome run = Faxbook({"export", folder.file("out/AX100USER.DAT"), "--out", folder.file("users.csv")});
    ASSERT_EQ(run.exitCode, kExitOk) << run.err;
    const Bytes csv = ReadBytes(folder.file("users.csv"));
    // The eighth field stays although it is empty, so the line still has as many fields as the
    // header. Ann's membership of Team is lost, because the user file alone does not hold it.
    EXPECT_EQ(std::string(csv.begin(), csv.end()), kHeader + "Ann,,,,1,,,\r\n");
}

// A book as import writes it: three users, two groups.
struct Book {
    std::vector<UserRecord> users = {testing_records::User(u"U0001", u"Ann", u"1"),
                                     testing_records::User(u"U0002", u"Bob", u"2"),
                                     testing_records::User(u"U0003", u"Cid", u"3")};
    // The first members, U0001 and U0003, rise from group to group, and the keys of each list
    // follow the order of the user file. Export relies on both, and several cases below break just
    // one of them.
    std::vector<GroupRecord> groups = {Keyed(testing_records::Group(u"Team", u"U0001;U0002;"), u"G0001"),
                                       Keyed(testing_records::Group(u"Solo", u"U0003;"), u"G0002")};

    // Takes the record by value and returns the changed copy, so it can be used inside an
    // initializer.
    static GroupRecord Keyed(GroupRecord group, const std::u16string& key)
    {
        // Group keys have the same length as user keys, hence kUserKeyUnits here.
        testing_records::PutText(group.groupKey, kUserKeyUnits, key);
        return group;
    }
};

TEST(FaxbookExport, RefusesFilesImportCouldNotHaveWrittenAndWritesNothing)
{
    // Each entry changes one thing in a sound Book and names the place expected in the first
    // refusal. After the member lists are swapped, Team starts at U0003 and Solo at U0001, so
    // record 1 is the one that comes too early. In the surrogate case the literal is split before
    // "b", since "b" is a hex digit and would otherwise be read as part of the escape.
    struct Case {
        const char* what;
        // A plain function pointer is enough because none of the lambdas captures anything.
        void (*spoil)(Book&);
        const char* file;  // "users" or "groups"
        // Records count from 0, unlike the keys: record 2 is the user U0003.
        long record;
        const char* field;
        const char* message;
    } cases[] = {
        {"a user key out of order", [](Book& b) { std::swap(b.users[0].userKey, b.users[1].userKey); }, "users", 0,
         "userKey", "is not U0001"},
        {"a user key of another form", [](Book& b) {
             testing_records::PutText(b.users[2].userKey, kUserKeyUnits, u"X3");
             // The member list is changed along with the key. Otherwise it would name a user that
             // no longer exists, a second fault beside the form of the key.
             testing_records::PutText(b.groups[1].memberKeys, kMemberKeysUnits, u"X3;");
         },
         "users", 2, "userKey", "is not U0003"},
        {"a group key of another form", [](Book& b) { testing_records::PutText(b.groups[1].groupKey, kUserKeyUnits, u"G7"); },
         "groups", 1, "groupKey", "is not G0002"},
        {"a group without members", [](Book& b) { testing_records::PutText(b.groups[1].memberKeys, kMemberKeysUnits, u""); },
         "groups", 1, "memberKeys", "no members"},
        {"members out of user order",
         [](Book& b) { testing_records::PutText(b.groups[0].memberKeys, kMemberKeysUnits, u"U0002;U0001;"); }, "groups", 0,
         "memberKeys", "out of user order or named twice"},
        {"a member named twice",
         [](Book& b) { testing_records::PutText(b.groups[0].memberKeys, kMemberKeysUnits, u"U0001;U0001;"); }, "groups", 0,
         "memberKeys", "out of user order or named twice"},
        {"an empty entry in a member list",
         [](Book& b) { testing_records::PutText(b.groups[0].memberKeys, kMemberKeysUnits, u"U0001;;U0002;"); }, "groups", 0,
         "memberKeys", "more than keys"},
        {"groups not in the order they first appear", [](Book& b) { std::swap(b.groups[0].memberKeys, b.groups[1].memberKeys); },
         "groups", 1, "memberKeys", "first member comes before"},
        {"a group name with \";\"", [](Book& b) { testing_records::PutText(b.groups[0].groupName, kFieldUnits, u"A;B"); },
         "groups", 0, "groupName", "\";\""},
        {"a group name ending in a space", [](Book& b) { testing_records::PutText(b.groups[0].groupName, kFieldUnits, u"Team "); },
         "groups", 0, "groupName", "space or tab"},
        {"an empty group name", [](Book& b) { testing_records::PutText(b.groups[0].groupName, kFieldUnits, u""); },
         "groups", 0, "groupName", "empty"},
        {"two groups of one name", [](Book& b) { testing_records::PutText(b.groups[1].groupName, kFieldUnits, u"Team"); },
         "groups", 1, "groupName", "also the name of group record 0"},
        {"a lone surrogate", [](Book& b) { testing_records::PutText(b.users[1].name, kFieldUnits, u"B\xD800" u"b"); },
         "users", 1, "name", "lone UTF-16 surrogate at unit 1"},
        {"bytes after a terminator", [](Book& b) { b.users[2].address[40] = u'x'; }, "users", 2, "address",
         "unit 40 after the terminator is not zero"},
    };
    for (const Case& c : cases) {
        // A new Book for each case, so that the damage done by one spoil function does not reach
        // the next.
        Book book;
        c.spoil(book);
        ScratchFolder folder("export-refused");
        WriteBytes(folder.file("U.DAT"), testing_records::BytesOf(book.users));
        WriteBytes(folder.file("G.DAT"), testing_records::BytesOf(book.groups));
        // Stands at the path given to --out, to show that a refused export leaves the earlier file
        // with its content.
        WriteText(folder.file("book.csv"), "earlier");

        std::string csv;
        std::vector<Finding> refusals;
        const CheckedFile users{"U.DAT", RecordKind::user, testing_records::BytesOf(book.users)};
        const CheckedFile groups{"G.DAT", RecordKind::group, testing_records::BytesOf(book.groups)};
        // The library call comes first, because it gives file, record and field as separate
        // values; the command further down is searched only for parts of its printed text.
        ASSERT_FALSE(ExportCsvBook(users, &groups, csv, refusals)) << c.what;
        // Needed before refusals[0] is read.
        ASSERT_FALSE(refusals.empty()) << c.what;
        // Only the first refusal is compared. One change may lead to more: with two user keys
        // swapped, record 1 has the wrong key as well as record 0.
        const Finding& found = refusals[0];
        EXPECT_EQ(found.file, std::string(c.file) == "users" ? "U.DAT" : "G.DAT") << c.what << ": " << DescribeFinding(found);
        EXPECT_EQ(found.record, c.record) << c.what << ": " << DescribeFinding(found);
        EXPECT_EQ(found.field, c.field) << c.what << ": " << DescribeFinding(found);
        EXPECT_NE(found.message.find(c.message), std::string::npos) << c.what << ": " << DescribeFinding(found);

        // The same bytes again, now from the files on disk, to check the exit code, the printed
        // message and the untouched target.
        const Outcome run = Faxbook({"export", folder.file("U.DAT"), folder.file("G.DAT"), "--out", folder.file("book.csv")});
        EXPECT_EQ(run.exitCode, kExitBadInput) << c.what;
        EXPECT_NE(run.err.find(c.message), std::string::npos) << c.what << ": " << run.err;
        EXPECT_NE(run.err.find("nothing written"), std::string::npos) << c.what << ": " << run.err;
        EXPECT_EQ(folder.Files(), (std::vector<std::string>{"G.DAT", "U.DAT", "book.csv"})) << c.what;
        EXPECT_EQ(ReadBytes(folder.file("book.csv")), (Bytes{'e', 'a', 'r', 'l', 'i', 'e', 'r'})) << c.what;
    }
}

TEST(FaxbookExport, BrokenFilesAsCheckFindsThemWriteNothing)
{
    // Three 940-byte records less 10 bytes are 2810, two whole records and 930 bytes over. U0009
    // has the right form for a key but Book has just three users. In "A", tab, "nn" the tab is
    // unit 1, as units count from 0.
    struct Case {
        const char* what;
        Bytes users, groups;
        const char* printed;
    } cases[] = {
        {"a user file cut inside a record",
         [] {
             Bytes users = testing_records::BytesOf(Book().users);
             users.resize(users.size() - 10);
             return users;
         }(),
         testing_records::BytesOf(std::vector<GroupRecord>{}), "not a whole number of 940-byte records"},
        {"a member key that names no user", testing_records::BytesOf(Book().users),
         testing_records::BytesOf(std::vector<GroupRecord>{Book::Keyed(testing_records::Group(u"T", u"U0009;"), u"G0001")}),
         "names no user of"},
        {"a tab in a name", testing_records::BytesOf(std::vector<UserRecord>{testing_records::User(u"U0001", u"A\tnn")}),
         testing_records::BytesOf(std::vector<GroupRecord>{}), "record 0, field name: a control character at unit 1"},
    };
    for (const Case& c : cases) {
        ScratchFolder folder("export-broken");
        WriteBytes(folder.file("U.DAT"), c.users);
        WriteBytes(folder.file("G.DAT"), c.groups);
        const Outcome run = Faxbook({"export", folder.file("U.DAT"), folder.file("G.DAT"), "--out", folder.file("book.csv")});
        EXPECT_EQ(run.exitCode, kExitBadInput) << c.what;
        EXPECT_NE(run.err.find(c.printed), std::string::npos) << c.what << ": " << run.err;
        // No book.csv existed beforehand, so here it must not appear at all, not even empty.
        EXPECT_EQ(folder.Files(), (std::vector<std::string>{"G.DAT", "U.DAT"})) << c.what;
    }
}

TEST(FaxbookExport, CommandLineMistakesAndUnwritableTargets)
{
    ScratchFolder folder("export-usage");
    // A sound book is imported first, so the failures below come from the command line or the
    // paths and not from the content of the files.
    WriteText(folder.file("book.csv"), kHeader + "Ann,,,,1,,,Team\n");
    Import(folder, folder.file("book.csv"), "out");
    const std::string users = folder.file("out/AX100USER.DAT");
    const std::string groups = folder.file("out/AX100GROUP.DAT");
    // The four usage errors in order: no --out, no input file, a third input file, and --prefix,
    // which export does not take.
    EXPECT_EQ(Faxbook({"export", users, groups}).exitCode, kExitUsage);
    EXPECT_EQ(Faxbook({"export", "--out", folder.file("x.csv")}).exitCode, kExitUsage);
    EXPECT_EQ(Faxbook({"export", users, groups, groups, "--out", folder.file("x.csv")}).exitCode, kExitUsage);
    EXPECT_EQ(Faxbook({"export", users, "--out", folder.file("x.csv"), "--prefix", "A"}).exitCode, kExitUsage);
    // A missing input and a target in a missing folder are file errors, with another exit code
    // than usage. Export must not create the missing folders itself; the list below would show
    // "no" if it did.
    EXPECT_EQ(Faxbook({"export", folder.file("missing.DAT"), "--out", folder.file("x.csv")}).exitCode, kExitFiles);
    EXPECT_EQ(Faxbook({"export", users, "--out", folder.file("no/such/folder/x.csv")}).exitCode, kExitFiles);
    EXPECT_EQ(folder.Files(), (std::vector<std::string>{"book.csv", "out"}));
}

}  // namespace
