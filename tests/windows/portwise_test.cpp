// The installer's flows under Wine, with the recording stand-ins for the
// package's "Spoolmate.dll" and "Portwise.exe": what the printer-setup
// library is handed, the results, the program's command line, the copies
// into the fax data folder, the removal, and every refusal of outside input.
// The library is the build with shortened pauses.
#include <windows.h>
#include <shlobj.h>
#include <tlhelp32.h>
#include <winspool.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "portwise/driver_description.h"
#include "tests/support/open_handles.h"
#include "tests/support/ui_driver.h"
#include "tests/windows/portwise_fixture.h"
#include "tools/common/spooler_printer.h"

using namespace portwise_test;

namespace {

// The unattended path: "/USB" names the connection and "/OFF" drops the wait for the device, so no
// dialog opens and install can be called directly on this thread. One run checks the record, the
// started program and the copies; a second run checks copying over files that are already there.
TEST_F(PortwiseTest, UsbWithoutWaitInstallsAndHandsTheDescription)
{
    Answer("InstallPrinter=1\r\n");
    Write(package + "\\fax data.txt", "data");
    Write(package + "\\readonly.txt", "read only");
    // CopyFile carries the read-only attribute over to the copy, so the attribute check further
    // down shows that the installer clears it.
    SetFileAttributesA((package + "\\readonly.txt").c_str(), FILE_ATTRIBUTE_READONLY);
    CreateDirectoryA((package + "\\sub").c_str(), nullptr);
    Write(package + "\\sub\\inner.txt", "not copied");

    // A decoy that an unquoted program path would start: "...\pkg" + ".exe".
    const std::string decoy = parent + "\\pkg.exe";
    ASSERT_TRUE(CopyFileA((package + "\\Portwise.exe").c_str(), decoy.c_str(), FALSE));
    DeleteFileA((parent + "\\portwise-commandline.txt").c_str());

    // The spaces around "USB" are deliberate: tokens are trimmed before they are compared, so this
    // must act like "/USB/OFF".
    EXPECT_EQ(install(nullptr, 0, Arguments("/ USB /OFF").c_str()), 0);
    const auto calls = Calls();
    // This must be an assertion that ends the test, because calls[0] is read next and would be out
    // of range on an empty list.
    ASSERT_EQ(calls.size(), 1u);
    const DriverDescription& record = calls[0].record;
    EXPECT_EQ(calls[0].function, "InstallPrinter");
    EXPECT_EQ(std::string(record.faxFolder), FaxFolder());
    EXPECT_EQ(std::string(record.environment), "Windows x64");
    EXPECT_EQ(std::string(record.driverName), "Aurexa FAX Driver");
    EXPECT_EQ(std::string(record.usbString), "USBPRINT\\AurexaFAX");
    EXPECT_EQ(std::string(record.driverFile), "aurexafx.dll");
    EXPECT_EQ(std::string(record.defaultDataType), "RAW");
    EXPECT_EQ(std::string(record.helpFile), "");
    // A USB installation has no port to name, so portName stays empty and connectionType is 0; the
    // port dialog's test below expects 1 and a name.
    EXPECT_EQ(std::string(record.portName), "");
    EXPECT_EQ(record.connectionType, 0);
    EXPECT_EQ(record.setAsDefault, 0);
    // The program's path is quoted: the package folder holds a space.
    EXPECT_EQ(ProgramCommandLine(), "\"" + package + "\\Portwise.exe\" USBPRINT\\AurexaFAX");
    // Checked only after ProgramCommandLine has waited for the real program, so a decoy started in
    // its place would have had time to leave its file.
    EXPECT_EQ(GetFileAttributesA((parent + "\\portwise-commandline.txt").c_str()), INVALID_FILE_ATTRIBUTES);
    // Retried for up to two seconds, since Windows does not delete an executable that is still
    // running.
    ui::WaitUntil([&] { return DeleteFileA(decoy.c_str()) != FALSE; }, 2000);

    // Every file copied and made normal; the subfolder left out.
    const auto copied = FilesOf(FaxFolder());
    EXPECT_NE(std::find(copied.begin(), copied.end(), "fax data.txt"), copied.end());
    EXPECT_NE(std::find(copied.begin(), copied.end(), "Spoolmate.ini"), copied.end());
    EXPECT_EQ(std::find(copied.begin(), copied.end(), "inner.txt"), copied.end());
    // A missing copy fails here too: INVALID_FILE_ATTRIBUTES has every bit set, so the masked
    // value would be 1 and not 0.
    EXPECT_EQ(GetFileAttributesA((FaxFolder() + "\\readonly.txt").c_str()) & FILE_ATTRIBUTE_READONLY, 0u);
    SetFileAttributesA((package + "\\readonly.txt").c_str(), FILE_ATTRIBUTE_NORMAL);
    // RemoveDirectory takes only an empty folder, so the inner file has to go first.
    DeleteFileA((package + "\\sub\\inner.txt").c_str());
    RemoveDirectoryA((package + "\\sub").c_str());

    // A second installation replaces the copies and leaves other files be.
    Write(FaxFolder() + "\\kept.txt", "other");
    Write(package + "\\fax data.txt", "newer data");
    // CopyFile fails on a read-only target, so "newer data" can arrive only if the installer deals
    // with the attribute before it copies.
    SetFileAttributesA((FaxFolder() + "\\fax data.txt").c_str(), FILE_ATTRIBUTE_READONLY);  // made writable again
    ForgetCalls();
    EXPECT_EQ(install(nullptr, 0, Arguments("/USB/OFF").c_str()), 0);
    EXPECT_EQ(Read(FaxFolder() + "\\fax data.txt"), "newer data");
    EXPECT_EQ(Read(FaxFolder() + "\\kept.txt"), "other");
    EXPECT_EQ(GetFileAttributesA((FaxFolder() + "\\fax data.txt").c_str()) & FILE_ATTRIBUTE_READONLY, 0u);
}

TEST_F(PortwiseTest, TheLibrarysAnswerDecidesTheResult)
{
    // 0: failure, though the program is started all the same on x64.
    Answer("InstallPrinter=0\r\n");
    EXPECT_EQ(install(nullptr, 0, Arguments("/USB/OFF").c_str()), -1);
    EXPECT_FALSE(ProgramCommandLine().empty());
    // 2: installed, and no wait for the USB device even without "OFF".
    Answer("InstallPrinter=2\r\n");
    // Called without a second thread to drive windows: if answer 2 did open the wait dialog,
    // nobody would be there to cancel it.
    EXPECT_EQ(install(nullptr, 0, Arguments("/USB").c_str()), 0);
    // The calls are not forgotten between the two runs, so two means one InstallPrinter from each.
    EXPECT_EQ(Calls().size(), 2u);
}

// The removal takes the bare package folder, without the "SETUP" tag. It asks
// CheckPrinterInstalled first and calls UninstallPrinter only when the answer is not 0; the
// temporary files are deleted from the package folder alone.
TEST_F(PortwiseTest, RemovalChecksFirstAndDeletesOnlyPlainTemporaryNames)
{
    for (const char* name : {"a.tmp", "b.tmp"})
        Write(package + "\\" + name, "temporary");
    // This decoy lies in the package's parent, where a name beginning with "..\" would lead, and
    // must survive while a.tmp and b.tmp go.
    Write(parent + "\\outside.tmp", "must stay");
    Answer("CheckPrinterInstalled=1\r\n");
    // Here the folder ends in a backslash and in the second removal below it does not; both forms
    // have to work.
    EXPECT_EQ(remove(nullptr, 0, (package + "\\").c_str()), 0);
    auto calls = Calls();
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].function, "CheckPrinterInstalled");
    EXPECT_EQ(calls[1].function, "UninstallPrinter");
    EXPECT_EQ(std::string(calls[0].record.faxFolder), FaxFolder());  // the folder chain made again
    EXPECT_NE(GetFileAttributesA(FaxFolder().c_str()), INVALID_FILE_ATTRIBUTES);
    EXPECT_EQ(std::string(calls[0].record.environment), "Windows x64");
    EXPECT_EQ(std::string(calls[0].record.driverName), "Aurexa FAX Driver");
    // The removal asks for no connection or port, so these two fields keep their empty values.
    EXPECT_EQ(calls[0].record.connectionType, 0);
    EXPECT_EQ(std::string(calls[0].record.portName), "");
    EXPECT_EQ(GetFileAttributesA((package + "\\a.tmp").c_str()), INVALID_FILE_ATTRIBUTES);
    EXPECT_EQ(GetFileAttributesA((package + "\\b.tmp").c_str()), INVALID_FILE_ATTRIBUTES);
    EXPECT_EQ(Read(parent + "\\outside.tmp"), "must stay");
    DeleteFileA((parent + "\\outside.tmp").c_str());

    // Nothing installed: only the check.
    ForgetCalls();
    Answer("CheckPrinterInstalled=0\r\n");
    EXPECT_EQ(remove(nullptr, 0, package.c_str()), 0);
    calls = Calls();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].function, "CheckPrinterInstalled");
}

