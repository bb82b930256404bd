// The operations the benchmark times, driven from a second thread on an open
// sheet (the library's, or the floor's) as a user would do them.
#pragma once
#include <windows.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

// Names of the figures, in the order they are reported.
extern const char* const kOpenFigure;
extern const char* const kKeystrokeFigure;
extern const char* const kAddUserFigure;
extern const char* const kRemoveUserFigure;
extern const char* const kAddGroupFigure;
extern const char* const kRemoveGroupFigure;
extern const char* const kSortUsersFigure;
extern const char* const kSortDestinationsFigure;
extern const char* const kExpandGroupFigure;
extern const char* const kPageSwitchFigure;
extern const char* const kPreviewFigure;
extern const char* const kDragFigure;
extern const char* const kSaveFigure;

using Timings = std::vector<std::pair<std::string, double>>;

// Where the cover preview put the page and the image, in preview coordinates
// (as the saved cover record tells after OK).
struct PreviewPlaces {
    std::int16_t page[4] = {};
    std::int16_t image[4] = {};
};

struct SessionPlan {
    int users = 0;              // address book users
    bool coverPage = true;      // false for the floor, whose second page only has the controls
    PreviewPlaces places;       // where to grab the image (zero: no drag)
    int recipients = 10;        // users chosen before the cover page
    bool identifiersFollowSlots = true;  // rows renumbered as records leave (the library's page)
};

// Waits (polling every millisecond) until a visible property sheet with its
// first page shows, lets it paint, and returns it; null after 20 s.
HWND WaitForShownSheet();
// Runs the destination operations (and, with a cover page, the cover
// operations) on the shown sheet and appends their times. Ends by pressing OK;
// returns the counter reading when OK was posted.
LONGLONG DriveSheet(HWND sheet, const SessionPlan& plan, Timings& timings);
