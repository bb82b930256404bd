/*
 * Overlays the host's sender and paper on the saved working record, and resets the image placement
 * only when no zoom was saved.
 */
#include "faxsheet/base/cover_settings.h"

void PrepareWorkingCoverSettings(CoverSheetSettings& working, const CoverSheetSettings& host)
{
    working.sender = host.sender;

    std::int16_t first = host.paperWidth;
    std::int16_t second = host.paperLength;
    if (first == 0) {
        first = kLetterWidth;
        second = kLetterLength;
    }
    // A host paper of 2794 by 2159 is stored as 2159 by 2794.
    working.paperWidth = second < first ? second : first;
    working.paperLength = second < first ? first : second;

    if (working.imageZoom == 0) {
        working.imageZoom = 100;
        working.imageX = 50;
        working.imageY = 50;
    }
}
