// Help of the two pages through a recording help control registered where the
// library looks for the platform's one: popup topics of the controls, the
// popup's place and font, the page help contexts, and a help control that
// fails to load.
//
// The code page and system version come from Wine itself: CTest runs this
// program a second time with LC_ALL=ja_JP.UTF-8 (code page 932) for the
// HelpCodePage932 tests, and one of those starts the program again with the
// Windows version set to Vista (NT 6.0) for the HelpVista932 test. A third
// run, with Wine's own help control disabled, is for HelpWithoutControl.
#include "faxsheet/core/context_help.h"
#include "faxsheet/resources/faxsheet_ids.h"
#include "tests/windows/destination_page_driver.h"
#include "tests/windows/help_recorder.h"
#include "tests/windows/help_server.h"
#include "tests/windows/sheet_fixture.h"
#include "tools/common/keyboard_input.h"

#include <atomic>
#include <fstream>
#include <sstream>

namespace {

// Each test opens the sheet through OpenSheet and hands it a lambda that drives the sheet and ends
// by cancelling it. Help requested there goes to the recording control that HelpTest registers in
// SetUp, and the tests compare its records with the expected window, file, command and data. The
// record list is shared by the whole process, so ForgetHelpCalls has to run before any step whose
// calls are counted. Results are mostly copied into locals inside the lambda and checked once the
// sheet has closed. The suites named by aliases of HelpTest first check the environment they need.
constexpr int kDestinationPage = 0;
constexpr int kCoverPage = 1;
constexpr char kDriverFolder[] = "C:\\fax\\driver\\";
constexpr wchar_t kHelpFile[] = L"C:\\fax\\driver\\" FAX_MODEL_PREFIX L"ML.CHM";
constexpr wchar_t kPopupFile[] = L"C:\\fax\\driver\\" FAX_MODEL_PREFIX L"ML.CHM::/POPTEXT.txt";

// Puts the recording control in place of the registered one for a single test and stores a driver
// folder, from which the expected help file paths follow. Tests that need another control or
// folder overwrite these settings after SetUp.
class HelpTest : public SheetTest {
protected:
    void SetUp() override
    {
        SheetTest::SetUp();
        // The earlier registration has to be read before the next line replaces it, or TearDown
        // would have nothing to put back.
        earlierServer = RegisteredHelpServer();
        RegisterHelpServer(harness::ProgramFolder() + L"help_recorder.dll");
        DriverPathRecord driverPath = ZeroRecord<DriverPathRecord>();
        // sizeof counts the terminating zero too, so 15 bytes are copied for the 14 characters of
        // the folder. The trailing backslash is part of the value, as the expected paths have only
        // one before the file name.
        std::memcpy(driverPath.driverFolder, kDriverFolder, sizeof kDriverFolder);
        harness::WriteValue(prefix, L"DriverPath", harness::BytesOf(driverPath));
        ForgetHelpCalls();
    }
    void TearDown() override
    {
        // GoogleTest also runs TearDown after a failed ASSERT in the test body, so the
        // registration is restored even when a test stops early.
        RegisterHelpServer(earlierServer);
        SheetTest::TearDown();
    }

