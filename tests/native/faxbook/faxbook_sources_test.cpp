// faxbook import of other programs' CSV exports, recognised by their header:
// Outlook (also as its German, French, Spanish, Italian and Dutch exports name
// the columns), Google Contacts and Thunderbird, and our own columns with a
// column more; each compared field by field with its mapping. Then --format:
// forced sources, an unknown name, a source whose columns the header lacks,
// and the places of messages about joined fields; --map with joined
// columns; the sources' table against the recogniser and the help.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "tests/native/faxbook/expected_book.h"
#include "tests/native/faxbook/faxbook_run.h"
#include "tests/native/faxbook/scratch_folder.h"
#include "tools/common/utf_text.h"
#include "tools/faxbook/csv_import.h"
#include "tools/faxbook/csv_sources.h"
#include "tools/faxbook/faxbook_command.h"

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
    // An empty field still gives its two quotes, so the field count of a row survives whatever its
    // values are. The ragged records in the tests below therefore come from rows holding fewer or
    // more strings, not from blank values.
    std::string text;
    for (const Row& row : rows) {
        for (std::size_t i = 0; i < row.size(); ++i) {
            text += i == 0 ? "\"" : sep + "\"";
            // A quote inside a field is written twice, so it cannot end the field early. Line
            // breaks and separators go in unchanged, as the quotes around the field protect them;
            // the two-line Google address depends on this.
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
    // The bytes are reached by way of UTF-16, because there one Latin-1 character is exactly one
    // unit, while in UTF-8 the accented ones take two bytes.
    std::u16string units;
    Utf8Problem problem;
    // EXPECT and not ASSERT: gtest's ASSERT macros return without a value and do not compile in a
    // function that returns a string.
    EXPECT_TRUE(Utf16FromUtf8(utf8, units, problem));
    std::string bytes;
    // The cast keeps the low byte, which is right for ASCII and for U+00A0 to U+00FF, where
    // Windows-1252 has the same numbers: ë is U+00EB and becomes the byte EB. A character such as
    // the euro sign, U+20AC, would turn into the wrong byte AC, so test data passed here must stay
    // within that range.
    for (const char16_t unit : units)
        bytes += static_cast<char>(unit);
    return bytes;
}

// These strings are the UTF-8 bytes of the accented text. They must stay above the tables that
// copy them, since namespace-scope objects in one source file are initialised in the order they
// are defined.
const std::string kZoe = "Zo\xC3\xAB";
const std::string kWeiss = "Wei\xC3\x9F";
const std::string kCafe = "Caf\xC3\xA9 M\xC3\xBCller";
// The literal is split after \x9F because a hex escape takes as many hex digits as follow: written
// in one piece, the "e" of "e 5" would be read as part of the number.
const std::string kStreet = "Hauptstra\xC3\x9F" "e 5";
const std::string kCity = "M\xC3\xBCnchen";

// The first row is the header, the rest are contacts chosen for the fallbacks. The first has a
// Business Fax and a Home Fax, and the business one must win. The second has just an Other Fax, a
// space before the first name and a middle name. The third has no personal name, so its company
// must serve as the name. The categories "Kunden; Partner ;" also check that spaces are trimmed
// and that the last semicolon makes no group.
const std::vector<Row> kOutlook = {
    {"Title", "First Name", "Middle Name", "Last Name", "Suffix", "Company", "Department", "Job Title",
     "Business Street", "Business City", "Business State", "Business Postal Code", "Business Country/Region",
     "Business Fax", "Business Phone", "Home Fax", "Other Fax", "Categories", "E-mail Address", "Notes"},
    {"Dr.", kZoe, "", kWeiss, "", kCafe, "Einkauf", "Chefin", kStreet, kCity, "BY", "80331", "Deutschland",
     "+49 89 123", "+49 89 100", "+49 89 999", "", "Kunden; Partner ;", "zoe@example.com", "hi"},
    {"", " Ann", "B.", "Lee", "", "", "", "", "", "", "", "", "", "", "555 1", "", "777", "Kunden", "", ""},
    {"", "", "", "", "", "Acme Ltd", "", "", "", "Leeds", "", "LS1", "", "999", "", "", "", "", "", "Normal"},
};

// Phone numbers come as pairs of a type and a value, so the type decides where the number goes. In
// the second contact "* Work Fax" in the second pair must beat "Home Fax" in the first, and of
// "222 ::: 333" just the 222 is taken. Groups are separated by ":::", and those marked with "*",
// such as myContacts, must not become groups of the book.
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

// The first contact has a Display Name that differs from its first and last names, so the result
// shows which was used: "W." comes from the Display Name. The second has none and must be joined
// to "Ann Lee" instead.
const std::vector<Row> kThunderbird = {
    {"First Name", "Last Name", "Display Name", "Nickname", "Primary Email", "Secondary Email", "Work Phone",
     "Home Phone", "Fax Number", "Work Address", "Work Address 2", "Work City", "Work State", "Work ZipCode",
     "Work Country", "Organization", "Department", "Notes"},
    {kZoe, kWeiss, kZoe + " W.", "zo", "zoe@example.com", "", "+49 89 100", "", "+49 89 123", kStreet, "Hof 2",
     kCity, "BY", "80331", "Deutschland", kCafe, "Einkauf", ""},
    {"Ann", "Lee", "", "", "", "", "", "", "555", "", "", "", "", "", "", "", "", ""},
};

// An additional column must not stop this header from being taken as our own. It is reported as
// unused, and the note does not say that the file was read as another program's export.
const std::vector<Row> kOursAndNotes = {
    {"name", "company", "department", "phone", "fax", "email", "address", "groups", "notes"},
    {kZoe + " " + kWeiss, kCafe, "Einkauf", "+49 89 100", "+49 89 123", "zoe@example.com", kStreet,
     "Kunden; Partner", "ignored"},
};

using User = faxbook_testing::ExpectedUser;
using Group = faxbook_testing::ExpectedGroup;
using faxbook_testing::ExpectBook;

// Each case writes its bytes to a file, imports it through the command line, and compares stderr
// and both written books with the expected values. The UTF-8 and Windows-1252 Outlook cases share
// one set of expectations, so encoding and separator must make no difference to the result.
TEST(FaxbookSources, EachExportIsReadByItsMapping)
{
    // Address parts are joined with a comma and a space, except that state and postal code stand
    // together with a space between them: "BY" and "80331" give "BY 80331".
    const User zoeOutlook = {kZoe + " " + kWeiss, kCafe, "Einkauf", "+49 89 100", "+49 89 123", "zoe@example.com",
                             kStreet + ", " + kCity + ", BY 80331, Deutschland"};
    // Users stand in the order of the CSV's rows, which the group member keys rely on. Empty
    // address parts leave no stray comma: the third contact has just a city and a postal code and
    // gives "Leeds, LS1".
    const std::vector<User> outlookUsers = {
        zoeOutlook,
        {"Ann B. Lee", "", "", "555 1", "777", "", ""},
        {"Acme Ltd", "Acme Ltd", "", "", "999", "", "Leeds, LS1"},
    };
    // Members are listed by user key, each key followed by a semicolon. Kunden is named by rows
    // one and two and so holds U0001 and U0002; Partner is named by row one alone.
    const std::vector<Group> outlookGroups = {{"Kunden", "U0001;U0002;"}, {"Partner", "U0001;"}};
    // Unused columns are listed in header order. Home Fax and Other Fax are absent from the list
    // although the first contact's Home Fax is passed over, because the mapping reads them as
    // fallbacks.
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
        // The folder is made inside the loop, so each case imports into its own and cannot pass on
        // books that an earlier case wrote.
        ScratchFolder folder("sources");
        WriteText(folder.file("book.csv"), c.bytes);
        const Outcome import = ImportWithPrefixP(folder.file("book.csv"), folder.path(), c.options);
        // A failed import ends the test here, since the comparison of the books further down needs
        // the files that a successful one writes.
        ASSERT_EQ(import.exitCode, kExitOk) << c.what << ": " << import.err;
        // The whole of stderr is compared, not a part of it, so an unexpected warning in front of
        // or after the note fails the case too.
        EXPECT_EQ(import.err, "faxbook: " + folder.file("book.csv") + ": " + c.note) << c.what;

        ExpectBook(folder.file("PUSER.DAT"), folder.file("PGROUP.DAT"), c.users, c.groups, c.what);
    }
}

