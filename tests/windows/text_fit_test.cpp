// Every text of every dialog fits its control at the display's DPI: here the
// display itself, the measuring rules, and the sheet's two pages with the
// Sender Information dialog; text_fit_installer_test.cpp has the installer's
// dialogs. The program is registered once per DPI (96, 144, 192), the two
// higher ones each in a Wine prefix of its own set to that DPI
// (scripts/run-at-dpi); FAX_DPI names the DPI a run expects.
#include <gtest/gtest.h>

#include "tests/support/ui_driver.h"
#include "tests/windows/cover_page_fixture.h"
#include "tests/windows/display_dpi.h"
#include "tests/windows/text_fit.h"

namespace {

using display_dpi::ExpectedDpi;

// The prefix runs at the DPI the registration asks for, and the program sees
// it unscaled: the program's manifest declares it DPI-aware per monitor.
TEST(TextFitDisplay, RunsAtTheRequestedDpi)
{
    const UINT dpi = ExpectedDpi();
    HDC screen = GetDC(nullptr);
    EXPECT_EQ(static_cast<UINT>(GetDeviceCaps(screen, LOGPIXELSX)), dpi);
    EXPECT_EQ(static_cast<UINT>(GetDeviceCaps(screen, LOGPIXELSY)), dpi);
    ReleaseDC(nullptr, screen);
    EXPECT_EQ(display_dpi::SystemDpi(), dpi);
    EXPECT_EQ(display_dpi::ThreadAwareness(), 2);  // per monitor
    HWND window = CreateWindowW(L"Static", L"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(display_dpi::WindowDpi(window), dpi);
    DestroyWindow(window);
}

// A dialog in memory with one control of the given class, style and size (in
// dialog units), in the sheet's font.
class MemoryDialog {
public:
    MemoryDialog(WORD controlClass, DWORD style, short width, short height, const std::wstring& text)
    {
        const DWORD dialogStyle = DS_SETFONT | WS_POPUP;
        Words({LOWORD(dialogStyle), HIWORD(dialogStyle), 0, 0, 1, 0, 0, 200, 100, 0, 0, 0, 8});
        Text(L"Tahoma");
        if (bytes_.size() % 2)
            bytes_.push_back(0);  // items start on a 4-byte boundary
        const DWORD controlStyle = style | WS_CHILD | WS_VISIBLE;
        Words({LOWORD(controlStyle), HIWORD(controlStyle), 0, 0, 5, 5, static_cast<WORD>(width),
               static_cast<WORD>(height), 100, 0xFFFF, controlClass});
        Text(text);
        Words({0});
        window_ = CreateDialogIndirectParamW(GetModuleHandleW(nullptr), reinterpret_cast<DLGTEMPLATE*>(bytes_.data()),
                                             nullptr, [](HWND, UINT, WPARAM, LPARAM) -> INT_PTR { return FALSE; }, 0);
    }
    ~MemoryDialog() { DestroyWindow(window_); }
    MemoryDialog(const MemoryDialog&) = delete;
    MemoryDialog& operator=(const MemoryDialog&) = delete;
    HWND window() const { return window_; }

private:
    void Words(std::initializer_list<WORD> values) { bytes_.insert(bytes_.end(), values); }
    void Text(const std::wstring& value)
    {
        bytes_.insert(bytes_.end(), value.begin(), value.end());
        bytes_.push_back(0);
    }

    std::vector<WORD> bytes_;
    HWND window_ = nullptr;
};

// Each rule finds a text too long for its control and passes the same text
// in a control wide enough.
TEST(TextFitRules, FindATextTooLongForItsControlAndPassOneThatFits)
{
    constexpr WORD kButton = 0x0080, kStatic = 0x0082;
    struct Case {
        WORD controlClass;
        DWORD style;
        short height;
    };
    const Case cases[] = {
        {kStatic, SS_LEFT, 8},  // wrapped to a second line that the height does not hold
        {kStatic, SS_LEFTNOWORDWRAP, 8},
        {kButton, BS_PUSHBUTTON, 14},
        {kButton, BS_AUTOCHECKBOX, 10},
        {kButton, BS_AUTORADIOBUTTON, 10},
        {kButton, BS_GROUPBOX, 30},
    };
    const std::wstring text = L"Show all destinations, always";
    for (const Case& c : cases) {
        MemoryDialog narrow(c.controlClass, c.style, 40, c.height, text);
        ASSERT_NE(narrow.window(), nullptr);
        EXPECT_EQ(text_fit::TextsThatDoNotFit(narrow.window(), L"narrow", L"-", ExpectedDpi()).size(), 1u)
            << "class " << c.controlClass << ", style " << std::hex << c.style;
        MemoryDialog wide(c.controlClass, c.style, 190, c.height, text);
        ASSERT_NE(wide.window(), nullptr);
        EXPECT_EQ(text_fit::TextsThatDoNotFit(wide.window(), L"wide", L"-", ExpectedDpi()).size(), 0u)
            << "class " << c.controlClass << ", style " << std::hex << c.style;
    }
}

// The sheet with a cover style chosen and the sender switched on, so that the
// Edit button opens the Sender Information dialog.
class TextFitSheetTest : public CoverPageTest {
protected:
    void SetUp() override
    {
        CoverPageTest::SetUp();
        saved.coverStyle = 1;
        saved.senderEnabled = 1;
        StoreSaved();
    }
};

TEST_F(TextFitSheetTest, EveryTextOfBothPagesAndTheSenderDialogFits)
{
    const UINT dpi = ExpectedDpi();
    std::vector<text_fit::Finding> findings;
    int dialogsMeasured = 0;
    auto measure = [&](HWND window, const wchar_t* name) {
        if (window == nullptr)
            return;
        ++dialogsMeasured;
        for (const text_fit::Finding& finding : text_fit::TextsThatDoNotFit(window, name, L"0409", dpi))
            findings.push_back(finding);
    };
    WithCoverPage([&](HWND sheet, HWND coverPage) {
        measure(coverPage, L"Cover Sheet page");
        ui::Click(GetDlgItem(coverPage, IDC_COVER_EDIT_SENDER));
        HWND sender = ui::WaitForWindow(L"Sender Information");
        measure(sender, L"Sender Information dialog");
        if (sender != nullptr) {
            PostMessageW(sender, WM_COMMAND, IDC_SENDER_CANCEL, 0);
            EXPECT_TRUE(ui::WaitUntilGone(sender));
        }
        EXPECT_TRUE(ui::SelectSheetPage(sheet, 0));
        measure(ui::SheetPage(sheet, 0), L"Destination Settings page");
    }, false);
    EXPECT_EQ(dialogsMeasured, 3);
    EXPECT_TRUE(findings.empty()) << text_fit::Describe(findings, dpi);
}

}  // namespace
