// The library loaded, called and unloaded a hundred times in one process, as a
// printer driver's interface that loads it for every print job does. Each
// cycle loads the DLL, shows the sheet through GetReciverInfo, visits both
// pages, waits for the logo in the cover preview, asks for help (F1 on a
// control and the Help button), ends with OK or Cancel in turn, and unloads
// the DLL. Once the first cycles have made what the process keeps for good,
// the drawing objects, windows, menus, icons, handles and the heap bytes in
// use stay where they were: they move no further than those of the
// platform's own property sheet, opened as often in the same process and
// counted the same way before the library's cycles (under Wine 8 they do
// not move at all).
//
// The system libraries that the sheet uses are loaded by the test itself for
// the whole run, as a print host holds them: what they set up once per load
// of their own is theirs, not the sheet's.
#include "tests/windows/cover_page_fixture.h"
#include "tests/windows/help_server.h"

#include <uxtheme.h>

#include <cstdint>
#include <cstdlib>
#include <functional>
#include <utility>
#include <cstdio>
#include <vector>

#include "tests/support/gdi_objects.h"
#include "tests/support/heap_bytes.h"
#include "tests/support/open_handles.h"
#include "tests/support/user_objects.h"
#include "tests/windows/plain_sheet.h"

namespace {

constexpr int kCycles = 100;
// The cycles after which the counts are taken as the baseline, and the ones
// after which they are compared with it.
constexpr int kBaselineCycle = 3;
constexpr int kCheckEvery = 25;
// More than the INI files that Wine keeps parsed at once (ten).
constexpr int kCachedProfiles = 16;

// A second model: the same DLL under another name, so another prefix.
constexpr wchar_t kOtherModel[] = L"BX200";

// What a print host holds while it runs: the libraries the sheet uses. It
// holds the help control too: a copy of the recording one, registered where
// the library looks, that nothing else loads (the library keeps the help
// control it loaded: freeing a library while being unloaded itself is not
// safe).
const wchar_t* const kHostLibraries[] = {
    L"comctl32.dll", L"comdlg32.dll", L"shell32.dll", L"msvfw32.dll",
};
constexpr wchar_t kHelpControlName[] = L"unload_help_control.dll";

bool LooksRed(COLORREF colour)
{
    return GetRValue(colour) > 150 && GetGValue(colour) < 60 && GetBValue(colour) < 60;
}

std::wstring FileName(const std::wstring& path)
{
    return path.substr(path.find_last_of(L"\\/") + 1);
}

// Wine keeps the last few INI files that were read (the cover template, its
// own system.ini, ...) parsed in memory; which of them are there depends on
// what was read last. Flushing a file that is not there takes a place of the
// cache and leaves it empty: as many of them as the cache holds empty it.
void SettleProfileCache(const std::vector<std::wstring>& files)
{
    for (const std::wstring& file : files)
        WritePrivateProfileStringW(nullptr, nullptr, nullptr, file.c_str());
}

// Drawing makes some objects when first needed and keeps them: the theme
// keeps each picture it has drawn a part with (a part in a state that has not
// come up yet, such as a tab under the mouse pointer, adds one whenever it
// first does), and the system makes the pens of its colours and the scroll
// bars' pattern brush when first asked for. Drawing every part once, before
// the first cycle, brings them all in.
void DrawEveryPartOnce(HWND window)
{
    constexpr int kParts = 16;
    constexpr int kStates = 12;
    HDC screen = GetDC(window);
    HDC canvas = CreateCompatibleDC(screen);
    HBITMAP bitmap = CreateCompatibleBitmap(screen, 64, 64);
    HGDIOBJ first = SelectObject(canvas, bitmap);
    const RECT area = {0, 0, 64, 64};
    for (const wchar_t* control : {L"TAB", L"BUTTON", L"EDIT", L"COMBOBOX", L"LISTVIEW", L"HEADER", L"SCROLLBAR",
                                   L"SPIN", L"TRACKBAR", L"TREEVIEW", L"WINDOW"}) {
        HTHEME theme = OpenThemeData(window, control);
        if (theme == nullptr)
            continue;
        for (int part = 0; part <= kParts; ++part) {
            for (int state = 0; state <= kStates; ++state)
                DrawThemeBackground(theme, canvas, part, state, &area, nullptr);
        }
        CloseThemeData(theme);
    }
    RECT frame = area;
    for (UINT edge = 0; edge <= 0xF; ++edge) {
        for (UINT flags : {BF_RECT, BF_RECT | BF_SOFT, BF_RECT | BF_FLAT, BF_RECT | BF_MONO, BF_DIAGONAL_ENDBOTTOMRIGHT,
                           BF_DIAGONAL_ENDTOPRIGHT})
            DrawEdge(canvas, &frame, edge, flags);
    }
    for (UINT type : {DFC_CAPTION, DFC_MENU, DFC_SCROLL, DFC_BUTTON}) {
        for (UINT kind = 0; kind <= 0x1F; ++kind) {
            for (UINT state : {0u, UINT(DFCS_INACTIVE), UINT(DFCS_PUSHED), UINT(DFCS_CHECKED), UINT(DFCS_FLAT),
                               UINT(DFCS_MONO), UINT(DFCS_HOT)})
                DrawFrameControl(canvas, &frame, type, kind | state);
        }
    }
    DefWindowProcW(window, WM_CTLCOLORSCROLLBAR, reinterpret_cast<WPARAM>(canvas), reinterpret_cast<LPARAM>(window));
    SelectObject(canvas, first);
    DeleteObject(bitmap);
    DeleteDC(canvas);
    ReleaseDC(window, screen);
}

// The system makes the brush of each system colour when it is first asked
// for, and keeps it.
void MakeEverySystemColourBrush()
{
    constexpr int kSystemColours = COLOR_MENUBAR + 1;
    for (int colour = 0; colour < kSystemColours; ++colour)
        GetSysColorBrush(colour);
}

// What the process holds, as the leak checks count it.
struct Holdings {
    int drawingObjects = 0;
    int userObjects = 0;
    int handles = 0;
    std::int64_t heapBytes = 0;

