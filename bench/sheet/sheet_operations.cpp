#include "bench/sheet/sheet_operations.h"

#include <commctrl.h>

#include "bench/sheet/stopwatch.h"
#include "faxsheet/destinations/row_identifiers.h"
#include "faxsheet/resources/faxsheet_ids.h"
#include "tools/common/list_rows.h"
#include "tools/common/window_driver.h"

const char* const kOpenFigure = "open sheet";
const char* const kKeystrokeFigure = "Name box keystroke";
const char* const kAddUserFigure = "> user";
const char* const kRemoveUserFigure = "< user";
const char* const kAddGroupFigure = "> largest group";
const char* const kRemoveGroupFigure = "< largest group";
const char* const kSortUsersFigure = "sort User/Group List";
const char* const kSortDestinationsFigure = "sort Destination List";
const char* const kExpandGroupFigure = "expand largest group";
const char* const kPageSwitchFigure = "switch to Cover Sheet";
const char* const kPreviewFigure = "preview repaint";
const char* const kDragFigure = "image drag step";
const char* const kSaveFigure = "OK and save";

namespace {

constexpr DWORD kSendTimeoutMs = 20000;
// Each operation that leaves the sheet as it found it is done this many times
// per call: each time is a sample, so that a figure's median rests on more
// than one per call. A column click is not: a second click on the same header
// only reverses the rows, which is another (cheaper) operation.
constexpr int kRepeats = 3;

// Every message of the benchmark is sent with its timeout.
void Send(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    ui::Send(window, message, wParam, lParam, nullptr, kSendTimeoutMs);
}

// Paints whatever the operation left to paint, so that a time covers what
// the user sees change.
void Flush(HWND sheet)
{
    RedrawWindow(sheet, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
}

template <typename Action>
void Time(Timings& timings, const char* name, HWND sheet, Action action)
{
    const LONGLONG start = CounterNow();
    action();
    // Inside the measured span, so painting counts as part of the operation.
    Flush(sheet);
    timings.emplace_back(name, MillisecondsBetween(start, CounterNow()));
}

// Makes the row with the identifier (the item data) current; false when the
// list has no such row.
bool Choose(HWND list, LPARAM identifier)
{
    const int row = ui::ListRowWithParam(list, identifier, kSendTimeoutMs);
    if (row < 0)
        return false;
    ui::SelectListRow(list, row);
    return true;
}

void Press(HWND page, int buttonId)
{
    ui::Press(GetDlgItem(page, buttonId), kSendTimeoutMs);
}

// The list's notification of a click on the focused row, or on the column's header.
void NotifyList(HWND list, UINT code, int column)
{
    NMLISTVIEW notification = {};
    notification.iItem = code == LVN_COLUMNCLICK ? -1 : ui::ListFocusedRow(list, kSendTimeoutMs);
    notification.iSubItem = column;
    ui::Notify(list, code, notification, kSendTimeoutMs);
}

// A mouse message at a point of the preview; the cursor goes there first, as
// the page reads it from the system.
void MouseAt(HWND page, UINT message, WPARAM keys, int x, int y)
{
    RECT area = {};
    GetWindowRect(GetDlgItem(page, IDC_COVER_PREVIEW_AREA), &area);
    MapWindowPoints(nullptr, page, reinterpret_cast<POINT*>(&area), 2);
    // The point is relative to the preview: with its left edge at 20 in the page, x = 15 is page
    // position 35. The message carries page coordinates, the cursor screen coordinates.
    POINT screen = {area.left + x, area.top + y};
    ClientToScreen(page, &screen);
    SetCursorPos(screen.x, screen.y);
    Send(page, message, keys, MAKELPARAM(area.left + x, area.top + y));
}

void DriveDestinations(HWND sheet, const SessionPlan& plan, Timings& timings)
{
    HWND page = ui::SheetPage(sheet, 0);
    HWND users = GetDlgItem(page, IDC_DEST_USER_LIST);
    HWND destinations = GetDlgItem(page, IDC_DEST_DESTINATION_LIST);
    HWND nameBox = GetDlgItem(page, IDC_DEST_NAME);

    for (int repeat = 0; repeat < kRepeats; ++repeat) {
        Time(timings, kKeystrokeFigure, sheet, [&] { Send(nameBox, WM_CHAR, L'a', 1); });
        ui::SetText(nameBox, L"");
    }

    // A user in the middle of the address book, then back.
    for (int repeat = 0; repeat < kRepeats && Choose(users, plan.users / 2); ++repeat) {
        Time(timings, kAddUserFigure, sheet, [&] { Press(page, IDC_DEST_ADD); });
        ui::SelectListRow(destinations, 0);
        Time(timings, kRemoveUserFigure, sheet, [&] { Press(page, IDC_DEST_REMOVE); });
    }
    // Every group lists as many members as a full list holds: the first is as
    // large as any.
    for (int repeat = 0; repeat < kRepeats && Choose(users, kGroupIdentifierBase); ++repeat) {
        Time(timings, kAddGroupFigure, sheet, [&] { Press(page, IDC_DEST_ADD); });
        Choose(destinations, kGroupIdentifierBase);
        Time(timings, kRemoveGroupFigure, sheet, [&] { Press(page, IDC_DEST_REMOVE); });
    }
    for (int repeat = 0; repeat < kRepeats && Choose(users, kGroupIdentifierBase); ++repeat) {
        Time(timings, kExpandGroupFigure, sheet, [&] { NotifyList(users, NM_RCLICK, 0); });
        if (Choose(users, kGroupIdentifierBase))
            NotifyList(users, NM_RCLICK, 0);  // and closed again
    }
    Time(timings, kSortUsersFigure, sheet, [&] { NotifyList(users, LVN_COLUMNCLICK, 1); });

    // The recipients the cover sheet lists: the first users of the list.
    for (int chosen = 0; chosen < plan.recipients; ++chosen) {
        if (!Choose(users, plan.identifiersFollowSlots ? 0 : chosen))
            break;
        Press(page, IDC_DEST_ADD);
    }
    Time(timings, kSortDestinationsFigure, sheet, [&] { NotifyList(destinations, LVN_COLUMNCLICK, 1); });
}

void DriveCover(HWND sheet, const SessionPlan& plan, Timings& timings)
{
    Time(timings, kPageSwitchFigure, sheet, [&] { Send(sheet, PSM_SETCURSEL, 1, 0); });
    // Fetched only after the switch, because a property sheet normally creates a page when it is
    // first shown.
    HWND page = ui::SheetPage(sheet, 1);
    if (page == nullptr)
        return;
    RECT area = {};
    GetWindowRect(GetDlgItem(page, IDC_COVER_PREVIEW_AREA), &area);
    MapWindowPoints(nullptr, page, reinterpret_cast<POINT*>(&area), 2);
    for (int repeat = 0; repeat < kRepeats; ++repeat) {
        Time(timings, kPreviewFigure, sheet,
             [&] { RedrawWindow(page, &area, nullptr, RDW_INVALIDATE | RDW_UPDATENOW); });
    }

    const std::int16_t* image = plan.places.image;
    // The four values are left, top, right and bottom. An empty rectangle leaves nothing to grab,
    // so the drag is skipped.
    if (image[2] > image[0] && image[3] > image[1]) {
        // The middle of the image: 100, 40, 260, 120 gives the point 180, 80.
        const int grabX = image[0] + (image[2] - image[0]) / 2;
        const int grabY = image[1] + (image[3] - image[1]) / 2;
        MouseAt(page, WM_LBUTTONDOWN, MK_LBUTTON, grabX, grabY);
        for (int step = 1; step <= kRepeats; ++step) {
            // Offsets count from the grab point, (4, 3), (8, 6), (12, 9), so each sample is a move
            // of the same size.
            Time(timings, kDragFigure, sheet,
                 [&] { MouseAt(page, WM_MOUSEMOVE, MK_LBUTTON, grabX + 4 * step, grabY + 3 * step); });
        }
        // Released where the last step ended, so letting go adds no further movement.
        MouseAt(page, WM_LBUTTONUP, 0, grabX + 4 * kRepeats, grabY + 3 * kRepeats);
    }
}

} // namespace

HWND WaitForShownSheet()
{
    HWND sheet = ui::WaitForTopLevel(
        [](HWND window) {
            if (!ui::IsPropertySheet(window))
                return false;
            HWND page = ui::SheetCurrentPage(window);
            return page != nullptr && IsWindowVisible(page);
        },
        20000, 1);
    if (sheet != nullptr)
        Flush(sheet);
    return sheet;
}

LONGLONG DriveSheet(HWND sheet, const SessionPlan& plan, Timings& timings)
{
    DriveDestinations(sheet, plan, timings);
    if (plan.coverPage)
        DriveCover(sheet, plan, timings);
    else
        Time(timings, kPageSwitchFigure, sheet, [&] { Send(sheet, PSM_SETCURSEL, 1, 0); });
    const LONGLONG pressed = CounterNow();
    ui::PressSheetButton(sheet, PSBTN_OK);
    return pressed;
}
