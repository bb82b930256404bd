#include "tools/faxhost/console_output.h"

#include <windows.h>

#include <cstdarg>
#include <cstdio>
#include <vector>

void Print(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    va_list again;
    va_copy(again, args);
    const int length = std::vsnprintf(nullptr, 0, format, args);
    va_end(args);
    if (length > 0) {
        std::vector<char> text(static_cast<std::size_t>(length) + 1);
        std::vsnprintf(text.data(), text.size(), format, again);
        // Not the C runtime's stdout: it re-encodes each byte from the ANSI
        // code page on its way to a console, which garbles UTF-8.
        DWORD written = 0;
        WriteFile(GetStdHandle(STD_OUTPUT_HANDLE), text.data(), static_cast<DWORD>(length), &written, nullptr);
    }
    va_end(again);
}
