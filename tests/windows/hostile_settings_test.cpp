// The sheet opened on hostile host data: registry values short, long and of
// the wrong type, and user and group files cut, empty, or at odds with their
// counts. Every case works both pages, and OK must still save a sound result.
#include "tests/windows/sheet_fixture.h"

#include <algorithm>

#include "tests/windows/destination_page_driver.h"

namespace {

using destinations::kAddButton;
using destinations::kDestinationList;
using destinations::kUserList;

constexpr int kCoverPage = 1;

// Type and length come from the caller, so a value can disagree with the record the sheet expects
// under that name. A failed RegCreateKeyExW ends only this helper, since ASSERT_EQ returns from
// the function it stands in.
void WriteTypedValue(const std::wstring& prefix, const wchar_t* name, DWORD type, const harness::Bytes& bytes)
{
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, harness::SettingsKey(prefix).c_str(), 0, nullptr, 0, KEY_SET_VALUE,
                              nullptr, &key, nullptr),
              ERROR_SUCCESS);
    EXPECT_EQ(RegSetValueExW(key, name, 0, type, bytes.data(), static_cast<DWORD>(bytes.size())), ERROR_SUCCESS);
    RegCloseKey(key);
}

// Imitates the mouse with a bare NM_RCLICK that fills only iItem. Selecting first makes the
// selection and iItem name the same row.
void Rightclick(HWND list, int row)
{
    ui::SelectListRow(list, row);
    NMITEMACTIVATE click = {};
    click.iItem = row;
    ui::Notify(list, NM_RCLICK, click);
}

// Moves rows over one by one (opening every group on the way), drops one
// again, looks at the cover page, adds a typed destination when there is room
// and presses OK. Returns the text of any message box that refused OK.
std::wstring WorkBothPagesAndConfirm(HWND sheet)
{
    HWND page = ui::SheetPage(sheet, 0);
    HWND users = GetDlgItem(page, kUserList);
    HWND chosen = GetDlgItem(page, kDestinationList);
    // The count is read afresh at each step because the right-click and Add can change the list,
    // and testing it keeps the modulo from dividing by zero. With a steady 3 rows, steps 0 to 4
    // take rows 0, 1, 2, 0, 1. Twelve steps bound the loop if the list never empties.
    for (int step = 0; step < 12 && ui::ListRowCount(users) > 0; ++step) {
        const int row = step % ui::ListRowCount(users);
        Rightclick(users, row);
        ui::SelectListRow(users, row);
        ui::Press(GetDlgItem(page, kAddButton));
    }
    for (int row = 0; row < ui::ListRowCount(chosen) && row < 4; ++row)
        Rightclick(chosen, row);
    if (ui::ListRowCount(chosen) > 1) {
        ui::SelectListRow(chosen, 1);
        ui::Press(GetDlgItem(page, destinations::kRemoveButton));
    }
    ui::SelectSheetPage(sheet, kCoverPage);
    // UpdateWindow has a pending WM_PAINT handled at once, so the cover page is drawn before the
    // sheet turns back.
    UpdateWindow(ui::SheetPage(sheet, kCoverPage));
    ui::SelectSheetPage(sheet, 0);
    harness::AddTypedDestination(sheet);
    ui::PressSheetButton(sheet, PSBTN_OK);
    // A sheet gone within two seconds has accepted OK, which the empty text reports. Otherwise the
    // caller gets the text of the message box, or a fixed phrase when none appears within another
    // second.
    if (ui::WaitUntil([&] { return !IsWindow(sheet); }, 2000))
        return L"";
    const auto box = ui::WaitForMessageBox(1000);
    if (!box)
        return L"(the sheet stayed open)";
    // The box goes first, since a modal box keeps its owner disabled; Cancel can then end the
    // sheet.
    ui::CloseMessageBox(*box);
    ui::PressSheetButton(sheet, PSBTN_CANCEL);
    return box->text;
}

harness::Bytes Repeated(std::size_t bytes, std::uint8_t value)
{
    return harness::Bytes(bytes, value);
}