    // Empty when no help control was registered; RegisterHelpServer takes the empty value as well,
    // so that state can also be restored.
    std::optional<std::wstring> earlierServer;
};

// Copies the records in the order the calls were made. Callers take this copy while the sheet is
// still open and can compare it later, whatever is recorded afterwards.
std::vector<RecordedHelpCall> HelpCalls()
{
    std::vector<RecordedHelpCall> calls;
    for (int i = 0; i < RecordedHelpCallCount(); ++i)
        calls.push_back(*RecordedHelpCallAt(i));
    return calls;
}

struct ControlPopup {
    int page;
    int control;
    // True sends a right-click, false sends F1; both are expected to lead to the same popup.
    bool rightClick;
    UINT topic;
};

// F1 and right-clicks on controls; each shows one popup, in the page's name,
// of the control's topic, its top centre at the control's top-left corner.
void CheckPopups(HWND sheet, const std::vector<ControlPopup>& popups, const wchar_t* font)
{
    for (const ControlPopup& expected : popups) {
        // Clearing for each control makes the expected count exactly one, so a popup left from the
        // previous control cannot be taken for this one.
        ForgetHelpCalls();
        ui::SelectSheetPage(sheet, expected.page);
        HWND page = ui::SheetPage(sheet, expected.page);
        HWND control = GetDlgItem(page, expected.control);
        if (expected.rightClick) {
            ui::RightClick(control);
            // The click is not necessarily handled when RightClick returns, so the check waits for
            // a first record. If none comes, the wait ends and the size check below reports the
            // control. The F1 branch reads the records without waiting.
            ui::WaitUntil([] { return RecordedHelpCallCount() > 0; });
        } else {
            ui::PressF1(control);
        }
        const auto calls = HelpCalls();
        // A failure here leaves only CheckPopups. The caller's lambda carries on and still cancels
        // the sheet.
        ASSERT_EQ(calls.size(), 1u) << expected.control;
        const RecordedHelpCall& call = calls[0];
        RECT rect = {};
        GetWindowRect(control, &rect);
        EXPECT_EQ(call.window, page) << expected.control;
        EXPECT_STREQ(call.file, kPopupFile) << expected.control;
        EXPECT_EQ(call.command, static_cast<UINT>(HH_DISPLAY_TEXT_POPUP)) << expected.control;
        // 72 is the size of HH_POPUP in a 64-bit build: the pointers take 8 bytes each and there
        // are 4 bytes of padding after cbStruct and after idString. A 32-bit build would give 52.
        EXPECT_EQ(call.popup.cbStruct, 72) << expected.control;
        EXPECT_EQ(call.popup.hinst, nullptr);
        EXPECT_EQ(call.popup.idString, expected.topic) << expected.control;
        // With no text pointer, the help control takes the text from the popup file by the topic
        // number in idString.
        EXPECT_EQ(call.popup.pszText, nullptr);
        EXPECT_EQ(call.popup.pt.x, rect.left) << expected.control;
        EXPECT_EQ(call.popup.pt.y, rect.top) << expected.control;
        EXPECT_EQ(call.popup.clrForeground, 0u);
        // All bits set is the value -1, which asks the help control for its default background
        // colour; the margins of -1 below ask for default margins in the same way.
        EXPECT_EQ(call.popup.clrBackground, 0xFFFFFFFFu);
        EXPECT_EQ(call.popup.rcMargins.left, -1);
        EXPECT_EQ(call.popup.rcMargins.top, -1);
        EXPECT_EQ(call.popup.rcMargins.right, -1);
        EXPECT_EQ(call.popup.rcMargins.bottom, -1);
        // The font string is compared character by character, including the comma and space at its
        // end.
        EXPECT_STREQ(call.font, font) << expected.control;
    }
}

TEST_F(HelpTest, ControlsShowTheirPopupTopicsOnF1AndRightClick)
{
    OpenSheet([&](HWND sheet) {
        CheckPopups(sheet,
                    {
                        {kDestinationPage, IDC_DEST_NAME, false, 503},
                        {kDestinationPage, IDC_DEST_FAX_LABEL, false, 504},
                        {kDestinationPage, IDC_DEST_COUNTER, false, 509},
                        {kDestinationPage, IDC_DEST_ADD, true, 506},
                        {kDestinationPage, IDC_DEST_REMOVE, true, 507},
                        {kCoverPage, IDC_COVER_STYLE, false, 601},
                        {kCoverPage, IDC_COVER_ZOOM, false, 603},
                        {kCoverPage, IDC_COVER_Y_SCROLL, false, 604},
                        {kCoverPage, IDC_COVER_DATE_TIME_CHECK, true, 609},
                    },
                    L"Tohoma, 8, 1252, ");
        ui::PressSheetButton(sheet, PSBTN_CANCEL);
    });
}

TEST_F(HelpTest, ControlsOutsideTheTableShowNothing)
{
    std::vector<RecordedHelpCall> calls;
    OpenSheet([&](HWND sheet) {
        HWND page = ui::SheetPage(sheet, kDestinationPage);
        // The two lists and the "User/Group List" frame have no topic.
        ui::PressF1(GetDlgItem(page, IDC_DEST_USER_GROUP));
        ui::RightClick(GetDlgItem(page, IDC_DEST_USER_LIST));
        ui::RightClick(GetDlgItem(page, IDC_DEST_DESTINATION_LIST));
        // A right-click that does show one, behind them in the queue.
        ui::RightClick(GetDlgItem(page, IDC_DEST_ADD));
        // The wait ends at the first record, whichever control caused it. A popup from one of the
        // earlier controls would therefore show up as a second call or as a topic other than 506.
        ui::WaitUntil([] { return RecordedHelpCallCount() > 0; });
        calls = HelpCalls();
        ui::PressSheetButton(sheet, PSBTN_CANCEL);
    });
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].popup.idString, 506u);
}

