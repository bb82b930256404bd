// The address books that faxbook.exe builds from the sample CSV file and from
// an Outlook export, opened by the real sheet: the User/Group List shows every
// user and group, and a group opens on the members the file gave it.
#include "faxsheet/destinations/row_identifiers.h"
#include "tests/windows/destination_page_driver.h"
#include "tests/windows/sheet_fixture.h"

#include <algorithm>

namespace {

// Row identifiers of the groups (and their member rows) by slot.
constexpr int kGroupId0 = kGroupIdentifierBase;
constexpr int kGroupId1 = kGroupIdentifierBase + 1;
constexpr int kGroupId2 = kGroupIdentifierBase + 2;

using namespace destinations;

// Runs faxbook.exe (beside the test) with the arguments; its exit code, or -1.
int RunFaxbook(const std::wstring& arguments)
{
    // The program path is quoted because its folder may contain spaces. The arguments are appended
    // as they stand, so each caller quotes its own paths.
    std::wstring command = L"\"" + harness::ProgramFolder() + L"faxbook.exe\" " + arguments;
    STARTUPINFOW startup = {};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process = {};
    // CreateProcessW may write into the command line it is given, so it gets the string's own
    // writable buffer and not a constant one.
    if (!CreateProcessW(nullptr, &command[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process))
        return -1;
    // The exit code is final only once the process has ended; asked for earlier, Windows would
    // report STILL_ACTIVE (259).
    WaitForSingleObject(process.hProcess, INFINITE);
    DWORD exitCode = 0;
    GetExitCodeProcess(process.hProcess, &exitCode);
    // CreateProcessW hands over two handles, thread and process, and both must be closed even
    // though only the process handle is used.
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return static_cast<int>(exitCode);
}

// Builds one expected row. The defaults suit a user's row; a group passes its own image and blank
// company and fax, and a member row also passes its key.
Row Listed(const std::wstring& name, const std::wstring& company, const std::wstring& fax, int identifier,
           int image = kUser, const std::wstring& key = L"")
{
    Row row;
    row.name = name;
    row.company = company;
    row.fax = fax;
    row.key = key;
    row.image = image;
    row.identifier = identifier;
    return row;
}

// Makes the comparison independent of the order on screen. The list is taken by value, so the
// caller's rows stay as they were read. A group's own row has an empty key and therefore sorts
// ahead of its members, which share its identifier. Expected lists are not sorted, so they must be
// written in this order.
std::vector<Row> ByIdentifierAndKey(std::vector<Row> rows)
{
    std::sort(rows.begin(), rows.end(), [](const Row& a, const Row& b) {
        return a.identifier != b.identifier ? a.identifier < b.identifier : a.key < b.key;
    });
    return rows;
}

// The rows of one identifier: a group's own row and its member rows.
std::vector<Row> RowsOf(const std::vector<Row>& rows, int identifier)
{
    std::vector<Row> kept;
    std::copy_if(rows.begin(), rows.end(), std::back_inserter(kept),
                 [identifier](const Row& row) { return row.identifier == identifier; });
    return kept;
}

// Adds nothing to SheetTest; the separate type gives these tests a suite name of their own.
class FaxbookSheetTest : public SheetTest {};

// Imports the CSV file with faxbook.exe and puts the files where the sheet
// reads them: the record files in the data folder, the counts as "CountInfo".
void ImportIntoProfile(const std::wstring& csvPath, const std::wstring& prefix, const std::wstring& outName)
{
    // No backslash before a closing quote: it would escape the quote.
    const std::wstring out = harness::ProgramFolder() + outName;
    // The prefix goes in unquoted, so it must not contain spaces. A failed ASSERT leaves only this
    // helper, not the test that called it, so callers check HasFatalFailure() before they go on.
    ASSERT_EQ(RunFaxbook(L"import \"" + csvPath + L"\" --prefix " + prefix + L" --out \"" + out + L"\""), 0);
    for (const std::wstring& name : {prefix + L"USER.DAT", prefix + L"GROUP.DAT"}) {
        const auto bytes = harness::ReadFileBytes(out + L"\\" + name);
        // This must come before the dereference below, because reading an empty optional is
        // undefined.
        ASSERT_TRUE(bytes.has_value()) << "faxbook.exe wrote no file";
        harness::WriteFileBytes(harness::DataFolder() + name, *bytes);
    }
    const auto counts = harness::ReadFileBytes(out + L"\\CountInfo.bin");
    ASSERT_TRUE(counts.has_value());
    // The size is checked before storing, so that a record of another layout fails here and not
    // later as a puzzling list in the sheet.
    ASSERT_EQ(counts->size(), sizeof(CountRecord));
    harness::WriteValue(prefix, L"CountInfo", *counts);
}

TEST_F(FaxbookSheetTest, TheSheetListsTheImportedSampleBook)
{
    ImportIntoProfile(harness::ProgramFolder() + L"faxbook-sample\\book.csv", prefix, L"faxbook-out");
    if (HasFatalFailure())
        return;

    // Filled inside the callback and compared after OpenSheet returns.
    std::vector<Row> listed, legalOpen;
    OpenSheet([&](HWND sheet) {
        PageDriver page(sheet);
        listed = page.Rows(kUserList);
        // The right-click opens the group, so the rows are read once before it and once after.
        page.RightClick(kUserList, L"Legal and insurance");
        legalOpen = page.Rows(kUserList);
        // Both lists are already copied into the test's vectors, so the checks below do not need
        // the sheet any more.
        ui::PressSheetButton(sheet, PSBTN_CANCEL);
    });

    // Users by their slot in the user file, groups at 6000 and up, in the
    // order the CSV names them first.
    const std::vector<Row> expected = {
        Listed(L"Alice Marwood", L"Bramblewood Freight Ltd.", L"212-555-0142", 0),
        Listed(L"Benedikt L\u00F6we", L"Bramblewood Freight Ltd.", L"212-555-0144", 1),
        Listed(L"Carla Whitcombe", L"Calder & Finch LLP", L"617-555-0118", 2),
        Listed(L"Okafor, Desmond \"Des\"", L"Calder & Finch LLP", L"617-555-0120", 3),
        Listed(L"Elena S\u00F8rby", L"Lindqvist Marine AS", L"503-555-0163", 4),
        Listed(L"Farid Haddad", L"Lindqvist Marine AS", L"503-555-0165", 5),
        Listed(L"Greta Pennyfeather", L"Orchard Lane Bakery", L"415-555-0102", 6),
        Listed(L"Hiroshi Tanabe", L"Tessaract Optics Inc.", L"408-555-0176", 7),
        Listed(L"Ingrid Castellano", L"Tessaract Optics Inc.", L"408-555-0178", 8),
        Listed(L"Nils Vandermeer", L"Quillon Insurance Group", L"646-555-0153", 9),
        Listed(L"Odette Lamarque", L"Quillon Insurance Group", L"646-555-0155", 10),
        Listed(L"Tamsin Greaves", L"Marigold Travel", L"206-555-0112", 11),
        Listed(L"Logistics partners", L"", L"", kGroupId0, kGroup),
        Listed(L"Suppliers", L"", L"", kGroupId1, kGroup),
        Listed(L"Legal and insurance", L"", L"", kGroupId2, kGroup),
    };
    EXPECT_EQ(ByIdentifierAndKey(listed), expected);

    // Member rows carry the group's identifier, not the user's. Carla Whitcombe is row 2 as a
    // user, but 6002 as a member, where her key U0003 is her slot plus one.
    EXPECT_EQ(
        ByIdentifierAndKey(RowsOf(legalOpen, kGroupId2)),
        (std::vector<Row>{
            Listed(L"Legal and insurance", L"", L"", kGroupId2, kGroupOpen),
            Listed(L"Carla Whitcombe", L"Calder & Finch LLP", L"617-555-0118", kGroupId2, kMember, L"U0003"),
            Listed(L"Okafor, Desmond \"Des\"", L"Calder & Finch LLP", L"617-555-0120", kGroupId2, kMember, L"U0004"),
            Listed(L"Nils Vandermeer", L"Quillon Insurance Group", L"646-555-0153", kGroupId2, kMember, L"U0010"),
            Listed(L"Odette Lamarque", L"Quillon Insurance Group", L"646-555-0155", kGroupId2, kMember, L"U0011"),
        }));
}

// Each contact covers a different case. Ann has an empty middle name, which must leave no double
// space, and two categories. Björn has only a home fax. Cleo has no category and must appear in no
// group.
TEST_F(FaxbookSheetTest, TheSheetListsABookImportedFromAnOutlookExport)
{
    // Outlook's contacts export (UTF-8 with a byte order mark): the name from
    // its parts, the fax from Business Fax or Home Fax, groups from Categories.
    const std::string csv =
        "\xEF\xBB\xBF\"First Name\",\"Middle Name\",\"Last Name\",\"Company\",\"Department\",\"Business Fax\","
        "\"Home Fax\",\"Business Phone\",\"E-mail Address\",\"Categories\",\"Notes\"\r\n"
        "\"Ann\",\"\",\"Example\",\"Alder Works\",\"Sales\",\"555-0101\",\"\",\"555-0100\",\"ann@example.com\","
        "\"Clients;Partners\",\"\"\r\n"
        "\"Bj\xC3\xB6rn\",\"J.\",\"Berg\",\"Birch Ltd\",\"\",\"\",\"555-0202\",\"\",\"\",\"Partners\",\"x\"\r\n"
        "\"Cleo\",\"\",\"Cole\",\"Cedar AG\",\"\",\"555-0303\",\"\",\"\",\"\",\"\",\"\"\r\n";
    const std::wstring path = harness::ProgramFolder() + L"faxbook-outlook.csv";
    // Written as raw bytes, so the byte order mark and the CRLF line ends reach the importer
    // unchanged.
    harness::WriteFileBytes(path, harness::Bytes(csv.begin(), csv.end()));
    ImportIntoProfile(path, prefix, L"faxbook-outlook-out");
    if (HasFatalFailure())
        return;

    std::vector<Row> listed, partnersOpen;
    OpenSheet([&](HWND sheet) {
        PageDriver page(sheet);
        listed = page.Rows(kUserList);
        page.RightClick(kUserList, L"Partners");
        partnersOpen = page.Rows(kUserList);
        ui::PressSheetButton(sheet, PSBTN_CANCEL);
    });
    // Ann's categories name Clients before Partners, which gives them group slots 0 and 1.
    EXPECT_EQ(ByIdentifierAndKey(listed), (std::vector<Row>{
                                              Listed(L"Ann Example", L"Alder Works", L"555-0101", 0),
                                              Listed(L"Bj\u00F6rn J. Berg", L"Birch Ltd", L"555-0202", 1),
                                              Listed(L"Cleo Cole", L"Cedar AG", L"555-0303", 2),
                                              Listed(L"Clients", L"", L"", kGroupId0, kGroup),
                                              Listed(L"Partners", L"", L"", kGroupId1, kGroup),
                                          }));
    EXPECT_EQ(ByIdentifierAndKey(RowsOf(partnersOpen, kGroupId1)),
              (std::vector<Row>{
                  Listed(L"Partners", L"", L"", kGroupId1, kGroupOpen),
                  Listed(L"Ann Example", L"Alder Works", L"555-0101", kGroupId1, kMember, L"U0001"),
                  Listed(L"Bj\u00F6rn J. Berg", L"Birch Ltd", L"555-0202", kGroupId1, kMember, L"U0002"),
              }));
}

// The second line of the CSV opens a quote that is never closed, so the import must fail as a
// whole.
TEST_F(FaxbookSheetTest, ABrokenCsvLeavesNoFiles)
{
    const std::wstring folder = harness::ProgramFolder() + L"faxbook-broken\\";
    // The call fails when the folder is left from an earlier run, which does no harm; the loop
    // below then empties it, since the final check compares the complete listing.
    CreateDirectoryW(folder.c_str(), nullptr);
    for (const std::wstring& name : harness::FolderFiles(folder))
        DeleteFileW((folder + name).c_str());
    harness::WriteFileBytes(folder + L"book.csv",
                            harness::Bytes{'n', 'a', 'm', 'e', '\n', '"', 'A', 'n', 'n', '\n'});
    // The added dot names the same folder but keeps its trailing backslash away from the closing
    // quote. Expecting exactly 1 also tells a refused file from a program that did not start,
    // which gives -1.
    EXPECT_EQ(RunFaxbook(L"import \"" + folder + L"book.csv\" --prefix " + prefix + L" --out \"" + folder + L".\""), 1);
    EXPECT_EQ(harness::FolderFiles(folder), (std::vector<std::wstring>{L"book.csv"}));
}

TEST_F(FaxbookSheetTest, ImportReplacesEarlierFiles)
{
    const std::wstring folder = harness::ProgramFolder() + L"faxbook-again";
    CreateDirectoryW(folder.c_str(), nullptr);
    // The old files get sizes that no valid import has, so one that was kept or appended to would
    // show in the checks below.
    harness::WriteFileBytes(folder + L"\\" + prefix + L"USER.DAT", harness::Bytes(5, 'x'));
    harness::WriteFileBytes(folder + L"\\CountInfo.bin", harness::Bytes(3, 'x'));
    ASSERT_EQ(RunFaxbook(L"import \"" + harness::ProgramFolder() + L"faxbook-sample\\book.csv\" --prefix " + prefix +
                         L" --out \"" + folder + L"\""),
              0);
    // One record for each of the sample's 12 users; had the import appended, the 5 old bytes would
    // be counted too.
    EXPECT_EQ(harness::ReadFileBytes(folder + L"\\" + prefix + L"USER.DAT")->size(), 12 * sizeof(UserRecord));
    EXPECT_EQ(harness::ReadFileBytes(folder + L"\\CountInfo.bin"), (harness::Bytes{0, 0, 0, 0, 12, 0, 3, 0}));
    // The three are the user file, the group file and CountInfo.bin.
    EXPECT_EQ(harness::FolderFiles(folder + L"\\").size(), 3u);  // no temporaries left
}

}  // namespace