class HostileSettingsTest : public SheetTest {
protected:
    // Opens the sheet, works it and checks what OK saved: the recipients are
    // whole records the user file holds or the typed destination, no more
    // than 50, and "CountPout" agrees with the recipient file.
    void OpenWorkAndCheckTheSave(const std::string& what, const harness::Bytes& userFile = {})
    {
        std::wstring refusal;
        const INT_PTR result = OpenSheet([&](HWND sheet) { refusal = WorkBothPagesAndConfirm(sheet); });
        EXPECT_EQ(result, 1) << what;
        EXPECT_EQ(refusal, L"") << what;
        const auto count = harness::ReadValue(prefix, L"CountPout");
        const auto recipients = harness::ReadFileBytes(RecipientFile());
        // These assertions return from this method only, so the calling test goes on. They must
        // come before the memcpy, which reads sizeof(CountRecord) bytes.
        ASSERT_TRUE(count.has_value() && count->size() == sizeof(CountRecord)) << what;
        ASSERT_TRUE(recipients.has_value()) << what;
        CountRecord counts;
        std::memcpy(&counts, count->data(), sizeof counts);
        EXPECT_GE(counts.userCount, 1) << what;
        EXPECT_LE(counts.userCount, 50) << what;
        EXPECT_EQ(recipients->size() % sizeof(UserRecord), 0u) << what;
        // EXPECT_GE above does not stop on a negative count, which would become huge as
        // std::size_t; max turns -1 into 0 bytes, and the loop below then does not run. For
        // positive counts this bound keeps the loop's iterators inside the file. Records beyond
        // the count are allowed and not compared.
        ASSERT_LE(static_cast<std::size_t>(std::max<int>(counts.userCount, 0)) * sizeof(UserRecord),
                  recipients->size())
            << what;
        const harness::Bytes typed = harness::TypedRecipientBytes();
        for (int i = 0; i < counts.userCount; ++i) {
            const harness::Bytes record(recipients->begin() + i * sizeof(UserRecord),
                                        recipients->begin() + (i + 1) * sizeof(UserRecord));
            bool known = record == typed;
            // Steps by whole records, so a match straddling two records does not count and a
            // record cut off at the end is not compared.
            for (std::size_t at = 0; !known && at + sizeof(UserRecord) <= userFile.size(); at += sizeof(UserRecord))
                known = std::equal(record.begin(), record.end(), userFile.begin() + at);
            EXPECT_TRUE(known) << what << ": recipient " << i << " is no record of the user file";
        }
    }
};

TEST_F(HostileSettingsTest, RegistryValuesOfEveryShapeLeaveASoundSave)
{
    struct Value {
        const wchar_t* name;
        std::size_t bytes;
    } values[] = {
        {L"CoverPagePout", sizeof(CoverSheetSettings)},
        {L"CoverPageUI", sizeof(CoverSheetSettings)},
        {L"CountInfo", sizeof(CountRecord)},
        {L"DriverPath", sizeof(DriverPathRecord)},
    };
    // The function receives the true size of the record, which only some shapes use: for a 10-byte
    // record, "one byte short" gives 9 bytes and "one byte long" 11. The REG_DWORD bytes are
    // 0x7FFFFFFF in little-endian order.
    struct Shape {
        const char* what;
        DWORD type;
        std::function<harness::Bytes(std::size_t)> bytes;
    } shapes[] = {
        {"empty", REG_BINARY, [](std::size_t) { return harness::Bytes(); }},
        {"one byte", REG_BINARY, [](std::size_t) { return Repeated(1, 0x7F); }},
        {"one byte short", REG_BINARY, [](std::size_t n) { return Repeated(n - 1, 0x41); }},
        {"one byte long", REG_BINARY, [](std::size_t n) { return Repeated(n + 1, 0x41); }},
        {"64 KB", REG_BINARY, [](std::size_t) { return Repeated(65536, 0x41); }},
        {"all bits set", REG_BINARY, [](std::size_t n) { return Repeated(n, 0xFF); }},
        {"a string of the record's size", REG_SZ, [](std::size_t n) { return Repeated(n, 0x31); }},
        {"a number", REG_DWORD, [](std::size_t) { return harness::Bytes{0xFF, 0xFF, 0xFF, 0x7F}; }},
    };
    for (const Value& value : values) {
        for (const Shape& shape : shapes) {
            // Clearing first keeps a result saved by the case before from passing for this one.
            harness::DeleteSettings(prefix);
            harness::DeleteDataFiles(prefix);
            WriteTypedValue(prefix, value.name, shape.type, shape.bytes(value.bytes));
            OpenWorkAndCheckTheSave(std::string(value.name, value.name + wcslen(value.name)) + ", " + shape.what);
        }
    }
}

