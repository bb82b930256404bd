// What a screen reader says for every control of the sheet's two pages and
// the Sender Information dialog, read through oleacc from a second thread as
// another program would read it; and the preview's description as the
// settings change.
#include "tests/windows/cover_page_fixture.h"

#include <atomic>
#include <string>
#include <vector>

#include "faxsheet/resources/faxsheet_ids.h"
#include "tests/windows/accessible_reading.h"

namespace {

// The three windows share one table, so each row carries its dialog's id. WrongNames picks the
// rows of one dialog and turns them into accessible::ExpectedName, with null becoming an optional
// without a value.
struct ExpectedName {
    int dialog;
    int control;
    const wchar_t* name;  // null: nothing a user acts on, and no name asked for
};

// Every control of the three windows, in template order.
const ExpectedName kExpectedNames[] = {
    {IDD_DESTINATION_PAGE, IDC_DEST_USER_GROUP, nullptr},
    {IDD_DESTINATION_PAGE, IDC_DEST_USER_LIST, L"User/Group List"},
    {IDD_DESTINATION_PAGE, IDC_DEST_ADD, L"Add to Destination List"},
    {IDD_DESTINATION_PAGE, IDC_DEST_REMOVE, L"Remove from Destination List"},
    {IDD_DESTINATION_PAGE, IDC_DEST_DESTINATION_GROUP, nullptr},
    {IDD_DESTINATION_PAGE, IDC_DEST_DESTINATION_LIST, L"Destination List"},
    {IDD_DESTINATION_PAGE, IDC_DEST_COUNTER, nullptr},
    {IDD_DESTINATION_PAGE, IDC_DEST_NAME_LABEL, nullptr},
    {IDD_DESTINATION_PAGE, IDC_DEST_NAME, L"Name"},
    {IDD_DESTINATION_PAGE, IDC_DEST_FAX_LABEL, nullptr},
    {IDD_DESTINATION_PAGE, IDC_DEST_FAX, L"Fax Number"},

    {IDD_COVER_PAGE, IDC_COVER_PREVIEW_GROUP, L"Cover Sheet Preview"},
    {IDD_COVER_PAGE, IDC_COVER_PREVIEW_AREA, L"Cover Sheet Preview"},
    {IDD_COVER_PAGE, IDC_COVER_PREVIEW_LINE, nullptr},
    {IDD_COVER_PAGE, IDC_COVER_STYLE_GROUP, nullptr},
    {IDD_COVER_PAGE, IDC_COVER_STYLE, L"Select Cover Sheet"},
    {IDD_COVER_PAGE, IDC_COVER_IMAGE_GROUP, nullptr},
    {IDD_COVER_PAGE, IDC_COVER_IMAGE_CHECK, L"Insert Image"},
    {IDD_COVER_PAGE, IDC_COVER_IMAGE_PATH_LABEL, nullptr},
    {IDD_COVER_PAGE, IDC_COVER_IMAGE_PATH, L"File Path"},
    {IDD_COVER_PAGE, IDC_COVER_IMAGE_BROWSE, L"Browse for Image"},
    {IDD_COVER_PAGE, IDC_COVER_ZOOM_LABEL, nullptr},
    {IDD_COVER_PAGE, IDC_COVER_ZOOM, L"Zoom"},
    {IDD_COVER_PAGE, IDC_COVER_ZOOM_SCROLL, L"Zoom"},
    {IDD_COVER_PAGE, IDC_COVER_PERCENT_LABEL, nullptr},
    {IDD_COVER_PAGE, IDC_COVER_X_LABEL, nullptr},
    {IDD_COVER_PAGE, IDC_COVER_X, L"X"},
    {IDD_COVER_PAGE, IDC_COVER_X_SCROLL, L"X"},
    {IDD_COVER_PAGE, IDC_COVER_Y_LABEL, nullptr},
    {IDD_COVER_PAGE, IDC_COVER_Y, L"Y"},
    {IDD_COVER_PAGE, IDC_COVER_Y_SCROLL, L"Y"},
    {IDD_COVER_PAGE, IDC_COVER_INFO_GROUP, nullptr},
    {IDD_COVER_PAGE, IDC_COVER_SUBJECT_CHECK, L"Subject:"},
    {IDD_COVER_PAGE, IDC_COVER_SUBJECT, L"Subject"},
    {IDD_COVER_PAGE, IDC_COVER_DESTINATIONS_CHECK, L"Destination List"},
    {IDD_COVER_PAGE, IDC_COVER_SHOW_ALL, L"Show all destinations"},
    {IDD_COVER_PAGE, IDC_COVER_SHOW_ONE, L"Show only one whom received"},
    {IDD_COVER_PAGE, IDC_COVER_SENDER_CHECK, L"Sender:"},
    {IDD_COVER_PAGE, IDC_COVER_EDIT_SENDER, L"Edit..."},
    {IDD_COVER_PAGE, IDC_COVER_DATE_TIME_CHECK, L"Date/Time:"},

    {IDD_SENDER_DIALOG, IDC_SENDER_NAME_LABEL, nullptr},
    {IDD_SENDER_DIALOG, IDC_SENDER_NAME, L"Name"},
    {IDD_SENDER_DIALOG, IDC_SENDER_COMPANY_LABEL, nullptr},
    {IDD_SENDER_DIALOG, IDC_SENDER_COMPANY, L"Company Name"},
    {IDD_SENDER_DIALOG, IDC_SENDER_DEPARTMENT_LABEL, nullptr},
    {IDD_SENDER_DIALOG, IDC_SENDER_DEPARTMENT, L"Department"},
    {IDD_SENDER_DIALOG, IDC_SENDER_TELEPHONE_LABEL, nullptr},
    {IDD_SENDER_DIALOG, IDC_SENDER_TELEPHONE, L"Telephone No."},
    {IDD_SENDER_DIALOG, IDC_SENDER_FAX_LABEL, nullptr},
    {IDD_SENDER_DIALOG, IDC_SENDER_FAX, L"Fax Number"},
    {IDD_SENDER_DIALOG, IDC_SENDER_EMAIL_LABEL, nullptr},
    {IDD_SENDER_DIALOG, IDC_SENDER_EMAIL, L"E-mail Address"},
    {IDD_SENDER_DIALOG, IDC_SENDER_ADDRESS_LABEL, nullptr},
    {IDD_SENDER_DIALOG, IDC_SENDER_ADDRESS, L"Address"},
    {IDD_SENDER_DIALOG, IDC_SENDER_OK, L"OK"},
    {IDD_SENDER_DIALOG, IDC_SENDER_CANCEL, L"Cancel"},
};

// The table's rows of one window.
std::vector<std::string> WrongNames(HWND window, int dialogId)
{
    // The filter keeps the table's order, which accessible::WrongNames compares with the window's
    // child order. Rows within a dialog must therefore stay in order, while the three blocks could
    // change places.
    std::vector<accessible::ExpectedName> rows;
    for (const ExpectedName& row : kExpectedNames) {
        if (row.dialog == dialogId)
            rows.push_back({row.control, row.name != nullptr ? std::optional<std::wstring>(row.name) : std::nullopt});
    }
    return accessible::WrongNames(window, "dialog " + std::to_string(dialogId), rows);
}

// The description changes the preview's frame announces to screen readers,
// counted on the thread that watches (an out-of-context hook is called there
// as the thread takes its messages).
std::atomic<HWND> g_watchedWindow{nullptr};
// A running total since the test last set it to 0. It and the watched window are at namespace
// scope because a WinEvent callback gets no pointer of the caller's.
std::atomic<int> g_descriptionChanges{0};

void CALLBACK CountDescriptionChange(HWINEVENTHOOK, DWORD event, HWND window, LONG object, LONG child, DWORD, DWORD)
{
    // The hook reports this event for the whole process, so changes of other windows, and of parts
    // of the watched one, are dropped here.
    if (event == EVENT_OBJECT_DESCRIPTIONCHANGE && window == g_watchedWindow.load() && object == OBJID_CLIENT &&
        child == CHILDID_SELF)
        ++g_descriptionChanges;
}

// The count once every change the page has made so far is in: a message the
// page answers comes after what it did for the messages sent to it before
// (sent, not posted: a posted one would come after it), and the hook's calls
// are taken with the thread's messages.
int DescriptionChangesNow(HWND page)
{
    // Returns once the page has answered or the timeout has passed. The result is not looked at:
    // after a timeout the count is simply what has arrived by then.
    SendMessageTimeoutW(page, WM_NULL, 0, 0, SMTO_NORMAL, ui::kTimeoutMs, nullptr);
    MSG message;
    // Takes what is queued without waiting for more. It has to run on the thread that set the
    // hook, since the callbacks are delivered there.
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE))
        DispatchMessageW(&message);
    return g_descriptionChanges.load();
}

