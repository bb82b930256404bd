// The files of a folder, for the setup program and the installer's tests.
#pragma once
#include <string>
#include <vector>

// Names of the files (not folders) directly in `folder`, sorted; empty when
// the folder cannot be listed.
std::vector<std::string> FilesOf(const std::string& folder);
