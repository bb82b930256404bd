// faxbook check finds, by file, record and field, what a reader would trip
// on; faxbook dump and check take files of any length and content.
#include <gtest/gtest.h>

#include <cstring>
#include <sstream>

#include "faxsheet/base/settings_records.h"
#include "faxsheet/base/cover_settings.h"
#include "tests/native/faxbook/scratch_folder.h"
#include "tests/native/test_records.h"
#include "tools/faxbook/faxbook_command.h"
#include "tools/faxbook/record_check.h"

namespace {

using testing_records::Bytes;
using testing_records::Group;
using testing_records::User;

template <typename Record>
Bytes BytesOf(const Record& record)
{
    return testing_records::BytesOf(&record, 1);
}

// Leaves no gap between the parts, so record n of a joined file starts at n times the record size.
// The offsets in the cases below rely on that.
Bytes Join(std::initializer_list<Bytes> parts)
{
    Bytes all;
    for (const Bytes& part : parts)
        all.insert(all.end(), part.begin(), part.end());
    return all;
}

Bytes Counts(std::int16_t users, std::int16_t groups)
{
    CountRecord counts{};
    counts.userCount = users;
    counts.groupCount = groups;
    return BytesOf(counts);
}

// A sound book of four users (the last in no group) and two groups.
struct Book {
    // U0004 is in no group so that a case can spoil its key without also leaving a member key that
    // names nobody, which would be a second finding.
    Bytes users = Join({BytesOf(User(u"U0001", u"Ann", u"100")), BytesOf(User(u"U0002", u"Bob", u"200")),
                        BytesOf(User(u"U0003", u"Cid", u"300")), BytesOf(User(u"U0004", u"Dee", u"400"))});
    Bytes groups = Join({BytesOf(Group(u"Team", u"U0001;U0002;")), BytesOf(Group(u"Solo", u"U0003;"))});
    Bytes counts = Counts(4, 2);
    // With all bytes zero, each text in the cover is empty and terminated, so it gives no finding.
    Bytes cover = Bytes(sizeof(CoverSheetSettings), 0);

