// Hostile outside input for the installer's entry points, under Wine and the
// fault guard: argument strings of every shape, "Spoolmate.ini" files of
// every shape, temporary file names that point out of the package folder, and
// "Spoolmate.dll" files that are missing, lack functions or are no library.
// Each case is checked for its result, for what the stand-in library was
// handed, for the files copied, and for decoy files outside the package
// folder that must never be deleted or copied.
#include <windows.h>

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "portwise/driver_description.h"
#include "tests/support/open_handles.h"
#include "tests/support/ui_driver.h"
#include "tests/windows/portwise_fixture.h"

using namespace portwise_test;

namespace {

// The installer dialog on the screen: 101 (connection), 102 (port), 103 (USB
// wait), told apart by a control of each; 0 when there is none.
int ShownInstallerDialog(HWND* window)
{
    for (HWND candidate : ui::TopLevelWindows()) {
        if (ui::ClassName(candidate) != L"#32770" || ui::WindowText(candidate) != L"Aurexa FAX")
            continue;
        *window = candidate;
        if (GetDlgItem(candidate, 1000) != nullptr)
            return 101;
        if (GetDlgItem(candidate, 1004) != nullptr)
            return 102;
        return 103;
    }
    return 0;
}

struct Outcome {
    int result = 0;
    int dialog = 0;  // the first installer dialog that showed up (and was cancelled), or 0
};

// Calls the entry point; every installer dialog that shows up meanwhile is
// cancelled, and the first one is reported.
Outcome RunEntry(Entry entry, const char* arguments)
{
    Outcome outcome;
    std::atomic<bool> returned{false};
    outcome.result = static_cast<int>(ui::RunModal(
        [&] {
            const int result = entry(nullptr, 0, arguments);
            returned = true;
            return static_cast<INT_PTR>(result);
        },
        [&] {
            ui::WaitUntil(
                [&] {
                    HWND dialog = nullptr;
                    if (const int id = ShownInstallerDialog(&dialog)) {
                        if (outcome.dialog == 0)
                            outcome.dialog = id;
                        PostMessageW(dialog, WM_COMMAND, IDCANCEL, 0);
                        ui::WaitUntilGone(dialog);
                    }
                    return returned.load();
                },
                2 * ui::kTimeoutMs);
        }));
    return outcome;
}

// The text of a record field, which must end inside its room.
std::string FieldText(const DriverDescription& record, std::size_t offset, std::size_t room)
{
    const char* field = reinterpret_cast<const char*>(&record) + offset;
    if (std::memchr(field, '\0', room) == nullptr)
        return "<unterminated>";
    return field;
}

const DriverDescriptionKey& KeyNamed(const std::string& name)
{
    for (const DriverDescriptionKey& key : kDriverDescriptionKeyTable) {
        if (name == key.key)
            return key;
    }
    ADD_FAILURE() << "no key " << name;
    return kDriverDescriptionKeyTable[0];
}

std::string IniWith(const std::string& lines)
{
    return "[PRINTER_Aurexa FAX]\r\n" + lines;
}

// The bytes of a UTF-16LE file with its byte order mark, from ASCII text.
std::string Utf16WithMark(const std::string& text)
{
    std::string bytes = "\xFF\xFE";
    for (char c : text) {
        bytes += c;
        bytes += '\0';
    }
    return bytes;
}

// Bytes of every value, NULs among them, the same on every run.
std::string Garbage(std::size_t size)
{
    std::string bytes;
    std::uint32_t state = 12345;
    for (std::size_t i = 0; i < size; ++i) {
        state = state * 1103515245u + 12345u;
        bytes += static_cast<char>(state >> 24);
    }
    return bytes;
}

}  // namespace

