/*
 * Reinterprets wchar_t units as char16_t and back without changing them, and leaves the UTF-8 work
 * to the portable functions; Utf16View borrows its text, the others return copies.
 */
#include "tools/common/wide_text.h"

#include "tools/common/utf_text.h"

std::wstring WideFromUtf8(const std::string& text)
{
    return WideFromUtf16(Utf16FromUtf8Lenient(text));
}

std::string Utf8FromWide(const std::wstring& text)
{
    return Utf8FromUtf16(Utf16View(text));
}

std::u16string_view Utf16View(const std::wstring& text)
{
    return std::u16string_view(reinterpret_cast<const char16_t*>(text.data()), text.size());
}

std::wstring WideFromUtf16(std::u16string_view text)
{
    return std::wstring(reinterpret_cast<const wchar_t*>(text.data()), text.size());
}
