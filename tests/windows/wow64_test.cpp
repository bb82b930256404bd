// The shipped 32-bit installer library on 64-bit Windows (WoW64), as the
// 32-bit setup program loads it: what the installer sees there and does.
// The program files folder is the one for 32-bit programs, the description
// says "Windows x64", the package's 64-bit program is started, the port list
// is read from HKLM\SYSTEM (which WoW64 does not redirect), and the USB wait
// runs its worker thread.
#include <windows.h>
#include <shlobj.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "portwise/driver_description.h"
#include "tests/support/ui_driver.h"
#include "tests/windows/portwise_fixture.h"
#include "tools/common/folder_files.h"

using namespace portwise_test;

namespace {

constexpr char kFaxFolderX86[] = "C:\\Program Files (x86)\\Generic\\Aurexa\\Fax";
constexpr char kFaxFolderX64[] = "C:\\Program Files\\Generic\\Aurexa\\Fax";

// A port subkey written through the 64-bit view of the registry.
void AddPortKeyIn64BitView(const std::string& name)
{
    // RegCreateKeyExA opens a key that already exists, so adding the same name twice succeeds too.
    // If the call fails, ASSERT_EQ returns from this helper alone: the close below is skipped and
    // the calling test carries on with its failure recorded.
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyExA(HKEY_LOCAL_MACHINE, (std::string(kPortsKey) + "\\" + name).c_str(), 0, nullptr, 0,
                              KEY_WRITE | KEY_WOW64_64KEY, nullptr, &key, nullptr),
              ERROR_SUCCESS);
    RegCloseKey(key);
}

// Starts each test without the 64-bit fax folder, so that finding it afterwards can only mean that
// the run under test made it.
class Wow64Installer : public PortwiseTest {
protected:
    void SetUp() override
    {
        PortwiseTest::SetUp();
        // RemoveDirectoryA removes only an empty folder, so the files have to go first. Its result
        // is not checked, because a folder that was never there is just as good.
        EmptyFolder(kFaxFolderX64);
        RemoveDirectoryA(kFaxFolderX64);
    }
};

// A plain TEST without the fixture: it checks the conditions that the other tests' expectations
// rest on, without installing anything. A 64-bit build stops at the static_assert, and a run on
// 32-bit Windows fails at IsWow64Process's answer.
TEST(Wow64Platform, TheTestsRunAsA32BitProgramOn64BitWindows)
{
    static_assert(sizeof(void*) == 4, "a 32-bit build");
    BOOL wow64 = FALSE;
    ASSERT_TRUE(IsWow64Process(GetCurrentProcess(), &wow64));
    EXPECT_TRUE(wow64);
    // Under WoW64 GetSystemInfo describes the emulated x86 processor and GetNativeSystemInfo the
    // real one, so the two must differ here.
    SYSTEM_INFO system = {}, native = {};
    GetSystemInfo(&system);
    GetNativeSystemInfo(&native);
    EXPECT_EQ(system.wProcessorArchitecture, PROCESSOR_ARCHITECTURE_INTEL);
    EXPECT_EQ(native.wProcessorArchitecture, PROCESSOR_ARCHITECTURE_AMD64);
    char programFiles[MAX_PATH] = {};
    ASSERT_TRUE(SHGetSpecialFolderPathA(nullptr, programFiles, CSIDL_PROGRAM_FILES, FALSE));
    EXPECT_STREQ(programFiles, "C:\\Program Files (x86)");
}

TEST_F(Wow64Installer, TheShippedLibraryIsTheOneUnderTest)
{
    char loaded[MAX_PATH] = {};
    ASSERT_NE(GetModuleFileNameA(library, loaded, MAX_PATH), 0u);
    EXPECT_EQ(lstrcmpiA(loaded, LibraryPath().c_str()), 0) << loaded;
    // A module handle is the address where the image is mapped, so its headers can be read in
    // place: the DOS header's e_lfanew is the offset from there to the NT headers.
    const auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(library);
    const auto* nt = reinterpret_cast<const IMAGE_NT_HEADERS*>(reinterpret_cast<const BYTE*>(library) + dos->e_lfanew);
    EXPECT_EQ(nt->FileHeader.Machine, IMAGE_FILE_MACHINE_I386);
    // The shipped library has no seam for the tests.
    EXPECT_EQ(GetProcAddress(library, "ReplaceAddPortForTests"), nullptr);
}