// Each case must be refused as a whole: result -1, no call to the printer-setup library and no
// file copied. Input that is too long is not cut to fit and then used.
TEST_F(PortwiseTest, OutsideInputThatDoesNotFitIsRefusedBeforeAnythingHappens)
{
    Write(package + "\\fax data.txt", "data");
    // The first case's folder token passes 1100 characters, where 1023 is the longest accepted.
    // The second has eleven tokens, the folder, USB, OFF and 4 to 11, where ten are accepted. The
    // third gives Processor a value of 40 characters. Only one thing is wrong in each case, so the
    // refusal can be traced to it.
    struct Case {
        const char* what;
        std::string arguments;
        std::string ini;
    } cases[] = {
        {"a token longer than its buffer", "SETUP" + package + "\\" + std::string(1100, 'x') + "/USB/OFF", kIni},
        {"more tokens than the table holds", Arguments("/USB/OFF/4/5/6/7/8/9/10/11"), kIni},
        {"an INI value longer than its field", Arguments("/USB/OFF"),
         std::string(kIni) + "Processor=" + std::string(40, 'p') + "\r\n"},
    };
    for (const Case& c : cases) {
        // Written anew for each case, so the two argument cases run with a good INI and can fail
        // only because of their arguments.
        Write(package + "\\Spoolmate.ini", c.ini);
        EXPECT_EQ(install(nullptr, 0, c.arguments.c_str()), -1) << c.what;
        EXPECT_TRUE(Calls().empty()) << c.what;
        EXPECT_TRUE(FilesOf(FaxFolder()).empty()) << c.what;
    }
    // A null argument string is refused by both entry points, and here the removal answers -1 too,
    // unlike its 0 for a library that is missing.
    EXPECT_EQ(install(nullptr, 0, nullptr), -1);
    EXPECT_EQ(remove(nullptr, 0, nullptr), -1);
}

