// The Cover Sheet page as a user works it: the style list and the switches,
// the number boxes and their arrows, the subject check, the file dialog, the
// Sender Information dialog, the preview's pixels and dragging the image;
// then "CoverPagePout" byte by byte.
#include "tests/windows/cover_page_fixture.h"

#include <commctrl.h>

#include <cstdlib>

#include "faxsheet/resources/faxsheet_ids.h"
#include "tests/support/gdi_objects.h"
#include "tests/windows/plain_sheet.h"

namespace {

void ChooseStyle(HWND page, int index)
{
    ui::ChooseComboRow(GetDlgItem(page, IDC_COVER_STYLE), index);
}

void Scroll(HWND page, int scrollBar, int code)
{
    SendMessageTimeoutW(page, WM_VSCROLL, MAKEWPARAM(code, 0), reinterpret_cast<LPARAM>(GetDlgItem(page, scrollBar)),
                        SMTO_NORMAL, ui::kTimeoutMs, nullptr);
}

std::wstring Text(HWND page, int id)
{
    return ui::WindowText(GetDlgItem(page, id));
}

TEST_F(CoverPageTest, TheStyleListComesFromTheTemplateAndNoCoverSheetParksTheSwitches)
{
    saved.coverStyle = 2;
    saved.subjectEnabled = saved.senderEnabled = saved.dateTimeEnabled = saved.destinationsEnabled = 1;
    std::memcpy(saved.subject, u"Hello", 12);
    StoreSaved();
    std::vector<std::wstring> items;
    int selected = -1;
    bool switchesOff = false, ticksKept = false, dateOff = false, switchesBack = false;
    const INT_PTR result = WithCoverPage([&](HWND, HWND page) {
        HWND list = GetDlgItem(page, IDC_COVER_STYLE);
        const int count = static_cast<int>(SendMessageW(list, CB_GETCOUNT, 0, 0));
        for (int i = 0; i < count; ++i) {
            wchar_t item[64] = {};
            SendMessageW(list, CB_GETLBTEXT, i, reinterpret_cast<LPARAM>(item));
            items.push_back(item);
        }
        selected = static_cast<int>(SendMessageW(list, CB_GETCURSEL, 0, 0));
        ChooseStyle(page, 0);
        switchesOff = !ui::IsEnabled(GetDlgItem(page, IDC_COVER_SUBJECT_CHECK)) &&
                      !ui::IsEnabled(GetDlgItem(page, IDC_COVER_IMAGE_CHECK)) &&
                      !ui::IsEnabled(GetDlgItem(page, IDC_COVER_SENDER_CHECK)) &&
                      !ui::IsEnabled(GetDlgItem(page, IDC_COVER_DESTINATIONS_CHECK)) &&
                      !ui::IsEnabled(GetDlgItem(page, IDC_COVER_SUBJECT));
        dateOff = !ui::IsEnabled(GetDlgItem(page, IDC_COVER_DATE_TIME_CHECK));
        ticksKept = IsDlgButtonChecked(page, IDC_COVER_SUBJECT_CHECK) == BST_CHECKED;
        ChooseStyle(page, 1);
        switchesBack = ui::IsEnabled(GetDlgItem(page, IDC_COVER_SUBJECT_CHECK)) &&
                       ui::IsEnabled(GetDlgItem(page, IDC_COVER_SUBJECT));
    });
    EXPECT_EQ(items, (std::vector<std::wstring>{L"No Cover Sheet", L"Style 1", L"Style 2", L"Style 3"}));
    EXPECT_EQ(selected, 2);
    EXPECT_TRUE(switchesOff);
    EXPECT_TRUE(dateOff);
    EXPECT_TRUE(ticksKept);
    EXPECT_TRUE(switchesBack);
    EXPECT_EQ(result, 1);
    const CoverSheetSettings record = ReadSaved();
    EXPECT_EQ(record.coverStyle, 1);
    EXPECT_EQ(record.subjectEnabled, 1);
    EXPECT_EQ(record.senderEnabled, 1);
    EXPECT_EQ(record.dateTimeEnabled, 1);
    EXPECT_EQ(record.destinationsEnabled, 1);
}

TEST_F(CoverPageTest, NumberBoxesAndTheirArrowsKeepTheirRanges)
{
    saved.coverStyle = 1;
    saved.imageEnabled = 1;
    StoreSaved();
    std::wstring zoomLow, zoomHigh, zoomUpAt400, zoomDownAt10, xCleared, xLeadingZeros, xUp, yHigh;
    WithCoverPage([&](HWND, HWND page) {
        HWND zoom = GetDlgItem(page, IDC_COVER_ZOOM);
        ui::SetText(zoom, L"5");
        SendMessageTimeoutW(page, WM_COMMAND, MAKEWPARAM(IDC_COVER_ZOOM, EN_KILLFOCUS), reinterpret_cast<LPARAM>(zoom),
                            SMTO_NORMAL, ui::kTimeoutMs, nullptr);
        zoomLow = Text(page, IDC_COVER_ZOOM);
        ui::SetText(zoom, L"450");
        zoomHigh = Text(page, IDC_COVER_ZOOM);
        Scroll(page, IDC_COVER_ZOOM_SCROLL, SB_LINEUP);
        zoomUpAt400 = Text(page, IDC_COVER_ZOOM);
        ui::SetText(zoom, L"10");
        Scroll(page, IDC_COVER_ZOOM_SCROLL, SB_LINEDOWN);
        zoomDownAt10 = Text(page, IDC_COVER_ZOOM);
        ui::SetText(GetDlgItem(page, IDC_COVER_X), L"");
        xCleared = Text(page, IDC_COVER_X);
        ui::SetText(GetDlgItem(page, IDC_COVER_X), L"007");
        xLeadingZeros = Text(page, IDC_COVER_X);
        Scroll(page, IDC_COVER_X_SCROLL, SB_LINEUP);
        xUp = Text(page, IDC_COVER_X);
        ui::SetText(GetDlgItem(page, IDC_COVER_Y), L"250");
        yHigh = Text(page, IDC_COVER_Y);
    });
    EXPECT_EQ(zoomLow, L"10");
    EXPECT_EQ(zoomHigh, L"400");
    EXPECT_EQ(zoomUpAt400, L"400");
    EXPECT_EQ(zoomDownAt10, L"10");
    EXPECT_EQ(xCleared, L"0");
    EXPECT_EQ(xLeadingZeros, L"7");
    EXPECT_EQ(xUp, L"8");
    EXPECT_EQ(yHigh, L"100");
    const CoverSheetSettings record = ReadSaved();
    EXPECT_EQ(record.imageZoom, 10);
    EXPECT_EQ(record.imageX, 8);
    EXPECT_EQ(record.imageY, 100);
}

TEST_F(CoverPageTest, AnEmptySubjectIsRefusedAndTheCaretGoesToTheSubject)
{
    saved.coverStyle = 1;
    saved.subjectEnabled = 1;
    StoreSaved();
    ui::MessageBoxInfo refusal;
    bool focusOnSubject = false;
    ui::Selection caret{9, 9};
    const INT_PTR result = OpenSheet([&](HWND sheet) {
        EXPECT_TRUE(harness::AddTypedDestination(sheet));
        ui::SelectSheetPage(sheet, kCoverPage);
        HWND page = ui::SheetPage(sheet, kCoverPage);
        ui::PressSheetButton(sheet, PSBTN_OK);
        if (auto box = ui::WaitForMessageBox()) {
            refusal = *box;
            ui::CloseMessageBox(*box);
        }
        HWND subject = GetDlgItem(page, IDC_COVER_SUBJECT);
        focusOnSubject = ui::WaitUntil([&] { return ui::FocusedWindow(sheet) == subject; });
        caret = ui::EditSelection(subject);
        ui::Paste(subject, L"Q3, \"final\"");
        ui::PressSheetButton(sheet, PSBTN_OK);
    });
    EXPECT_EQ(refusal.caption, L"Error");
    EXPECT_EQ(refusal.text, L"Please enter Subject.");
    EXPECT_TRUE(focusOnSubject);
    EXPECT_EQ(caret.start, 0u);
    EXPECT_EQ(caret.end, 0u);
    EXPECT_EQ(result, 1);
    EXPECT_EQ(std::u16string(ReadSaved().subject), u"Q3 final");
}

TEST_F(CoverPageTest, TheFileDialogPicksTheImageAndCancellingRemovesIt)
{
    saved.coverStyle = 1;
    saved.imageEnabled = 1;
    StoreSaved();
    std::wstring pathShown, pathAfterCancel;
    WithCoverPage([&](HWND, HWND page) {
        ui::Click(GetDlgItem(page, IDC_COVER_IMAGE_BROWSE));
        HWND open = ui::WaitForWindow(L"Open");
        ASSERT_NE(open, nullptr);
        for (int nameBox : {0x47C, 0x480}) {
            if (HWND box = GetDlgItem(open, nameBox))
                ui::SetText(box, imagePath);
        }
        PostMessageW(open, WM_COMMAND, IDOK, 0);
        ui::WaitUntilGone(open);
        pathShown = Text(page, IDC_COVER_IMAGE_PATH);

        ui::Click(GetDlgItem(page, IDC_COVER_IMAGE_BROWSE));
        open = ui::WaitForWindow(L"Open");
        ASSERT_NE(open, nullptr);
        PostMessageW(open, WM_COMMAND, IDCANCEL, 0);
        ui::WaitUntilGone(open);
        ui::WaitUntil([&] { return Text(page, IDC_COVER_IMAGE_PATH).empty(); });
        pathAfterCancel = Text(page, IDC_COVER_IMAGE_PATH);
    });
    EXPECT_EQ(pathShown, imagePath);
    EXPECT_EQ(pathAfterCancel, L"");
    EXPECT_EQ(ReadSaved().imagePath[0], 0);
}

// The darkest of the 3 x 3 pixels around a point of the page's window.
int DarkestAround(HDC window, int x, int y)
{
    int darkest = 255;
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx) {
            const COLORREF colour = GetPixel(window, x + dx, y + dy);
            darkest = std::min(darkest, (GetRValue(colour) + GetGValue(colour) + GetBValue(colour)) / 3);
        }
    return darkest;
}