TEST_F(HelpTest, HelpButtonOpensTheHelpFileAtThePageContext)
{
    std::vector<RecordedHelpCall> calls;
    HWND pages[2] = {};
    OpenSheet([&](HWND sheet) {
        for (int index : {kDestinationPage, kCoverPage}) {
            ui::SelectSheetPage(sheet, index);
            pages[index] = ui::SheetPage(sheet, index);
            // The message is sent, not posted, so the help call has been recorded by the time it
            // returns. The timeout keeps a sheet that hangs from blocking the test for good.
            SendMessageTimeoutW(sheet, PSM_PRESSBUTTON, PSBTN_HELP, 0, SMTO_NORMAL, ui::kTimeoutMs, nullptr);
        }
        calls = HelpCalls();
        ui::PressSheetButton(sheet, PSBTN_CANCEL);
    });
    ASSERT_EQ(calls.size(), 2u);
    // The pages were visited in index order, so calls[0] belongs to the destination page with
    // context 500 and calls[1] to the cover page with context 600.
    for (int index : {kDestinationPage, kCoverPage}) {
        EXPECT_EQ(calls[index].window, pages[index]);
        EXPECT_STREQ(calls[index].file, kHelpFile);
        EXPECT_EQ(calls[index].command, static_cast<UINT>(HH_HELP_CONTEXT));
        EXPECT_EQ(calls[index].data, index == kDestinationPage ? 500u : 600u);
    }
}

// A host window that owns the sheet and counts the WM_HELP it gets.
std::atomic<int> g_hostHelpMessages{0};

// DefWindowProc passes an unhandled WM_HELP on to the parent or owner window. Help that a page or
// dialog fails to stop would climb that way to this window and be counted.
LRESULT CALLBACK HostWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_HELP)
        ++g_hostHelpMessages;
    return DefWindowProcW(window, message, wParam, lParam);
}

HWND CreateHostWindow()
{
    WNDCLASSW hostClass = {};
    hostClass.lpfnWndProc = HostWindowProc;
    hostClass.hInstance = GetModuleHandleW(nullptr);
    hostClass.lpszClassName = L"FaxHelpCountingHost";
    RegisterClassW(&hostClass);
    HWND host = CreateWindowExW(0, hostClass.lpszClassName, L"fax host", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 200,
                                100, nullptr, nullptr, hostClass.hInstance, nullptr);
    // The test checks that this window is the active one before opening the sheet, and afterwards
    // that the sheet was owned by it. Without that ownership a count of zero would prove nothing.
    SetForegroundWindow(host);
    SetActiveWindow(host);
    return host;
}

// Looks the control's id up in the library's own table of id and topic pairs, which ends at id 0.
// The first matching pair decides, and a topic of 0 counts as having none.
bool HasPopupTopic(HWND control)
{
    const DWORD id = static_cast<DWORD>(GetDlgCtrlID(control));
    for (const DWORD* pair = HelpIdTable; pair[0] != 0; pair += 2) {
        if (pair[0] == id)
            return pair[1] != 0;
    }
    return false;
}

// EnumChildWindows also visits children of children, but not the window itself, so callers that
// want it add it themselves.
std::vector<HWND> Descendants(HWND window)
{
    std::vector<HWND> found;
    EnumChildWindows(
        window,
        [](HWND child, LPARAM list) {
            reinterpret_cast<std::vector<HWND>*>(list)->push_back(child);
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&found));
    return found;
}