// The two entry points differ on purpose of the caller's result: an installation without the
// library has failed and answers -1, while a removal answers 0 whatever the library could do.
TEST_F(PortwiseTest, AMissingPrinterSetupLibraryIsAFailureNotACrash)
{
    DeleteFileA((package + "\\Spoolmate.dll").c_str());
    EXPECT_EQ(install(nullptr, 0, Arguments("/USB/OFF").c_str()), -1);
    EXPECT_EQ(remove(nullptr, 0, package.c_str()), 0);
}

}  // namespace

// ---------------------------------------------------------------------------
// The dialogs, driven by messages from a second thread.

namespace {

// The dialog belongs to another thread, so the message is sent with a timeout and a stuck dialog
// cannot block the driver for good. The state starts at 0, so a control that does not exist reads
// as not ticked.
bool Ticked(HWND dialog, int id)
{
    DWORD_PTR state = 0;
    SendMessageTimeoutW(GetDlgItem(dialog, id), BM_GETCHECK, 0, 0, SMTO_NORMAL, ui::kTimeoutMs, &state);
    return state == BST_CHECKED;
}

// Stand-ins for the standard TCP/IP port monitor's wizard.
BOOL WINAPI WizardAddsPortC(LPSTR, HWND, LPSTR monitor)
{
    if (std::string(monitor) != "Standard TCP/IP Port")
        return FALSE;
    // The return value carries no port name, so the installer can learn of "PortC" only by looking
    // at the ports again afterwards.
    AddPortKey("PortC");
    return TRUE;
}

BOOL WINAPI WizardCancelled(LPSTR, HWND, LPSTR)
{
    // FALSE with no key added is how a cancelled wizard looks to the installer.
    return FALSE;
}

}  // namespace