    static Holdings Now(HWND settleWindow, const std::vector<std::wstring>& profileFiles)
    {
        ui::SettleDcCache(settleWindow);
        SettleProfileCache(profileFiles);
        Holdings now;
        now.drawingObjects = ui::LiveGdiObjects();
        now.userObjects = ui::LiveUserObjects();
        now.handles = ui::OpenHandles();
        now.heapBytes = ui::HeapBytesInUse();
        return now;
    }
};

// One model's library: where it is, its prefix, and the logo's middle in
// the preview once the first cycle has placed it.
struct Model {
    std::wstring path;
    std::wstring prefix;
    POINT imageMiddle = {-1, -1};
};

class UnloadCycleTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        wchar_t temp[MAX_PATH] = {};
        GetTempPathW(MAX_PATH, temp);
        copyFolder = std::wstring(temp) + L"faxsheet-unload\\";
        CreateDirectoryW(copyFolder.c_str(), nullptr);
        // One copy for each test: the library keeps every copy it loaded
        // until the process ends.
        const std::string test = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        helpControlPath = copyFolder + std::wstring(test.begin(), test.end()) + L"-" + kHelpControlName;
        ASSERT_TRUE(CopyFileW((harness::ProgramFolder() + L"help_recorder.dll").c_str(), helpControlPath.c_str(), FALSE));
        helpControl = LoadLibraryW(helpControlPath.c_str());
        ASSERT_NE(helpControl, nullptr);
        helpCallCount = reinterpret_cast<HelpCallCount>(
            reinterpret_cast<void*>(GetProcAddress(helpControl, "RecordedHelpCallCount")));
        forgetHelpCalls = reinterpret_cast<ForgetHelpCalls>(
            reinterpret_cast<void*>(GetProcAddress(helpControl, "ForgetHelpCalls")));
        ASSERT_NE(helpCallCount, nullptr);
        ASSERT_NE(forgetHelpCalls, nullptr);
        earlierServer = RegisteredHelpServer();
        RegisterHelpServer(helpControlPath);
        for (const wchar_t* name : kHostLibraries) {
            HMODULE module = LoadLibraryW(name);
            ASSERT_NE(module, nullptr) << "cannot load " << name;
            hostLibraries.push_back(module);
        }
        folder = DriverFolder();
        imagePath = folder + L"logo.bmp";
        settleWindow = CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 40, 30, nullptr, nullptr, nullptr, nullptr);
        ASSERT_NE(settleWindow, nullptr);
        WriteBitmap(imagePath, 230, 115, 200, 0, 0);
        DrawEveryPartOnce(settleWindow);
        MakeEverySystemColourBrush();
        for (int i = 0; i < kCachedProfiles; ++i)
            profileFiles.push_back(folder + L"absent-" + std::to_wstring(i) + L".ini");
    }

    void TearDown() override
    {
        for (const Model& model : models) {
            DeleteFileW((folder + model.prefix + L"CP.INI").c_str());
            harness::DeleteSettings(model.prefix);
            harness::DeleteDataFiles(model.prefix);
        }
        DeleteFileW(imagePath.c_str());
        RegisterHelpServer(earlierServer);
        if (helpControl != nullptr)
            FreeLibrary(helpControl);
        if (!copyFolder.empty()) {
            for (const Model& model : models) {
                if (model.path.compare(0, copyFolder.size(), copyFolder) == 0)
                    DeleteFileW(model.path.c_str());
            }
            DeleteFileW(helpControlPath.c_str());
            RemoveDirectoryW(copyFolder.c_str());
        }
        if (settleWindow != nullptr)
            DestroyWindow(settleWindow);
        for (HMODULE module : hostLibraries)
            FreeLibrary(module);
    }

    // Sets up the registry values and files of the model whose library is at
    // `path`: a cover template with three styles, the logo shown at the page's
    // top left corner.
    void AddModel(const std::wstring& path, const std::wstring& prefix)
    {
        harness::DeleteSettings(prefix);
        harness::DeleteDataFiles(prefix);
        std::ofstream(Narrow(folder + prefix + L"CP.INI").c_str(), std::ios::binary)
            << "[DEFINE]\r\nCOUNT=3\r\n[STYLE1]\r\nTITLE_STRING=FAX\r\nTITLE_FONTSIZE=12\r\nTITLE_X=8\r\nTITLE_Y=6\r\n"
               "RECTANGLE=1\r\n[STYLE2]\r\nTITLE_STRING=MEMO\r\n[STYLE3]\r\nTITLE_STRING=NOTE\r\n";
        WriteDriverPath(prefix, folder);
        CoverSheetSettings saved = ZeroRecord<CoverSheetSettings>();
        saved.orientation = 1;
        StoreImage(saved, imagePath);
        harness::WriteValue(prefix, L"CoverPagePout", harness::BytesOf(saved));
        models.push_back({path, prefix});
    }

    // The built library copied under the other model's name into a folder of
    // its own.
    std::wstring CopyUnderOtherName()
    {
        const std::wstring copy = copyFolder + kOtherModel + L"REC.dll";
        EXPECT_TRUE(CopyFileW((harness::ProgramFolder() + FAXSHEET_DLL_NAME).c_str(), copy.c_str(), FALSE));
        return copy;
    }

    // Loads the model's library, shows and works the sheet, unloads it.
    void RunCycle(Model& model, int number)
    {
        const bool confirm = number % 2 == 0;
        HMODULE module = LoadLibraryW(model.path.c_str());
        ASSERT_NE(module, nullptr) << "cycle " << number;
        using Export = INT_PTR(WINAPI*)();
        auto getReciverInfo = reinterpret_cast<Export>(GetProcAddress(module, "GetReciverInfo"));
        ASSERT_NE(getReciverInfo, nullptr);
        int helpCalls = 0;
        COLORREF colour = CLR_INVALID;
        INT_PTR result = -2;
        {
            ui::FaultGuard guard(module);
            forgetHelpCalls();
            result = ui::RunModal([&] { return getReciverInfo(); },
                                  [&] {
                                      HWND sheet = ui::WaitForSheet(L"Destination Settings");
                                      ASSERT_NE(sheet, nullptr) << "the sheet did not show up";
                                      Drive(sheet, model, confirm, colour);
                                  });
            helpCalls = helpCallCount();
            EXPECT_TRUE(ui::NoFaults(guard)) << "cycle " << number;
        }
        EXPECT_TRUE(FreeLibrary(module)) << "cycle " << number;
        EXPECT_EQ(GetModuleHandleW(FileName(model.path).c_str()), nullptr)
            << "cycle " << number << ": the library is still loaded";
        EXPECT_EQ(result, confirm ? 1 : 0) << "cycle " << number;
        EXPECT_EQ(helpCalls, 2) << "cycle " << number << ": F1 and the Help button";
        if (model.imageMiddle.x >= 0) {
            EXPECT_TRUE(LooksRed(colour)) << "cycle " << number << ": the preview shows " << std::hex << colour
                                          << " where the logo should be";
        }
        if (model.imageMiddle.x < 0 && confirm)
            PlaceLogo(model);
    }

    // On the first page F1 on the name box, then a typed destination; on the
    // cover page the logo, then the Help button; OK or Cancel.
    void Drive(HWND sheet, const Model& model, bool confirm, COLORREF& colour)
    {
        HWND first = ui::SheetPage(sheet, 0);
        ui::PressF1(GetDlgItem(first, IDC_DEST_NAME));
        EXPECT_TRUE(harness::AddTypedDestination(sheet));
        ASSERT_TRUE(ui::SelectSheetPage(sheet, kCoverPage));
        HWND page = ui::SheetPage(sheet, kCoverPage);
        ui::PaintNow(page);
        if (model.imageMiddle.x >= 0) {
            const RECT area = PreviewArea(page);
            // The page may still be painting after the switch: look until the logo shows or time is up.
            ui::WaitUntil([&] {
                HDC window = GetDC(page);
                colour = GetPixel(window, area.left + model.imageMiddle.x, area.top + model.imageMiddle.y);
                ReleaseDC(page, window);
                return LooksRed(colour);
            }, 2000);
        }
        SendMessageTimeoutW(sheet, PSM_PRESSBUTTON, PSBTN_HELP, 0, SMTO_NORMAL, ui::kTimeoutMs, nullptr);
        ASSERT_TRUE(ui::SelectSheetPage(sheet, 0));
        ui::PressSheetButton(sheet, confirm ? PSBTN_OK : PSBTN_CANCEL);
    }

    // Where the preview draws the logo, from the rectangle that OK saved.
    void PlaceLogo(Model& model)
    {
        const auto bytes = harness::ReadValue(model.prefix, L"CoverPagePout");
        ASSERT_TRUE(bytes.has_value() && bytes->size() == sizeof(CoverSheetSettings));
        CoverSheetSettings placed;
        std::memcpy(&placed, bytes->data(), sizeof placed);
        const std::int16_t* image = placed.previewImageRect;
        ASSERT_LT(image[0], image[2]);
        ASSERT_LT(image[1], image[3]);
        // The preview draws the logo two pixels in from the rectangle it saves.
        model.imageMiddle = {(image[0] + image[2]) / 2 + 2, (image[1] + image[3]) / 2 + 2};
    }

    // How far the counts move from those after the baseline cycle, at each
    // cycle that is checked, when every cycle is `cycle`. The room for the
    // results is made before the baseline, so that they are not counted.
    std::vector<std::pair<int, Holdings>> Movement(int cycles, const std::function<void(int number)>& cycle)
    {
        std::vector<std::pair<int, Holdings>> moved;
        moved.reserve(cycles);
        Holdings baseline;
        for (int number = 0; number < cycles && !HasFailure(); ++number) {
            cycle(number);
            if (number == kBaselineCycle) {
                baseline = Holdings::Now(settleWindow, profileFiles);
                EXPECT_GT(baseline.drawingObjects, 0);
                EXPECT_GT(baseline.userObjects, 0);
                EXPECT_GT(baseline.handles, 0);
                EXPECT_GT(baseline.heapBytes, 0);
            } else if (number > kBaselineCycle && (number % kCheckEvery == 0 || number == cycles - 1)) {
                const Holdings now = Holdings::Now(settleWindow, profileFiles);
                moved.push_back({number,
                                 {std::abs(now.drawingObjects - baseline.drawingObjects),
                                  std::abs(now.userObjects - baseline.userObjects),
                                  std::abs(now.handles - baseline.handles),
                                  std::llabs(now.heapBytes - baseline.heapBytes)}});
                std::printf("after cycle %d: %d drawing objects, %d window objects, %d handles, %lld heap bytes "
                            "(after cycle %d: %d, %d, %d, %lld)\n",
                            number, now.drawingObjects, now.userObjects, now.handles,
                            static_cast<long long>(now.heapBytes), kBaselineCycle, baseline.drawingObjects,
                            baseline.userObjects, baseline.handles, static_cast<long long>(baseline.heapBytes));
            }
        }
        return moved;
    }

    // Runs the cycles, each loading every model in turn, and checks their
    // counts against the platform's own sheet: as many plain sheets a cycle
    // as there are models, as many cycles, counted at the same cycles.
    void RunCycles(int cycles)
    {
        std::printf("the platform's own sheet:\n");
        const auto platform = Movement(cycles, [&](int number) {
            for (std::size_t i = 0; i < models.size(); ++i)
                EXPECT_EQ(harness::RunPlainSheet(number % 2 == 0), number % 2 == 0 ? 1 : 0) << "cycle " << number;
        });
        std::printf("the library:\n");
        const auto library = Movement(cycles, [&](int number) {
            for (Model& model : models)
                RunCycle(model, number);
        });
        ASSERT_FALSE(HasFailure());
        ASSERT_FALSE(library.empty());
        ASSERT_EQ(library.size(), platform.size());
        for (std::size_t i = 0; i < library.size(); ++i) {
            const auto& [number, moved] = library[i];
            const Holdings& allowed = platform[i].second;
            EXPECT_LE(moved.drawingObjects, allowed.drawingObjects) << "after cycle " << number;
            EXPECT_LE(moved.userObjects, allowed.userObjects) << "after cycle " << number;
            EXPECT_LE(moved.handles, allowed.handles) << "after cycle " << number;
            EXPECT_LE(moved.heapBytes, allowed.heapBytes)
                << "after cycle " << number << ": " << moved.heapBytes / (number - kBaselineCycle)
                << " bytes per cycle, the platform's sheet " << allowed.heapBytes / (number - kBaselineCycle);
        }
    }

    using HelpCallCount = int(WINAPI*)();
    using ForgetHelpCalls = void(WINAPI*)();

    std::wstring helpControlPath;
    HMODULE helpControl = nullptr;
    HelpCallCount helpCallCount = nullptr;
    ForgetHelpCalls forgetHelpCalls = nullptr;
    std::optional<std::wstring> earlierServer;
    std::vector<HMODULE> hostLibraries;
    std::wstring folder;
    std::wstring imagePath;
    std::wstring copyFolder;
    std::vector<Model> models;
    HWND settleWindow = nullptr;
    std::vector<std::wstring> profileFiles;
};

TEST_F(UnloadCycleTest, AHundredLoadsGiveBackEverything)
{
    AddModel(harness::ProgramFolder() + FAXSHEET_DLL_NAME, FAX_MODEL_PREFIX);
    RunCycles(kCycles);
}

TEST_F(UnloadCycleTest, TwoModelsInOneProcessGiveBackEverything)
{
    AddModel(harness::ProgramFolder() + FAXSHEET_DLL_NAME, FAX_MODEL_PREFIX);
    AddModel(CopyUnderOtherName(), kOtherModel);
    RunCycles(kCycles / 2);
}

}  // namespace