// Covers what --format changes and where messages point. The same Outlook-like header is refused
// when left to recognition and read when forced; format names are accepted in either case, as
// "Thunderbird" shows. Warnings about a field built from several columns must name a column that
// the user can find in the CSV.
TEST(FaxbookSources, FormatOptionAndMessagePlaces)
{
    // No header signature: only --format tells.
    const std::string plainOutlook = Csv({{"Last Name", "Company", "Pager", "Business Phone"},
                                          {"Lee", "Acme", "1", "2"}}, ",");
    // Cases that are refused leave firstName empty, as the loop goes on to the next case before
    // reading it.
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
        // EXPECT lets the loop go on, so one run shows the outcome of the other cases as well.
        EXPECT_EQ(run.exitCode, c.exitCode) << c.what << ": " << run.err;
        for (const std::string& message : c.messages)
            EXPECT_NE(run.err.find(message), std::string::npos) << c.what << ": " << run.err;
        if (c.exitCode != kExitOk) {
            // A refused import must leave the folder as it was: the input is still there, and no
            // book, whole or partial, stands beside it.
            EXPECT_EQ(folder.Files(), std::vector<std::string>{"book.csv"}) << c.what;
            continue;
        }
        // The written book is read back through the command's own dump, as JSON. A missing
        // "records" key would give a null value here, which counts as empty and is caught by the
        // next check.
        const nlohmann::json users = nlohmann::json::parse(Faxbook({"dump", folder.file("PUSER.DAT")}).out)["records"];
        // Must be an ASSERT: users is const, and indexing a const JSON array beyond its end is
        // undefined behaviour in nlohmann::json.
        ASSERT_FALSE(users.empty()) << c.what;
        EXPECT_EQ(users[0]["name"], c.firstName) << c.what;
    }
}