TEST_F(HelpTest, HelpStaysInTheSheetAndNeverReachesItsOwner)
{
    destinations::WriteAddressBook(prefix, {destinations::MakeUser(L"K1", L"Ann", L"Co", L"1")}, {});
    // A cover style with the sender switched on, so that "Edit..." opens the
    // Sender Information dialog.
    CreateDirectoryW(L"C:\\fax", nullptr);
    CreateDirectoryW(L"C:\\fax\\driver", nullptr);
    const std::wstring styles = L"C:\\fax\\driver\\" + prefix + L"CP.INI";
    // The temporary stream is closed at the end of this statement, so the file is complete before
    // the sheet opens. Binary mode keeps the line ends as written, and copying the path character
    // by character works because it is plain ASCII.
    std::ofstream(std::string(styles.begin(), styles.end()).c_str(), std::ios::binary)
        << "[DEFINE]\r\nCOUNT=1\r\n[STYLE1]\r\nTITLE_STRING=FAX\r\n";
    CoverSheetSettings cover = ZeroRecord<CoverSheetSettings>();
    cover.orientation = 1;
    cover.coverStyle = 1;
    cover.senderEnabled = 1;
    cover.imageZoom = 100;
    harness::WriteValue(prefix, L"CoverPagePout", harness::BytesOf(cover));
    HWND host = CreateHostWindow();
    ASSERT_EQ(GetActiveWindow(), host);
    g_hostHelpMessages = 0;
    struct Asked {
        const char* what;
        int hostHelp;
        int popups;
        int expectedPopups;
    };
    // Each step adds its counts here, and they are compared after the sheet has closed. Two steps
    // on each of two pages, the keys and the dialog make the six entries checked at the end.
    std::vector<Asked> asked;
    HWND owner = nullptr;
    OpenSheet([&](HWND sheet) {
        owner = GetWindow(sheet, GW_OWNER);
        // F1 on every control of both pages, and on the pages themselves.
        for (int index : {kDestinationPage, kCoverPage}) {
            ui::SelectSheetPage(sheet, index);
            HWND page = ui::SheetPage(sheet, index);
            std::vector<HWND> windows = Descendants(page);
            windows.push_back(page);
            int withTopic = 0;
            ForgetHelpCalls();
            for (HWND window : windows) {
                ui::PressF1(window);
                withTopic += HasPopupTopic(window) ? 1 : 0;
            }
            // Without this, a page on which no control was found in the table would pass with zero
            // popups expected and zero shown.
            EXPECT_GT(withTopic, 0);
            // exchange(0) reads and resets the host's counter in one step, so each entry holds
            // only the messages of its own step.
            asked.push_back({index == kDestinationPage ? "F1 on the Destination Settings page"
                                                       : "F1 on the Cover Sheet page",
                             g_hostHelpMessages.exchange(0), RecordedHelpCallCount(), withTopic});
            ForgetHelpCalls();
            ui::Send(sheet, PSM_PRESSBUTTON, PSBTN_HELP, 0);
            asked.push_back({"the Help button", g_hostHelpMessages.exchange(0), RecordedHelpCallCount(), 1});
        }

        // The keys themselves on ">": F1, the context-menu key and Shift+F10
        // each show its popup.
        ui::SelectSheetPage(sheet, kDestinationPage);
        HWND page = ui::SheetPage(sheet, kDestinationPage);
        // Real key presses go to the foreground window, so the sheet must be in front and the
        // button must hold the focus before the first key.
        ASSERT_TRUE(ui::BringToForeground(sheet));
        // WM_NEXTDLGCTL with TRUE lets the dialog move the focus to the given control itself,
        // which also keeps its default button state right.
        ui::Send(page, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(GetDlgItem(page, IDC_DEST_ADD)), TRUE);
        ASSERT_TRUE(ui::WaitUntil([&] { return ui::FocusedWindow(sheet) == GetDlgItem(page, IDC_DEST_ADD); }));
        ForgetHelpCalls();
        ASSERT_TRUE(ui::PressKey(VK_F1));
        ASSERT_TRUE(ui::WaitForKeysHandled(sheet));
        ASSERT_TRUE(ui::PressKey(VK_APPS));
        ASSERT_TRUE(ui::WaitForKeysHandled(sheet));
        ASSERT_TRUE(ui::PressKey(VK_F10, {VK_SHIFT}));
        // Wine starts the keyboard menu mode when F10 comes up; Escape ends it.
        GUITHREADINFO info = {};
        info.cbSize = sizeof info;
        // Escape is sent only once menu mode has been seen, within one second. Outside menu mode
        // the same key would cancel the sheet and end the test's remaining steps.
        if (ui::WaitUntil(
                [&] {
                    return GetGUIThreadInfo(GetWindowThreadProcessId(sheet, nullptr), &info) &&
                           (info.flags & GUI_INMENUMODE) != 0;
                },
                1000))
            ui::PressKey(VK_ESCAPE);
        ASSERT_TRUE(ui::WaitForKeysHandled(sheet));
        asked.push_back({"F1, the context-menu key and Shift+F10 on >", g_hostHelpMessages.exchange(0),
                         RecordedHelpCallCount(), 3});
        // The Sender Information dialog has no help: F1 there shows nothing
        // and goes no further either.
        ui::SelectSheetPage(sheet, kCoverPage);
        ui::Click(GetDlgItem(ui::SheetPage(sheet, kCoverPage), IDC_COVER_EDIT_SENDER));
        HWND dialog = ui::WaitForWindow(L"Sender Information");
        ASSERT_NE(dialog, nullptr);
        ForgetHelpCalls();
        std::vector<HWND> windows = Descendants(dialog);
        windows.push_back(dialog);
        for (HWND window : windows)
            ui::PressF1(window);
        asked.push_back({"F1 in the Sender Information dialog", g_hostHelpMessages.exchange(0),
                         RecordedHelpCallCount(), 0});
        PostMessageW(dialog, WM_COMMAND, IDCANCEL, 0);
        // The dialog has to be gone before the sheet is cancelled, since a modal dialog keeps its
        // owner disabled while it is open.
        ui::WaitUntilGone(dialog);
        ui::PressSheetButton(sheet, PSBTN_CANCEL);
    });
    // The window and the template are removed before the checks, so the ASSERT on the count cannot
    // leave them behind.
    DestroyWindow(host);
    DeleteFileW(styles.c_str());
    EXPECT_EQ(owner, host);
    ASSERT_EQ(asked.size(), 6u);
    for (const Asked& request : asked) {
        EXPECT_EQ(request.hostHelp, 0) << request.what;
        EXPECT_EQ(request.popups, request.expectedPopups) << request.what;
    }
}

