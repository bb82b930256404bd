// The files of a profile: read from a profile folder, or from the copy built
// into the program (faxhost.rc, sheetbench.rc) when no folder is given.
#pragma once
#include <string>

// Reads the profile file `name` (for example L"users.txt") whole into `text`.
// With an empty `folder` the embedded copy of the sample profile is used.
// Returns false when the file is missing or unreadable.
bool ReadProfileFile(const std::wstring& folder, const wchar_t* name, std::string& text);