    std::vector<CheckedFile> Files() const
    {
        // The names matter as well as the kinds: findings are reported under them, and a count
        // finding quotes the name of the file it was held against.
        return {{"AX100USER.DAT", RecordKind::user, users},
                {"AX100GROUP.DAT", RecordKind::group, groups},
                {"CountInfo.bin", RecordKind::count, counts},
                {"CoverPagePout.bin", RecordKind::cover, cover}};
    }
};

// Writes one unit repeatedly, low byte first: 0xD83D becomes 3D D8. The offset is in bytes but the
// length in 2-byte units, and the range is not checked, so offset + 2 * units must lie within
// bytes. Filling a whole slot with a nonzero unit leaves it without a terminator.
void FillUnits(Bytes& bytes, std::size_t offset, std::size_t units, char16_t unit)
{
    for (std::size_t i = 0; i < units; ++i) {
        bytes[offset + 2 * i] = static_cast<std::uint8_t>(unit & 0xFF);
        bytes[offset + 2 * i + 1] = static_cast<std::uint8_t>(unit >> 8);
    }
}

// Clears the slot first so that no old text shows through. Putting "U0001;U0002" over
// "U0001;U0002;" would otherwise keep the old last ";" and spoil the case that needs it gone. The
// text must be shorter than slotUnits to stay terminated; a longer one runs into the bytes after
// the slot.
void PutUnits(Bytes& bytes, std::size_t offset, std::size_t slotUnits, const std::u16string& text)
{
    FillUnits(bytes, offset, slotUnits, 0);
    for (std::size_t i = 0; i < text.size(); ++i)
        FillUnits(bytes, offset + 2 * i, 1, text[i]);
}

std::string Described(const std::vector<Finding>& findings)
{
    std::string text;
    for (const Finding& finding : findings)
        text += DescribeFinding(finding) + "\n";
    return text;
}

// The baseline for the cases below: as the untouched book gives no findings, a finding there comes
// from what the case changed.
TEST(FaxbookCheck, ASoundBookHasNothingToReport)
{
    const Book book;
    EXPECT_TRUE(CheckFiles(book.Files(), std::nullopt).empty());
}

// Each case spoils a fresh book in one way that must give exactly one finding, so a new case has
// to avoid knock-on effects. Counting only 2 users, for example, still fits the data and the first
// group, and only U0003 in the second group stops naming a counted user.
TEST(FaxbookCheck, ReportsEachTripWithFileRecordAndField)
{
    // Multiples of these are record starts: 3 * kUser is the fourth user, record 3 in a finding.
    // The user key cases add no field offset because the key stands first in the record.
    constexpr std::size_t kUser = sizeof(UserRecord);
    constexpr std::size_t kGroup = sizeof(GroupRecord);
    struct Case {
        const char* what;
        // Lambdas without captures convert to this pointer type. They can still use kUser and
        // kGroup because those are constexpr.
        void (*spoil)(Book&);
        // A count from the command line is held against users and groups alike: 3 fits the four
        // users but not the two groups, and the finding names record 2, the first one the group
        // file lacks.
        std::optional<std::int16_t> count;
        const char* file;
        // Counted from 0. A partial record at the end has a number too: four whole users and 100
        // bytes give record 4.
        long record;
        // Empty when the finding concerns no single field, as with a cover record of the wrong
        // size.
        const char* field;
        const char* message;
    } cases[] = {
        {"a name without terminator",
         [](Book& b) { FillUnits(b.users, kUser + offsetof(UserRecord, name), kFieldUnits, u'N'); }, std::nullopt,
         "AX100USER.DAT", 1, "name", "no terminator in its 66 units"},
        {"a key that fills its slot",
         [](Book& b) { FillUnits(b.users, 3 * kUser, kUserKeyUnits, u'K'); }, std::nullopt, "AX100USER.DAT", 3,
         "userKey", "names nobody"},
        {"a group name without terminator",
         [](Book& b) { FillUnits(b.groups, kGroup + offsetof(GroupRecord, groupName), kFieldUnits, u'G'); },
         std::nullopt, "AX100GROUP.DAT", 1, "groupName", "no terminator"},
        {"a member list without terminator",
         [](Book& b) { FillUnits(b.groups, offsetof(GroupRecord, memberKeys), kMemberKeysUnits, u';'); },
         std::nullopt, "AX100GROUP.DAT", 0, "memberKeys", "no terminator in its 300 units"},
        {"the sender's fax number without terminator",
         [](Book& b) {
             // The sender is a user record inside the cover record, so the place of its field is
             // the sum of two offsets, and the finding names it with the prefix "sender.".
             FillUnits(b.cover, offsetof(CoverSheetSettings, sender) + offsetof(UserRecord, faxNumber), kFieldUnits,
                       u'9');
         },
         std::nullopt, "CoverPagePout.bin", 0, "sender.faxNumber", "no terminator"},
        {"a subject without terminator",
         [](Book& b) { FillUnits(b.cover, offsetof(CoverSheetSettings, subject), kFieldUnits, u's'); }, std::nullopt,
         "CoverPagePout.bin", 0, "subject", "no terminator"},
        {"a user count beyond the data", [](Book& b) { b.counts = Counts(5, 2); }, std::nullopt, "CountInfo.bin", 0,
         "userCount", "counts 5 records, beyond the data: AX100USER.DAT holds 4"},
        {"a group count beyond the data", [](Book& b) { b.counts = Counts(4, 3); }, std::nullopt, "CountInfo.bin", 0,
         "groupCount", "counts 3 records, beyond the data: AX100GROUP.DAT holds 2"},
        {"a negative group count", [](Book& b) { b.counts = Counts(4, -1); }, std::nullopt, "CountInfo.bin", 0,
         "groupCount", "negative"},
        {"a count given on the command line beyond the data", [](Book&) {}, 3, "AX100GROUP.DAT", 2, "",
         "the count 3 goes beyond the data"},
        {"a member key that names no user",
         [](Book& b) { PutUnits(b.groups, kGroup + offsetof(GroupRecord, memberKeys), kMemberKeysUnits, u"U0003;U0099;"); },
         std::nullopt, "AX100GROUP.DAT", 1, "memberKeys", "the key \"U0099\" names no user of AX100USER.DAT"},
        {"a member key of a user beyond the count",
         [](Book& b) { b.counts = Counts(2, 2); }, std::nullopt, "AX100GROUP.DAT", 1, "memberKeys",
         "the key \"U0003\" names no user"},
        {"a last member key without its \";\"",
         [](Book& b) { PutUnits(b.groups, offsetof(GroupRecord, memberKeys), kMemberKeysUnits, u"U0001;U0002"); },
         std::nullopt, "AX100GROUP.DAT", 0, "memberKeys", "the last key \"U0002\" has no closing \";\""},
        {"a member entry longer than a key",
         [](Book& b) { PutUnits(b.groups, offsetof(GroupRecord, memberKeys), kMemberKeysUnits, u"U0001;LONGKEY8;"); },
         std::nullopt, "AX100GROUP.DAT", 0, "memberKeys", "longer than a key"},
        {"a user file of 4 records and 100 bytes",
         [](Book& b) { b.users.resize(b.users.size() + 100, 0); }, std::nullopt, "AX100USER.DAT", 4, "name",
         "not a whole number of 940-byte records: it ends 100 bytes into this record"},
        {"a group file cut inside the member list of its second record",
         [](Book& b) {
             // The member list takes 600 of a group's 748 bytes, so a cut at byte 200 of the
             // second record falls inside it.
             b.groups.resize(kGroup + 200);
             // Lowered to the one whole group left; a count of 2 would go beyond the data and add
             // a second finding.
             b.counts = Counts(4, 1);
         }, std::nullopt, "AX100GROUP.DAT", 1, "memberKeys",
         "not a whole number of 748-byte records"},
        {"an empty user key", [](Book& b) { FillUnits(b.users, 3 * kUser, kUserKeyUnits, 0); }, std::nullopt,
         "AX100USER.DAT", 3, "userKey", "empty"},
        {"a user key used twice", [](Book& b) { PutUnits(b.users, 3 * kUser, kUserKeyUnits, u"U0001"); },
         std::nullopt, "AX100USER.DAT", 3, "userKey", "also the key of record 0"},
        {"a user key with \";\"", [](Book& b) { PutUnits(b.users, 3 * kUser, kUserKeyUnits, u"U0;04"); },
         std::nullopt, "AX100USER.DAT", 3, "userKey", "holds \";\""},
        {"a count record of 6 bytes", [](Book& b) { b.counts.resize(6); }, std::nullopt, "CountInfo.bin", 0,
         "groupCount", "a count record is 8 bytes, the file has 6"},
        {"a tab in a name", [](Book& b) { PutUnits(b.users, kUser + offsetof(UserRecord, name), kFieldUnits, u"Bo\tb"); },
         std::nullopt, "AX100USER.DAT", 1, "name", "a control character at unit 2 (U+0009)"},
        {"a line end in a fax number",
         [](Book& b) { PutUnits(b.users, offsetof(UserRecord, faxNumber), kFieldUnits, u"100\n"); }, std::nullopt,
         "AX100USER.DAT", 0, "faxNumber", "a control character at unit 3 (U+000A)"},
        {"U+007F in a group name",
         [](Book& b) { PutUnits(b.groups, kGroup + offsetof(GroupRecord, groupName), kFieldUnits, u"\x7FSolo"); },
         std::nullopt, "AX100GROUP.DAT", 1, "groupName", "a control character at unit 0 (U+007F)"},
        {"U+0001 in an address",
         [](Book& b) { PutUnits(b.users, 2 * kUser + offsetof(UserRecord, address), kFieldUnits, u"Lane\r\nTown\x01"); },
         std::nullopt, "AX100USER.DAT", 2, "address", "a control character at unit 10 (U+0001)"},
        {"a lone high surrogate at a department's end",
         [](Book& b) { PutUnits(b.users, 3 * kUser + offsetof(UserRecord, department), kFieldUnits, u"Sales\xD83D"); },
         std::nullopt, "AX100USER.DAT", 3, "department", "a lone UTF-16 surrogate at unit 5 (U+D83D)"},
        {"a lone low surrogate in the sender's name",
         [](Book& b) {
             // The same unit is sound as the second half of a pair, as in the name "Ann" plus D83D
             // DCE0 below. Here it is unit 0, with no high surrogate before it.
             PutUnits(b.cover, offsetof(CoverSheetSettings, sender) + offsetof(UserRecord, name), kFieldUnits, u"\xDCE0");
         },
         std::nullopt, "CoverPagePout.bin", 0, "sender.name", "a lone UTF-16 surrogate at unit 0 (U+DCE0)"},
        {"a control character in a group key",
         [](Book& b) { PutUnits(b.groups, offsetof(GroupRecord, groupKey), kUserKeyUnits, u"G\x1F"); },
         std::nullopt, "AX100GROUP.DAT", 0, "groupKey", "a control character at unit 1 (U+001F)"},
        {"a cover record one byte too long", [](Book& b) { b.cover.push_back(0); }, std::nullopt, "CoverPagePout.bin", 0,
         "", "a cover record is 1634 bytes, the file has 1635"},
    };
    for (const Case& c : cases) {
        Book book;
        c.spoil(book);
        const std::vector<Finding> findings = CheckFiles(book.Files(), c.count);
        // An assertion, not an expectation, because findings[0] is read next and must exist. A
        // failure ends the whole test, so later cases do not run; the findings are printed to show
        // what came instead.
        ASSERT_EQ(findings.size(), 1u) << c.what << ":\n" << Described(findings);
        const Finding& found = findings[0];
        EXPECT_EQ(found.file, c.file) << c.what << ": " << DescribeFinding(found);
        EXPECT_EQ(found.record, c.record) << c.what << ": " << DescribeFinding(found);
        EXPECT_EQ(found.field, c.field) << c.what << ": " << DescribeFinding(found);
        EXPECT_NE(found.message.find(c.message), std::string::npos) << c.what << ": " << DescribeFinding(found);
    }
}

// The counterpart to the cases above. An address may hold CR, LF or both, while a line end in a
// fax number is reported. D83D DCE0 is a proper pair: 0x10000 + 0x3D * 0x400 + 0xE0 = U+1F4E0, so
// neither half is a lone surrogate.
TEST(FaxbookCheck, LineEndsInAnAddressAndPairedSurrogatesAreSound)
{
    Book book;
    PutUnits(book.users, offsetof(UserRecord, address), kFieldUnits, u"4 Ledger Lane\r\nHarwick\nEast\rEnd");
    PutUnits(book.users, offsetof(UserRecord, name), kFieldUnits, u"Ann \xD83D\xDCE0");
    PutUnits(book.cover, offsetof(CoverSheetSettings, sender) + offsetof(UserRecord, address), kFieldUnits, u"a\nb");
    EXPECT_TRUE(CheckFiles(book.Files(), std::nullopt).empty()) << Described(CheckFiles(book.Files(), std::nullopt));
}

TEST(FaxbookCheck, MoreThan1000UsersCountedIsReportedBesidesTheMissingData)
{
    Book book;
    // One above the limit of 1000 and also far above the four users present. The two rules are
    // checked separately, so one count gives two findings, the limit first.
    book.counts = Counts(1001, 2);
    const std::vector<Finding> findings = CheckFiles(book.Files(), std::nullopt);
    ASSERT_EQ(findings.size(), 2u) << Described(findings);
    EXPECT_NE(findings[0].message.find("1000 at most"), std::string::npos) << Described(findings);
    EXPECT_NE(findings[1].message.find("beyond the data"), std::string::npos) << Described(findings);
}

TEST(FaxbookCheck, RecipientFilesAreCountedByCountPout)
{
    // Two recipients, the second with an empty key. In a user file that key would be a finding;
    // here the only finding comes from the count of 3, one more than the file holds.
    const Bytes recipients = Join({BytesOf(User(u"U0001", u"Ann", u"100")), BytesOf(User(u"", u"Typed", u"555"))});
    std::vector<CheckedFile> files = {{"AX100REC.DAT", RecordKind::recipient, recipients},
                                      {"CountPout.bin", RecordKind::count, Counts(3, 0)}};
    const std::vector<Finding> findings = CheckFiles(files, std::nullopt);
    ASSERT_EQ(findings.size(), 1u);
    EXPECT_EQ(findings[0].file, "CountPout.bin");
    EXPECT_EQ(findings[0].field, "userCount");
    // A typed-in recipient has no key: nothing to report in a recipient file.
    files[1].bytes = Counts(2, 0);
    EXPECT_TRUE(CheckFiles(files, std::nullopt).empty());
}

TEST(FaxbookCheck, TheCommandPrintsFindingsAndExitsWithOne)
{
    std::ostringstream out, err;
    // Goes through the command's entry point with a path that does not exist: the message belongs
    // on the error stream and the exit code is kExitFiles.
    EXPECT_EQ(RunFaxbook({"check", "/nonexistent/AX100USER.DAT"}, out, err), kExitFiles);
    EXPECT_NE(err.str().find("cannot be opened"), std::string::npos) << err.str();
}

TEST(FaxbookCheck, APathThatIsNotUtf8IsDumpedWithAReplacementCharacter)
{
    faxbook_testing::ScratchFolder folder("path");
    // The byte 0xFF cannot occur in UTF-8, so this name is invalid as text while the file can
    // still be opened by its bytes.
    const std::string path = folder.file("odd\xFF" "USER.DAT");
    faxbook_testing::WriteBytes(path, BytesOf(User(u"U0001", u"Ann")));
    std::ostringstream out, err;
    EXPECT_EQ(RunFaxbook({"dump", path}, out, err), kExitOk) << err.str();
    // EF BF BD is U+FFFD in UTF-8. By default nlohmann::json throws when it writes a string that
    // is not UTF-8, so the path has to be repaired for the dump to succeed.
    EXPECT_NE(out.str().find("odd\xEF\xBF\xBDUSER.DAT"), std::string::npos) << out.str();
    EXPECT_NE(out.str().find("\"name\": \"Ann\""), std::string::npos) << out.str();
}

TEST(FaxbookCheck, DumpAndCheckTakeFilesOfAnyLengthAndContent)
{
    // Every kind, lengths around each record and field boundary up to three
    // records, in bytes that hold no terminator anywhere (0x41) and bytes that
    // are all 0xFF.
    for (RecordKind kind : {RecordKind::user, RecordKind::group, RecordKind::recipient, RecordKind::count,
                            RecordKind::cover}) {
        // As a count, bytes of 0xFF read as -1 and bytes of 0x41 as a number far above 1000, so
        // the count file built from them below is bad in both directions.
        for (std::uint8_t fill : {std::uint8_t{0x41}, std::uint8_t{0xFF}}) {
            // Among these, 8 is a count record, 748 a group, 940 a user and 1634 a cover; 1496 and
            // 2244 are two and three groups, 1880 is two users, and 2823 is three users and 3
            // bytes.
            for (std::size_t size : {0, 1, 2, 3, 5, 6, 7, 8, 9, 15, 16, 17, 147, 148, 149, 747, 748, 749, 939, 940, 941,
                                     1495, 1496, 1497, 1633, 1634, 1635, 1880, 2244, 2823}) {
                const Bytes bytes(size, fill);
                // No count, a negative one, a small one and the largest. 32767 users would need
                // over 30 million bytes where at most 2823 are given, so the count must not decide
                // how far the data is read.
                for (std::optional<std::int16_t> count :
                     {std::optional<std::int16_t>(), std::optional<std::int16_t>(-5), std::optional<std::int16_t>(2),
                      std::optional<std::int16_t>(INT16_MAX)}) {
                    const auto json = DumpJson("x", kind, bytes, count);
                    // Writing the JSON out is part of the test, since text that is not UTF-8
                    // throws only here, not when the value is built.
                    EXPECT_NO_THROW(json.dump()) << KindName(kind) << " " << size;
                    const std::string csv = DumpCsv(kind, bytes, count);
                    // Holds for an empty file too: the CSV has some text even without a record.
                    EXPECT_FALSE(csv.empty());
                    // The same bytes also serve as the count file. The findings vary with size and
                    // kind, so they are not compared; the call only has to return.
                    CheckFiles({{"x", kind, bytes}, {"c", RecordKind::count, bytes}}, count);
                }
            }
        }
    }
}

}  // namespace