TEST_F(Wow64Installer, InstallsIntoTheProgramFilesFolderFor32BitProgramsAndStartsThe64BitProgram)
{
    Answer("InstallPrinter=1\r\n");
    Write(package + "\\fax data.txt", "data");
    EXPECT_EQ(install(nullptr, 0, Arguments("/USB/OFF").c_str()), 0);
    const auto calls = Calls();
    ASSERT_EQ(calls.size(), 1u);
    const DriverDescription& record = calls[0].record;
    EXPECT_EQ(calls[0].function, "InstallPrinter");
    EXPECT_EQ(std::string(record.faxFolder), kFaxFolderX86);
    EXPECT_EQ(std::string(record.environment), "Windows x64");
    EXPECT_EQ(Read(std::string(kFaxFolderX86) + "\\fax data.txt"), "data");
    // Both sides matter: the file has to arrive in the x86 folder, and the 64-bit folder, removed
    // in SetUp, must not have come back.
    EXPECT_FALSE(Exists(kFaxFolderX64));

    // "Portwise.exe", the package's 64-bit program, started as a 64-bit program.
    EXPECT_EQ(ProgramCommandLine(), "\"" + package + "\\Portwise.exe\" USBPRINT\\AurexaFAX");
    EXPECT_EQ(Read(package + "\\portwise-program-bits.txt"), "64");

    // The removal hands the same folder and environment.
    ForgetCalls();
    // The installation's calls were forgotten just above, so the single call expected below can
    // only come from the removal.
    Answer("CheckPrinterInstalled=0\r\n");
    EXPECT_EQ(remove(nullptr, 0, package.c_str()), 0);
    const auto removal = Calls();
    ASSERT_EQ(removal.size(), 1u);
    EXPECT_EQ(std::string(removal[0].record.faxFolder), kFaxFolderX86);
    EXPECT_EQ(std::string(removal[0].record.environment), "Windows x64");
    EXPECT_FALSE(Exists(kFaxFolderX64));
}

TEST_F(Wow64Installer, ThePortListIsReadFromTheSystemKeyThatIsNotRedirected)
{
    Answer("InstallPrinter=1\r\n");
    // Ports left from before would show up in the exact list compared below. B is added before A,
    // so the expected order, A then B, is not the order of creation.
    DeletePortsKey();
    AddPortKeyIn64BitView("WowPortB");
    AddPortKeyIn64BitView("WowPortA");
    std::vector<std::wstring> listed;
    // The first function blocks inside the installer while the second works its dialog. `listed`
    // is filled by the second and compared only after RunModal has returned.
    const INT_PTR result = ui::RunModal(
        [&] { return static_cast<INT_PTR>(install(nullptr, 0, Arguments("/NET").c_str())); },
        [&] {
            HWND dialog = WaitForInstallerDialog();
            ASSERT_NE(dialog, nullptr);
            HWND list = GetDlgItem(dialog, 1004);
            DWORD_PTR count = 0;
            // On a timeout `count` stays 0, the loop reads nothing and the comparison of the list
            // fails instead of the test hanging.
            SendMessageTimeoutW(list, CB_GETCOUNT, 0, 0, SMTO_NORMAL, ui::kTimeoutMs, &count);
            for (int i = 0; i < static_cast<int>(count); ++i) {
                wchar_t item[128] = {};
                SendMessageW(list, CB_GETLBTEXT, i, reinterpret_cast<LPARAM>(item));
                listed.push_back(item);
            }
            // No entry is selected before OK, so the port recorded below, WowPortB, is the one the
            // dialog itself had chosen.
            ui::Click(GetDlgItem(dialog, IDOK));
        });
    EXPECT_EQ(result, 0);
    EXPECT_EQ(listed, (std::vector<std::wstring>{L"FILE:", L"WowPortA", L"WowPortB"}));
    const auto calls = Calls();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].record.connectionType, 1);
    EXPECT_EQ(std::string(calls[0].record.portName), "WowPortB");
    EXPECT_EQ(std::string(calls[0].record.faxFolder), kFaxFolderX86);
    DeletePortsKey();
}

TEST_F(Wow64Installer, TheUsbWaitRunsItsWorkerThreadUntilCancelled)
{
    Answer("InstallPrinter=1\r\n");
    // Taken before RunModal, which adds a thread of its own to drive the dialog.
    const int threadsBefore = ThreadsOfThisProcess();
    int threadsDuringWait = 0;
    std::wstring waitText;
    const INT_PTR result = ui::RunModal(
        [&] { return static_cast<INT_PTR>(install(nullptr, 0, Arguments("/USB").c_str())); },
        [&] {
            HWND wait = WaitForInstallerDialog();
            ASSERT_NE(wait, nullptr);
            waitText = ItemText(wait, 1008);
            // This driving thread, and the wait's worker.
            threadsDuringWait = ThreadsOfThisProcess();
            ui::Click(GetDlgItem(wait, IDCANCEL));
        });
    EXPECT_EQ(result, -2);
    EXPECT_EQ(waitText, L"Please make sure the printer is connected to the USB port and powered on.");
    // With 3 threads before, at least 5 are expected during the wait. It is a lower bound because
    // the system may start threads of its own for a dialog. Afterwards the count must be exactly
    // the earlier one, so a worker that outlives the cancelled wait fails the test.
    EXPECT_GE(threadsDuringWait, threadsBefore + 2);
    EXPECT_EQ(ThreadsOfThisProcess(), threadsBefore);
    // The package's program is expected to have run although the installation ended with the
    // cancel result.
    EXPECT_EQ(Read(package + "\\portwise-program-bits.txt"), "64");
}

}  // namespace
