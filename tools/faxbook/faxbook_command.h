// The faxbook command line: import, dump and check, with the process's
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

// The usage text, also printed by "faxbook help".
extern const char* const kFaxbookUsage;

// Runs one command; `args` are the arguments after the program name.
int RunFaxbook(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