// Decoys wait outside the package folder: beside it, at the root of drive C:
// and in the current folder, which is the package's parent, so that "C:x",
// "\x" and "..\x" each have a file to hit.
class PortwiseHostile : public PortwiseTest {
protected:
    void SetUp() override
    {
        PortwiseTest::SetUp();
        if (HasFatalFailure())
            return;
        GetCurrentDirectoryA(MAX_PATH, previousFolder);
        SetCurrentDirectoryA(parent.c_str());
        for (const std::string& decoy : Decoys())
            Write(decoy, "must stay");
    }
    void TearDown() override
    {
        for (const std::string& decoy : Decoys())
            DeleteFileA(decoy.c_str());
        SetCurrentDirectoryA(previousFolder);
        PortwiseTest::TearDown();
    }
    std::vector<std::string> Decoys() const
    {
        return {parent + "\\outside.tmp", parent + "\\x.tmp", "C:\\outside.tmp"};
    }
    // Every decoy is still there, whole, and none was copied into the fax data folder.
    void ExpectDecoysKept(const std::string& what) const
    {
        for (const std::string& decoy : Decoys())
            EXPECT_EQ(Read(decoy), "must stay") << what << ": " << decoy;
        for (const std::string& name : FilesOf(FaxFolder()))
            EXPECT_TRUE(name != "outside.tmp" && name != "x.tmp") << what << ": " << name << " copied";
    }
    // Before each case: no calls recorded, an empty fax data folder, one temporary file.
    void Reset() const
    {
        ForgetCalls();
        EmptyFolder(FaxFolder());
        Write(package + "\\a.tmp", "temporary");
    }

    char previousFolder[MAX_PATH] = {};
};

