// The host's printing: printf-style text, UTF-8, one write per call.
#pragma once
#include <cstdarg>
#include <string>

// What printf would write for `format` and `args`.
std::string FormatText(const char* format, va_list args);

// Formats like printf and writes the bytes to standard output in one piece.
// The text goes out unchanged as UTF-8: through a pipe as it is, and on a
// console that has been switched to code page 65001 (see main) as the
// characters it stands for. Safe to call from both of the host's threads.
void Print(const char* format, ...) __attribute__((format(printf, 1, 2)));
