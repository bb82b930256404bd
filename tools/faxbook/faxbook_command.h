// The faxbook command line: import, export, dump and check, with the process's
// arguments as UTF-8 and its output streams handed in.
#pragma once
#include <ostream>
#include <string>
#include <vector>

// Exit codes.
constexpr int kExitOk = 0;
constexpr int kExitBadInput = 1;  // import: the CSV has an error; check: something was found
constexpr int kExitUsage = 2;     // the command line is wrong
constexpr int kExitFiles = 3;     // a file could not be read or written

// The whole usage text, printed by "faxbook help".
std::string FaxbookUsage();
// The part of the usage text about one command (version, import, export,
// dump, check or help); false for any other name.
bool FaxbookCommandUsage(const std::string& command, std::string& text);

// Runs one command; `args` are the arguments after the program name.
int RunFaxbook(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