TEST_F(PortwiseHostile, ArgumentStringsOfEveryShape)
{
    // InstallPrinter answers 2: installed, and no wait for the device.
    Answer("InstallPrinter=2\r\n");
    const std::string tagged = "SETUP" + package + "\\";
    // The string grown to `length` characters by tokens of 'x' (at most 1000 each).
    auto ofLength = [](std::string text, std::size_t length) {
        while (text.size() < length) {
            text += '/';
            text += std::string(std::min<std::size_t>(length - text.size(), 1000), 'x');
        }
        return text;
    };
    // Token 0 grown to `length` characters by spaces in front, which trimming takes away.
    auto spacedFolderToken = [&](std::size_t length) {
        return std::string(length - tagged.size(), ' ') + tagged + "/USB/OFF";
    };

    struct Case {
        const char* what;
        std::optional<std::string> arguments;
        int installResult;
        int installDialog;          // the dialog that showed up (and was cancelled)
        std::size_t installCalls;   // 1: InstallPrinter was handed the record
        int removeResult;
        std::size_t removeCalls;    // 2: CheckPrinterInstalled, UninstallPrinter
    } cases[] = {
        {"null", std::nullopt, -1, 0, 0, -1, 0},
        {"empty", "", -1, 0, 0, -1, 0},
        {"only the tag", "SETUP", -1, 0, 0, 0, 0},
        {"the tag and no folder", "SETUP/USB/OFF", -1, 0, 0, 0, 0},
        {"only spaces", "     ", -1, 0, 0, -1, 0},
        {"only slashes", "/////", -1, 0, 0, -1, 0},
        {"no tag", package + "\\/USB/OFF", -1, 0, 0, 0, 2},
        {"no '/' at all", tagged, -1, 101, 0, 0, 0},
        {"empty tokens between and after", "SETUP" + package + "//USB//OFF//", 0, 0, 1, 0, 0},
        {"a trailing '/'", tagged + "/USB/OFF/", 0, 0, 1, 0, 0},
        {"spaces around every token", "   " + tagged + "   /  USB  /  OFF  ", 0, 0, 1, 0, 0},
        {"spaces around the folder alone", "   " + package + "\\   ", -1, 101, 0, 0, 2},
        {"a tab before the tag", "\t" + tagged + "/USB/OFF", -1, 0, 0, 0, 0},
        {"a tab after the folder", "SETUP" + package + "\t/USB/OFF", -1, 0, 0, 0, 0},
        {"a tab before USB", tagged + "/\tUSB/OFF", -1, 101, 0, 0, 0},
        {"a folder that does not exist", "SETUP" + parent + "\\no such folder/USB/OFF", -1, 0, 0, 0, 0},
        {"a removal folder that does not exist", parent + "\\no such folder", -1, 101, 0, 0, 0},
        {"the longest token", tagged + "/USB/" + std::string(1023, 'O'), 0, 0, 1, 0, 0},
        {"one more than the longest token", tagged + "/USB/" + std::string(1024, 'O'), -1, 0, 0, -1, 0},
        {"the longest folder token, padded by spaces", spacedFolderToken(1023), 0, 0, 1, 0, 0},
        {"one more than the longest folder token", spacedFolderToken(1024), -1, 0, 0, -1, 0},
        {"the most tokens", tagged + "/USB/OFF/4/5/6/7/8/9/10", 0, 0, 1, 0, 0},
        {"one more than the most tokens", tagged + "/USB/OFF/4/5/6/7/8/9/10/11", -1, 0, 0, -1, 0},
        {"the longest string", ofLength(tagged + "/USB/OFF", 2047), 0, 0, 1, 0, 0},
        {"one more than the longest string", ofLength(tagged + "/USB/OFF", 2048), -1, 0, 0, -1, 0},
        {"bytes 0x80-0xFF after the folder", "SETUP" + package + "\x80\xE9\xFF/USB/OFF", -1, 0, 0, 0, 0},
        {"bytes 0x80-0xFF after the removal's folder", package + "\xE9\xFF", -1, 101, 0, 0, 0},
        {"bytes 0x80-0xFF as the tag", "\x80\xA0\xC3\xE9\xFF" + package + "\\/USB/OFF", 0, 0, 1, 0, 0},
        {"bytes 0x80-0xFF as the connection", tagged + "/\xD5SB/OFF", -1, 101, 0, 0, 0},
        {"quotes around the folder", "SETUP\"" + package + "\"/USB/OFF", -1, 0, 0, -1, 0},
        {"a quote after the folder", package + "\"", -1, 0, 0, -1, 0},
        {"64 KB", ofLength(tagged + "/USB/OFF", 65536), -1, 0, 0, -1, 0},
        {"64 KB of slashes", std::string(65536, '/'), -1, 0, 0, -1, 0},
    };
    for (const Case& c : cases) {
        const char* arguments = c.arguments ? c.arguments->c_str() : nullptr;
        Reset();
        const Outcome installed = RunEntry(install, arguments);
        EXPECT_EQ(installed.result, c.installResult) << c.what;
        EXPECT_EQ(installed.dialog, c.installDialog) << c.what;
        const auto calls = Calls();
        ASSERT_EQ(calls.size(), c.installCalls) << c.what;
        if (c.installCalls > 0) {
            EXPECT_EQ(calls[0].function, "InstallPrinter") << c.what;
            EXPECT_EQ(FieldText(calls[0].record, 1024, 1024), FaxFolder()) << c.what;
            EXPECT_EQ(Read(FaxFolder() + "\\Spoolmate.ini"), kIni) << c.what;
        } else {
            EXPECT_TRUE(FilesOf(FaxFolder()).empty()) << c.what;
        }
        ExpectDecoysKept(c.what);

        Reset();
        const Outcome removed = RunEntry(remove, arguments);
        EXPECT_EQ(removed.result, c.removeResult) << c.what;
        EXPECT_EQ(removed.dialog, 0) << c.what;
        EXPECT_EQ(Calls().size(), c.removeCalls) << c.what;
        // The package's temporary files go only when the package's library was reached.
        EXPECT_EQ(Exists(package + "\\a.tmp"), c.removeCalls == 0) << c.what;
        ExpectDecoysKept(c.what);
    }
}

// A quote cannot be part of a folder's name; in the package folder it would
// close the quoted program path early and start another program.
TEST_F(PortwiseHostile, AQuoteInThePackageFolderStartsNoOtherProgram)
{
    const std::string decoy = parent + "\\pkg.exe";
    ASSERT_TRUE(CopyFileA((package + "\\Portwise.exe").c_str(), decoy.c_str(), FALSE));
    EXPECT_EQ(RunEntry(install, ("SETUP" + decoy + "\"/USB/OFF").c_str()).result, -1);
    EXPECT_FALSE(ui::WaitUntil([&] { return Exists(parent + "\\portwise-commandline.txt"); }, 3000));
    ui::WaitUntil([&] { return DeleteFileA(decoy.c_str()) != FALSE; }, 2000);
}