// The argument string holds the folder and no connection, which brings up the connection dialog.
// OK on its default leads through InstallPrinter to the USB wait dialog, and cancelling that one
// ends the call with -2.
TEST_F(PortwiseTest, TheConnectionDialogDefaultsToUsbAndTheWaitEndsByCancel)
{
    Answer("InstallPrinter=1\r\n");
    std::wstring usb, tcp, ok, cancel, caption, waitText, waitCancel;
    bool usbTicked = false;
    const int threadsBefore = ThreadsOfThisProcess();
    DWORD waitStarted = 0, returned = 0;
    // The first function makes the blocking install call while the second drives the windows. What
    // the second one sees is stored in locals and compared after RunModal returns, because an
    // ASSERT inside a lambda leaves only the lambda and not the test.
    const INT_PTR result = ui::RunModal(
        [&] {
            const int code = install(nullptr, 0, ("SETUP" + package + "\\").c_str());
            returned = GetTickCount();
            return static_cast<INT_PTR>(code);
        },
        [&] {
            HWND dialog = WaitForInstallerDialog();
            ASSERT_NE(dialog, nullptr);
            caption = ui::WindowText(dialog);
            usb = ItemText(dialog, 1000);
            tcp = ItemText(dialog, 1001);
            ok = ItemText(dialog, IDOK);
            cancel = ItemText(dialog, IDCANCEL);
            usbTicked = Ticked(dialog, 1000) && !Ticked(dialog, 1001);
            ui::Click(GetDlgItem(dialog, IDOK));
            // Both dialogs carry the caption "Aurexa FAX", so the first must be gone before the
            // next search, or that search could find it again.
            ASSERT_TRUE(ui::WaitUntilGone(dialog));
            HWND wait = WaitForInstallerDialog();
            ASSERT_NE(wait, nullptr);
            waitText = ItemText(wait, 1008);
            waitCancel = ItemText(wait, IDCANCEL);
            waitStarted = GetTickCount();
            ui::Click(GetDlgItem(wait, IDCANCEL));
        });
    // -2 stands for a cancelled wait, when the printer is already installed; cancelling the
    // connection dialog gives -1 instead.
    EXPECT_EQ(result, -2);
    EXPECT_EQ(caption, L"Aurexa FAX");
    EXPECT_EQ(usb, L"USB");
    EXPECT_EQ(tcp, L"TCP/IP");
    EXPECT_EQ(ok, L"OK");
    EXPECT_EQ(cancel, L"Cancel");
    EXPECT_TRUE(usbTicked);
    EXPECT_EQ(waitText, L"Please make sure the printer is connected to the USB port and powered on.");
    EXPECT_EQ(waitCancel, L"Cancel");
    // The unsigned difference stays right when the tick counter wraps: from 0xFFFFFFF0 to 0x10 it
    // gives 0x20, which is 32 ms.
    EXPECT_LT(returned - waitStarted, 5000u);
    // The wait's worker has ended with the call.
    EXPECT_EQ(ThreadsOfThisProcess(), threadsBefore);
    const auto calls = Calls();
    // InstallPrinter ran before the wait, and cancelling the wait does not undo it: no
    // UninstallPrinter follows.
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].record.connectionType, 0);
}

