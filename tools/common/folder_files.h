// Folders for the setup program and the installer's tests, with ANSI names:
// the program's own, and the files of one.
#pragma once
#include <string>
#include <vector>

// The folder of the running program, with a trailing backslash.
std::string ProgramFolderA();

// Names of the files (not folders) directly in `folder`, sorted; empty when
// the folder cannot be listed.
std::vector<std::string> FilesOf(const std::string& folder);