// The first half imports a CSV whose column names belong to no known source; the second half
// checks the refusals, all on the same text, so that just the options differ.
TEST(FaxbookSources, MapReadsAnyCsvFromTheColumnsItNames)
{
    // "A; B" in the first row and "B" in the second put one group on both users, which checks that
    // a group named again gains a member and is not made twice.
    const std::string book = Csv({{"Full Name", "Org", "Fax No", "Lists", "Extra"},
                                  {"Ann Lee", "Acme", "555-1", "A; B", "x"},
                                  {"Bo", "Beta", "555-2", "B", "y"}},
                                 ",");
    ScratchFolder folder("map");
    WriteText(folder.file("book.csv"), book);
    // The spaces around names and signs, and "org" for the column "Org", are deliberate: neither
    // spaces nor letter case may matter in the option's value.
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
    // Groups come in the order they are first named, A before B, and B gathers its members across
    // rows.
    const nlohmann::json groups = nlohmann::json::parse(Faxbook({"dump", folder.file("PGROUP.DAT")}).out)["records"];
    ASSERT_EQ(groups.size(), 2u);
    EXPECT_EQ(groups[0]["groupName"], "A");
    EXPECT_EQ(groups[0]["memberKeys"], "U0001;");
    EXPECT_EQ(groups[1]["groupName"], "B");
    EXPECT_EQ(groups[1]["memberKeys"], "U0001;U0002;");

    // The exit code tells where the mistake lies. What can be seen from the option alone, such as
    // an unknown field, a missing "=", a field given twice or a clash with --format, is a usage
    // error. A column that the header lacks can be known just from the file and is bad input,
    // placed at column 6 because the header has five.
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
        // options[1], the value given to --map, labels the case in failure messages, so an entry
        // added to the table needs at least two options.
        EXPECT_EQ(refusal.exitCode, r.exitCode) << r.options[1] << ": " << refusal.err;
        EXPECT_NE(refusal.err.find(r.message), std::string::npos) << r.options[1] << ": " << refusal.err;
        EXPECT_EQ(refused.Files(), std::vector<std::string>{"book.csv"}) << r.options[1];
    }
}

// Outlook's German export (Outlook 2013 writes records of fewer fields than
// its header when the last ones are empty), and the French, Spanish,
// Italian and Dutch ones, with the columns each names as it does.
const Row kGermanHeader = {"Anrede", "Vorname", "Weitere Vornamen", "Nachname", "Firma", "Abteilung",
                           "Straße geschäftlich", "Ort geschäftlich", "Region geschäftlich",
                           "Postleitzahl geschäftlich", "Land/Region geschäftlich", "Fax geschäftlich",
                           "Telefon geschäftlich", "Fax privat", "Weiteres Fax", "E-Mail-Adresse", "Kategorien",
                           "Notizen", "Privat", "Webseite"};
