// What the host knows about the user before it opens the sheet: the address
// book, the sender, the paper of the job, the model's cover sheet template and
// the driver's help file.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "faxsheet/base/address_records.h"

struct Profile {
    std::wstring origin;                // the profile folder, or "embedded default"
    std::string addressBook;            // where users and groups came from, for the console
    std::vector<UserRecord> users;      // users.txt, or <PREFIX>USER.DAT
    std::vector<GroupRecord> groups;    // groups.txt, or <PREFIX>GROUP.DAT
    std::uint8_t countHead[4] = {};     // bytes 0-3 of a CountInfo.bin, passed on as they are
    UserRecord sender{};                // sender.txt
    std::int16_t paperWidth = 2159;     // paper.txt, tenths of a millimetre
    std::int16_t paperLength = 2794;
    std::int16_t orientation = 1;       // 1 portrait, 2 landscape
    std::string templateText;           // template.ini, bytes as stored
    std::string logo;                   // logo.bmp, an image to insert on the cover sheet
    std::string helpFile;               // help.chm, the driver's help file (the built-in one when absent)
};