// Two runs through the port dialog. The first reads its texts and list, has the wizard cancelled
// and then takes an existing port; the second lets the wizard create the port. Control 1002
// chooses an existing port, 1003 a new one, 1004 is the list and 1005 the default printer box.
TEST_F(PortwiseTest, ThePortDialogListsThePortsAndCanHaveOneCreated)
{
    Answer("InstallPrinter=1\r\n");
    // Ports left in the registry by something else would appear in the list and break the exact
    // comparison below.
    DeletePortsKey();
    AddPortKey("PortB");
    AddPortKey("PortA");
    // 70 characters are more than the dialog takes of a name; the list and the record are expected
    // to hold the first 62.
    const std::string longName(70, 'L');
    AddPortKey(longName);
    // The last name the registry enumerates is the one selected.
    std::string lastEnumerated;
    {
        HKEY key = nullptr;
        RegOpenKeyA(HKEY_LOCAL_MACHINE, kPortsKey, &key);
        char name[256];
        // Each pass overwrites the name, so the last one enumerated remains. The order is the
        // registry's own and not that of creation, which is why the test reads it instead of
        // assuming it.
        for (DWORD i = 0; RegEnumKeyA(key, i, name, sizeof name) == ERROR_SUCCESS; ++i)
            lastEnumerated = name;
        RegCloseKey(key);
    }
    std::vector<std::wstring> listed;
    std::wstring selected, prompt, frame, other, create, defaultBox;
    auto replace = reinterpret_cast<void(WINAPI*)(BOOL(WINAPI*)(LPSTR, HWND, LPSTR))>(
        reinterpret_cast<void*>(GetProcAddress(library, "ReplaceAddPortForTests")));
    ASSERT_NE(replace, nullptr);

    // Cancelled wizard: the dialog stays; then the existing port with the box ticked.
    replace(WizardCancelled);
    bool stayedOpen = false;
    // "/NET" already names the connection, so the first dialog to appear is the port dialog and
    // not the connection dialog.
    INT_PTR result = ui::RunModal([&] { return static_cast<INT_PTR>(install(nullptr, 0, Arguments("/NET").c_str())); },
                                  [&] {
                                      HWND dialog = WaitForInstallerDialog();
                                      ASSERT_NE(dialog, nullptr);
                                      prompt = ItemText(dialog, 1006);
                                      frame = ItemText(dialog, 1007);
                                      other = ItemText(dialog, 1002);
                                      create = ItemText(dialog, 1003);
                                      defaultBox = ItemText(dialog, 1005);
                                      HWND list = GetDlgItem(dialog, 1004);
                                      const int count = static_cast<int>(SendMessageW(list, CB_GETCOUNT, 0, 0));
                                      for (int i = 0; i < count; ++i) {
                                          // CB_GETLBTEXT is not told the size of the buffer, so
                                          // the buffer must be large enough by itself; entries cut
                                          // to 62 characters fit with room to spare.
                                          wchar_t item[128] = {};
                                          SendMessageW(list, CB_GETLBTEXT, i, reinterpret_cast<LPARAM>(item));
                                          listed.push_back(item);
                                      }
                                      selected = ui::WindowText(list);
                                      ui::Click(GetDlgItem(dialog, 1003));
                                      ui::Click(GetDlgItem(dialog, IDOK));
                                      // WaitUntilGone is expected to fail here: the dialog must
                                      // still be open half a second after OK, because the wizard
                                      // was cancelled.
                                      stayedOpen = !ui::WaitUntilGone(dialog, 500);
                                      ui::Click(GetDlgItem(dialog, 1002));
                                      ui::Click(GetDlgItem(dialog, 1005));
                                      ui::Click(GetDlgItem(dialog, IDOK));
                                  });
    // The library answers 1 here as well, yet the call ends with 0 and no wait dialog, since the
    // wait belongs to the USB connection.
    EXPECT_EQ(result, 0);
    EXPECT_TRUE(stayedOpen);
    EXPECT_EQ(prompt, L"Please select the appropriate setting.");
    EXPECT_EQ(frame, L"Select Port");
    EXPECT_EQ(other, L"Other");
    EXPECT_EQ(create, L"Create a new TCP/IP Port.");
    EXPECT_EQ(defaultBox, L"Set as default printer?");
    const std::wstring cut(62, L'L');
    // The keys were made as PortB, PortA and the long name, so the expected order is by name and
    // not by creation.
    EXPECT_EQ(listed, (std::vector<std::wstring>{L"FILE:", cut, L"PortA", L"PortB"}));
    // The smaller of the two lengths keeps the range inside short names: "PortB" gives 5, the
    // 70-character name gives 62.
    const std::wstring lastWide(lastEnumerated.begin(), lastEnumerated.begin() + std::min<std::size_t>(62, lastEnumerated.size()));
    EXPECT_EQ(selected, lastWide);
    auto calls = Calls();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].record.connectionType, 1);
    EXPECT_EQ(std::string(calls[0].record.portName), std::string(lastWide.begin(), lastWide.end()));
    EXPECT_EQ(calls[0].record.setAsDefault, 1);

    // A port created through the wizard.
    ForgetCalls();
    replace(WizardAddsPortC);
    result = ui::RunModal([&] { return static_cast<INT_PTR>(install(nullptr, 0, Arguments("/NET").c_str())); },
                          [&] {
                              HWND dialog = WaitForInstallerDialog();
                              ASSERT_NE(dialog, nullptr);
                              ui::Click(GetDlgItem(dialog, 1003));
                              ui::Click(GetDlgItem(dialog, IDOK));
                          });
    EXPECT_EQ(result, 0);
    calls = Calls();
    ASSERT_EQ(calls.size(), 1u);
    // The record must name the port that the wizard added, not the entry that was selected when
    // the dialog opened.
    EXPECT_EQ(std::string(calls[0].record.portName), "PortC");
    // The box was ticked in the first run only; its state must not carry over into this one.
    EXPECT_EQ(calls[0].record.setAsDefault, 0);
    replace(nullptr);
    DeletePortsKey();
}

TEST_F(PortwiseTest, CancellingTheConnectionDialogInstallsNothing)
{
    const INT_PTR result = ui::RunModal([&] { return static_cast<INT_PTR>(install(nullptr, 0, Arguments("").c_str())); },
                                        [&] {
                                            HWND dialog = WaitForInstallerDialog();
                                            ASSERT_NE(dialog, nullptr);
                                            // Posted and not sent, so the driver does not wait for
                                            // the dialog to handle its own closing.
                                            PostMessageW(dialog, WM_COMMAND, IDCANCEL, 0);
                                        });
    EXPECT_EQ(result, -1);
    EXPECT_TRUE(Calls().empty());
    EXPECT_TRUE(FilesOf(FaxFolder()).empty());
}

