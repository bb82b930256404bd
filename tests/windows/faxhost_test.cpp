// The reference host, faxhost.exe, run as a user runs it: on a profile folder
// of text files and on one of address book record files, scripted through the
// real sheet to OK; its report must list the recipients in the order of the
// recipient file and its cover-sheet.png must be the printed miniature. A
// folder of broken record files is refused before anything is stored.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "faxsheet/base/settings_records.h"
#include "faxsheet/base/cover_settings.h"
#include "faxsheet/base/address_records.h"
#include "faxsheet/base/text_slots.h"
#include "tests/windows/sheet_fixture.h"
#include "tests/windows/sheet_harness.h"

namespace {

constexpr int kPrintScale = 4;   // cover-sheet.png enlarges the miniature four times
constexpr int kPrintMargin = 4;  // grey border around the page, in miniature pixels

struct HostRun {
    DWORD exitCode = 0xFFFFFFFF;
    std::string output;
};

std::string Narrow(const std::wstring& text)
{
    std::string out;
    for (wchar_t c : text)
        out += static_cast<char>(c < 0x80 ? c : '?');
    return out;
}

// Runs faxhost.exe from beside the test program with `arguments` and collects
// what it prints. The host ends on its own: a scripted session gives up and
// cancels when the sheet does not go through. Its output goes to a file, not
// a pipe: a program the host starts (Wine's desktop process, when the host
// is the first to show a window) may inherit the handle and keep it open
// after the host has ended, so a pipe would never report its end.
HostRun RunHost(const std::wstring& arguments)
{
    HostRun run;
    wchar_t folder[MAX_PATH] = {};
    wchar_t outputPath[MAX_PATH] = {};
    if (GetTempPathW(MAX_PATH, folder) == 0 || GetTempFileNameW(folder, L"fxh", 0, outputPath) == 0)
        return run;
    SECURITY_ATTRIBUTES inherit = {sizeof inherit, nullptr, TRUE};
    HANDLE output = CreateFileW(outputPath, GENERIC_READ | GENERIC_WRITE,
                                FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, &inherit, CREATE_ALWAYS,
                                FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
    if (output == INVALID_HANDLE_VALUE)
        return run;
    STARTUPINFOW startup = {};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdOutput = output;
    startup.hStdError = output;
    startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
    std::wstring commandLine = L"\"" + harness::ProgramFolder() + L"faxhost.exe\" " + arguments;
    PROCESS_INFORMATION process = {};
    if (CreateProcessW(nullptr, &commandLine[0], nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup, &process)) {
        WaitForSingleObject(process.hProcess, INFINITE);
        GetExitCodeProcess(process.hProcess, &run.exitCode);
        CloseHandle(process.hThread);
        CloseHandle(process.hProcess);
        // The host wrote through the same file object: read it from the start.
        SetFilePointer(output, 0, nullptr, FILE_BEGIN);
        char buffer[4096];
        DWORD read = 0;
        while (ReadFile(output, buffer, sizeof buffer, &read, nullptr) && read > 0)
            run.output.append(buffer, read);
    }
    CloseHandle(output);
    return run;
}

// A folder as one quoted argument: without its trailing backslash, which
// would escape the closing quote.
std::wstring Argument(const std::wstring& folder)
{
    std::wstring path = folder;
    while (!path.empty() && path.back() == L'\\')
        path.pop_back();
    return L"\"" + path + L"\"";
}

// A fresh, empty folder below the temporary folder.
std::wstring FreshFolder(const std::wstring& name)
{
    wchar_t temp[MAX_PATH] = {};
    GetTempPathW(MAX_PATH, temp);
    const std::wstring folder = std::wstring(temp) + L"faxhost-test-" + name + L"\\";
    CreateDirectoryW(folder.c_str(), nullptr);
    for (const std::wstring& file : harness::FolderFiles(folder))
        DeleteFileW((folder + file).c_str());
    return folder;
}

void WriteText(const std::wstring& path, const std::string& text)
{
    harness::WriteFileBytes(path, harness::Bytes(text.begin(), text.end()));
}

// The address book of both profiles (the text profile also brings its own
// sender, paper and cover sheet template). The scripted session chooses Carla
// Whitcombe and Hiroshi Tanabe one by one, types a destination, and chooses the
// group "Public offices", whose members are listed in address book order
// (Ada North before Ben South) and once each (Hiroshi is already chosen).
struct Person {
    const char* key;
    const char* name;
    const char* company;
    const char* fax;
};
const Person kPeople[] = {
    {"U1", "Carla Whitcombe", "Calder & Finch LLP", "617-555-0118"},
    {"U2", "Hiroshi Tanabe", "Tessaract Optics Inc.", "408-555-0176"},
    {"U3", "Ada North", "Northway Freight", "212-555-0303"},
    {"U4", "Ben South", "Southgate Council", "212-555-0404"},
};
constexpr char kGroupMembers[] = "U4;U2;U3;U5;";  // U5 is a record that CountInfo.bin leaves unused

const std::vector<std::string> kExpectedRecipients = {
    "1. Carla Whitcombe | Calder & Finch LLP | 617-555-0118",
    "2. Hiroshi Tanabe | Tessaract Optics Inc. | 408-555-0176",
    "3. Smith JJ Jane |  | +49301234-5678",  // typed by the session; the boxes drop what they refuse
    "4. Ada North | Northway Freight | 212-555-0303",
    "5. Ben South | Southgate Council | 212-555-0404",
};

void WriteTextProfile(const std::wstring& folder)
{
    std::string users;
    for (const Person& p : kPeople)
        users += std::string(p.key) + ";" + p.name + ";" + p.company + ";;;" + p.fax + ";;\n";
    WriteText(folder + L"users.txt", users);
    WriteText(folder + L"groups.txt", "G1;Public offices;U4;U2;U3;U5\n");
    WriteText(folder + L"sender.txt", "name=Text Profile Sender\ncompany=Plain Text Ltd.\n");
    WriteText(folder + L"paper.txt", "width=2159\nlength=2794\norientation=1\n");
    // Four styles, the session chooses the last: a boxed title over a rule.
    std::string styles = "[DEFINE]\nCOUNT=4\nCHARSET=0\n";
    for (int style = 1; style <= 4; ++style)
        styles += "[STYLE" + std::to_string(style) +
                  "]\nTITLE_STRING=TEST\nTITLE_FONTSIZE=12\nTITLE_X=8\nTITLE_Y=6\nRECTANGLE=1\nLINE_COUNT=1\n"
                  "LINE1_SX=8\nLINE1_SY=30\nLINE1_EX=-8\nLINE1_EY=30\n";
    WriteText(folder + L"template.ini", styles);
}

template <std::size_t N>
void PutText(char16_t (&slot)[N], const std::string& text)
{
    std::u16string units;
    for (unsigned char byte : text)
        units += static_cast<char16_t>(byte);
    StoreInSlot(slot, units);
}

harness::Bytes UserFile(std::size_t records)
{
    harness::Bytes bytes;
    for (std::size_t i = 0; i < records; ++i) {
        UserRecord user = ZeroRecord<UserRecord>();
        if (i < sizeof kPeople / sizeof kPeople[0]) {
            const Person& p = kPeople[i];
            PutText(user.userKey, p.key);
            PutText(user.name, p.name);
            PutText(user.companyName, p.company);
            PutText(user.faxNumber, p.fax);
        } else {
            PutText(user.userKey, "U" + std::to_string(i + 1));
            PutText(user.name, "Uncounted User");
        }
        const harness::Bytes one = harness::BytesOf(user);
        bytes.insert(bytes.end(), one.begin(), one.end());
    }
    return bytes;
}

harness::Bytes GroupFile()
{
    GroupRecord group = ZeroRecord<GroupRecord>();
    PutText(group.groupKey, "G1");
    PutText(group.groupName, "Public offices");
    PutText(group.memberKeys, kGroupMembers);
    return harness::BytesOf(group);
}

harness::Bytes CountFile(std::int16_t users, std::int16_t groups)
{
    CountRecord counts = ZeroRecord<CountRecord>();
    counts.userCount = users;
    counts.groupCount = groups;
    return harness::BytesOf(counts);
}

// The address book as `faxbook import` leaves it: five user records of which
// CountInfo.bin counts four, one group; no sender, paper or template file.
void WriteRecordProfile(const std::wstring& folder)
{
    harness::WriteFileBytes(folder + L"BOOKUSER.DAT", UserFile(5));
    harness::WriteFileBytes(folder + L"BOOKGROUP.DAT", GroupFile());
    harness::WriteFileBytes(folder + L"CountInfo.bin", CountFile(4, 1));
}

std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    std::size_t at = 0;
    while (at < text.size()) {
        std::size_t end = text.find('\n', at);
        if (end == std::string::npos)
            end = text.size();
        std::string line = text.substr(at, end - at);
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        lines.push_back(line);
        at = end + 1;
    }
    return lines;
}

// The numbered lines below "recipients:", without their indent.
std::vector<std::string> ReportedRecipients(const std::vector<std::string>& report)
{
    std::vector<std::string> recipients;
    bool inList = false;
    for (const std::string& line : report) {
        if (line.rfind("recipients:", 0) == 0) {
            inList = true;
            continue;
        }
        if (inList && line.rfind("  ", 0) != 0)
            break;
        if (inList)
            recipients.push_back(line.substr(2));
    }
    return recipients;
}

std::string ReportLine(const std::vector<std::string>& report, const std::string& start)
{
    for (const std::string& line : report)
        if (line.rfind(start, 0) == 0)
            return line;
    return "(no line \"" + start + "\")";
}

// A PNG read back: its size and its RGB rows, top row first. faxhost writes
// stored deflate blocks; anything else, a broken chunk or a CRC that does not
// match is reported as a failure.
struct Picture {
    std::uint32_t width = 0, height = 0;
    std::vector<std::uint8_t> rgb;
    std::string problem;  // empty when the file is a valid PNG
};

std::uint32_t BigEndian32(const std::uint8_t* at)
{
    return (std::uint32_t{at[0]} << 24) | (std::uint32_t{at[1]} << 16) | (std::uint32_t{at[2]} << 8) | at[3];
}

std::uint32_t Crc32(const std::uint8_t* data, std::size_t size)
{
    std::uint32_t crc = 0xFFFFFFFFu;
    for (std::size_t i = 0; i < size; ++i) {
        crc ^= data[i];
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc & 1u) ? (crc >> 1) ^ 0xEDB88320u : crc >> 1;
    }
    return ~crc;
}