// "Titre" stands here twice, as first and as eighth column. That must be accepted because no field
// is read from it; a repeated column that is read gets refused, as RefusalsWriteNothing checks.
// "Société " and "Service " keep the space that the export writes after them.
const Row kFrenchHeader = {"Titre", "Prénom", "Deuxième prénom", "Nom", "Suffixe", "Société ", "Service ", "Titre",
                           "Rue (bureau)", "Ville (bureau)", "Dép/Région (bureau)", "Code postal (bureau)",
                           "Pays/Région (bureau)", "Télécopie (bureau)", "Téléphone (bureau)",
                           "Télécopie (domicile)", "Adresse de messagerie", "Catégories"};
// Department, Business Fax, Home Fax and E-mail Address are in English among the Spanish names, so
// columns have to be matched one by one and not by a language chosen for the whole header.
// Business Fax is the seventh column, which is why tests cut the header to 7 to get a short one
// that ends in a fax number.
const Row kSpanishHeader = {"Nombre", "Segundo nombre", "Apellidos", "Organización", "Department",
                            "Teléfono del trabajo", "Business Fax", "Home Fax", "Otro fax", "E-mail Address",
                            "Calle del trabajo", "Ciudad de trabajo", "Provincia o estado de trabajo",
                            "Código postal del trabajo", "País o región del trabajo", "Categorías"};
// "Ufficio" carries the business phone number, although nothing in the name says phone, and it
// stands right after the business fax.
const Row kItalianHeader = {"Nome", "Secondo nome", "Cognome", "Società", "Reparto", "Via (uff.)", "Città (uff.)",
                            "Provincia (uff.)", "CAP (uff.)", "Paese/area geografica (uff.)", "Fax (uff.)",
                            "Ufficio", "Fax (ab.)", "Altro fax", "Indirizzo posta elettronica", "Categorie"};
// "Telefoon assistent" must not be taken for the business phone, which is "Telefoon op werk"; the
// Dutch case expects it among the unused columns.
const Row kDutchHeader = {"Titel", "Voornaam", "Middelste naam", "Achternaam", "Bedrijf", "Afdeling",
                          "Werkadres, straat", "Werkadres, plaats", "Werkadres, provincie", "Werkadres, postcode",
                          "Land/regio (werk)", "Telefoon assistent", "Fax op werk", "Telefoon op werk", "Fax thuis",
                          "Andere fax", "E-mailadres", "Categorieën"};

// The first `count` fields of `row`, for headers cut short. `count` must not exceed the row's
// size, as nothing checks it and the iterator would pass the end.
Row Prefix(const Row& row, std::size_t count)
{
    // Iterator arithmetic takes a signed offset; the cast makes the conversion from size_t
    // explicit.
    return Row(row.begin(), row.begin() + static_cast<std::ptrdiff_t>(count));
}