TEST_F(PortwiseHostile, IniFilesOfEveryShape)
{
    Answer("InstallPrinter=2\r\n");
    using Fields = std::vector<std::pair<std::string, std::string>>;  // key, value in the record
    enum Verdict { kRead, kRefused, kEither };
    struct Case {
        std::string what;
        std::optional<std::string> ini;  // none: no file
        Verdict verdict;
        Fields fields;
    };
    const Fields nothingRead = {{"IDS_DriverName", ""}, {"TmpDepFiles", ""}, {"DefaultDataType", "RAW"}};
    const std::string longLine(100 * 1024, 'L');
    std::vector<Case> cases = {
        {"no file", std::nullopt, kRead, nothingRead},
        {"an empty file", "", kRead, nothingRead},
        {"another printer's section", "[PRINTER_Other FAX]\r\nIDS_DriverName=Other\r\n", kRead, nothingRead},
        {"no section", "IDS_DriverName=Loose\r\nDefaultDataType=EMF\r\n", kRead, nothingRead},
        {"the section in other case", "[printer_aurexa fax]\r\nIDS_DriverName=Lower\r\n", kRead,
         {{"IDS_DriverName", "Lower"}}},
        {"keys without '='", IniWith("IDS_DriverName\r\nPrintName=Printed\r\nMonitor\r\n"), kRead,
         {{"IDS_DriverName", ""}, {"PrintName", "Printed"}, {"Monitor", ""}}},
        {"an empty data type", IniWith("DefaultDataType=\r\n"), kRead, {{"DefaultDataType", ""}}},
        {"a key twice", IniWith("IDS_DriverName=First\r\nIDS_DriverName=Second\r\n"), kRead,
         {{"IDS_DriverName", "First"}}},
        {"a comment line of 100 KB", IniWith(";" + longLine + "\r\nIDS_DriverName=After\r\n"), kRead,
         {{"IDS_DriverName", "After"}}},
        {"an unread key of 100 KB", IniWith("Unread=" + longLine + "\r\nIDS_DriverName=After\r\n"), kRead,
         {{"IDS_DriverName", "After"}}},
        {"a read key of 100 KB", IniWith("IDS_DriverName=" + longLine + "\r\n"), kRefused, {}},
        {"UTF-16 with its mark", Utf16WithMark(kIni), kRead,
         {{"IDS_DriverName", "Aurexa FAX Driver"}, {"DriverFile", "aurexafx.dll"}}},
        {"a section twice", IniWith("IDS_DriverName=First\r\n") + IniWith("PrintName=Second\r\n"), kEither, {}},
        {"lines ended by CR alone", "[PRINTER_Aurexa FAX]\rIDS_DriverName=CR\rPrintName=Only\r", kEither, {}},
        {"garbage with NULs", Garbage(4096), kEither, {}},
        {"garbage with NULs, then the section", Garbage(4096) + "\r\n" + kIni, kEither, {}},
        {"a section name of 100 KB", "[" + longLine + "]\r\nIDS_DriverName=Long\r\n", kRead, nothingRead},
    };
    // Every text field that is read: its longest value is read whole, one more is refused.
    for (const DriverDescriptionKey& key : kDriverDescriptionKeyTable) {
        const std::size_t longest = std::min<std::size_t>(key.room - 1, 1023);
        cases.push_back({std::string(key.key) + " at its longest", IniWith(std::string(key.key) + "=" +
                                                                           std::string(longest, 'v') + "\r\n"),
                         kRead, {{key.key, std::string(longest, 'v')}}});
        cases.push_back({std::string(key.key) + " one longer", IniWith(std::string(key.key) + "=" +
                                                                       std::string(longest + 1, 'v') + "\r\n"),
                         kRefused, {}});
    }

    for (const Case& c : cases) {
        DeleteFileA((package + "\\Spoolmate.ini").c_str());
        if (c.ini)
            Write(package + "\\Spoolmate.ini", *c.ini);
        for (Entry entry : {install, remove}) {
            const bool installing = entry == install;
            const std::string what = c.what + (installing ? " (install)" : " (removal)");
            Reset();
            const Outcome outcome =
                RunEntry(entry, installing ? Arguments("/USB/OFF").c_str() : package.c_str());
            EXPECT_EQ(outcome.dialog, 0) << what;
            const auto calls = Calls();
            const bool refused = outcome.result == -1;
            if (c.verdict != kEither) {
                EXPECT_EQ(refused, c.verdict == kRefused) << what;
            }
            if (refused) {
                EXPECT_TRUE(calls.empty()) << what;
                EXPECT_TRUE(FilesOf(FaxFolder()).empty()) << what;
                EXPECT_TRUE(Exists(package + "\\a.tmp")) << what;
            } else {
                EXPECT_EQ(outcome.result, 0) << what;
                ASSERT_EQ(calls.size(), installing ? 1u : 2u) << what;
                const DriverDescription& record = calls[0].record;
                EXPECT_EQ(FieldText(record, 1024, 1024), FaxFolder()) << what;
                EXPECT_EQ(FieldText(record, 3744, 32), "Windows x64") << what;
                for (const DriverDescriptionKey& key : kDriverDescriptionKeyTable)
                    EXPECT_NE(FieldText(record, key.offset, key.room), "<unterminated>") << what << " " << key.key;
                for (const auto& [name, value] : c.fields) {
                    const DriverDescriptionKey& key = KeyNamed(name);
                    EXPECT_EQ(FieldText(record, key.offset, key.room), value) << what << " " << name;
                }
            }
            ExpectDecoysKept(what);
        }
    }
}

