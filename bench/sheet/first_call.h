// The first sheet of a process also pays for what a process does once (the
// common controls' window classes, fonts, the library's first use), so it is
// timed in fresh processes: sheetbench starts itself with --first-call, which
// opens one sheet (the library's or the floor's), times it until its first
// page is shown and painted, cancels it and writes the time to a file.
#pragma once
#include <windows.h>

#include <functional>
#include <string>

// Child side: shows the sheet `call` opens, cancels it once its first page is
// shown, and returns the milliseconds from the call to the shown page
// (negative when no sheet showed).
double TimeFirstOpen(const std::function<INT_PTR()>& call);

// Parent side: runs this program again with `arguments` (which name the sheet
// and the address book) plus an output file, and reads the child's time.
// False when the child failed or wrote no time.
bool RunFirstCallProcess(const std::wstring& arguments, double& milliseconds, std::string& error);