// With `server` registered as the help control, opens the sheet and presses
// F1 on the name box; then registers the recording help control and asks for
// help twice more. Expects no help at all: help stays unavailable.
void ExpectNoHelpEvenAfterARepair(const std::wstring& server,
                                  const std::function<INT_PTR(const std::function<void(HWND)>&)>& openSheet)
{
    RegisterHelpServer(server);
    // Starting at -1 makes the comparisons with 0 fail if the lambda never ran.
    std::pair<int, int> calls{-1, -1};
    openSheet([&](HWND sheet) {
        HWND page = ui::SheetPage(sheet, kDestinationPage);
        ui::PressF1(GetDlgItem(page, IDC_DEST_NAME));
        calls.first = RecordedHelpCallCount();
        // From here on a working control is registered while the same sheet stays open. A library
        // that tried to load again would reach it and be recorded, so a second count of 0 shows
        // that the first failure is remembered.
        RegisterHelpServer(harness::ProgramFolder() + L"help_recorder.dll");
        ui::PressF1(GetDlgItem(page, IDC_DEST_NAME));
        SendMessageTimeoutW(sheet, PSM_PRESSBUTTON, PSBTN_HELP, 0, SMTO_NORMAL, ui::kTimeoutMs, nullptr);
        calls.second = RecordedHelpCallCount();
        ui::PressSheetButton(sheet, PSBTN_CANCEL);
    });
    EXPECT_EQ(calls.first, 0);
    EXPECT_EQ(calls.second, 0);
}

TEST_F(HelpTest, AHelpControlWithoutHtmlHelpShowsNothing)
{
    // The registered module loads but has no entry with ordinal 15.
    ExpectNoHelpEvenAfterARepair(harness::ProgramFolder() + L"help_without_entry.dll",
                                 [&](const auto& drive) { return OpenSheet(drive); });
}

// Run with Wine's hhctrl.ocx disabled: neither the registered path nor the
// control's own name loads.
using HelpWithoutControl = HelpTest;

TEST_F(HelpWithoutControl, AfterTheHelpControlFailedToLoadNoLoadIsTriedAgain)
{
    // If the platform's control could be loaded, the library could fall back to it by name and the
    // case of no control at all would not be tested.
    HMODULE platformControl = LoadLibraryW(L"hhctrl.ocx");
    ASSERT_EQ(platformControl, nullptr) << "run with WINEDLLOVERRIDES naming hhctrl.ocx=d";
    ExpectNoHelpEvenAfterARepair(harness::ProgramFolder() + L"no_such_help_control.dll",
                                 [&](const auto& drive) { return OpenSheet(drive); });
}