namespace {

// Keep this list in ascending order: ResourceLanguages sorts what it finds and the test compares
// the two vectors element by element. The low ten bits of an entry are the language and the rest
// the variant, so 0x0407, 0x0807 and 0x0C07 are three variants of German.
const WORD kLanguages[] = {0x0403, 0x0404, 0x0405, 0x0406, 0x0407, 0x0409, 0x040A, 0x040B, 0x040C, 0x040E, 0x0410,
                           0x0411, 0x0412, 0x0413, 0x0414, 0x0415, 0x0416, 0x0419, 0x041B, 0x041D, 0x041F, 0x0804,
                           0x0807, 0x080A, 0x080C, 0x0810, 0x0813, 0x0814, 0x0816, 0x081D, 0x0C07, 0x0C0A, 0x100C};

// The last parameter carries the address of the caller's vector. Returning TRUE keeps the
// enumeration going; FALSE would end it after the first language.
BOOL CALLBACK AddLanguage(HMODULE, LPCWSTR, LPCWSTR, WORD language, LONG_PTR found)
{
    reinterpret_cast<std::vector<WORD>*>(found)->push_back(language);
    return TRUE;
}

// A resource that does not exist leads to no callback and so to an empty vector, which then fails
// the comparison with the expected list.
std::vector<WORD> ResourceLanguages(HMODULE module, LPCWSTR type, LPCWSTR name)
{
    std::vector<WORD> languages;
    EnumResourceLanguagesW(module, type, name, AddLanguage, reinterpret_cast<LONG_PTR>(&languages));
    std::sort(languages.begin(), languages.end());
    return languages;
}

// Texts 1 to 10 of one language, read from the string block itself.
std::vector<std::wstring> TextsOf(HMODULE module, WORD language)
{
    std::vector<std::wstring> texts;
    // Type 6 is a string table, stored in blocks of sixteen texts. The block is read directly
    // because LoadString would choose the language by itself, while here each language has to be
    // named.
    HRSRC block = FindResourceExW(module, MAKEINTRESOURCEW(6), MAKEINTRESOURCEW(1), language);  // ids 0-15
    if (block == nullptr)
        return texts;
    const auto* at = static_cast<const WCHAR*>(LockResource(LoadResource(module, block)));
    // Text 0 is not collected, but its length word is in the block and has to be stepped over to
    // reach text 1.
    for (int id = 0; id <= 10; ++id) {
        // Each text is a length word followed by that many characters, with no terminator. "USB"
        // is stored as 3, U, S, B, so the pointer moves four words; an unused text is a single 0.
        const WORD length = *at++;
        if (id > 0)
            texts.emplace_back(at, length);
        at += length;
    }
    return texts;
}

}  // namespace

// Type 5 is a dialog and type 6 a string table. Comparing whole language lists catches a language
// that is missing as well as one that was added without an entry in kLanguages.
TEST_F(PortwiseTest, EveryLanguageHasTheTenTextsAndTheThreeDialogs)
{
    const std::vector<WORD> expected(std::begin(kLanguages), std::end(kLanguages));
    for (int dialog : {101, 102, 103})
        EXPECT_EQ(ResourceLanguages(library, MAKEINTRESOURCEW(5), MAKEINTRESOURCEW(dialog)), expected) << dialog;
    EXPECT_EQ(ResourceLanguages(library, MAKEINTRESOURCEW(6), MAKEINTRESOURCEW(1)), expected);
    for (WORD language : kLanguages) {
        const auto texts = TextsOf(library, language);
        // TextsOf returns either no texts or ten, so this tells whether the block was found; texts
        // left blank are caught by the loop below.
        ASSERT_EQ(texts.size(), 10u) << std::hex << language;
        for (std::size_t i = 0; i < texts.size(); ++i)
            EXPECT_FALSE(texts[i].empty()) << std::hex << language << " text " << i + 1;
        EXPECT_EQ(texts[0], L"USB");
        EXPECT_EQ(texts[1], L"TCP/IP");
    }
    EXPECT_EQ(TextsOf(library, 0x0409),
              (std::vector<std::wstring>{L"USB", L"TCP/IP", L"Please select the appropriate setting.", L"Select Port",
                                         L"Set as default printer?", L"Other", L"Create a new TCP/IP Port.", L"OK",
                                         L"Cancel",
                                         L"Please make sure the printer is connected to the USB port and powered on."}));
}

// Run with LC_ALL=de_DE.UTF-8: Wine's user interface language is German, and
// the system's resource lookup picks the German dialogs and texts.
using PortwiseGerman = PortwiseTest;

// The alias gives this test a suite name of its own, so it can be selected separately for a run
// under the German locale.
TEST_F(PortwiseGerman, TheDialogSpeaksGerman)
{
    // Ends the test at once under another language, where the comparisons below would fail for a
    // misleading reason.
    ASSERT_EQ(PRIMARYLANGID(GetUserDefaultUILanguage()), LANG_GERMAN);
    std::wstring ok, cancel, caption, usb;
    const INT_PTR result = ui::RunModal(
        [&] { return static_cast<INT_PTR>(install(nullptr, 0, Arguments("").c_str())); },
        [&] {
            HWND dialog = WaitForInstallerDialog();
            ASSERT_NE(dialog, nullptr);
            caption = ui::WindowText(dialog);
            ok = ItemText(dialog, IDOK);
            cancel = ItemText(dialog, IDCANCEL);
            usb = ItemText(dialog, 1000);
            PostMessageW(dialog, WM_COMMAND, IDCANCEL, 0);
        });
    EXPECT_EQ(result, -1);
    EXPECT_EQ(caption, L"Aurexa FAX");
    EXPECT_EQ(usb, L"USB");
    EXPECT_EQ(ok, L"OK");
    // This is the text that tells German from English; the caption, "USB" and "OK" are the same in
    // both.
    EXPECT_EQ(cancel, L"Abbrechen");
}