using AccessibleNames = CoverPageTest;

TEST_F(AccessibleNames, EveryControlAUserActsOnIsNamedOnBothPagesAndInTheSenderDialog)
{
    saved.coverStyle = 1;
    saved.senderEnabled = 1;
    StoreSaved();
    std::vector<std::string> wrong;
    WithCoverPage(
        [&](HWND sheet, HWND cover) {
            // COM is started per thread, so this belongs inside the drive function, and it is
            // declared first so that it outlives the reads.
            accessible::ComThread com;
            for (const std::string& line : WrongNames(cover, IDD_COVER_PAGE))
                wrong.push_back(line);
            ui::Click(GetDlgItem(cover, IDC_COVER_EDIT_SENDER));
            HWND sender = ui::WaitForWindow(L"Sender Information");
            ASSERT_NE(sender, nullptr);
            for (const std::string& line : WrongNames(sender, IDD_SENDER_DIALOG))
                wrong.push_back(line);
            PostMessageW(sender, WM_COMMAND, IDCANCEL, 0);
            // A modal dialog disables its owner, so the sheet is worked again only once the dialog
            // is gone.
            ASSERT_TRUE(ui::WaitUntilGone(sender));
            // By default a property sheet creates a page's window when the page is first shown, so
            // the page is selected before its window is asked for.
            ui::SelectSheetPage(sheet, 0);
            for (const std::string& line : WrongNames(ui::SheetPage(sheet, 0), IDD_DESTINATION_PAGE))
                wrong.push_back(line);
        },
        false);
    EXPECT_TRUE(wrong.empty()) << wrong.size() << " controls are not named as expected:\n" << accessible::Lines(wrong);
}

