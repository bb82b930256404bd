// The sheet opened and closed a hundred times in one process, as a host that
// stays running for many fax jobs does: every open visits both pages, shows
// the logo in the cover preview and works the Sender Information dialog;
// OK and Cancel take turns. OK saves, Cancel writes nothing, and afterwards
// the process holds no more drawing objects, windows, menus, icons or handles
// than after the first open, or than the platform's own sheet comes to over
// as many opens in the same process (none under Wine 8).
#include "tests/windows/cover_page_fixture.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "tests/support/gdi_objects.h"
#include "tests/support/open_handles.h"
#include "tests/support/user_objects.h"
#include "tests/windows/plain_sheet.h"

namespace {

constexpr int kCycles = 100;

// How one open ends: the sheet's OK or Cancel, and before it the Sender
// Information dialog's OK or Cancel. The two alternate at different paces,
// so each pairing comes up.
struct Cycle {
    int number;
    bool confirm;
    bool keepSender;
};

Cycle CycleNumber(int number)
{
    return {number, number % 2 == 0, number % 4 < 2};
}

std::wstring RecipientName(const Cycle& cycle)
{
    return L"Recipient " + std::to_wstring(cycle.number);
}

std::wstring FaxNumber(const Cycle& cycle)
{
    return std::to_wstring(5550000 + cycle.number);
}

std::wstring Department(const Cycle& cycle)
{
    return L"Department " + std::to_wstring(cycle.number);
}

// What the host reads after the sheet has closed.
struct HostView {
    std::optional<harness::Bytes> count;
    std::optional<harness::Bytes> cover;
    std::optional<harness::Bytes> recipients;

    bool operator==(const HostView& other) const
    {
        return count == other.count && cover == other.cover && recipients == other.recipients;
    }
};

bool LooksRed(COLORREF colour)
{
    return GetRValue(colour) > 150 && GetGValue(colour) < 60 && GetBValue(colour) < 60;
}

class SheetCycleTest : public CoverPageTest {
protected:
    void SetUp() override
    {
        CoverPageTest::SetUp();
        StoreImage(saved, imagePath);
        saved.senderEnabled = 1;
        StoreSaved();
    }

    HostView Read() const
    {
        return {harness::ReadValue(prefix, L"CountPout"), harness::ReadValue(prefix, L"CoverPagePout"),
                harness::ReadFileBytes(RecipientFile())};
    }

    // Opens the sheet and works it as `cycle` says. `imageMiddle` (preview
    // coordinates) is where the logo's pixels are looked for; its colour
    // there is returned.
    COLORREF Run(const Cycle& cycle, POINT imageMiddle)
    {
        COLORREF colour = CLR_INVALID;
        const INT_PTR result = OpenSheet([&](HWND sheet) {
            EXPECT_TRUE(harness::AddTypedDestination(sheet, RecipientName(cycle), FaxNumber(cycle)));
            ASSERT_TRUE(ui::SelectSheetPage(sheet, kCoverPage));
            HWND page = ui::SheetPage(sheet, kCoverPage);
            ui::PaintNow(page);
            const RECT area = PreviewArea(page);
            // The page may still be painting after the switch: look until the logo shows or time is up.
            ui::WaitUntil([&] {
                HDC window = GetDC(page);
                colour = GetPixel(window, area.left + imageMiddle.x, area.top + imageMiddle.y);
                ReleaseDC(page, window);
                return LooksRed(colour);
            }, 2000);

            ui::Click(GetDlgItem(page, IDC_COVER_EDIT_SENDER));
            HWND dialog = ui::WaitForWindow(L"Sender Information");
            ASSERT_NE(dialog, nullptr);
            ui::SetText(GetDlgItem(dialog, IDC_SENDER_DEPARTMENT), Department(cycle));
            PostMessageW(dialog, WM_COMMAND, cycle.keepSender ? IDC_SENDER_OK : IDC_SENDER_CANCEL, 0);
            EXPECT_TRUE(ui::WaitUntilGone(dialog));

            ASSERT_TRUE(ui::SelectSheetPage(sheet, 0));
            ui::PressSheetButton(sheet, cycle.confirm ? PSBTN_OK : PSBTN_CANCEL);
        });
        EXPECT_EQ(result, cycle.confirm ? 1 : 0) << "cycle " << cycle.number;
        return colour;
    }