TEST_F(HelpTest, TheRegisteredPathMayNameEnvironmentVariables)
{
    std::wstring folder = harness::ProgramFolder();
    // Drops the folder's trailing backslash, because the registered path below brings its own
    // after the variable.
    folder.pop_back();
    SetEnvironmentVariableW(L"FAX_HELP_TEST_FOLDER", folder.c_str());
    RegisterHelpServer(L"%FAX_HELP_TEST_FOLDER%\\help_recorder.dll", REG_EXPAND_SZ);
    int calls = -1;
    OpenSheet([&](HWND sheet) {
        ui::PressF1(GetDlgItem(ui::SheetPage(sheet, kDestinationPage), IDC_DEST_NAME));
        calls = RecordedHelpCallCount();
        ui::PressSheetButton(sheet, PSBTN_CANCEL);
    });
    SetEnvironmentVariableW(L"FAX_HELP_TEST_FOLDER", nullptr);
    EXPECT_EQ(calls, 1);
}

TEST_F(HelpTest, WithoutARegisteredPathThePlatformControlIsLoadedByName)
{
    RegisterHelpServer(std::nullopt);
    // A control already loaded in this process would make the check after the sheet pass without
    // the library having done anything.
    ASSERT_EQ(GetModuleHandleW(L"hhctrl.ocx"), nullptr);
    OpenSheet([&](HWND sheet) {
        SendMessageTimeoutW(sheet, PSM_PRESSBUTTON, PSBTN_HELP, 0, SMTO_NORMAL, ui::kTimeoutMs, nullptr);
        ui::PressSheetButton(sheet, PSBTN_CANCEL);
    });
    EXPECT_NE(GetModuleHandleW(L"hhctrl.ocx"), nullptr);
    EXPECT_EQ(RecordedHelpCallCount(), 0);
}

TEST_F(HelpTest, HelpFileIsNamedByTheBareFileNameWithoutADriverFolder)
{
    // Replaces the record stored by SetUp with an empty value, so no folder can be read from it
    // and only the bare file name is left.
    harness::WriteValue(prefix, L"DriverPath", {});
    std::vector<RecordedHelpCall> calls;
    OpenSheet([&](HWND sheet) {
        SendMessageTimeoutW(sheet, PSM_PRESSBUTTON, PSBTN_HELP, 0, SMTO_NORMAL, ui::kTimeoutMs, nullptr);
        ui::PressF1(GetDlgItem(ui::SheetPage(sheet, kDestinationPage), IDC_DEST_NAME));
        calls = HelpCalls();
        ui::PressSheetButton(sheet, PSBTN_CANCEL);
    });
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_STREQ(calls[0].file, FAX_MODEL_PREFIX L"ML.CHM");
    EXPECT_STREQ(calls[1].file, FAX_MODEL_PREFIX L"ML.CHM::/POPTEXT.txt");
}

// Run with LC_ALL=ja_JP.UTF-8: Wine reports code page 932 and version 6.1.
using HelpCodePage932 = HelpTest;

TEST_F(HelpCodePage932, PopupsUseTheJapaneseFont)
{
    ASSERT_EQ(GetACP(), 932u);
    OpenSheet([&](HWND sheet) {
        CheckPopups(sheet, {{kDestinationPage, IDC_DEST_NAME, false, 503}}, L"MS Gothic, 8, 932, ");
        ui::PressSheetButton(sheet, PSBTN_CANCEL);
    });
}