// Walks the sheet through six states and reads the description of the preview's group and area in
// each, then compares the readings with `expected` by index after the sheet has closed. For the
// first three states it also records how many changes were announced.
TEST_F(AccessibleNames, ThePreviewDescribesItsStyleImageAndRecipients)
{
    StoreImage(saved, imagePath);
    StoreSaved();
    std::vector<std::optional<std::wstring>> group, area;
    // Both vectors grow by one entry per call, so the nth call here must match the nth row of
    // `expected`. A step added to the drive function needs a row at the same place.
    auto readBoth = [&](HWND cover) {
        group.push_back(accessible::Read(GetDlgItem(cover, IDC_COVER_PREVIEW_GROUP)).description);
        area.push_back(accessible::Read(GetDlgItem(cover, IDC_COVER_PREVIEW_AREA)).description);
    };
    std::vector<int> changes;
    OpenSheet([&](HWND sheet) {
        accessible::ComThread com;
        ui::SelectSheetPage(sheet, kCoverPage);
        HWND cover = ui::SheetPage(sheet, kCoverPage);
        // Whatever opening and first painting the page announces comes before the hook is set, so
        // it does not enter the counts.
        ui::PaintNow(cover);
        g_watchedWindow = GetDlgItem(cover, IDC_COVER_PREVIEW_GROUP);
        g_descriptionChanges = 0;
        // The same event as lower and upper bound limits the hook to it, and thread 0 takes in
        // every thread of the process. Out of context means the callbacks arrive on this thread as
        // it handles messages, which DescriptionChangesNow sees to.
        HWINEVENTHOOK hook = SetWinEventHook(EVENT_OBJECT_DESCRIPTIONCHANGE, EVENT_OBJECT_DESCRIPTIONCHANGE, nullptr,
                                             CountDescriptionChange, GetCurrentProcessId(), 0, WINEVENT_OUTOFCONTEXT);
        EXPECT_NE(hook, nullptr);
        readBoth(cover);
        // The row number is the style number, with row 0 for no cover sheet. This step turns
        // "Style 1" into "Style 3" and brings the count to 1.
        ui::ChooseComboRow(GetDlgItem(cover, IDC_COVER_STYLE), 3);
        changes.push_back(DescriptionChangesNow(cover));
        readBoth(cover);
        // A change the description does not show is not announced.
        ui::SetText(GetDlgItem(cover, IDC_COVER_SUBJECT), L"Quarterly figures");
        changes.push_back(DescriptionChangesNow(cover));
        // The stored settings start with an image, so this press clears the box: "with image"
        // becomes "no image" and the count goes to 2.
        ui::Press(GetDlgItem(cover, IDC_COVER_IMAGE_CHECK));
        changes.push_back(DescriptionChangesNow(cover));
        readBoth(cover);
        // A hook has to be removed by the thread that set it. The steps after this are checked by
        // their text alone.
        UnhookWinEvent(hook);
        ui::ChooseComboRow(GetDlgItem(cover, IDC_COVER_STYLE), 0);
        readBoth(cover);
        ui::SelectSheetPage(sheet, 0);
        // The count is part of the description, and one destination must read "1 recipient", in
        // the singular. `cover` stays valid meanwhile, as a property sheet hides a page it leaves
        // and keeps its window.
        ASSERT_TRUE(harness::AddTypedDestination(sheet));
        ui::SelectSheetPage(sheet, kCoverPage);
        readBoth(cover);
        ui::SelectSheetPage(sheet, 0);
        ASSERT_TRUE(harness::AddTypedDestination(sheet, L"Second", L"5550101"));
        ui::SelectSheetPage(sheet, kCoverPage);
        // The second destination and the new style are covered by one reading: "Style 2, no image,
        // 2 recipients".
        ui::ChooseComboRow(GetDlgItem(cover, IDC_COVER_STYLE), 2);
        readBoth(cover);
        // Closes the sheet so that OpenSheet can return and the comparisons below can run.
        ui::PressSheetButton(sheet, PSBTN_CANCEL);
    });
    using Text = std::optional<std::wstring>;
    const std::vector<Text> expected = {
        Text(L"Style 1, with image, 0 recipients"), Text(L"Style 3, with image, 0 recipients"),
        Text(L"Style 3, no image, 0 recipients"),   Text(L"No Cover Sheet, no image, 0 recipients"),
        Text(L"No Cover Sheet, no image, 1 recipient"), Text(L"Style 2, no image, 2 recipients"),
    };
    // Running totals: 1 after the style change, still 1 after the subject text, 2 after the image
    // is switched off.
    EXPECT_EQ(changes, (std::vector<int>{1, 1, 2}));
    // The loop indexes both vectors by `expected`, and a drive function stopped early leaves them
    // shorter, so a mismatch must end the test here.
    ASSERT_EQ(group.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        // Describe keeps a missing description, (none), apart from an empty one, which shows as
        // two quotes.
        EXPECT_EQ(accessible::Describe(group[i]), accessible::Describe(expected[i])) << "step " << i;
        EXPECT_EQ(accessible::Describe(area[i]), accessible::Describe(expected[i])) << "step " << i;
    }
}

}  // namespace
