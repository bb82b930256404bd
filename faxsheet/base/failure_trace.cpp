#include "faxsheet/base/failure_trace.h"

#include <cwchar>

namespace {

constexpr std::size_t kLineUnits = 2048;
constexpr std::size_t kSystemTextUnits = 512;

}  // namespace

void TraceFailure(const wchar_t* what, DWORD error)
{
    wchar_t systemText[kSystemTextUnits] = {};
    DWORD length = FormatMessageW(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, error, 0,
                                  systemText, kSystemTextUnits, nullptr);
    // The system's texts end with a line break; the line gets exactly one.
    while (length > 0 && (systemText[length - 1] == L'\r' || systemText[length - 1] == L'\n' ||
                          systemText[length - 1] == L' '))
        systemText[--length] = 0;
    if (length == 0)
        wcscpy(systemText, L"no description");

    wchar_t line[kLineUnits];
    if (_snwprintf(line, kLineUnits, L"Fax sheet: could not %ls: error %lu: %ls\n", what, error, systemText) < 0) {
        // Cut, but still one whole line.
        line[kLineUnits - 2] = L'\n';
        line[kLineUnits - 1] = 0;
    }
    OutputDebugStringW(line);
}