Picture ReadPng(const harness::Bytes& file)
{
    Picture picture;
    static const std::uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (file.size() < 8 || std::memcmp(file.data(), kSignature, 8) != 0) {
        picture.problem = "no PNG signature";
        return picture;
    }
    std::vector<std::uint8_t> zlib;
    bool header = false, end = false;
    std::size_t at = 8;
    while (!end) {
        if (file.size() - at < 12) {
            picture.problem = "a chunk runs past the end of the file";
            return picture;
        }
        const std::uint32_t length = BigEndian32(&file[at]);
        if (length > file.size() - at - 12) {
            picture.problem = "a chunk runs past the end of the file";
            return picture;
        }
        const std::string type(reinterpret_cast<const char*>(&file[at + 4]), 4);
        const std::uint8_t* data = &file[at + 8];
        if (Crc32(&file[at + 4], length + 4) != BigEndian32(data + length)) {
            picture.problem = "CRC of " + type + " does not match";
            return picture;
        }
        if (type == "IHDR" && length == 13) {
            picture.width = BigEndian32(data);
            picture.height = BigEndian32(data + 4);
            header = data[8] == 8 && data[9] == 2;  // 8 bits per channel, RGB
        } else if (type == "IDAT") {
            zlib.insert(zlib.end(), data, data + length);
        } else if (type == "IEND") {
            end = true;
        }
        at += 12 + length;
    }
    if (!header) {
        picture.problem = "no 8-bit RGB IHDR";
        return picture;
    }
    // zlib header, stored blocks (BFINAL, BTYPE 00, LEN, NLEN, data), Adler-32.
    std::vector<std::uint8_t> raw;
    std::size_t z = 2;
    bool last = zlib.size() < 2;
    while (!last) {
        if (zlib.size() - z < 5) {
            picture.problem = "image data ends inside a block header";
            return picture;
        }
        last = (zlib[z] & 1) != 0;
        const std::uint32_t size = zlib[z + 1] | (zlib[z + 2] << 8);
        const std::uint32_t check = zlib[z + 3] | (zlib[z + 4] << 8);
        if ((zlib[z] & 6) != 0 || (size ^ check) != 0xFFFF || size > zlib.size() - z - 5) {
            picture.problem = "image data is not a run of stored blocks";
            return picture;
        }
        raw.insert(raw.end(), zlib.begin() + static_cast<std::ptrdiff_t>(z + 5),
                   zlib.begin() + static_cast<std::ptrdiff_t>(z + 5 + size));
        z += 5 + size;
    }
    const std::size_t row = std::size_t{picture.width} * 3 + 1;
    if (raw.size() != row * picture.height) {
        picture.problem = "image data does not hold width x height pixels";
        return picture;
    }
    for (std::uint32_t y = 0; y < picture.height; ++y) {
        if (raw[y * row] != 0) {
            picture.problem = "a row with a filter";
            return picture;
        }
        picture.rgb.insert(picture.rgb.end(), raw.begin() + static_cast<std::ptrdiff_t>(y * row + 1),
                           raw.begin() + static_cast<std::ptrdiff_t>((y + 1) * row));
    }
    return picture;
}

