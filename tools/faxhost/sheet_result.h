// What the host reads back after the sheet has closed with OK: "CountPout",
// the recipient file and "CoverPagePout".
#pragma once
#include <cstddef>
#include <string>
#include <vector>

#include "faxsheet/base/settings_records.h"
#include "faxsheet/base/cover_settings.h"
#include "tools/common/host_places.h"

struct SheetResult {
    bool countFound = false;                  // "CountPout" exists
    std::vector<unsigned char> countBytes;    // its bytes as stored
    CountRecord counts{};                     // read as the library reads a value: short ones end in zeros
    std::wstring recipientPath;               // <data folder><prefix>REC.DAT
    bool recipientFileFound = false;
    std::size_t recipientFileBytes = 0;
    std::vector<UserRecord> recipients;       // the counted records, as far as the file holds them
    bool coverFound = false;                  // "CoverPagePout" exists
    std::size_t coverBytes = 0;
    CoverSheetSettings cover{};
};

// Reads the three results of the library at `places`. Nothing read past
// what the value or file holds; a count beyond the file gives the records
// the file has.
SheetResult ReadSheetResult(const HostPlaces& places);
