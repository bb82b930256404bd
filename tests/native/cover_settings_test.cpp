/*
 * Pins down how PrepareWorkingCoverSettings merges a host's settings into the working record,
 * which it changes in place. Paper size and the sender block come from the host, a zero zoom
 * brings in a default zoom and position, and the other fields set here stay as they were. Each
 * test builds its records from zeroed memory, sets a few fields, runs the merge and compares the
 * result.
 */
#include "faxsheet/base/cover_settings.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// A field that a test does not set is therefore 0 or an empty string. A zoom of 0 and a host paper
// width of 0 both trigger defaults in the merge.
CoverSheetSettings Zeroed()
{
    CoverSheetSettings record;
    std::memset(&record, 0, sizeof record);
    return record;
}

TEST(CoverSettingsMerge, PaperComesFromTheHostShortSideFirst)
{
    struct Case {
        std::int16_t hostWidth, hostLength, width, length;
    } cases[] = {
        {2794, 2159, 2159, 2794},
        {2159, 2794, 2159, 2794},
        {0, 4200, 2159, 2794},  // no width: Letter, the length is ignored
        {0, 0, 2159, 2794},
        {2970, 2100, 2100, 2970},
        {2000, 2000, 2000, 2000},
        {-5, 100, -5, 100},     // signed comparison
    };
    // The -5 x 100 row keeps its order because -5 is below 100; read as unsigned, -5 would be
    // 65531 and the sides would be swapped.
    for (const Case& c : cases) {
        CoverSheetSettings working = Zeroed();
        // No case expects 1 or 2, so a merge that leaves the paper alone fails.
        working.paperWidth = 1;
        working.paperLength = 2;
        CoverSheetSettings host = Zeroed();
        host.paperWidth = c.hostWidth;
        host.paperLength = c.hostLength;
        PrepareWorkingCoverSettings(working, host);
        EXPECT_EQ(working.paperWidth, c.width) << c.hostWidth << "x" << c.hostLength;
        EXPECT_EQ(working.paperLength, c.length) << c.hostWidth << "x" << c.hostLength;
    }
}

TEST(CoverSettingsMerge, ZoomPositionDefaultOnlyWhenZoomIsZero)
{
    struct Case {
        std::int16_t zoom, x, y, zoomAfter, xAfter, yAfter;
    } cases[] = {
        {0, 10, 0, 100, 50, 50},
        {0, 80, 90, 100, 50, 50},
        {150, 10, 20, 150, 10, 20},
        {250, 0, 0, 250, 0, 0},
    };
    for (const Case& c : cases) {
        CoverSheetSettings working = Zeroed();
        working.imageZoom = c.zoom;
        working.imageX = c.x;
        working.imageY = c.y;
        PrepareWorkingCoverSettings(working, Zeroed());
        EXPECT_EQ(working.imageZoom, c.zoomAfter);
        EXPECT_EQ(working.imageX, c.xAfter);
        EXPECT_EQ(working.imageY, c.yAfter);
    }
}

TEST(CoverSettingsMerge, SenderFromHostEverythingElseKept)
{
    CoverSheetSettings working = Zeroed();
    working.orientation = 2;
    working.coverStyle = 4;
    working.imageEnabled = 1;
    working.imageZoom = 120;
    working.subjectEnabled = 1;
    working.destinationsEnabled = 1;
    working.showOnlyOneRecipient = 1;
    working.subject[0] = u'S';
    working.imagePath[0] = u'P';
    working.previewPageRect[2] = 77;
    working.sender.name[0] = u'O';  // an earlier save's sender
    working.sender.userKey[0] = u'K';
    // Taken before the merge, then patched with the sender and paper only, so the host's
    // orientation, style and subject must not show up in the result.
    CoverSheetSettings expected = working;

    CoverSheetSettings host = Zeroed();
    host.orientation = 1;
    host.coverStyle = 9;
    host.paperWidth = 2100;
    host.paperLength = 2970;
    host.sender.name[0] = u'N';
    host.sender.address[65] = u'Z';  // the whole block, last unit included
    host.subject[0] = u'X';

    PrepareWorkingCoverSettings(working, host);
    expected.sender = host.sender;
    expected.paperWidth = 2100;
    expected.paperLength = 2970;
    EXPECT_EQ(std::memcmp(&working, &expected, sizeof working), 0);
}

} // namespace