// Imports that must succeed in spite of translated names, records shorter or longer than the
// header, blank values and joined columns. Blank means spaces too: a Business Fax of two spaces
// gives way to a Home Fax with digits, but when every fax is blank the first one stands, and the
// warning points at its column, 14. A blank Google Name likewise gives way to first and last name.
TEST(FaxbookSources, TranslatedAndUnevenExportsAreReadAsTheHelpSays)
{
    const std::string germanAddress = kStreet + ", " + kCity + ", BY 80331, Deutschland";
    const User germanZoe = {kZoe + " " + kWeiss, kCafe, "Einkauf", "+49 89 100", "+49 89 123", "zoe@example.com",
                            germanAddress};
    // Most cases pair text that must appear in stderr with text that must not, so both a lost
    // warning and a needless one are caught.
    struct Case {
        const char* what;
        std::string bytes;
        std::vector<std::string> options;
        std::vector<User> users;
        std::vector<Group> groups;
        // A record of the wrong length is reported at the first field where it differs from the
        // header: 17 fields under 20 columns give column 18, and 9 fields under 7 columns give
        // column 8.
        std::vector<std::string> messages;  // each found in stderr
        std::string missing;                // not found in stderr
    } cases[] = {
        {"German, records of 17 and 18 fields under 20 columns",
         Csv({kGermanHeader,
              {"Frau", kZoe, "", kWeiss, kCafe, "Einkauf", kStreet, kCity, "BY", "80331", "Deutschland",
               "+49 89 123", "+49 89 100", "", "", "zoe@example.com", "Kunden"},
              {"", "Ann", "B.", "Lee", "", "", "", "", "", "", "", "", "555 1", "", "777", "", "Kunden;Partner",
               "x"}},
             ";"),
         {},
         {germanZoe, {"Ann B. Lee", "", "", "555 1", "777", "", ""}},
         {{"Kunden", "U0001;U0002;"}, {"Partner", "U0002;"}},
         {"note: read as Outlook's contacts export; columns not used: Anrede, Notizen, Privat, Webseite\n",
          "line 2, column 18: warning: the record has 17 fields, the header 20; the missing fields are read as "
          "empty (said once for the file)\n"},
         "line 3, column"},
        {"German in Windows-1252",
         Windows1252Bytes(Csv({kGermanHeader,
                               {"", kZoe, "", kWeiss, "", "", "", "", "", "", "", "", "", "+49 89 999", "", "", "",
                                "", "", ""}},
                              ","))
            ,
         {"--encoding", "windows-1252"},
         {{kZoe + " " + kWeiss, "", "", "", "+49 89 999", "", ""}},
         {},
         {"note: read as Outlook's contacts export"},
         "warning"},
        {"French, \"Titre\" twice and names with a space after them",
         Csv({kFrenchHeader,
              {"Mme", "Zoé", "", "Martin", "", "Société X", "Achats", "Directrice", "1 rue de la Paix", "Paris", "",
               "75002", "France", "01 23 45 67 80", "01 23 45 67 89", "01 99", "zoe@example.fr", "Clients"}},
             ";"),
         {},
         {{"Zoé Martin", "Société X", "Achats", "01 23 45 67 89", "01 23 45 67 80", "zoe@example.fr",
           "1 rue de la Paix, Paris, 75002, France"}},
         {{"Clients", "U0001;"}},
         {"note: read as Outlook's contacts export; columns not used: Titre, Suffixe, Titre\n"},
         "warning"},
        {"Spanish, with the English names it keeps",
         Csv({kSpanishHeader,
              {"José", "", "García", "Acme SA", "Ventas", "91 100", "", "91 200", "91 300", "jose@example.es",
               "Calle Mayor 1", "Madrid", "M", "28013", "España", "Clientes"}},
             ","),
         {},
         {{"José García", "Acme SA", "Ventas", "91 100", "91 200", "jose@example.es",
           "Calle Mayor 1, Madrid, M 28013, España"}},
         {{"Clientes", "U0001;"}},
         {},
         "warning"},
        {"Italian",
         Csv({kItalianHeader,
              {"Luca", "", "Rossi", "Rossi Srl", "Vendite", "Via Roma 1", "Milano", "MI", "20121", "Italia", "",
               "02 100", "", "02 300", "luca@example.it", "Clienti"}},
             ","),
         {},
         {{"Luca Rossi", "Rossi Srl", "Vendite", "02 100", "02 300", "luca@example.it",
           "Via Roma 1, Milano, MI 20121, Italia"}},
         {{"Clienti", "U0001;"}},
         {},
         "warning"},
        {"Dutch",
         Csv({kDutchHeader,
              {"", "Jan", "van", "Dijk", "Dijk BV", "Inkoop", "Dam 1", "Amsterdam", "NH", "1012 JS", "Nederland",
               "", "020 100", "020 200", "", "", "jan@example.nl", "Klanten"}},
             ","),
         {},
         {{"Jan van Dijk", "Dijk BV", "Inkoop", "020 200", "020 100", "jan@example.nl",
           "Dam 1, Amsterdam, NH 1012 JS, Nederland"}},
         {{"Klanten", "U0001;"}},
         {"note: read as Outlook's contacts export; columns not used: Titel, Telefoon assistent\n"},
         "warning"},
        {"a blank Business Fax and a Home Fax with digits",
         Csv({kOutlook[0], {"", "Ann", "", "Lee", "", "", "", "", "", "", "", "", "", "  ", "", "555 7", "", "", "",
                            ""}},
             ","),
         {},
         {{"Ann Lee", "", "", "", "555 7", "", ""}},
         {},
         {"note: read as Outlook's contacts export"},
         "no fax number"},
        {"blank faxes only: the first one stands, with its warning",
         Csv({kOutlook[0], {"", "Ann", "", "", "", "", "", "", "", "", "", "", "", " ", "", "  ", "", "", "", ""}},
             ","),
         {},
         {{"Ann", "", "", "", " ", "", ""}},
         {},
         {"line 2, column 14: warning: the user has no fax number"},
         "column 16"},
        {"a blank Google Name and First and Last Name",
         Csv({{"Name", "First Name", "Last Name", "Group Membership", "Phone 1 - Type", "Phone 1 - Value",
               "Phone 2 - Type", "Phone 2 - Value"},
              {"   ", "Ann", "Lee", "* myContacts", "Work Fax", " ", "Home Fax", "555 8"}},
             ","),
         {},
         {{"Ann Lee", "", "", "", "555 8", "", ""}},
         {},
         {},
         "warning"},
        {"an Outlook record longer than the header, its extra fields empty",
         Csv({Prefix(kSpanishHeader, 7), {"Ana", "", "Ruiz", "", "", "", "91 7", "", ""}}, ","),
         {},
         {{"Ana Ruiz", "", "", "", "91 7", "", ""}},
         {},
         {"line 2, column 8: warning: the record has 9 fields, the header 7; the extra fields are empty and "
          "ignored (said once for the file)\n"},
         "missing"},
        {"--map joins columns, names holding spaces",
         Csv({{"First", "Last", "Fax No", "Org Unit", "Lists"}, {" Ann ", "Lee", "555-1", "", "A"},
              {"", "Bo", "555-2", "Sales", ""}},
             ","),
         {"--map", "name = First + Last ,fax=Fax No,department=Org Unit+Lists"},
         {{"Ann Lee", "", "A", "", "555-1", "", ""}, {"Bo", "", "Sales", "", "555-2", "", ""}},
         {},
         {},
         "warning"},
        {"--map reads short records",
         Csv({{"Who", "Fax", "Notes"}, {"Ann", "1"}}, ","),
         {"--map", "name=Who,fax=Fax"},
         {{"Ann", "", "", "", "1", "", ""}},
         {},
         {"line 2, column 3: warning: the record has 2 fields, the header 3; the missing fields"},
         "error"},
    };
    for (const Case& c : cases) {
        ScratchFolder folder("translated");
        WriteText(folder.file("book.csv"), c.bytes);
        const Outcome import = ImportWithPrefixP(folder.file("book.csv"), folder.path(), c.options);
        // Ends the whole test at the first import that fails, as there would be no books to
        // compare.
        ASSERT_EQ(import.exitCode, kExitOk) << c.what << ": " << import.err;
        for (const std::string& message : c.messages)
            EXPECT_NE(import.err.find(message), std::string::npos) << c.what << ": " << import.err;
        EXPECT_EQ(import.err.find(c.missing), std::string::npos) << c.what << ": " << import.err;
        ExpectBook(folder.file("PUSER.DAT"), folder.file("PGROUP.DAT"), c.users, c.groups, c.what);
    }
}

