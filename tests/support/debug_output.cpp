#include "tests/support/debug_output.h"

#include <windows.h>

#include <mutex>

namespace ui {

namespace {

// The system raises these for every debugger output text; a debugger, or the
// system's own handler, takes them. The wide one (newer systems) comes first,
// then the narrow one for debuggers that know only that.
constexpr DWORD kPrintNarrow = 0x40010006;  // DBG_PRINTEXCEPTION_C
constexpr DWORD kPrintWide = 0x4001000A;    // DBG_PRINTEXCEPTION_WIDE_C

std::mutex g_lock;
std::vector<std::wstring>* g_texts = nullptr;
bool g_lastWasWide = false;

std::wstring Widen(const char* text, std::size_t bytes)
{
    // The length counts the terminating zero.
    const int units = bytes > 0 ? static_cast<int>(bytes - 1) : 0;
    const int wide = MultiByteToWideChar(CP_ACP, 0, text, units, nullptr, 0);
    std::wstring result(static_cast<std::size_t>(wide), L'\0');
    MultiByteToWideChar(CP_ACP, 0, text, units, result.data(), wide);
    return result;
}

LONG CALLBACK Record(EXCEPTION_POINTERS* pointers)
{
    const EXCEPTION_RECORD* record = pointers->ExceptionRecord;
    if ((record->ExceptionCode != kPrintNarrow && record->ExceptionCode != kPrintWide) ||
        record->NumberParameters < 2 || record->ExceptionInformation[1] == 0)
        return EXCEPTION_CONTINUE_SEARCH;
    std::lock_guard<std::mutex> hold(g_lock);
    if (g_texts == nullptr)
        return EXCEPTION_CONTINUE_SEARCH;
    if (record->ExceptionCode == kPrintWide) {
        const auto* text = reinterpret_cast<const wchar_t*>(record->ExceptionInformation[1]);
        const std::size_t units = record->ExceptionInformation[0];
        g_texts->emplace_back(text, units > 0 ? units - 1 : 0);
        g_lastWasWide = true;
    } else if (g_lastWasWide) {
        g_lastWasWide = false;  // the same text again, for older debuggers
    } else {
        g_texts->push_back(Widen(reinterpret_cast<const char*>(record->ExceptionInformation[1]),
                                 record->ExceptionInformation[0]));
    }
    return EXCEPTION_CONTINUE_SEARCH;
}

}  // namespace

DebugOutputCapture::DebugOutputCapture()
{
    {
        std::lock_guard<std::mutex> hold(g_lock);
        g_texts = new std::vector<std::wstring>;
        g_lastWasWide = false;
    }
    handler_ = AddVectoredExceptionHandler(1, Record);
}

DebugOutputCapture::~DebugOutputCapture()
{
    RemoveVectoredExceptionHandler(handler_);
    std::lock_guard<std::mutex> hold(g_lock);
    delete g_texts;
    g_texts = nullptr;
}

std::vector<std::wstring> DebugOutputCapture::Take()
{
    std::lock_guard<std::mutex> hold(g_lock);
    std::vector<std::wstring> taken;
    taken.swap(*g_texts);
    return taken;
}

}  // namespace ui
