// faxbook import of other programs' CSV exports, recognised by their header:
// Outlook, Google Contacts and Thunderbird, and our own columns with a column
// more; each compared field by field with its mapping. Then --format: forced
// sources, an unknown name, and the places of messages about joined fields.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "tests/native/faxbook/expected_book.h"
#include "tests/native/faxbook/faxbook_run.h"
#include "tests/native/faxbook/scratch_folder.h"
#include "tools/common/utf_text.h"

namespace {

using faxbook_testing::Faxbook;
using faxbook_testing::ImportWithPrefixP;
using faxbook_testing::Outcome;
using faxbook_testing::ScratchFolder;
using faxbook_testing::WriteText;

using Row = std::vector<std::string>;

// Every field quoted, `sep` between fields, CR LF after each row.
std::string Csv(const std::vector<Row>& rows, const std::string& sep)
{
    std::string text;
    for (const Row& row : rows) {
        for (std::size_t i = 0; i < row.size(); ++i) {
            text += i == 0 ? "\"" : sep + "\"";
            for (const char c : row[i])
                text += c == '"' ? std::string("\"\"") : std::string(1, c);
            text += "\"";
        }
        text += "\r\n";
    }
    return text;
}

// Windows-1252 bytes of `utf8`, which holds only Latin-1 characters.
std::string Windows1252Bytes(const std::string& utf8)
{
    std::u16string units;
    Utf8Problem problem;
    EXPECT_TRUE(Utf16FromUtf8(utf8, units, problem));
    std::string bytes;
    for (const char16_t unit : units)
        bytes += static_cast<char>(unit);
    return bytes;
}

const std::string kZoe = "Zo\xC3\xAB";
const std::string kWeiss = "Wei\xC3\x9F";
const std::string kCafe = "Caf\xC3\xA9 M\xC3\xBCller";
const std::string kStreet = "Hauptstra\xC3\x9F" "e 5";
const std::string kCity = "M\xC3\xBCnchen";

const std::vector<Row> kOutlook = {
    {"Title", "First Name", "Middle Name", "Last Name", "Suffix", "Company", "Department", "Job Title",
     "Business Street", "Business City", "Business State", "Business Postal Code", "Business Country/Region",
     "Business Fax", "Business Phone", "Home Fax", "Other Fax", "Categories", "E-mail Address", "Notes"},
    {"Dr.", kZoe, "", kWeiss, "", kCafe, "Einkauf", "Chefin", kStreet, kCity, "BY", "80331", "Deutschland",
     "+49 89 123", "+49 89 100", "+49 89 999", "", "Kunden; Partner ;", "zoe@example.com", "hi"},
    {"", " Ann", "B.", "Lee", "", "", "", "", "", "", "", "", "", "", "555 1", "", "777", "Kunden", "", ""},
    {"", "", "", "", "", "Acme Ltd", "", "", "", "Leeds", "", "LS1", "", "999", "", "", "", "", "", "Normal"},
};

const std::vector<Row> kGoogle = {
    {"Name", "Given Name", "Family Name", "Group Membership", "E-mail 1 - Type", "E-mail 1 - Value",
     "Phone 1 - Type", "Phone 1 - Value", "Phone 2 - Type", "Phone 2 - Value", "Organization 1 - Type",
     "Organization 1 - Name", "Organization 1 - Department", "Address 1 - Type", "Address 1 - Formatted"},
    {kZoe + " " + kWeiss, kZoe, kWeiss, "Kunden ::: * myContacts ::: * starred", "* Work", "zoe@example.com",
     "Work", "+49 89 100", "Work Fax", "+49 89 123", "", kCafe, "Einkauf", "Work",
     kStreet + "\n80331 " + kCity},
    {"Ann Lee", "Ann", "Lee", "Partner ::: * myContacts", "", "", "Home Fax", "111", "* Work Fax", "222 ::: 333",
     "", "", "", "", ""},
};

// As newer exports name the columns.
const std::vector<Row> kNewerGoogle = {
    {"First Name", "Middle Name", "Last Name", "Organization Name", "Organization Department", "E-mail 1 - Label",
     "E-mail 1 - Value", "Phone 1 - Label", "Phone 1 - Value", "Phone 2 - Label", "Phone 2 - Value",
     "Phone 3 - Label", "Phone 3 - Value", "Labels"},
    {kZoe, "", kWeiss, kCafe, "Einkauf", "Work", "zoe@example.com", "Home Fax", "+49 89 999", "Mobile", "0170",
     "Fax", "+49 89 123", "* starred ::: Kunden"},
};

const std::vector<Row> kThunderbird = {
    {"First Name", "Last Name", "Display Name", "Nickname", "Primary Email", "Secondary Email", "Work Phone",
     "Home Phone", "Fax Number", "Work Address", "Work Address 2", "Work City", "Work State", "Work ZipCode",
     "Work Country", "Organization", "Department", "Notes"},
    {kZoe, kWeiss, kZoe + " W.", "zo", "zoe@example.com", "", "+49 89 100", "", "+49 89 123", kStreet, "Hof 2",
     kCity, "BY", "80331", "Deutschland", kCafe, "Einkauf", ""},
    {"Ann", "Lee", "", "", "", "", "", "", "555", "", "", "", "", "", "", "", "", ""},
};

const std::vector<Row> kOursAndNotes = {
    {"name", "company", "department", "phone", "fax", "email", "address", "groups", "notes"},
    {kZoe + " " + kWeiss, kCafe, "Einkauf", "+49 89 100", "+49 89 123", "zoe@example.com", kStreet,
     "Kunden; Partner", "ignored"},
};

using User = faxbook_testing::ExpectedUser;
using Group = faxbook_testing::ExpectedGroup;
using faxbook_testing::ExpectBook;

TEST(FaxbookSources, EachExportIsReadByItsMapping)
{
    const User zoeOutlook = {kZoe + " " + kWeiss, kCafe, "Einkauf", "+49 89 100", "+49 89 123", "zoe@example.com",
                             kStreet + ", " + kCity + ", BY 80331, Deutschland"};
    const std::vector<User> outlookUsers = {
        zoeOutlook,
        {"Ann B. Lee", "", "", "555 1", "777", "", ""},
        {"Acme Ltd", "Acme Ltd", "", "", "999", "", "Leeds, LS1"},
    };
    const std::vector<Group> outlookGroups = {{"Kunden", "U0001;U0002;"}, {"Partner", "U0001;"}};
    const std::string outlookNote = "note: read as Outlook's contacts export; columns not used: Title, Suffix, "
                                    "Job Title, Notes\n";
    struct Case {
        const char* what;
        std::string bytes;
        std::vector<std::string> options;
        std::vector<User> users;
        std::vector<Group> groups;
        std::string note;  // what stderr ends with
    } cases[] = {
        {"Outlook in UTF-8 with a byte order mark", "\xEF\xBB\xBF" + Csv(kOutlook, ","), {}, outlookUsers,
         outlookGroups, outlookNote},
        {"Outlook in Windows-1252 with \";\"", Windows1252Bytes(Csv(kOutlook, ";")), {"--encoding", "windows-1252"},
         outlookUsers, outlookGroups, outlookNote},
        {"Google with two phone pairs and system groups", Csv(kGoogle, ","), {},
         {{kZoe + " " + kWeiss, kCafe, "Einkauf", "+49 89 100", "+49 89 123", "zoe@example.com",
           kStreet + "\n80331 " + kCity},
          {"Ann Lee", "", "", "", "222", "", ""}},
         {{"Kunden", "U0001;"}, {"Partner", "U0002;"}},
         "note: read as Google Contacts' export; columns not used: Given Name, Family Name, E-mail 1 - Type, "
         "Organization 1 - Type, Address 1 - Type\n"},
        {"Google, newer column names", Csv(kNewerGoogle, ","), {},
         {{kZoe + " " + kWeiss, kCafe, "Einkauf", "0170", "+49 89 999", "zoe@example.com", ""}},
         {{"Kunden", "U0001;"}},
         "note: read as Google Contacts' export; columns not used: E-mail 1 - Label\n"},
        {"Thunderbird", Csv(kThunderbird, ","), {},
         {{kZoe + " W.", kCafe, "Einkauf", "+49 89 100", "+49 89 123", "zoe@example.com",
           kStreet + ", Hof 2, " + kCity + ", BY 80331, Deutschland"},
          {"Ann Lee", "", "", "", "555", "", ""}},
         {},
         "note: read as Thunderbird's export; columns not used: Nickname, Secondary Email, Home Phone, Notes\n"},
        {"our columns and one more", Csv(kOursAndNotes, ","), {},
         {{kZoe + " " + kWeiss, kCafe, "Einkauf", "+49 89 100", "+49 89 123", "zoe@example.com", kStreet}},
         {{"Kunden", "U0001;"}, {"Partner", "U0001;"}},
         "note: columns not used: notes\n"},
    };
    for (const Case& c : cases) {
        ScratchFolder folder("sources");
        WriteText(folder.file("book.csv"), c.bytes);
        const Outcome import = ImportWithPrefixP(folder.file("book.csv"), folder.path(), c.options);
        ASSERT_EQ(import.exitCode, kExitOk) << c.what << ": " << import.err;
        EXPECT_EQ(import.err, "faxbook: " + folder.file("book.csv") + ": " + c.note) << c.what;

        ExpectBook(folder.file("PUSER.DAT"), folder.file("PGROUP.DAT"), c.users, c.groups, c.what);
    }
}

TEST(FaxbookSources, FormatOptionAndMessagePlaces)
{
    // No header signature: only --format tells.
    const std::string plainOutlook = Csv({{"Last Name", "Company", "Pager", "Business Phone"},
                                          {"Lee", "Acme", "1", "2"}}, ",");
    struct Case {
        const char* what;
        std::string text;
        std::vector<std::string> options;
        int exitCode;
        std::vector<std::string> messages;  // each found in stderr
        std::string firstName;              // the first user's name when written
    } cases[] = {
        {"a header of no known source", plainOutlook, {}, kExitBadInput,
         {"line 1, column 5 (name)", "no column \"name\"", "nor is it an Outlook"}, ""},
        {"the same forced to Outlook", plainOutlook, {"--format", "outlook"}, kExitOk,
         {"read as Outlook's contacts export; columns not used: Pager\n",
          "line 2: warning: the user has no fax number"}, "Lee"},
        {"Thunderbird forced on two columns", Csv({{"Display Name", "Fax Number"}, {"Ann", "1"}}, ","),
         {"--format", "Thunderbird"}, kExitOk, {}, "Ann"},
        {"an Outlook export forced to ours", Csv(kOutlook, ","), {"--format", "ours"}, kExitBadInput,
         {"no column \"name\""}, ""},
        {"an unknown format", Csv(kOutlook, ","), {"--format", "vcf"}, kExitUsage,
         {"--format takes ours, outlook, google, thunderbird or vcard, not \"vcf\""}, ""},
        {"a warning names the Home Fax column", Csv({kOutlook[0], {"", "Ann", "", "", "", "", "", "", "", "", "",
                                                                  "", "", "", "", "12a", "", "", "", ""}}, ","),
         {}, kExitOk, {"line 2, column 16: warning: the fax number holds"}, "Ann"},
        {"a joined name too long is shortened, its warning naming its first column",
         Csv({kOutlook[0], {"", "", "", std::string(40, 'L'), "", "", "", "", "", "", "", "", "", "1", "", "", "",
                            "", "", ""},
              {"", std::string(30, 'F'), "", std::string(40, 'L'), "", "", "", "", "", "", "", "", "", "1", "", "",
               "", "", "", ""}},
             ","),
         {}, kExitOk, {"line 3, column 2: warning: the name of 71 characters is shortened to 30 to fit"},
         std::string(40, 'L')},
        {"a Google fax warning names its value column",
         Csv({{"Name", "Phone 1 - Type", "Phone 1 - Value", "Phone 2 - Type", "Phone 2 - Value"},
              {"Ann", "Mobile", "1", "Work Fax", "(2)"}},
             ","),
         {}, kExitOk, {"line 2, column 5: warning: the fax number holds"}, "Ann"},
    };
    for (const Case& c : cases) {
        ScratchFolder folder("formats");
        WriteText(folder.file("book.csv"), c.text);
        const Outcome run = ImportWithPrefixP(folder.file("book.csv"), folder.path(), c.options);
        EXPECT_EQ(run.exitCode, c.exitCode) << c.what << ": " << run.err;
        for (const std::string& message : c.messages)
            EXPECT_NE(run.err.find(message), std::string::npos) << c.what << ": " << run.err;
        if (c.exitCode != kExitOk) {
            EXPECT_EQ(folder.Files(), std::vector<std::string>{"book.csv"}) << c.what;
            continue;
        }
        const nlohmann::json users = nlohmann::json::parse(Faxbook({"dump", folder.file("PUSER.DAT")}).out)["records"];
        ASSERT_FALSE(users.empty()) << c.what;
        EXPECT_EQ(users[0]["name"], c.firstName) << c.what;
    }
}

TEST(FaxbookSources, MapReadsAnyCsvFromTheColumnsItNames)
{
    const std::string book = Csv({{"Full Name", "Org", "Fax No", "Lists", "Extra"},
                                  {"Ann Lee", "Acme", "555-1", "A; B", "x"},
                                  {"Bo", "Beta", "555-2", "B", "y"}},
                                 ",");
    ScratchFolder folder("map");
    WriteText(folder.file("book.csv"), book);
    const Outcome run = ImportWithPrefixP(folder.file("book.csv"), folder.path(),
                                          {"--map", "name=Full Name, company = org ,fax=Fax No,groups=Lists"});
    ASSERT_EQ(run.exitCode, kExitOk) << run.err;
    EXPECT_NE(run.err.find("note: columns not used: Extra"), std::string::npos) << run.err;
    const nlohmann::json users = nlohmann::json::parse(Faxbook({"dump", folder.file("PUSER.DAT")}).out)["records"];
    ASSERT_EQ(users.size(), 2u);
    EXPECT_EQ(users[0]["name"], "Ann Lee");
    EXPECT_EQ(users[0]["companyName"], "Acme");
    EXPECT_EQ(users[0]["faxNumber"], "555-1");
    EXPECT_EQ(users[0]["department"], "");  // not named: empty
    EXPECT_EQ(users[1]["name"], "Bo");
    const nlohmann::json groups = nlohmann::json::parse(Faxbook({"dump", folder.file("PGROUP.DAT")}).out)["records"];
    ASSERT_EQ(groups.size(), 2u);
    EXPECT_EQ(groups[0]["groupName"], "A");
    EXPECT_EQ(groups[0]["memberKeys"], "U0001;");
    EXPECT_EQ(groups[1]["groupName"], "B");
    EXPECT_EQ(groups[1]["memberKeys"], "U0001;U0002;");

    struct Refusal {
        std::vector<std::string> options;
        int exitCode;
        std::string message;
    } refusals[] = {
        {{"--map", "nam=Full Name"}, kExitUsage, "not \"nam=Full Name\""},
        {{"--map", "name"}, kExitUsage, "--map takes FIELD=COLUMN pairs"},
        {{"--map", "name=Full Name,name=Org"}, kExitUsage, "--map names the field name twice"},
        {{"--map", "name=Full Name", "--format", "outlook"}, kExitUsage, "--map and --format cannot go together"},
        {{"--map", "name=Nope"}, kExitBadInput, "line 1, column 6 (Nope): the header has no column \"Nope\" (--map name)"},
    };
    for (const Refusal& r : refusals) {
        ScratchFolder refused("map-refused");
        WriteText(refused.file("book.csv"), book);
        const Outcome refusal = ImportWithPrefixP(refused.file("book.csv"), refused.path(), r.options);
        EXPECT_EQ(refusal.exitCode, r.exitCode) << r.options[1] << ": " << refusal.err;
        EXPECT_NE(refusal.err.find(r.message), std::string::npos) << r.options[1] << ": " << refusal.err;
        EXPECT_EQ(refused.Files(), std::vector<std::string>{"book.csv"}) << r.options[1];
    }
}

}  // namespace