// The counterpart of the test above: input that comes close to what is accepted there, but has to
// be refused without writing a book. An extra field is ignored when empty and refused when it
// holds text, since ignoring it would lose data; a short record is a warning that --strict turns
// into an error.
TEST(FaxbookSources, RefusalsWriteNothing)
{
    // The last case names one column twice in different case, Ä included, so it also checks that
    // letter case is folded beyond ASCII; the message shows the folded name. "A++B" is a usage
    // error because the option itself is malformed, while "A+C" is well formed and fails on the
    // header.
    struct Case {
        const char* what;
        std::string text;
        std::vector<std::string> options;
        int exitCode;
        // Where this ends in a line break, it also pins the end of the message: nothing may follow
        // on that line.
        std::string message;
    } cases[] = {
        {"--format outlook on a header without its columns", Csv({{"Who", "Number"}, {"Ann", "1"}}, ","),
         {"--format", "outlook"}, kExitBadInput,
         "line 1: the header has none of the columns of Outlook's contacts export (--format outlook): nothing would "
         "be imported\n"},
        {"--format google on it", Csv({{"Who", "Number"}, {"Ann", "1"}}, ","), {"--format", "google"},
         kExitBadInput, "the header has none of the columns of Google Contacts' export (--format google)"},
        {"--format thunderbird on a German Outlook header", Csv({kGermanHeader}, ","), {"--format", "thunderbird"},
         kExitBadInput, "none of the columns of Thunderbird's export"},
        {"an export's record longer than its header, with text in the extra field",
         Csv({Prefix(kSpanishHeader, 7), {"Ana", "", "Ruiz", "", "", "", "91 7", "x"}}, ","), {}, kExitBadInput,
         "line 2, column 8: the record has 8 fields, the header 7\n"},
        {"a short record under --strict", Csv({Prefix(kSpanishHeader, 7), {"Ana", "", "Ruiz", "", "", "", "91 7"}, {"Bo"}}, ","),
         {"--strict"}, kExitBadInput,
         "line 3, column 2 (Segundo nombre): the record has 1 fields, the header 7; the missing fields are read as "
         "empty (said once for the file) (--strict makes this warning an error)\n"},
        {"--map with an empty column between \"+\"", Csv({{"A", "B"}, {"1", "2"}}, ","), {"--map", "name=A++B"},
         kExitUsage, "--map takes FIELD=COLUMN pairs"},
        {"--map joining a column the header lacks", Csv({{"A", "B"}, {"1", "2"}}, ","), {"--map", "name=A+C"},
         kExitBadInput, "line 1, column 3 (C): the header has no column \"C\" (--map name)"},
        {"a translated column named twice", Csv({{"Vorname", "Nachname", "Fax geschäftlich", "fax GESCHÄFTLICH"}},
                                                ","),
         {}, kExitBadInput, "line 1, column 4 (fax geschäftlich): the column is named twice in the header"},
    };
    for (const Case& c : cases) {
        ScratchFolder folder("refused");
        WriteText(folder.file("book.csv"), c.text);
        const Outcome run = ImportWithPrefixP(folder.file("book.csv"), folder.path(), c.options);
        EXPECT_EQ(run.exitCode, c.exitCode) << c.what << ": " << run.err;
        EXPECT_NE(run.err.find(c.message), std::string::npos) << c.what << ": " << run.err;
        EXPECT_EQ(folder.Files(), std::vector<std::string>{"book.csv"}) << c.what;
    }
}