TEST_F(PortwiseHostile, TemporaryNamesNeverReachOutsideThePackage)
{
    std::string many;
    std::vector<std::string> first100, after100;
    for (int i = 0; i < 150; ++i) {
        many += std::to_string(i) + ",";
        (i < 100 ? first100 : after100).push_back(std::to_string(i));
    }
    struct Case {
        const char* what;
        std::string list;
        std::vector<std::string> deleted;  // package files that go
        std::vector<std::string> kept;     // package files that stay
    } cases[] = {
        {"the parent folder", "..\\outside.tmp,../outside.tmp,..,.\\..\\x.tmp", {}, {}},
        {"drive letters", "C:outside.tmp,C:\\outside.tmp,C:/outside.tmp,c:x.tmp", {}, {}},
        {"absolute paths", "\\outside.tmp,/outside.tmp,\\x.tmp", {}, {}},
        {"UNC and device paths", "\\\\?\\C:\\outside.tmp,\\\\.\\C:\\outside.tmp,//?/C:/outside.tmp", {}, {}},
        {"wildcards", "*.tmp,?.tmp,keep*,*,*.*", {}, {"keep.tmp", "k.tmp"}},
        {"streams and devices", "keep.tmp::$DATA,keep.tmp:x,NUL,CON", {}, {"keep.tmp"}},
        {"a file in a subfolder", "sub\\inner.tmp,sub/inner.tmp", {}, {"sub\\inner.tmp"}},
        {"two dots inside a name", "a..b.tmp", {}, {"a..b.tmp"}},
        {"nineteen and twenty characters", "nineteen_chars_.tmp,twenty_characters.tm", {"nineteen_chars_.tmp"},
         {"twenty_characters.tm", "twenty_characters.t"}},
        {"more names than the table holds", many, first100, after100},
        {"an empty list", "", {}, {"keep.tmp"}},
        {"only commas", ",,,,", {}, {"keep.tmp"}},
    };
    CreateDirectoryA((package + "\\sub").c_str(), nullptr);
    for (const Case& c : cases) {
        Write(package + "\\Spoolmate.ini", IniWith("TmpDepFiles=" + c.list + "\r\n"));
        for (const auto* names : {&c.deleted, &c.kept})
            for (const std::string& name : *names)
                Write(package + "\\" + name, "temporary");
        Reset();
        EXPECT_EQ(RunEntry(remove, package.c_str()).result, 0) << c.what;
        EXPECT_EQ(Calls().size(), 2u) << c.what;
        for (const std::string& name : c.deleted)
            EXPECT_FALSE(Exists(package + "\\" + name)) << c.what << ": " << name;
        for (const std::string& name : c.kept)
            EXPECT_EQ(Read(package + "\\" + name), "temporary") << c.what << ": " << name;
        EXPECT_TRUE(Exists(package + "\\Spoolmate.dll")) << c.what;
        ExpectDecoysKept(c.what);
        for (const std::string& name : c.kept)
            DeleteFileA((package + "\\" + name).c_str());
    }
    RemoveDirectoryA((package + "\\sub").c_str());
}

