// Turns the readable profile files into the host's records.
#pragma once
#include <string>
#include <vector>

#include "tools/common/profile.h"

// Reads users.txt, groups.txt, sender.txt, paper.txt, template.ini and
// logo.bmp from `folder` (empty: the embedded sample profile). A missing file
// leaves its part empty (or at its default); `notes` collects one line for
// each missing file, cut text or unusable line.
// A folder holding a <PREFIX>USER.DAT is an address book in record files
// (see record_profile.h): its records replace users.txt and groups.txt, and
// the other files, when missing, come from the sample profile.
// Returns false with `problem` when `folder` is given and does not exist, or
// when its record files are refused.
bool ReadProfile(const std::wstring& folder, Profile& profile, std::vector<std::string>& notes, std::string& problem);

// The same, for callers that only need to know whether the profile is usable:
// the reason of a refusal becomes the last note.
bool ReadProfile(const std::wstring& folder, Profile& profile, std::vector<std::string>& notes);