// Each source's recognition columns, in every language they are named in,
// make a header that the recogniser gives to that source; --format, its
// message and the help name every source of the table.
TEST(FaxbookSources, TheTableDrivesRecognitionFormatAndHelp)
{
    // Taken by reference because the lookup further down is compared by address; a copy in the
    // loop would never equal the table's entry.
    for (const CsvSource& source : CsvSources()) {
        const SourceRecognition& rule = source.recognition;
        // allOf is a list of groups; a group lists columns, and a column lists its names. The
        // loops try each name of each column once, with the other groups filled in, so a name that
        // leads to a different source is found by itself.
        for (std::size_t g = 0; g < rule.allOf.size(); ++g) {
            for (const SourceColumn& column : rule.allOf[g]) {
                for (const std::string& name : column) {
                    std::vector<std::string> header;
                    // The header gets one name per group: the one under test for group g and the
                    // first name of the first column for the others. A group without columns, or a
                    // first column without names, would be indexed out of range here.
                    for (std::size_t other = 0; other < rule.allOf.size(); ++other)
                        header.push_back(other == g ? name : rule.allOf[other][0][0]);
                    // Written as an exporter would: capitals, a space after.
                    for (std::string& written : header) {
                        // Just a to z are raised. The bytes of accented letters stay as they are,
                        // since changing single bytes would break the UTF-8; capital accented
                        // letters have their own check below.
                        std::string upper;
                        for (const char c : written)
                            upper += c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
                        written = upper + " ";
                    }
                    EXPECT_STREQ(RecognizeCsvSource(header).name, source.name) << name;
                }
            }
        }
        // The space added to the name checks that the lookup trims it, and comparing pointers
        // checks that it returns the table's own entry.
        ASSERT_EQ(CsvSourceNamed(std::string(source.name) + " "), &source);
    }
    // An unknown name gives null, whereas an unknown header falls back to our own format, as the
    // next check shows. That is why an unrecognised file is refused for lacking our "name" column.
    EXPECT_EQ(CsvSourceNamed("vcf"), nullptr);
    EXPECT_STREQ(RecognizeCsvSource({"Who", "Fax"}).name, "ours");
    // Two French columns in capitals, with É folded to é, and in an order of their own:
    // recognition must not depend on where a column stands.
    EXPECT_STREQ(RecognizeCsvSource({"TÉLÉCOPIE (BUREAU)", "PRÉNOM"}).name, "outlook");

    std::string help;
    ASSERT_TRUE(FaxbookCommandUsage("import", help));
    // Built from the table in its own order, so a source added there but left out of the help's
    // option line fails the test.
    std::string formats;
    for (const CsvSource& source : CsvSources()) {
        formats += (formats.empty() ? "" : "|") + std::string(source.name);
        // A source with neither help text has no entry of its own to look for, but its name must
        // still be in the --format list.
        if (source.helpRecognised != nullptr || source.helpFields != nullptr) {
            const std::string listed = std::string("\n        ") + source.name + " ";
            EXPECT_NE(help.find(listed), std::string::npos) << source.name;
        }
    }
    EXPECT_NE(help.find("[--format " + formats + "]"), std::string::npos) << help;
    EXPECT_EQ(help.find('@'), std::string::npos) << "a part of the help not filled in";
    // The test never creates x.csv or the folder d: the format name has to be refused on its own
    // account, whatever the file. The expected list comes from CsvSourceNames(), whereas
    // FormatOptionAndMessagePlaces spells it out and must be edited when a source is added.
    const Outcome unknown = Faxbook({"import", "x.csv", "--prefix", "P", "--out", "d", "--format", "vcf"});
    EXPECT_NE(unknown.err.find("--format takes " + CsvSourceNames() + ", not \"vcf\""), std::string::npos)
        << unknown.err;
    AddressBook book;
    ImportReport report;
    ImportError error;
    // The importer is called directly here, on text in memory. error.message is the bare text,
    // without the line and column that the command's stderr puts in front of it.
    ASSERT_FALSE(ImportCsvBook("Who,Fax\nAnn,1\n", false, book, report, error));
    EXPECT_EQ(error.message, "the header has no column \"name\"; nor is it an Outlook, Google Contacts or "
                             "Thunderbird export (--format names one)");
}

