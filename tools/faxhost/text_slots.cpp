/*
 * Converts text between UTF-8 strings and fixed UTF-16 arrays, with std::wstring as the form in
 * between.
 */
#include "tools/faxhost/text_slots.h"

#include <windows.h>

std::wstring WideFromUtf8(const std::string& text)
{
    // MultiByteToWideChar fails on a length of 0, so empty text is answered before the call.
    if (text.empty())
        return std::wstring();
    // Without an output buffer the call only returns the units needed; the explicit length keeps a
    // terminator out of that count.
    const int units = MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(units), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), &wide[0], units);
    return wide;
}

std::string Utf8FromWide(const std::wstring& text)
{
    if (text.empty())
        return std::string();
    const int bytes = WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0,
                                          nullptr, nullptr);
    std::string narrow(static_cast<std::size_t>(bytes), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), &narrow[0], bytes, nullptr,
                        nullptr);
    return narrow;
}

std::string Utf8FromSlot(const char16_t* slot, std::size_t units)
{
    std::wstring wide;
    // The bound is tested before the unit is read, so a completely filled slot is not overrun.
    for (std::size_t i = 0; i < units && slot[i] != 0; ++i)
        wide.push_back(static_cast<wchar_t>(slot[i]));
    return Utf8FromWide(wide);
}

bool StoreInSlot(char16_t* slot, std::size_t units, const std::wstring& text)
{
    for (std::size_t i = 0; i < units; ++i)
        slot[i] = 0;
    // With 8 units, room is 7: a text of 10 stores 7, leaves slot[7] zero and returns false.
    const std::size_t room = units - 1;
    const std::size_t count = text.size() < room ? text.size() : room;
    for (std::size_t i = 0; i < count; ++i)
        slot[i] = static_cast<char16_t>(text[i]);
    return count == text.size();
}