TEST_F(PortwiseTest, TwentyCancelledWaitsLeaveNoThreadOrHandle)
{
    Answer("InstallPrinter=1\r\n");
    const int threadsBefore = ThreadsOfThisProcess();
    int handlesBefore = 0;
    // A first run makes what the process keeps for good (windows classes, the spooler's client).
    auto cycle = [&] {
        return ui::RunModal([&] { return static_cast<INT_PTR>(install(nullptr, 0, Arguments("/USB").c_str())); },
                            [&] {
                                HWND wait = WaitForInstallerDialog();
                                ASSERT_NE(wait, nullptr);
                                ui::Click(GetDlgItem(wait, IDCANCEL));
                            });
    };
    // The handle count is taken after this first cycle, but the thread count before it, so not
    // even the first wait may leave a thread behind.
    EXPECT_EQ(cycle(), -2);
    handlesBefore = ui::OpenHandles();  // GetProcessHandleCount answers 0 under Wine
    for (int i = 0; i < 20; ++i)
        EXPECT_EQ(cycle(), -2);
    EXPECT_EQ(ThreadsOfThisProcess(), threadsBefore);
    // A counter that answered 0 would make the next comparison hold without proving anything.
    EXPECT_GT(handlesBefore, 0);
    EXPECT_LE(ui::OpenHandles(), handlesBefore);
}

TEST_F(PortwiseTest, MoreThanAThousandPortsFillTheListWithoutOverrunningIt)
{
    Answer("InstallPrinter=1\r\n");
    DeletePortsKey();
    // The names run from P10000 to P11004, all with five digits, so that order by name and order
    // by number agree.
    for (int i = 0; i < 1005; ++i)
        AddPortKey("P" + std::to_string(10000 + i));
    int listed = 0;
    const INT_PTR result = ui::RunModal(
        [&] { return static_cast<INT_PTR>(install(nullptr, 0, Arguments("/NET").c_str())); },
        [&] {
            HWND dialog = WaitForInstallerDialog();
            ASSERT_NE(dialog, nullptr);
            DWORD_PTR count = 0;
            SendMessageTimeoutW(GetDlgItem(dialog, 1004), CB_GETCOUNT, 0, 0, SMTO_NORMAL, ui::kTimeoutMs, &count);
            listed = static_cast<int>(count);
            ui::Click(GetDlgItem(dialog, IDOK));
        });
    EXPECT_EQ(result, 0);
    EXPECT_EQ(listed, 1001);  // "FILE:" and the first 1000
    DeletePortsKey();
}

namespace {

// A real printer "Aurexa FAX" in Wine's spooler, removed again when it goes.
class SpoolerPrinter {
public:
    SpoolerPrinter() : added_(AddSpoolerPrinter("Aurexa FAX")) {}
    // Runs on every way out of the test, a failed assertion included, so the printer does not stay
    // in the spooler and end the waits of later tests early.
    ~SpoolerPrinter() { DeleteSpoolerPrinter("Aurexa FAX"); }
    // A copy would delete the printer a second time, or while the first object still stands for
    // it.
    SpoolerPrinter(const SpoolerPrinter&) = delete;
    SpoolerPrinter& operator=(const SpoolerPrinter&) = delete;
    bool added() const { return added_; }

private:
    bool added_;
};

}  // namespace