struct Inks {
    int dark = 0;   // text, lines, the title box
    int green = 0;  // the sample logo
};

// Counts the miniature's pixels strictly inside the page's edge (one sample
// per enlarged block).
Inks InkInsidePage(const Picture& picture, int pageWidth, int pageHeight)
{
    Inks inks;
    for (int y = kPrintMargin + 1; y < kPrintMargin + pageHeight; ++y) {
        for (int x = kPrintMargin + 1; x < kPrintMargin + pageWidth; ++x) {
            const std::size_t at = (std::size_t(y) * kPrintScale * picture.width + std::size_t(x) * kPrintScale) * 3;
            const int r = picture.rgb[at], g = picture.rgb[at + 1], b = picture.rgb[at + 2];
            if (r < 100 && g < 100 && b < 100)
                ++inks.dark;
            if (g > r + 50 && g > b + 50)
                ++inks.green;
        }
    }
    return inks;
}

class FaxhostTest : public ::testing::Test {
protected:
    void SetUp() override { Clean(); }
    void TearDown() override { Clean(); }
    static void Clean()
    {
        harness::DeleteSettings(FAX_MODEL_PREFIX);
        harness::DeleteDataFiles(FAX_MODEL_PREFIX);
    }
};

struct ScriptedCase {
    const wchar_t* name;
    void (*write)(const std::wstring& folder);
    const char* addressBook;  // what faxhost says it used
    const char* sender;       // the sender line of the report
    const char* image;        // the start of the image line of the report
    bool logo;                // the sample's logo is inserted on the cover sheet
};

