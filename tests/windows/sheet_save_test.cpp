// What OK saves for the host: "CoverPagePout", "CountPout" and the recipient
// file, byte by byte; and what happens when the save cannot be made.
#include "tests/windows/sheet_fixture.h"

#include "tests/windows/save_faults.h"

#include <algorithm>
#include <regex>

#include "tests/support/debug_output.h"

namespace {

// Plants the host's input as settings values and data files, lets a second thread add a typed
// recipient and press OK in the real sheet, then compares what was saved with the expected bytes.
// HostRecord and EarlierSave supply the two records a save merges: paper and sender come from the
// host, the rest from the previous save. Values and files under the fixture's prefix outlive a
// single opening, so tests that loop over cases clear or rewrite their inputs before each one. The
// last test makes the save fail, checks that nothing changed, and retries in the same sheet.
constexpr int kSaveFailedText = 8600;

// Builds the value in its stored form, with the low byte of each count first: Count(1, 2, 3, 4, 2,
// 1) gives the bytes 1 2 3 4 2 0 1 0. Tests use it both for the input and for the expected output.
harness::Bytes Count(std::uint8_t b0, std::uint8_t b1, std::uint8_t b2, std::uint8_t b3, std::int16_t users,
                     std::int16_t groups)
{
    CountRecord record;
    record.reserved[0] = b0;
    record.reserved[1] = b1;
    record.reserved[2] = b2;
    record.reserved[3] = b3;
    record.userCount = users;
    record.groupCount = groups;
    return harness::BytesOf(record);
}

// The system's description of an error code, as one line.
std::wstring SystemText(DWORD error)
{
    wchar_t text[512] = {};
    // No arguments are passed, so IGNORE_INSERTS has to leave any %1 in the message alone. The
    // result is 0 for an unknown code, which skips the trimming and returns an empty string.
    DWORD length = FormatMessageW(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, error, 0,
                                  text, 512, nullptr);
    // System messages normally end in a line break, while the sheet's debug line carries the
    // description without one; the two could not be compared untrimmed.
    while (length > 0 && (text[length - 1] == L'\r' || text[length - 1] == L'\n' || text[length - 1] == L' '))
        --length;
    return std::wstring(text, length);
}

// Input for CoverPageUI. Style, zoom and subject are set to values that must not turn up in the
// saved record, so a save that copies too much of the host's record is noticed.
CoverSheetSettings HostRecord()
{
    auto host = ZeroRecord<CoverSheetSettings>();
    host.paperWidth = 2794;  // the host may give the long side first
    host.paperLength = 2159;
    host.orientation = 1;
    host.coverStyle = 7;   // only paper and sender are taken from the host
    host.imageZoom = 300;
    StoreInSlot(host.subject, u"not taken");
    StoreInSlot(host.sender.name, u"Ada Sender");
    StoreInSlot(host.sender.faxNumber, u"+1 555 0100");
    StoreInSlot(host.sender.address, u"1 Main Street");
    // The address itself is empty, so copying it as a string would stop at index 0 and lose this
    // character.
    host.sender.emailAddress[65] = u'Z';  // the whole block travels
    return host;
}

// The starting CoverPagePout. Its fields differ from the host's and from the defaults, so one that
// is dropped or wrongly replaced shows in a byte comparison.
CoverSheetSettings EarlierSave()
{
    auto saved = ZeroRecord<CoverSheetSettings>();
    saved.paperWidth = 1000;
    saved.paperLength = 1000;
    saved.orientation = 2;
    saved.coverStyle = 3;
    saved.imageEnabled = 1;
    saved.imageZoom = 0;  // a zoom of 0 puts the image back to 100 %, centred
    saved.imageX = 10;
    saved.imageY = 20;
    StoreInSlot(saved.imagePath, u"C:\\logo.bmp");
    saved.subjectEnabled = 1;
    saved.destinationsEnabled = 1;
    StoreInSlot(saved.subject, u"Quarterly report");
    saved.previewPageRect[2] = 90;
    saved.previewImageRect[3] = 40;
    saved.showOnlyOneRecipient = 1;
    StoreInSlot(saved.sender.name, u"Earlier Sender");
    return saved;
}

// The second page is never selected here, so its settings have to pass from the earlier save to
// the new one without its window ever being created.
TEST_F(SheetTest, OkOnTheFirstPageAloneSavesAtOnce)
{
    harness::WriteValue(prefix, L"CoverPageUI", harness::BytesOf(HostRecord()));
    harness::WriteValue(prefix, L"CoverPagePout", harness::BytesOf(EarlierSave()));
    harness::WriteValue(prefix, L"CountInfo", Count(1, 2, 3, 4, 2, 1));
    // The sizes agree with CountInfo: two user records of 940 bytes and one group record of 748.
    harness::WriteFileBytes(harness::DataFolder() + prefix + L"USER.DAT", harness::Bytes(2 * 940, 0));
    harness::WriteFileBytes(harness::DataFolder() + prefix + L"GROUP.DAT", harness::Bytes(748, 0));

    // Starts as true so that the check below fails if the lambda never gets to look.
    bool coverPageExisted = true;
    const INT_PTR result = OpenSheet([&](HWND sheet) {
        coverPageExisted = ui::SheetPage(sheet, 1) != nullptr;
        harness::ConfirmWithTypedDestination(sheet);
    });
    EXPECT_EQ(result, 1);
    EXPECT_FALSE(coverPageExisted);

    // The expected record is the merge done by hand: the earlier save, the host's sender block,
    // the host's 2794 x 2159 paper turned to put the short side first, and the zoom of 0 replaced
    // by 100 with the image at 50, 50. Orientation stays 2, from the earlier save, although the
    // host says 1.
    auto expected = EarlierSave();
    expected.sender = HostRecord().sender;
    expected.paperWidth = 2159;
    expected.paperLength = 2794;
    expected.imageZoom = 100;
    expected.imageX = 50;
    expected.imageY = 50;
    // ReadValue returns an optional; a missing value compares unequal to any bytes, so it fails
    // the check without being dereferenced.
    EXPECT_EQ(harness::ReadValue(prefix, L"CoverPagePout"), harness::BytesOf(expected));
    // Only the recipient count (bytes 4-5) differs from what the host gave.
    EXPECT_EQ(harness::ReadValue(prefix, L"CountPout"), Count(1, 2, 3, 4, 1, 1));
    EXPECT_EQ(harness::ReadFileBytes(RecipientFile()), harness::TypedRecipientBytes());
}

// Selecting the second page brings it into the OK as well. The count of 1 and the single record in
// the file show that the recipient is not added again on its account.
TEST_F(SheetTest, OkAfterVisitingBothPagesSavesOnce)
{
    harness::WriteValue(prefix, L"CountInfo", Count(0, 0, 0, 0, 0, 0));
    const INT_PTR result = OpenSheet([&](HWND sheet) {
        // EXPECT rather than ASSERT, because ASSERT would return from the lambda before OK is
        // pressed.
        EXPECT_TRUE(harness::AddTypedDestination(sheet));
        ui::SelectSheetPage(sheet, 1);
        ui::PressSheetButton(sheet, PSBTN_OK);
    });
    EXPECT_EQ(result, 1);
    EXPECT_TRUE(harness::ReadValue(prefix, L"CoverPagePout").has_value());
    EXPECT_EQ(harness::ReadValue(prefix, L"CountPout"), Count(0, 0, 0, 0, 1, 0));
    EXPECT_EQ(harness::ReadFileBytes(RecipientFile()), harness::TypedRecipientBytes());
}

// Each case must end in the same record: 2159 x 2794 paper, zoom 100, image at 50, 50 and an empty
// sender. A width of 0 discards the host's length too, so 4200 must not appear.
TEST_F(SheetTest, MissingHostValuesGiveLetterPaperAndDefaults)
{
    struct Case {
        const char* what;
        std::optional<harness::Bytes> host;
    } cases[] = {
        {"no CoverPageUI", std::nullopt},
        {"width 0, any length", [] {
             auto host = ZeroRecord<CoverSheetSettings>();
             host.paperLength = 4200;
             return harness::BytesOf(host);
         }()},
        {"CoverPageUI of 4 bytes", harness::Bytes{0, 0, 0x68, 0x10}},
    };
    for (const Case& c : cases) {
        // The previous case's OK left a CoverPagePout, and its CoverPageUI may still be there;
        // either would feed the next opening.
        harness::DeleteSettings(prefix);
        if (c.host)
            harness::WriteValue(prefix, L"CoverPageUI", *c.host);
        EXPECT_EQ(OpenAndConfirm(), 1) << c.what;

        auto expected = ZeroRecord<CoverSheetSettings>();
        expected.paperWidth = 2159;
        expected.paperLength = 2794;
        expected.imageZoom = 100;
        expected.imageX = 50;
        expected.imageY = 50;
        EXPECT_EQ(harness::ReadValue(prefix, L"CoverPagePout"), harness::BytesOf(expected)) << c.what;
        EXPECT_EQ(harness::ReadValue(prefix, L"CountPout"), Count(0, 0, 0, 0, 1, 0)) << c.what;
    }
}

// One byte too many is enough to have the whole value ignored, rather than cut to the record's
// size.
TEST_F(SheetTest, ValuesStoredLongerThanTheirRecordReadAsMissing)
{
    auto host = HostRecord();
    harness::Bytes longHost = harness::BytesOf(host);
    longHost.push_back(0);
    harness::WriteValue(prefix, L"CoverPageUI", longHost);
    // Nine bytes for a record of eight. Had the first eight been used, CountPout would begin with
    // 1 2 3 4 and not with zeros.
    harness::WriteValue(prefix, L"CountInfo", {1, 2, 3, 4, 5, 6, 7, 8, 9});
    EXPECT_EQ(OpenAndConfirm(), 1);
    const auto saved = harness::ReadValue(prefix, L"CoverPagePout");
    ASSERT_TRUE(saved.has_value());
    CoverSheetSettings record;
    std::memcpy(&record, saved->data(), sizeof record);
    // This is the check that tells the cases apart: the host's paper, once turned, would also give
    // a width of 2159, but its sender would give a name.
    EXPECT_EQ(record.sender.name[0], 0);
    EXPECT_EQ(record.paperWidth, 2159);
    EXPECT_EQ(harness::ReadValue(prefix, L"CountPout"), Count(0, 0, 0, 0, 1, 0));
}

// The first OK stores Ada Sender in CoverPagePout. The second opening must prefer the host's new
// name to that saved one.
TEST_F(SheetTest, TheSenderComesFromTheHostAtEveryCall)
{
    auto host = HostRecord();
    harness::WriteValue(prefix, L"CoverPageUI", harness::BytesOf(host));
    ASSERT_EQ(OpenAndConfirm(), 1);
    StoreInSlot(host.sender.name, u"Bea Other");
    harness::WriteValue(prefix, L"CoverPageUI", harness::BytesOf(host));
    ASSERT_EQ(OpenAndConfirm(), 1);
    const auto saved = harness::ReadValue(prefix, L"CoverPagePout");
    ASSERT_TRUE(saved.has_value());
    // Bytes 16 to 955 are the 940-byte sender block. The temporary vector behind the last iterator
    // lives until the end of this full expression, which covers the comparison.
    EXPECT_TRUE(std::equal(saved->begin() + 16, saved->begin() + 956,
                           harness::BytesOf(host).begin() + 16));
}

// The user count is replaced by the number of recipients in the list, here 1, while the reserved
// bytes and the group count come back unchanged even when they make no sense. For the first case 1
// 1 1 1, 3000, 40 becomes 1 1 1 1, 1, 40.
TEST_F(SheetTest, HostileCountsStayWithinTheFilesAndPassThrough)
{
    struct Case {
        const char* what;
        harness::Bytes countInfo;
        std::size_t userFileBytes;  // 0: no file
    } cases[] = {
        {"more users than the file holds", Count(1, 1, 1, 1, 3000, 40), 940},
        {"negative counts", Count(0, 0, 0, 0, -5, -3), 2 * 940},
        {"a cut record", Count(0, 0, 0, 0, 2, 0), 940 + 100},
        {"no user file", Count(0, 0, 0, 0, 7, 7), 0},
    };
    for (const Case& c : cases) {
        // Without this the last case would find the USER.DAT of the case before it.
        harness::DeleteDataFiles(prefix);
        harness::WriteValue(prefix, L"CountInfo", c.countInfo);
        if (c.userFileBytes != 0)
            harness::WriteFileBytes(harness::DataFolder() + prefix + L"USER.DAT", harness::Bytes(c.userFileBytes, 0x41));
        EXPECT_EQ(OpenAndConfirm(), 1) << c.what;
        harness::Bytes expected = c.countInfo;
        expected[4] = 1;  // the typed destination
        expected[5] = 0;
        EXPECT_EQ(harness::ReadValue(prefix, L"CountPout"), expected) << c.what;
    }
}

// The old file is longer than one record, so overwriting it in place without cutting it would
// leave a tail of 0x77 bytes.
TEST_F(SheetTest, ALaterShorterRecipientFileHasExactlyTheNewLength)
{
    harness::WriteFileBytes(RecipientFile(), harness::Bytes(5000, 0x77));
    EXPECT_EQ(OpenAndConfirm(), 1);
    EXPECT_EQ(harness::ReadFileBytes(RecipientFile()), harness::TypedRecipientBytes());
}

// Every fault that keeps OK from saving: the message, the sheet still open,
// the earlier values and files untouched and nothing half-written beside
// them; once the fault is gone, the same OK saves.
TEST_F(SheetTest, AFailedSaveRefusesOkChangesNothingAndCanBeRetried)
{
    const harness::Bytes earlierCount = {1, 1, 2, 2, 3, 3, 4, 4};
    const harness::Bytes earlierCover = harness::BytesOf(EarlierSave());
    const harness::Bytes earlierRecipients(940, 0x33);
    // Takes names and contents of everything in the data folder, so a stray temporary file shows
    // up as well as a changed one.
    auto dataFiles = [] {
        std::vector<std::pair<std::wstring, std::optional<harness::Bytes>>> files;
        for (const std::wstring& name : harness::FolderFiles(harness::DataFolder()))
            files.emplace_back(name, harness::ReadFileBytes(harness::DataFolder() + name));
        return files;
    };
    for (const harness::SaveFaultCase& fault : harness::SaveFaultCases(prefix)) {
        for (int savingPage : {0, 1}) {
            SCOPED_TRACE(std::string(fault.what) + (savingPage == 0 ? ", saved by the first page" : ", saved by the second page"));
            harness::DeleteSettings(prefix);
            harness::DeleteDataFiles(prefix);
            harness::WriteValue(prefix, L"CountPout", earlierCount);
            harness::WriteValue(prefix, L"CoverPagePout", earlierCover);
            harness::WriteValue(prefix, L"CountInfo", Count(5, 6, 7, 8, 0, 0));
            harness::WriteFileBytes(RecipientFile(), earlierRecipients);
            // Taken before the fault is made: anything the fault itself puts into the folder has
            // to be gone after Release, or the comparisons fail.
            const auto filesBefore = dataFiles();

            const std::unique_ptr<harness::SaveFault> made = fault.create();
            if (!made->Make()) {
                ADD_FAILURE() << "this machine cannot make the fault";
                continue;
            }
            // Filled in on the driving thread and checked after OpenSheet has returned, when the
            // sheet is closed and a failed ASSERT can leave the test.
            std::optional<ui::MessageBoxInfo> box;
            bool stayedOpen = false;
            std::optional<harness::Bytes> countWhileRefused, coverWhileRefused;
            ui::DebugOutputCapture debugOutput;
            std::vector<std::wstring> refusedLines;
            const INT_PTR result = OpenSheet([&](HWND sheet) {
                EXPECT_TRUE(harness::AddTypedDestination(sheet));
                if (savingPage == 1)
                    ui::SelectSheetPage(sheet, 1);
                ui::PressSheetButton(sheet, PSBTN_OK);
                box = ui::WaitForMessageBox();
                if (!box)
                    return;
                ui::CloseMessageBox(*box);
                // Taken before the retry, so that the later Take sees only what the second OK
                // wrote.
                refusedLines = debugOutput.Take();
                // The sheet must be shown, and then must not disappear during a further wait; a
                // single look could come before a late close.
                stayedOpen = ui::WaitUntil([&] { return IsWindow(sheet) && ui::IsShown(sheet); }, 1000) &&
                             !ui::WaitUntil([&] { return !IsWindow(sheet); }, 500);
                countWhileRefused = harness::ReadValue(prefix, L"CountPout");
                coverWhileRefused = harness::ReadValue(prefix, L"CoverPagePout");
                // The fault goes before the files are compared and before the second OK, which has
                // to succeed in the same sheet with the recipient still listed.
                made->Release();
                EXPECT_EQ(dataFiles(), filesBefore);
                ui::PressSheetButton(sheet, PSBTN_OK);
            });
            // Needed when no message box came and the lambda returned early. On the usual path
            // this is a second Release.
            made->Release();

            ASSERT_TRUE(box.has_value());
            // One line says what failed and why, in the system's words; the
            // retried save that worked says nothing.
            ASSERT_EQ(refusedLines.size(), 1u);
            // The match keeps iterators into refusedLines[0], so that string must stay unchanged
            // while the groups are read.
            std::wsmatch line;
            ASSERT_TRUE(std::regex_match(refusedLines[0], line,
                                         std::wregex(L"Fax sheet: could not write (.*): error ([0-9]+): (.+)\n")))
                << refusedLines[0];
            EXPECT_EQ(line[1].str(), fault.failed);
            EXPECT_NE(line[2].str(), L"0");
            // The number printed in the line is turned back into text here, so code and
            // description must belong to the same error.
            EXPECT_EQ(line[3].str(), SystemText(std::stoul(line[2].str())));
            EXPECT_EQ(debugOutput.Take(), std::vector<std::wstring>());
            EXPECT_EQ(box->caption, L"Error");
            EXPECT_EQ(box->text, harness::LoadText(library->module(), kSaveFailedText));
            EXPECT_NE(box->text, L"");
            EXPECT_TRUE(stayedOpen);
            EXPECT_EQ(countWhileRefused, earlierCount);
            EXPECT_EQ(coverWhileRefused, earlierCover);
            // The retried OK saved.
            EXPECT_EQ(result, 1);
            EXPECT_EQ(harness::ReadValue(prefix, L"CountPout"), Count(5, 6, 7, 8, 1, 0));
            // Any successful save differs from the earlier record, because its zoom of 0 is stored
            // as 100.
            EXPECT_NE(harness::ReadValue(prefix, L"CoverPagePout"), earlierCover);
            EXPECT_EQ(harness::ReadFileBytes(RecipientFile()), harness::TypedRecipientBytes());
            // The recipient file is meant to have changed. Its old contents are put back in this
            // list so that the comparison covers all the other files, and finds any that were
            // added or lost.
            auto filesAfter = dataFiles();
            for (auto& file : filesAfter) {
                if (file.first == prefix + L"REC.DAT")
                    file.second = earlierRecipients;
            }
            EXPECT_EQ(filesAfter, filesBefore);
        }
    }
}

}  // namespace