TEST_F(PortwiseTest, TheWaitEndsWhenThePrinterCanBeOpened)
{
    Answer("InstallPrinter=1\r\n");
    // Declared outside the lambdas so that the printer outlives the first run and is already there
    // when the second one begins.
    std::unique_ptr<SpoolerPrinter> printer;
    bool dialogEnded = false;
    const INT_PTR result = ui::RunModal(
        [&] { return static_cast<INT_PTR>(install(nullptr, 0, Arguments("/USB").c_str())); },
        [&] {
            HWND wait = WaitForInstallerDialog();
            ASSERT_NE(wait, nullptr);
            Sleep(200);
            printer = std::make_unique<SpoolerPrinter>();  // the device appears
            ASSERT_TRUE(printer->added());
            dialogEnded = ui::WaitUntilGone(wait);
        });
    EXPECT_TRUE(dialogEnded);
    // A wait that ends because the printer opened gives 0, where a cancelled one gives -2.
    EXPECT_EQ(result, 0);
    // Already there when the wait begins: it ends at the first poll.
    const INT_PTR again = ui::RunModal(
        [&] { return static_cast<INT_PTR>(install(nullptr, 0, Arguments("/USB").c_str())); },
        [&] {
            HWND wait = WaitForInstallerDialog(); 
            // Null is accepted here: the wait may be over before the driver gets to see its
            // dialog.
            if (wait != nullptr)
                ui::WaitUntilGone(wait);
        });
    EXPECT_EQ(again, 0);
    printer.reset();
}

namespace {

// One text in one control of one dialog. The text number counts from 1, as the string ids do, and
// the margin is in pixels.
struct TextPlace {
    int dialog;
    int control;
    int text;
    int margin;  // room the control keeps for itself: a check box's box, a frame's corner
};

// For example, {102, 1005, 5, 20} says that the box in the port dialog shows text 5 and loses 20
// pixels of its width to the tick box. A control added to a dialog is measured only once it has a
// row here.
const TextPlace kTextPlaces[] = {
    {101, 1000, 1, 20}, {101, 1001, 2, 20}, {101, IDOK, 8, 6}, {101, IDCANCEL, 9, 6},
    {102, 1006, 3, 0},  {102, 1007, 4, 16}, {102, 1002, 6, 20}, {102, 1003, 7, 20},
    {102, 1005, 5, 20}, {102, IDOK, 8, 6},  {102, IDCANCEL, 9, 6}, {103, 1008, 10, 0},
    {103, IDCANCEL, 9, 6},
};

// Leaves every message to the default handling, so the template is measured without the
// installer's own dialog code running.
INT_PTR CALLBACK QuietDialog(HWND, UINT, WPARAM, LPARAM)
{
    return FALSE;
}

}  // namespace

TEST_F(PortwiseTest, EveryLanguagesTextsFitTheirControls)
{
    for (WORD language : kLanguages) {
        const auto texts = TextsOf(library, language);
        ASSERT_EQ(texts.size(), 10u);
        for (int dialogId : {101, 102, 103}) {
            HRSRC found = FindResourceExW(library, MAKEINTRESOURCEW(5), MAKEINTRESOURCEW(dialogId), language);
            ASSERT_NE(found, nullptr);
            const auto* dialogTemplate = static_cast<const DLGTEMPLATE*>(LockResource(LoadResource(library, found)));
            HWND dialog = CreateDialogIndirectParamW(library, dialogTemplate, nullptr, QuietDialog, 0);
            ASSERT_NE(dialog, nullptr);
            HDC dc = GetDC(dialog);
            // A fresh device context holds the system font, so the dialog's font must be selected
            // or the widths would be those of another font. The font belongs to the dialog and is
            // not deleted here.
            HGDIOBJ first = SelectObject(dc, reinterpret_cast<HFONT>(SendMessageW(dialog, WM_GETFONT, 0, 0)));
            TEXTMETRICW metrics = {};
            GetTextMetricsW(dc, &metrics);
            for (const TextPlace& place : kTextPlaces) {
                if (place.dialog != dialogId)
                    continue;
                RECT rect = {};
                // A client rectangle starts at 0,0, so right and bottom are the control's width
                // and height.
                GetClientRect(GetDlgItem(dialog, place.control), &rect);
                const std::wstring& text = texts[place.text - 1];
                SIZE size = {};
                GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &size);
                const int room = rect.right - place.margin;
                // A static text wraps: it needs as many lines as its width asks for.
                const bool wraps = place.control == 1006 || place.control == 1008;
                if (wraps) {
                    // Division rounded up: a text 450 wide in a room of 200 gives (450 + 199) /
                    // 200 = 3 lines, and one exactly 400 wide gives 2.
                    const int lines = (size.cx + room - 1) / room;
                    EXPECT_LE(lines * metrics.tmHeight, rect.bottom)
                        << std::hex << language << " text " << std::dec << place.text << " in " << place.control;
                } else {
                    EXPECT_LE(size.cx, room)
                        << std::hex << language << " text " << std::dec << place.text << " in " << place.control;
                }
            }
            // The former font goes back before the context is released and the dialog, which owns
            // the selected font, is destroyed.
            SelectObject(dc, first);
            ReleaseDC(dialog, dc);
            // A dialog made with CreateDialogIndirectParam is modeless and does not end by itself;
            // without this each language would leave three windows behind.
            DestroyWindow(dialog);
        }
    }
}
