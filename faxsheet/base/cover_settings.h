// The cover sheet settings record kept in "CoverPageUI" (the host's) and
// "CoverPagePout" (ours): 1634 bytes, little-endian 16-bit values, UTF-16 texts.
#pragma once
#include <cstddef>
#include <cstdint>

#include "faxsheet/base/address_records.h"

constexpr std::size_t kImagePathUnits = 260;

struct CoverSheetSettings {
    std::int16_t paperWidth;      // short side, tenths of a millimetre
    std::int16_t paperLength;     // long side
    std::int16_t orientation;     // 1 portrait, 2 landscape
    std::int16_t coverStyle;      // 0 none, 1..9 template style
    std::int16_t imageEnabled;
    std::int16_t imageZoom;       // percent
    std::int16_t imageX;          // percent of the free width
    std::int16_t imageY;          // percent of the free height
    UserRecord sender;
    char16_t imagePath[kImagePathUnits];
    std::int16_t subjectEnabled;
    std::int16_t senderEnabled;
    std::int16_t dateTimeEnabled;
    std::int16_t destinationsEnabled;
    char16_t subject[kFieldUnits];
    std::int16_t previewPageRect[4];
    std::int16_t previewImageRect[4];
    std::int16_t showOnlyOneRecipient;
};
static_assert(sizeof(CoverSheetSettings) == 1634);
static_assert(offsetof(CoverSheetSettings, paperWidth) == 0);
static_assert(offsetof(CoverSheetSettings, paperLength) == 2);
static_assert(offsetof(CoverSheetSettings, orientation) == 4);
static_assert(offsetof(CoverSheetSettings, coverStyle) == 6);
static_assert(offsetof(CoverSheetSettings, imageEnabled) == 8);
static_assert(offsetof(CoverSheetSettings, imageZoom) == 10);
static_assert(offsetof(CoverSheetSettings, imageX) == 12);
static_assert(offsetof(CoverSheetSettings, imageY) == 14);
static_assert(offsetof(CoverSheetSettings, sender) == 16);
static_assert(offsetof(CoverSheetSettings, imagePath) == 956);
static_assert(offsetof(CoverSheetSettings, subjectEnabled) == 1476);
static_assert(offsetof(CoverSheetSettings, senderEnabled) == 1478);
static_assert(offsetof(CoverSheetSettings, dateTimeEnabled) == 1480);
static_assert(offsetof(CoverSheetSettings, destinationsEnabled) == 1482);
static_assert(offsetof(CoverSheetSettings, subject) == 1484);
static_assert(offsetof(CoverSheetSettings, previewPageRect) == 1616);
static_assert(offsetof(CoverSheetSettings, previewImageRect) == 1624);
static_assert(offsetof(CoverSheetSettings, showOnlyOneRecipient) == 1632);

// Letter, the paper taken when the host gives none.
constexpr std::int16_t kLetterWidth = 2159;
constexpr std::int16_t kLetterLength = 2794;

// Prepares the working record (as read from "CoverPagePout") at open from the
// host's record: the sender always comes from the host; the paper is the
// host's, short side first (Letter when its width is 0); a zoom of 0 becomes
// 100 with the image centred. Every other field keeps its saved value.
void PrepareWorkingCoverSettings(CoverSheetSettings& working, const CoverSheetSettings& host);