TEST_F(CoverPageTest, ThePreviewShowsTheSheetsTheFoldAndTheImageWhereItsRectangleSays)
{
    StoreImage(saved, imagePath);
    StoreSaved();
    COLORREF insideImage = 0, pageMiddle = 0, surround = 0, insideFold = 0, damagedMiddle = 1, repaintedMiddle = 0;
    int foldLine = 255;
    std::int16_t p[4] = {}, i[4] = {};
    // First the places: the preview writes them into the record, saved at OK.
    WithCoverPage([&](HWND, HWND page) {
        ui::PaintNow(page);
        const RECT area = PreviewArea(page);
        HDC window = GetDC(page);
        surround = GetPixel(window, area.left + 2, area.top + 2);
        ReleaseDC(page, window);
    });
    const CoverSheetSettings record = ReadSaved();
    std::memcpy(p, record.previewPageRect, sizeof p);
    std::memcpy(i, record.previewImageRect, sizeof i);
    EXPECT_LT(p[0], p[2]);
    EXPECT_LT(p[1], p[3]);
    EXPECT_EQ(i[0], p[0]);
    EXPECT_EQ(i[1], p[1]);
    EXPECT_EQ(i[2] - i[0], 40);
    EXPECT_EQ(i[3] - i[1], 20);
    EXPECT_EQ(surround, GetSysColor(COLOR_BTNFACE));

    // Again, now that the places are known: the pixels where they say.
    WithCoverPage([&](HWND, HWND page) {
        ui::PaintNow(page);
        const RECT area = PreviewArea(page);
        HDC window = GetDC(page);
        auto at = [&](int x, int y) { return GetPixel(window, area.left + x, area.top + y); };
        insideImage = at(i[0] + 2 + 20, i[1] + 2 + 10);
        pageMiddle = at((p[0] + p[2]) / 2, p[1] + (p[3] - p[1]) * 2 / 3);
        insideFold = at(p[2] - 26, p[3] - 26);
        foldLine = DarkestAround(window, area.left + p[2] - 15, area.top + p[3] - 15);
        // A paint of a small part of the preview draws that part again.
        const int x = area.left + (p[0] + p[2]) / 2, y = area.top + p[1] + (p[3] - p[1]) * 2 / 3;
        const RECT damaged = {x - 3, y - 3, x + 3, y + 3};
        FillRect(window, &damaged, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
        damagedMiddle = GetPixel(window, x, y);
        ReleaseDC(page, window);
        ui::PaintNow(page, &damaged);
        // Under load the repaint has been seen to show only after the call
        // returned: read it through a new device context, for up to 2 s.
        ui::WaitUntil(
            [&] {
                HDC now = GetDC(page);
                repaintedMiddle = GetPixel(now, x, y);
                ReleaseDC(page, now);
                return repaintedMiddle == RGB(255, 255, 255);
            },
            2000);
    }, false);
    EXPECT_GT(GetRValue(insideImage), 150);
    EXPECT_LT(GetGValue(insideImage), 60);
    EXPECT_EQ(pageMiddle, RGB(255, 255, 255));
    EXPECT_EQ(insideFold, RGB(255, 255, 255));
    EXPECT_LT(foldLine, 64);
    EXPECT_EQ(damagedMiddle, RGB(0, 0, 0));
    EXPECT_EQ(repaintedMiddle, RGB(255, 255, 255));
}

TEST_F(CoverPageTest, DraggingTheImageSetsItsPosition)
{
    StoreImage(saved, imagePath);
    StoreSaved();
    // Where the preview puts the page and the image.
    WithCoverPage([&](HWND, HWND page) { ui::PaintNow(page); });
    CoverSheetSettings placed = ReadSaved();
    const std::int16_t* p = placed.previewPageRect;
    const std::int16_t* i = placed.previewImageRect;
    StoreSaved();

    std::wstring xAfterDrag, yAfterDrag, xAfterCtrl, xAfterRelease;
    WithCoverPage([&](HWND, HWND page) {
        ui::PaintNow(page);
        const RECT area = PreviewArea(page);
        // The system's cursor is where the mouse message says, as for a user.
        auto send = [&](UINT message, WPARAM keys, int x, int y) {
            POINT screen = {area.left + x, area.top + y};
            ClientToScreen(page, &screen);
            SetCursorPos(screen.x, screen.y);
            SendMessageTimeoutW(page, message, keys, MAKELPARAM(area.left + x, area.top + y), SMTO_NORMAL,
                                ui::kTimeoutMs, nullptr);
        };
        // Grab the image 10, 5 from its corner; move 20, 10 (still over it).
        const int grabX = i[0] + 10, grabY = i[1] + 5;
        send(WM_LBUTTONDOWN, MK_LBUTTON, grabX, grabY);
        send(WM_MOUSEMOVE, MK_LBUTTON, grabX + 20, grabY + 10);
        xAfterDrag = Text(page, IDC_COVER_X);
        yAfterDrag = Text(page, IDC_COVER_Y);
        // With Ctrl held nothing is dragged.
        send(WM_MOUSEMOVE, MK_LBUTTON | MK_CONTROL, grabX + 25, grabY + 12);
        xAfterCtrl = Text(page, IDC_COVER_X);
        // After the release, moving does nothing either.
        send(WM_LBUTTONUP, 0, grabX + 25, grabY + 12);
        send(WM_MOUSEMOVE, MK_LBUTTON, grabX + 30, grabY + 14);
        xAfterRelease = Text(page, IDC_COVER_X);
    });
    // X = ((mx - pL - gx) * 100) / (page width - image width).
    const int expectedX = ((i[0] + 30 - p[0] - 10) * 100) / ((p[2] - p[0]) - (i[2] - i[0]));
    const int expectedY = ((i[1] + 15 - p[1] - 5) * 100) / ((p[3] - p[1]) - (i[3] - i[1]));
    EXPECT_GT(expectedX, 0);
    EXPECT_EQ(xAfterDrag, std::to_wstring(expectedX));
    EXPECT_EQ(yAfterDrag, std::to_wstring(expectedY));
    EXPECT_EQ(xAfterCtrl, xAfterDrag);
    EXPECT_EQ(xAfterRelease, xAfterDrag);
    const CoverSheetSettings record = ReadSaved();
    EXPECT_EQ(record.imageX, expectedX);
    EXPECT_EQ(record.imageY, expectedY);
}

TEST_F(CoverPageTest, OpeningAndClosingTheSheetLeavesNoDrawingObjectBehind)
{
    StoreImage(saved, imagePath);
    saved.subjectEnabled = saved.senderEnabled = saved.destinationsEnabled = 1;
    std::memcpy(saved.subject, u"Leak check", 22);
    StoreSaved();
    auto cycle = [&] {
        WithCoverPage([&](HWND, HWND page) { ui::PaintNow(page); },
                      false);
    };
    constexpr int kCycles = 20;
    HWND settleWindow =
        CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 40, 30, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(settleWindow, nullptr);
    // What the platform's own sheet comes to over as many opens (none under Wine 8).
    const int platform = harness::PlainSheetGrowth(settleWindow, kCycles).drawingObjects;
    cycle();  // the renderer's canvas and the system's own objects are made once
    const int before = harness::CountSheetHoldings(settleWindow).drawingObjects;
    for (int i = 0; i < kCycles; ++i)
        cycle();
    const int after = harness::CountSheetHoldings(settleWindow).drawingObjects;
    EXPECT_LE(std::abs(after - before), platform) << after << " drawing objects, " << before << " before";
    DestroyWindow(settleWindow);
}

TEST_F(CoverPageTest, TheSenderDialogShowsFilteredTextsAndWritesOnOkOnly)
{
    auto host = ZeroRecord<CoverSheetSettings>();
    StoreInSlot(host.sender.name, u"A name that is longer than thirty-two characters");
    StoreInSlot(host.sender.telephoneNumber, u"(555) 123-4567");
    StoreInSlot(host.sender.emailAddress, u"ann b@example.com");
    harness::WriteValue(prefix, L"CoverPageUI", harness::BytesOf(host));
    saved.coverStyle = 1;
    saved.senderEnabled = 1;
    StoreSaved();
    std::wstring caption, name, phone, email, labels;
    bool enterIgnored = false, centred = false;
    WithCoverPage([&](HWND, HWND page) {
        // Cancel first: nothing changes.
        ui::Click(GetDlgItem(page, IDC_COVER_EDIT_SENDER));
        HWND dialog = ui::WaitForWindow(L"Sender Information");
        ASSERT_NE(dialog, nullptr);
        ui::SetText(GetDlgItem(dialog, IDC_SENDER_DEPARTMENT), L"Not kept");
        PostMessageW(dialog, WM_COMMAND, IDCANCEL, 0);
        ui::WaitUntilGone(dialog);

        ui::Click(GetDlgItem(page, IDC_COVER_EDIT_SENDER));
        dialog = ui::WaitForWindow(L"Sender Information");
        ASSERT_NE(dialog, nullptr);
        caption = ui::WindowText(dialog);
        name = Text(dialog, IDC_SENDER_NAME);
        phone = Text(dialog, IDC_SENDER_TELEPHONE);
        email = Text(dialog, IDC_SENDER_EMAIL);
        labels = Text(dialog, IDC_SENDER_NAME_LABEL) + L"|" + Text(dialog, IDC_SENDER_ADDRESS_LABEL) + L"|" +
                 Text(dialog, IDC_SENDER_OK) + L"|" + Text(dialog, IDC_SENDER_CANCEL);
        RECT rect = {};
        GetWindowRect(dialog, &rect);
        const int screenWidth = GetSystemMetrics(SM_CXSCREEN), screenHeight = GetSystemMetrics(SM_CYSCREEN);
        centred = std::abs((rect.left + rect.right) / 2 - screenWidth / 2) <= 1 &&
                  std::abs((rect.top + rect.bottom) / 2 - screenHeight / 2) <= 1;
        // Enter sends the standard OK identifier: ignored.
        SendMessageTimeoutW(dialog, WM_COMMAND, IDOK, 0, SMTO_NORMAL, ui::kTimeoutMs, nullptr);
        enterIgnored = IsWindowVisible(dialog) != FALSE;
        ui::SetText(GetDlgItem(dialog, IDC_SENDER_FAX), L"+1 (555) 0100");
        PostMessageW(dialog, WM_COMMAND, IDC_SENDER_OK, 0);
        ui::WaitUntilGone(dialog);
    });
    EXPECT_EQ(caption, L"Sender Information");
    EXPECT_EQ(labels, L"Name:|Address:|OK|Cancel");
    EXPECT_EQ(name, L"A name that is longer than thirty-two characters");
    EXPECT_EQ(phone, L"555 123-4567");
    EXPECT_EQ(email, L"annb@example.com");
    EXPECT_TRUE(enterIgnored);
    EXPECT_TRUE(centred);
    const CoverSheetSettings record = ReadSaved();
    EXPECT_EQ(std::u16string(record.sender.name), u"A name that is longer than thirty-two characters");
    EXPECT_EQ(std::u16string(record.sender.telephoneNumber), u"555 123-4567");
    EXPECT_EQ(std::u16string(record.sender.faxNumber), u"+1 555 0100");
    EXPECT_EQ(std::u16string(record.sender.emailAddress), u"annb@example.com");
    EXPECT_EQ(record.sender.department[0], 0);
}

}  // namespace
