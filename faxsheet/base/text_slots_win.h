// The records' fixed UTF-16 slots as the Windows API's wide strings: the one
// place where char16_t slots meet wchar_t texts.
#pragma once
#include <cstddef>
#include <string_view>

static_assert(sizeof(wchar_t) == sizeof(char16_t), "Windows wide characters are UTF-16 code units");

// The slot's text, read up to its terminator or the slot's end, into `text`
// (room for `units` + 1).
void SlotToText(const char16_t* slot, std::size_t units, wchar_t* text);
template <std::size_t Units>
void SlotToText(const char16_t (&slot)[Units], wchar_t (&text)[Units + 1])
{
    SlotToText(slot, Units, text);
}
// Stores a text in a slot, cut to fit with its terminator, the rest zero.
void TextToSlot(const wchar_t* text, char16_t* slot, std::size_t units);

// A NUL-terminated wide text as the UTF-16 code units it is made of.
inline std::u16string_view TextView(const wchar_t* text)
{
    return std::u16string_view(reinterpret_cast<const char16_t*>(text));
}