const ScriptedCase kScriptedCases[] = {
    {L"text", WriteTextProfile, "profile: address book from text files users.txt, groups.txt",
     "  sender: on | Text Profile Sender | Plain Text Ltd. | Accounts East | fax ",
     "  image: on \"\", zoom 100%", false},  // switched on, but there is no logo to insert
    {L"records", WriteRecordProfile,
     "profile: address book from record files BOOKUSER.DAT (4 users), BOOKGROUP.DAT (1 group), CountInfo.bin",
     "  sender: on | Victoria Ashdown | Fernhollow Wholesale Garden Supply | Accounts East | fax 314-555-0127",
     "  image: on \"", true},
};

TEST_F(FaxhostTest, ScriptedRunReportsRecipientsAndPrintsTheCoverSheet)
{
    for (const ScriptedCase& c : kScriptedCases) {
        SCOPED_TRACE(Narrow(c.name));
        const std::wstring profile = FreshFolder(std::wstring(c.name) + L"-profile");
        const std::wstring shots = FreshFolder(std::wstring(c.name) + L"-shots");
        c.write(profile);

        const HostRun run = RunHost(L"--profile " + Argument(profile) + L" --scripted --shots " + Argument(shots));
        ASSERT_EQ(run.exitCode, 0u) << run.output;
        EXPECT_NE(run.output.find(c.addressBook), std::string::npos) << run.output;

        const auto reportBytes = harness::ReadFileBytes(shots + L"report.txt");
        ASSERT_TRUE(reportBytes.has_value()) << run.output;
        const std::vector<std::string> report = Lines(std::string(reportBytes->begin(), reportBytes->end()));
        EXPECT_EQ(ReportedRecipients(report), kExpectedRecipients);
        EXPECT_EQ(ReportLine(report, "recipients:"), "recipients: 5 (CountPout), in the order of the recipient file");
        EXPECT_EQ(ReportLine(report, "  style:"), "  style: 4");
        EXPECT_EQ(ReportLine(report, "  sender:").rfind(c.sender, 0), 0u) << ReportLine(report, "  sender:");
        EXPECT_EQ(ReportLine(report, "  image:").rfind(c.image, 0), 0u) << ReportLine(report, "  image:");
        EXPECT_EQ(ReportLine(report, "  image:").find("\\logo.bmp\", zoom 250%, x 95%, y 8%") != std::string::npos,
                  c.logo)
            << ReportLine(report, "  image:");

        // The picture has the size of the page the preview stored, with its
        // border, enlarged; the renderer's title, lines and texts are inside.
        const auto saved = harness::ReadValue(FAX_MODEL_PREFIX, L"CoverPagePout");
        ASSERT_TRUE(saved.has_value());
        ASSERT_EQ(saved->size(), sizeof(CoverSheetSettings));
        CoverSheetSettings cover;
        std::memcpy(&cover, saved->data(), sizeof cover);
        const int pageWidth = cover.previewPageRect[2] - cover.previewPageRect[0];
        const int pageHeight = cover.previewPageRect[3] - cover.previewPageRect[1];
        ASSERT_GT(pageWidth, 16);
        ASSERT_GT(pageHeight, pageWidth);  // Letter, portrait

        const auto png = harness::ReadFileBytes(shots + L"cover-sheet.png");
        ASSERT_TRUE(png.has_value()) << run.output;
        const Picture picture = ReadPng(*png);
        ASSERT_EQ(picture.problem, "");
        EXPECT_EQ(picture.width, std::uint32_t((pageWidth + 2 * kPrintMargin) * kPrintScale));
        EXPECT_EQ(picture.height, std::uint32_t((pageHeight + 2 * kPrintMargin) * kPrintScale));
        const std::string printed = "  printed: cover-sheet.png, " + std::to_string(picture.width) + " x " +
                                    std::to_string(picture.height) + " pixels";
        EXPECT_EQ(ReportLine(report, "  printed:").rfind(printed, 0), 0u) << ReportLine(report, "  printed:");
        if (picture.width == std::uint32_t((pageWidth + 2 * kPrintMargin) * kPrintScale) &&
            picture.height == std::uint32_t((pageHeight + 2 * kPrintMargin) * kPrintScale)) {
            const Inks inks = InkInsidePage(picture, pageWidth, pageHeight);
            EXPECT_GT(inks.dark, 100);
            if (c.logo)
                EXPECT_GT(inks.green, 20);
            else
                EXPECT_EQ(inks.green, 0);
        }
        Clean();
    }
}

