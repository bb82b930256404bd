/*
 * Sets up a package folder under the temp path, loads the library under test and finds its two
 * entry points, then cleans up after each test. A test writes replies with Answer before it calls
 * an entry, and reads the recorded driver calls back with Calls. The free functions serve files,
 * registry keys, dialogs and thread counts. The folders and the ports key are shared by all tests,
 * so leftovers of one would show in the next.
 */
#include "tests/windows/portwise_fixture.h"

#include <shlobj.h>
#include <tlhelp32.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>

#include "tests/support/ui_driver.h"
#include "tools/common/folder_files.h"

namespace portwise_test {

std::string FaxFolder()
{
    char programFiles[MAX_PATH] = {};
    SHGetSpecialFolderPathA(nullptr, programFiles, CSIDL_PROGRAM_FILES, FALSE);
    return std::string(programFiles) + "\\Generic\\Aurexa\\Fax";
}

void Write(const std::string& path, const std::string& bytes)
{
    // The temporary stream closes at the end of the statement, so the bytes are on file when the
    // function returns. Binary mode keeps each "\r\n" as written.
    std::ofstream(path.c_str(), std::ios::binary) << bytes;
}

std::string Read(const std::string& path)
{
    // A missing file reads as an empty string, the same as an empty one; Exists tells them apart.
    std::ifstream file(path.c_str(), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

bool Exists(const std::string& path)
{
    return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

void EmptyFolder(const std::string& folder)
{
    for (const std::string& name : FilesOf(folder)) {
        // DeleteFileA refuses a read-only file, so the attribute is cleared first.
        SetFileAttributesA((folder + "\\" + name).c_str(), FILE_ATTRIBUTE_NORMAL);
        DeleteFileA((folder + "\\" + name).c_str());
    }
}

HWND WaitForInstallerDialog()
{
    return ui::WaitForWindow(L"Aurexa FAX", ui::kTimeoutMs, L"#32770");
}

std::wstring ItemText(HWND dialog, int id)
{
    return ui::WindowText(GetDlgItem(dialog, id));
}

int ThreadsOfThisProcess()
{
    // The thread snapshot covers the whole system whatever process id is given, hence the owner
    // check in the loop. The calling thread is counted too.
    HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPTHREAD, 0);
    THREADENTRY32 entry = {};
    entry.dwSize = sizeof entry;
    int count = 0;
    for (BOOL more = Thread32First(snapshot, &entry); more; more = Thread32Next(snapshot, &entry))
        count += entry.th32OwnerProcessID == GetCurrentProcessId() ? 1 : 0;
    CloseHandle(snapshot);
    return count;
}

void DeletePortsKey()
{
    RegDeleteTreeA(HKEY_LOCAL_MACHINE, kPortsKey);
}

void AddPortKey(const std::string& name)
{
    HKEY key = nullptr;
    // Creates the missing levels of the path as well, so this works right after DeletePortsKey.
    RegCreateKeyA(HKEY_LOCAL_MACHINE, (std::string(kPortsKey) + "\\" + name).c_str(), &key);
    RegCloseKey(key);
}

// TmpDepFiles mixes plain names with an empty entry, a path that climbs out of the folder and a
// drive-relative one. Seen from the package folder, "..\outside.tmp" lies in `parent`, where
// TearDown deletes it.
const char kIni[] =
    "[PRINTER_Aurexa FAX]\r\nIDS_DriverName=Aurexa FAX Driver\r\nIDS_USBString=USBPRINT\\AurexaFAX\r\n"
    "PrintName=Aurexa FAX\r\nDriverFile=aurexafx.dll\r\nTmpDepFiles=a.tmp,,b.tmp,..\\outside.tmp,C:x.tmp\r\n";

// The build with shortened pauses beside the tests, or the library that
// PORTWISE_TEST_LIBRARY names (the shipped one, for the 32-bit tests).
std::string LibraryPath()
{
#ifdef PORTWISE_TEST_LIBRARY
    std::string path = PORTWISE_TEST_LIBRARY;
    // LoadLibrary expects backslashes in a path, while the macro's path may come with forward
    // slashes.
    std::replace(path.begin(), path.end(), '/', '\\');
    return path;
#else
    return ProgramFolderA() + "quick\\Portwise.dll";
#endif
}

void PortwiseTest::SetUp()
{
    char temp[MAX_PATH] = {};
    GetTempPathA(MAX_PATH, temp);
    parent = std::string(temp) + "portwise-test";
    CreateDirectoryA(parent.c_str(), nullptr);
    package = parent + "\\pkg with space";
    CreateDirectoryA(package.c_str(), nullptr);
    // Also drops the answers and recorded calls of an earlier test, which Calls would otherwise
    // return again.
    EmptyFolder(package);
    const std::string sample = ProgramFolderA() + "package-sample";
    // A program started by an earlier test may still be running from here.
    for (const char* name : {"Spoolmate.dll", "Portwise.exe"}) {
        const std::string from = sample + "\\" + name, to = package + "\\" + name;
        ASSERT_TRUE(ui::WaitUntil([&] { return CopyFileA(from.c_str(), to.c_str(), FALSE) != FALSE; })) << name;
    }
    Write(package + "\\Spoolmate.ini", kIni);
    EmptyFolder(FaxFolder());
    // Works only on an empty folder, so it follows EmptyFolder; the test then starts with no fax
    // folder.
    RemoveDirectoryA(FaxFolder().c_str());
    library = LoadLibraryA(LibraryPath().c_str());
    // A failed ASSERT here skips the test body but not TearDown, which is why TearDown checks
    // `guard` and `library` for null.
    ASSERT_NE(library, nullptr);
    guard = std::make_unique<ui::FaultGuard>(library);
    install = reinterpret_cast<Entry>(reinterpret_cast<void*>(GetProcAddress(library, "PortwiseMain")));
    remove = reinterpret_cast<Entry>(reinterpret_cast<void*>(GetProcAddress(library, "UnportwiseMain")));
    ASSERT_NE(install, nullptr);
    ASSERT_NE(remove, nullptr);
}

void PortwiseTest::TearDown()
{
    // The guard was made for the loaded module, so it is read and released before FreeLibrary.
    if (guard != nullptr) {
        EXPECT_TRUE(ui::NoFaults(*guard));
        guard.reset();
    }
    if (library != nullptr)
        FreeLibrary(library);
    EmptyFolder(package);
    EmptyFolder(FaxFolder());
    for (const char* name : {"\\pkg.exe", "\\portwise-commandline.txt", "\\portwise-program-bits.txt", "\\outside.tmp"})
        DeleteFileA((parent + name).c_str());
}

void PortwiseTest::Answer(const std::string& answers)
{
    // Replaces the whole file, so each call must carry every answer the test still needs.
    Write(package + "\\spoolmate-answers.ini", "[answers]\r\n" + answers);
}

std::vector<Call> PortwiseTest::Calls() const
{
    std::vector<Call> calls;
    const std::string bytes = Read(package + "\\spoolmate-calls.bin");
    // Each record is a 32-byte, zero-terminated function name followed by a DriverDescription.
    // Only whole records are taken: a file of two records and 5 more bytes gives two calls, and a
    // missing file gives none.
    for (std::size_t at = 0; at + 32 + sizeof(DriverDescription) <= bytes.size(); at += 32 + sizeof(DriverDescription)) {
        Call call;
        call.function = std::string(bytes.c_str() + at);
        std::memcpy(&call.record, bytes.data() + at + 32, sizeof call.record);
        calls.push_back(call);
    }
    return calls;
}

void PortwiseTest::ForgetCalls() const
{
    DeleteFileA((package + "\\spoolmate-calls.bin").c_str());
}

std::string PortwiseTest::ProgramCommandLine(DWORD waitMs) const
{
    const std::string path = package + "\\portwise-commandline.txt";
    // The wait's result is not checked; if the file never appears, the function returns an empty
    // string.
    ui::WaitUntil([&] { return Exists(path); }, waitMs);
    // The file exists before its text is complete, so the writer gets a moment to finish.
    Sleep(100);
    return Read(path);
}

}  // namespace portwise_test
