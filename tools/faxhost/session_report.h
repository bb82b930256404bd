// The record of a scripted run that ended with OK: report.txt with what the
// host read back, and cover-sheet.png, the cover sheet as the host prints it.
#pragma once
#include <string>

#include "tools/common/host_places.h"
#include "tools/common/profile.h"

// Reads the results of the library at `places` and writes `folder`\report.txt
// (the recipients in the order of the recipient file with name, company and
// fax number, and the cover sheet settings) and, when a cover sheet was
// chosen, `folder`\cover-sheet.png. Prints a line for each file. Returns false
// when a file cannot be written.
bool WriteSessionReport(const std::wstring& folder, const HostPlaces& places, const Profile& profile);

// Removes the report and picture of an earlier run from `folder`, so that a
// run that ends without OK leaves none behind.
void ClearSessionReport(const std::wstring& folder);