struct BrokenCase {
    const char* what;
    std::vector<std::pair<std::wstring, harness::Bytes>> files;
    const char* message;  // part of faxhost's explanation
};

TEST_F(FaxhostTest, BrokenRecordFilesAreRefusedBeforeAnythingIsStored)
{
    const harness::Bytes twoUsers = UserFile(2);
    harness::Bytes userPlusOne = twoUsers;
    userPlusOne.push_back(0);
    const harness::Bytes userShort(twoUsers.begin(), twoUsers.end() - 1);
    harness::Bytes groupShort = GroupFile();
    groupShort.pop_back();
    harness::Bytes countShort = CountFile(2, 1);
    countShort.pop_back();
    harness::Bytes countLong = CountFile(2, 1);
    countLong.push_back(0);

    const BrokenCase cases[] = {
        {"user file one byte longer", {{L"BOOKUSER.DAT", userPlusOne}},
         "BOOKUSER.DAT: 1881 bytes are not whole 940-byte user records (2 records and 1 byte more)"},
        {"user file one byte shorter", {{L"BOOKUSER.DAT", userShort}},
         "BOOKUSER.DAT: 1879 bytes are not whole 940-byte user records (1 record and 939 bytes more)"},
        {"group file cut", {{L"BOOKUSER.DAT", twoUsers}, {L"BOOKGROUP.DAT", groupShort}},
         "BOOKGROUP.DAT: 747 bytes are not whole 748-byte group records (0 records and 747 bytes more)"},
        {"user count beyond the file", {{L"BOOKUSER.DAT", twoUsers}, {L"CountInfo.bin", CountFile(3, 0)}},
         "CountInfo.bin counts 3 users but BOOKUSER.DAT holds 2"},
        {"group count beyond the file",
         {{L"BOOKUSER.DAT", twoUsers}, {L"BOOKGROUP.DAT", GroupFile()}, {L"CountInfo.bin", CountFile(2, 2)}},
         "CountInfo.bin counts 2 groups but BOOKGROUP.DAT holds 1"},
        {"groups counted without a group file", {{L"BOOKUSER.DAT", twoUsers}, {L"CountInfo.bin", CountFile(2, 1)}},
         "CountInfo.bin counts 1 group but there is no group file"},
        {"negative user count", {{L"BOOKUSER.DAT", twoUsers}, {L"CountInfo.bin", CountFile(-1, 0)}},
         "CountInfo.bin counts -1 users, a count cannot be negative"},
        {"count record short", {{L"BOOKUSER.DAT", twoUsers}, {L"CountInfo.bin", countShort}},
         "CountInfo.bin: 7 bytes, a CountInfo record has 8"},
        {"count record long", {{L"BOOKUSER.DAT", twoUsers}, {L"CountInfo.bin", countLong}},
         "CountInfo.bin: 9 bytes, a CountInfo record has 8"},
        {"two user files", {{L"BOOKUSER.DAT", twoUsers}, {L"OTHERUSER.DAT", twoUsers}},
         "more than one user file"},
    };
    const std::wstring profile = FreshFolder(L"broken");
    for (const BrokenCase& c : cases) {
        SCOPED_TRACE(c.what);
        for (const std::wstring& file : harness::FolderFiles(profile))
            DeleteFileW((profile + file).c_str());
        for (const auto& [name, bytes] : c.files)
            harness::WriteFileBytes(profile + name, bytes);

        const HostRun run = RunHost(L"--profile " + Argument(profile) + L" --scripted --shots " + Argument(profile));
        EXPECT_EQ(run.exitCode, 1u) << run.output;
        EXPECT_NE(run.output.find("faxhost: the address book in "), std::string::npos) << run.output;
        EXPECT_NE(run.output.find(c.message), std::string::npos) << run.output;
        EXPECT_FALSE(harness::ReadValue(FAX_MODEL_PREFIX, L"CountInfo").has_value());
        EXPECT_FALSE(harness::ReadFileBytes(harness::DataFolder() + FAX_MODEL_PREFIX + L"USER.DAT").has_value());
        EXPECT_FALSE(harness::ReadFileBytes(profile + L"report.txt").has_value());
    }
}

}  // namespace
