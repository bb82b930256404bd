// Stores the profile in the forms the library reads when the sheet opens.
#pragma once
#include <string>
#include <vector>

#include "tools/common/host_places.h"
#include "tools/common/profile.h"

// Writes, below HKEY_CURRENT_USER\<registryKey>, the REG_BINARY values
// "CoverPageUI" (paper and sender), "CountInfo" (user and group counts) and
// "DriverPath" (the driver folder); the user and group files into the data
// folder; and the template as <driverFolder><prefix>CP.INI. `written` gets one
// line per value or file. Returns false with a reason at the first failure.
bool WriteHostRecords(const Profile& profile, const HostPlaces& places, std::vector<std::string>& written,
                      std::string& error);