TEST_F(PortwiseHostile, PrinterSetupLibrariesThatCannotServe)
{
    Answer("InstallPrinter=2\r\nCheckPrinterInstalled=1\r\n");
    const std::string target = package + "\\Spoolmate.dll";
    const std::string standin = Read(ProgramFolderA() + "package-sample\\Spoolmate.dll");
    ASSERT_GT(standin.size(), 4096u);
    auto variant = [&](const char* name) {
        return [&, name] { CopyFileA((ProgramFolderA() + name).c_str(), target.c_str(), FALSE); };
    };
    struct Case {
        const char* what;
        std::function<void()> make;
        int installResult;
        std::size_t installCalls;
        std::size_t removeCalls;  // the removal answers 0 whatever the library
    } cases[] = {
        {"missing", [] {}, -1, 0, 0},
        {"a text file", [&] { Write(target, "This is not a library.\r\n"); }, -1, 0, 0},
        {"zero bytes", [&] { Write(target, ""); }, -1, 0, 0},
        {"its headers only", [&] { Write(target, standin.substr(0, 1024)); }, -1, 0, 0},
        {"cut in half", [&] { Write(target, standin.substr(0, standin.size() / 2)); }, -1, 0, 0},
        {"a folder", [&] { CreateDirectoryA(target.c_str(), nullptr); }, -1, 0, 0},
        {"no functions", variant("spoolmate_no_functions.dll"), -1, 0, 0},
        {"no InstallPrinter", variant("spoolmate_without_install.dll"), -1, 0, 2},
        {"no UninstallPrinter", variant("spoolmate_without_uninstall.dll"), 0, 1, 1},
        {"only InstallPrinter", variant("spoolmate_install_only.dll"), 0, 1, 0},
    };
    // A pass over every case, twice more after it; the first makes what the
    // process keeps for good, and the others must not add handles.
    int handlesBefore = 0;
    for (int pass = 0; pass < 3; ++pass) {
        if (pass == 1)
            handlesBefore = ui::OpenHandles();
        for (const Case& c : cases) {
            DeleteFileA(target.c_str());
            RemoveDirectoryA(target.c_str());
            c.make();
            Reset();
            const Outcome installed = RunEntry(install, Arguments("/USB/OFF").c_str());
            EXPECT_EQ(installed.result, c.installResult) << c.what;
            EXPECT_EQ(installed.dialog, 0) << c.what;
            EXPECT_EQ(Calls().size(), c.installCalls) << c.what;
            Reset();
            EXPECT_EQ(RunEntry(remove, package.c_str()).result, 0) << c.what;
            EXPECT_EQ(Calls().size(), c.removeCalls) << c.what;
            // The temporary files go whatever the library could do.
            EXPECT_FALSE(Exists(package + "\\a.tmp")) << c.what;
            ExpectDecoysKept(c.what);
        }
    }
    EXPECT_GT(handlesBefore, 0);
    EXPECT_LE(ui::OpenHandles(), handlesBefore);
    RemoveDirectoryA(target.c_str());
}