TEST_F(HostileSettingsTest, UserAndGroupFilesOfEveryShapeLeaveASoundSave)
{
    using destinations::MakeGroup;
    using destinations::MakeUser;
    const harness::Bytes twoUsers =
        destinations::RecordBytes({MakeUser(L"K1", L"Ann", L"Acme", L"5551"), MakeUser(L"K2", L"Bob", L"", L"5552")});
    auto groupBytes = [](const std::vector<GroupRecord>& groups) {
        const auto* at = reinterpret_cast<const std::uint8_t*>(groups.data());
        return harness::Bytes(at, at + groups.size() * sizeof(GroupRecord));
    };
    const harness::Bytes oneGroup = groupBytes({MakeGroup(L"Team", L"K1;K2;")});

    // Every slot of a user filled to its end, no terminator anywhere.
    harness::Bytes fullSlots = destinations::RecordBytes({MakeUser(L"K1", L"x"), MakeUser(L"K2", L"y")});
    // Fills UTF-16 units, low byte first: offsets 0, 2 and 4 become A, B and C, and offset 52
    // starts again with A. The keys K1 and K2 are overwritten too, so MakeUser only supplies the
    // right number of bytes.
    for (std::size_t at = 0; at + 1 < fullSlots.size(); at += 2) {
        fullSlots[at] = static_cast<std::uint8_t>('A' + (at / 2) % 26);
        fullSlots[at + 1] = 0;
    }
    // Member lists that fill their slot, keys running into its end.
    GroupRecord fullList = MakeGroup(L"Full", L"");
    // The modulo stops short of the literal's own terminator. The text runs K1;K2;KKK1;K2;KK and
    // so on, so from the second round on the first key reads KKK1.
    for (std::size_t i = 0; i < kMemberKeysUnits; ++i)
        fullList.memberKeys[i] = u"K1;K2;KK"[i % 8];
    for (std::size_t i = 0; i < kFieldUnits; ++i)
        fullList.groupName[i] = u'G';
    for (std::size_t i = 0; i < kUserKeyUnits; ++i)
        fullList.groupKey[i] = u'Q';
    // Texts that are not text: lone surrogates, bidirectional marks, controls.
    UserRecord oddText = MakeUser(L"K1", L"", L"", L"");
    // The closing 0 keeps these texts terminated, so only their content is odd, unlike the full
    // slots above.
    const char16_t odd[] = {0xD800, 0xDFFF, 0x202E, 0x0007, 0x000A, 0xFFFF, 0x0041, 0};
    std::copy(std::begin(odd), std::end(odd), oddText.name);
    std::copy(std::begin(odd), std::end(odd), oddText.faxNumber);

    // The two numbers are what "CountInfo" will claim, independent of what the files hold. They
    // are 16 bits wide: 32767 and -32768 are the limits, and -32768 has no positive counterpart in
    // that width.
    struct Case {
        const char* what;
        std::int16_t users, groups;
        harness::Bytes userFile, groupFile;
    } cases[] = {
        {"empty files with counts", 5, 5, {}, {}},
        {"a user file cut in the middle of a record", 3, 1,
         harness::Bytes(twoUsers.begin(), twoUsers.end() - 470), oneGroup},
        {"a group file cut in the middle of a record", 2, 2, twoUsers,
         harness::Bytes(oneGroup.begin(), oneGroup.begin() + 300)},
        {"counts far beyond the data", 1000, 32767, twoUsers, oneGroup},
        {"negative counts", -1, -32768, twoUsers, oneGroup},
        {"the most negative user count", -32768, -1, twoUsers, oneGroup},
        {"slots without terminators", 2, 1, fullSlots, groupBytes({fullList})},
        {"member lists without terminators, members in full slots", 2, 1, fullSlots,
         groupBytes({fullList, fullList})},
        {"files of set bits", 3, 3, Repeated(3 * sizeof(UserRecord), 0xFF), Repeated(3 * sizeof(GroupRecord), 0xFF)},
        {"texts that are not text", 1, 1, destinations::RecordBytes({oddText}),
         groupBytes({MakeGroup(L"Odd", L"K1;")})},
        {"a single byte each", 1, 1, {0x41}, {0x41}},
    };
    for (const Case& c : cases) {
        harness::DeleteSettings(prefix);
        harness::DeleteDataFiles(prefix);
        harness::WriteFileBytes(harness::DataFolder() + prefix + L"USER.DAT", c.userFile);
        harness::WriteFileBytes(harness::DataFolder() + prefix + L"GROUP.DAT", c.groupFile);
        CountRecord counts = {};
        counts.userCount = c.users;
        counts.groupCount = c.groups;
        harness::WriteValue(prefix, L"CountInfo", harness::BytesOf(counts));
        // The bytes written as the user file also serve as the list of acceptable recipients; with
        // an empty file only the typed destination passes.
        OpenWorkAndCheckTheSave(c.what, c.userFile);
        const auto saved = harness::ReadValue(prefix, L"CountPout");
        // The check above may have returned at a failed assertion, so presence and size are tested
        // again before the iterators are used.
        if (saved && saved->size() == sizeof(CountRecord)) {
            // Bytes 4 and 5 hold the user count, which OK replaces by the number of recipients;
            // the rest, including the claimed group count however wrong, must come through
            // unchanged. For example, 1 2 3 4 0 0 9 0 with one recipient becomes 1 2 3 4 1 0 9 0.
            EXPECT_TRUE(std::equal(saved->begin(), saved->begin() + 4, harness::BytesOf(counts).begin()) &&
                        std::equal(saved->begin() + 6, saved->end(), harness::BytesOf(counts).begin() + 6))
                << c.what;
        }
    }
}

}  // namespace
