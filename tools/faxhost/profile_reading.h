// Turns the readable profile files into the host's records.
#pragma once
#include <string>
#include <vector>

#include "tools/faxhost/profile.h"

// Reads users.txt, groups.txt, sender.txt, paper.txt and template.ini from
// `folder` (empty: the embedded sample profile). A missing file leaves its
// part empty (or at its default); `notes` collects one line for each missing
// file, cut text or unusable line. Returns false only when `folder` is given
// and does not exist.
bool ReadProfile(const std::wstring& folder, Profile& profile, std::vector<std::string>& notes);
