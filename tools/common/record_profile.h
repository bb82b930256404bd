// An address book kept as the address book program keeps it: <PREFIX>USER.DAT
// (940-byte user records), <PREFIX>GROUP.DAT (748-byte group records) and
// CountInfo.bin (the 8-byte CountInfo record), as `faxbook import` writes them.
#pragma once
#include <string>
#include <vector>

#include "tools/common/profile.h"

enum class RecordProfileResult {
    Absent,   // the folder holds no *USER.DAT: read the text files instead
    Read,     // profile.users, groups, countHead and addressBook are filled
    Refused,  // the files do not form an address book; `problem` says why
};

// Reads the record files of `folder` into `profile`. The files must hold whole
// records, and the counts of CountInfo.bin (when present) must lie within them;
// without it every record counts. `notes` gets a line for each file missing
// or records left unused.
RecordProfileResult ReadRecordProfile(const std::wstring& folder, Profile& profile, std::vector<std::string>& notes,
                                      std::string& problem);