// 20,000 phone pairs (40,000 columns): the Work Fax of the last pair is the
// fax, the first Work phone the phone. Planning and reading take a pass over
// the header each, not one per pair.
TEST(FaxbookSources, AGoogleHeaderOfManyPhonePairs)
{
    // Large enough that the cost shows: a pass over the 40,000 columns for each of the 20,000
    // pairs would be 800 million steps, against a few tens of thousands for a single pass.
    constexpr std::size_t kPairs = 20000;
    std::string header = "Name", row = "Ann";
    // Pairs are numbered from 1, as in Google's column names. Header and row grow together in the
    // loop and so keep the same number of fields.
    for (std::size_t n = 1; n <= kPairs; ++n) {
        header += ",Phone " + std::to_string(n) + " - Type,Phone " + std::to_string(n) + " - Value";
        const bool last = n == kPairs;
        // The pairs between are "Mobile" with an empty value: the comma at the end opens the empty
        // field. The phone has to come from pair 2, past the empty one in pair 1, and the fax from
        // pair 20,000, so stopping early would miss it.
        row += last ? ",Work Fax,555 9" : n == 2 ? ",Work,555 2" : ",Mobile,";
    }
    AddressBook book;
    ImportReport report;
    ImportError error;
    ASSERT_TRUE(ImportCsvBook(header + "\n" + row + "\n", false, book, report, error)) << DescribeImportError(error);
    EXPECT_STREQ(report.source->name, "google");
    ASSERT_EQ(book.users.size(), 1u);
    // Wrapping the fields in std::u16string makes the comparison one of text.
    EXPECT_EQ(std::u16string(book.users[0].faxNumber), u"555 9");
    EXPECT_EQ(std::u16string(book.users[0].telephoneNumber), u"555 2");
    // Type and value columns of the pairs whose numbers went nowhere still count as read, so not
    // one of them may be listed as unused.
    EXPECT_TRUE(report.unusedColumns.empty());
}

}  // namespace