    // Runs one cycle and checks what it left for the host.
    void RunAndCheck(const Cycle& cycle, POINT imageMiddle)
    {
        if (cycle.confirm) {
            harness::DeleteValue(prefix, L"CountPout");
            DeleteFileW(RecipientFile().c_str());
        }
        const HostView before = Read();
        const COLORREF colour = Run(cycle, imageMiddle);
        EXPECT_TRUE(LooksRed(colour)) << "cycle " << cycle.number << ": the preview shows " << std::hex << colour
                                      << " where the logo should be";
        const HostView after = Read();
        if (!cycle.confirm) {
            EXPECT_TRUE(after == before) << "cycle " << cycle.number << ": Cancel wrote something";
            return;
        }
        ASSERT_TRUE(after.count.has_value()) << "cycle " << cycle.number;
        ASSERT_EQ(after.count->size(), sizeof(CountRecord)) << "cycle " << cycle.number;
        EXPECT_EQ((*after.count)[4], 1) << "cycle " << cycle.number;
        EXPECT_EQ((*after.count)[5], 0) << "cycle " << cycle.number;
        ASSERT_TRUE(after.recipients.has_value()) << "cycle " << cycle.number;
        const harness::Bytes expected = harness::TypedRecipientBytes(RecipientName(cycle), FaxNumber(cycle));
        ASSERT_GE(after.recipients->size(), expected.size()) << "cycle " << cycle.number;
        EXPECT_TRUE(std::equal(expected.begin(), expected.end(), after.recipients->begin()))
            << "cycle " << cycle.number << ": the recipient file does not hold this cycle's destination";
        const std::wstring department = cycle.keepSender ? Department(cycle) : L"";
        EXPECT_EQ(std::u16string(ReadSaved().sender.department), std::u16string(department.begin(), department.end()))
            << "cycle " << cycle.number;
    }
};

TEST_F(SheetCycleTest, AHundredOpensSaveOnOkOnlyAndLeaveNothingBehind)
{
    HWND settleWindow =
        CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 40, 30, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(settleWindow, nullptr);
    const harness::SheetHoldings platform = harness::PlainSheetGrowth(settleWindow, kCycles);
    std::printf("the platform's own sheet over %d opens: %d drawing objects, %d window objects, %d handles\n",
                kCycles, platform.drawingObjects, platform.userObjects, platform.handles);

    // The first open makes what the process keeps for good: window classes,
    // fonts, the common controls, the renderer's canvas. It also places the
    // logo, which OK saves.
    const POINT nowhere = {0, 0};
    Run(CycleNumber(0), nowhere);
    const CoverSheetSettings placed = ReadSaved();
    const std::int16_t* image = placed.previewImageRect;
    ASSERT_LT(image[0], image[2]);
    ASSERT_LT(image[1], image[3]);
    // The preview draws the logo two pixels in from the rectangle it saves.
    const POINT imageMiddle = {(image[0] + image[2]) / 2 + 2, (image[1] + image[3]) / 2 + 2};

    const harness::SheetHoldings before = harness::CountSheetHoldings(settleWindow);
    ASSERT_GT(before.drawingObjects, 0);
    ASSERT_GT(before.userObjects, 0);
    ASSERT_GT(before.handles, 0);

    for (int number = 1; number <= kCycles && !HasFailure(); ++number)
        RunAndCheck(CycleNumber(number), imageMiddle);

    const harness::SheetHoldings after = harness::CountSheetHoldings(settleWindow);
    EXPECT_LE(std::abs(after.drawingObjects - before.drawingObjects), platform.drawingObjects)
        << after.drawingObjects << " drawing objects, " << before.drawingObjects << " after the first open";
    EXPECT_LE(std::abs(after.userObjects - before.userObjects), platform.userObjects)
        << after.userObjects << " window objects, " << before.userObjects << " after the first open";
    EXPECT_LE(after.handles - before.handles, platform.handles)
        << after.handles << " handles, " << before.handles << " after the first open";
    DestroyWindow(settleWindow);
}

}  // namespace