// A file that cannot be opened gives an empty string, which the caller's search for the result
// line then reports as a failure.
std::string ReadText(const std::wstring& path)
{
    std::ifstream file(path.c_str());
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

TEST_F(HelpCodePage932, OnVersion60TheHelpControlIsHandedTheWholeTable)
{
    ASSERT_EQ(GetACP(), 932u);
    // Wine reports the version configured for the program; this program,
    // started again, runs the HelpVista932 test.
    wchar_t self[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, self, MAX_PATH);
    std::wstring exe = self;
    // Wine's AppDefaults keys are named by the program's file name alone, so the folder is cut
    // off.
    exe = exe.substr(exe.find_last_of(L"\\/") + 1);
    const std::wstring appKey = L"Software\\Wine\\AppDefaults\\" + exe;
    // 12 is the size in bytes: five letters and the terminating zero at two bytes each. The value
    // must be in place before the program is started again, as the new process takes its version
    // from it.
    ASSERT_EQ(RegSetKeyValueW(HKEY_CURRENT_USER, appKey.c_str(), L"Version", REG_SZ, L"vista", 12), ERROR_SUCCESS);

    const std::wstring report = harness::ProgramFolder() + L"help_vista932.xml";
    // Removes a report from an earlier run, which could otherwise be read as the result of this
    // one.
    DeleteFileW(report.c_str());
    std::wstring command = L"\"" + std::wstring(self) + L"\" --gtest_filter=HelpVista932.* --gtest_output=xml:" +
                           report;
    STARTUPINFOW startup = {};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process = {};
    // CreateProcessW may write into the command line, so it gets the string's own buffer. The null
    // environment lets the child inherit this one, and with it the locale that gives code page
    // 932.
    const BOOL started =
        CreateProcessW(self, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process);
    // Any value but 0 means failure, so a child that never started does not look successful. One
    // still running after the two minutes reports STILL_ACTIVE, which is not 0 either.
    DWORD exitCode = 99;
    if (started) {
        WaitForSingleObject(process.hProcess, 120000);
        GetExitCodeProcess(process.hProcess, &exitCode);
        CloseHandle(process.hThread);
        CloseHandle(process.hProcess);
    }
    // Done before the checks, so a failure cannot leave the program set to Vista for later runs.
    RegDeleteTreeW(HKEY_CURRENT_USER, appKey.c_str());
    ASSERT_TRUE(started);
    EXPECT_EQ(exitCode, 0u);
    const std::string xml = ReadText(report);
    // The exit code alone is not enough, as it could also be 0 when the filter matches no test.
    // The report must show that exactly one test ran and none failed.
    EXPECT_NE(xml.find("tests=\"1\" failures=\"0\" disabled=\"0\" errors=\"0\""), std::string::npos) << xml;
    DeleteFileW(report.c_str());
}

// Started by the test above: code page 932 on NT 6.0.
using HelpVista932 = HelpTest;

TEST_F(HelpVista932, F1HandsTheWholeTableToTheHelpControl)
{
    ASSERT_EQ(GetACP(), 932u);
    OSVERSIONINFOW version = {};
    version.dwOSVersionInfoSize = sizeof version;
    ASSERT_TRUE(GetVersionExW(&version));
    ASSERT_EQ(version.dwMajorVersion, 6u);
    ASSERT_EQ(version.dwMinorVersion, 0u);

    HWND nameBox = nullptr;
    std::vector<RecordedHelpCall> calls;
    OpenSheet([&](HWND sheet) {
        nameBox = GetDlgItem(ui::SheetPage(sheet, kDestinationPage), IDC_DEST_NAME);
        ui::PressF1(nameBox);
        calls = HelpCalls();
        ui::PressSheetButton(sheet, PSBTN_CANCEL);
    });
    ASSERT_EQ(calls.size(), 1u);
    // Here the help control gets the control's own window, not the page as in the popup calls,
    // because HH_TP_HELP_WM_HELP looks up the topic itself by that window's id.
    EXPECT_EQ(calls[0].window, nameBox);
    EXPECT_STREQ(calls[0].file, kPopupFile);
    EXPECT_EQ(calls[0].command, static_cast<UINT>(HH_TP_HELP_WM_HELP));
    const std::vector<DWORD> expected = {
        3800, 501, 3805, 503, 3806, 503, 3807, 504, 3808, 504, 3802, 506, 3803, 507, 3810, 508, 3811, 509,
        3830, 600, 3602, 601, 3604, 601, 3605, 602, 3606, 602, 3607, 602, 3608, 602, 3615, 602, 3609, 603,
        3610, 603, 3617, 603, 3616, 603, 3611, 604, 3612, 604, 3618, 604, 3613, 604, 3614, 604, 3619, 604,
        3620, 605, 3621, 606, 3622, 606, 3626, 607, 3623, 608, 3624, 608, 3625, 609, 0,    0,
    };
    // tableEntries counts single DWORDs, not pairs: 34 pairs and the closing pair of zeros make
    // 70. The comparison also fixes the order of the pairs.
    EXPECT_EQ(std::vector<DWORD>(calls[0].table, calls[0].table + calls[0].tableEntries), expected);
}

}  // namespace
