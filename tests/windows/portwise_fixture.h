// The installer library under Wine with a driver package of its own: the
// build with shortened pauses, a package folder holding the recording
// stand-ins for "Spoolmate.dll" and "Portwise.exe" and a "Spoolmate.ini",
// an empty fax data folder, and a fault guard on the library for every test.
#pragma once
#include <windows.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "portwise/driver_description.h"
#include "tests/support/fault_guard.h"
#include "tools/common/folder_files.h"

namespace portwise_test {

using Entry = int(WINAPI*)(HWND, DWORD, const char*);

// The fax data folder that the installer copies the package into.
std::string FaxFolder();
// The installer library that the tests load.
std::string LibraryPath();
void Write(const std::string& path, const std::string& bytes);
std::string Read(const std::string& path);
bool Exists(const std::string& path);
// Deletes every file of the folder, read-only ones too.
void EmptyFolder(const std::string& folder);

// The standard TCP/IP port monitor's ports, one subkey each.
constexpr char kPortsKey[] = "SYSTEM\\CurrentControlSet\\Control\\Print\\Monitors\\Standard TCP/IP Port\\Ports";
void DeletePortsKey();
void AddPortKey(const std::string& name);

// The installer's dialog on the screen, once it shows (null after the timeout).
HWND WaitForInstallerDialog();
std::wstring ItemText(HWND dialog, int id);
int ThreadsOfThisProcess();

// One call that the stand-in "Spoolmate.dll" recorded.
struct Call {
    std::string function;
    DriverDescription record;
};

// The package's "Spoolmate.ini" unless a test writes its own.
extern const char kIni[];

class PortwiseTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Answers of the stand-in library ("InstallPrinter=2\r\n"...); 1 for a function not named.
    void Answer(const std::string& answers);
    // What the stand-in library recorded, in order; ForgetCalls starts afresh.
    std::vector<Call> Calls() const;
    void ForgetCalls() const;
    // What the program "Portwise.exe" was started with; empty when it was not.
    std::string ProgramCommandLine(DWORD waitMs = 5000) const;
    // PortwiseMain's argument string for this package: the tag, the folder, a backslash, `rest`.
    std::string Arguments(const std::string& rest) const { return "SETUP" + package + "\\" + rest; }

    std::string parent, package;
    HMODULE library = nullptr;
    Entry install = nullptr;
    Entry remove = nullptr;
    std::unique_ptr<ui::FaultGuard> guard;  // on the library, from SetUp to TearDown
};

}  // namespace portwise_test
