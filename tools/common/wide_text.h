// The tools' texts at the Windows API: wide strings to and from UTF-8, and as
// the UTF-16 code units the portable code and the records' slots hold. The one
// place where the tools' wchar_t texts meet char16_t.
#pragma once
#include <string>
#include <string_view>

static_assert(sizeof(wchar_t) == sizeof(char16_t), "Windows wide characters are UTF-16 code units");

// UTF-8 to UTF-16; each sequence that is not a character becomes U+FFFD
// (Utf16FromUtf8Lenient).
std::wstring WideFromUtf8(const std::string& text);

// UTF-16 to UTF-8; an unpaired surrogate becomes U+FFFD.
std::string Utf8FromWide(const std::wstring& text);

// The wide text's code units, for a slot or the portable code; valid while
// `text` is.
std::u16string_view Utf16View(const std::wstring& text);

// UTF-16 code units as a wide text.
std::wstring WideFromUtf16(std::u16string_view text);
