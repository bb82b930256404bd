// What a screen reader says for the installer's three dialogs in each of its
// languages, read through oleacc from a second thread as another program
// would read it. Wine's resource lookup goes by the thread's locale, so the
// test thread's locale picks the language the real dialogs come up in.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "portwise/resources/portwise_resources.h"
#include "tests/support/ui_driver.h"
#include "tests/windows/accessible_reading.h"
#include "tests/windows/portwise_fixture.h"
#include "tests/windows/resource_languages.h"

namespace {

using portwise_test::PortwiseTest;

// The expected name is a string id, not a text, so one table serves each language: WrongNames
// looks the id up in the language being tested.
struct NamedControl {
    int control;
    int text;  // 0: nothing a user acts on, and no name asked for
};

// Every control of each dialog, in template order, and the string that names it.
const NamedControl kConnectionNames[] = {
    {-1, 0}, {IDC_CONNECTION_USB, IDS_USB}, {IDC_CONNECTION_TCPIP, IDS_TCPIP}, {IDOK, IDS_OK}, {IDCANCEL, IDS_CANCEL}};
// The row order counts as much as the names: accessible::WrongNames compares it with the window's
// child order, so a control added to the dialog needs a row at the same place here.
const NamedControl kPortNames[] = {
    {IDC_PORT_PROMPT, IDS_SELECT_SETTING}, {IDC_PORT_FRAME, IDS_SELECT_PORT},
    {IDC_PORT_EXISTING, IDS_OTHER_PORT},   {IDC_PORT_NEW, IDS_CREATE_PORT},
    {IDC_PORT_LIST, IDS_EXISTING_PORT},    {IDC_PORT_DEFAULT_PRINTER, IDS_SET_DEFAULT_PRINTER},
    {IDOK, IDS_OK},                        {IDCANCEL, IDS_CANCEL}};
const NamedControl kWaitNames[] = {{IDC_WAIT_MESSAGE, IDS_CONNECT_USB_PRINTER}, {IDCANCEL, IDS_CANCEL}};

// The test loops over whatever languages it finds, so a dialog lost from the resources would go
// unnoticed without this count.
constexpr std::size_t kLanguages = 33;

template <std::size_t N>
std::vector<std::string> WrongNames(HWND dialog, HMODULE module, LANGID language, int dialogId,
                                    const NamedControl (&names)[N])
{
    std::vector<accessible::ExpectedName> rows;
    for (const NamedControl& row : names) {
        std::optional<std::wstring> name;
        if (row.text != 0) {
            name = resource_languages::LanguageString(module, language, row.text);
            // An id without a string ends the check with this one line, before the dialog is read.
            // The language is in decimal here and in hexadecimal below: 0x0409 shows as 1033 here
            // and as 0409 there.
            if (name->empty())
                return {"language " + std::to_string(language) + ": no string " + std::to_string(row.text)};
        }
        rows.push_back({row.control, name});
    }
    // wsprintfA takes no buffer size. The longest text needs 9 + 4 + 9 + 11 characters and the
    // terminator, 34 in all.
    char where[64];
    wsprintfA(where, "language %04x, dialog %d", language, dialogId);
    if (dialog == nullptr)
        return {std::string(where) + ": not shown"};
    return accessible::WrongNames(dialog, where, rows);
}

// The same caption and dialog class match each of the three dialogs, so a caller must see one gone
// before it waits for the next.
HWND WaitForInstallerDialog()
{
    return ui::WaitForWindow(L"Aurexa FAX", ui::kTimeoutMs, L"#32770");
}

TEST_F(PortwiseTest, EveryControlOfEveryDialogIsNamedInEveryLanguage)
{
    Answer("InstallPrinter=1\r\n");
    const std::vector<LANGID> languages = resource_languages::DialogLanguages(library, IDD_CONNECTION_TYPE);
    EXPECT_EQ(languages.size(), kLanguages);
    const LCID locale = GetThreadLocale();
    std::vector<std::string> wrong;
    // Runs on the drive thread while the test thread is inside install(). RunModal joins the drive
    // thread before it returns, so `wrong` needs no lock.
    auto collect = [&](const std::vector<std::string>& lines) { wrong.insert(wrong.end(), lines.begin(), lines.end()); };
    for (LANGID language : languages) {
        // The locale belongs to the thread, and RunModal calls install() on this one, so it is set
        // here and not in the drive function.
        ASSERT_TRUE(SetThreadLocale(MAKELCID(language, SORT_DEFAULT)));
        // The connection type dialog, then TCP/IP and the port selection dialog.
        INT_PTR result = ui::RunModal([&] { return static_cast<INT_PTR>(install(nullptr, 0, Arguments("").c_str())); },
                                      [&] {
                                          accessible::ComThread com;
                                          HWND dialog = WaitForInstallerDialog();
                                          collect(WrongNames(dialog, library, language, IDD_CONNECTION_TYPE,
                                                             kConnectionNames));
                                          // Leaves only the drive function. RunModal then sees the
                                          // fatal failure, waits at most a second and closes what
                                          // is still open.
                                          ASSERT_NE(dialog, nullptr);
                                          ui::Click(GetDlgItem(dialog, IDC_CONNECTION_TCPIP));
                                          ui::Click(GetDlgItem(dialog, IDOK));
                                          // Without this wait the next search could find the
                                          // connection type dialog again and check it against the
                                          // port table.
                                          ASSERT_TRUE(ui::WaitUntilGone(dialog));
                                          dialog = WaitForInstallerDialog();
                                          collect(WrongNames(dialog, library, language, IDD_PORT_SELECTION, kPortNames));
                                          ASSERT_NE(dialog, nullptr);
                                          PostMessageW(dialog, WM_COMMAND, IDCANCEL, 0);
                                      });
        // The two cancelled calls are told apart by their results: -1 from the port selection, -2
        // from the USB wait.
        EXPECT_EQ(result, -1) << std::hex << language;
        // The USB wait.
        result = ui::RunModal([&] { return static_cast<INT_PTR>(install(nullptr, 0, Arguments("/USB").c_str())); },
                              [&] {
                                  accessible::ComThread com;
                                  HWND dialog = WaitForInstallerDialog();
                                  collect(WrongNames(dialog, library, language, IDD_USB_WAIT, kWaitNames));
                                  ASSERT_NE(dialog, nullptr);
                                  ui::Click(GetDlgItem(dialog, IDCANCEL));
                              });
        EXPECT_EQ(result, -2) << std::hex << language;
    }
    SetThreadLocale(locale);
    EXPECT_TRUE(wrong.empty()) << wrong.size() << " controls are not named as expected:\n" << accessible::Lines(wrong);
}

}  // namespace
