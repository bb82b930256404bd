/*
 * Copies between slots and wide strings by viewing wchar_t as char16_t, with no conversion of the
 * units themselves.
 */
#include "faxsheet/base/text_slots_win.h"

#include <algorithm>

#include "faxsheet/base/replace_all.h"
#include "faxsheet/base/text_slots.h"

void SlotToText(const char16_t* slot, std::size_t units, wchar_t* text)
{
    const std::size_t length = TextLength(slot, units);
    std::copy(slot, slot + length, reinterpret_cast<char16_t*>(text));
    text[length] = 0;
}

void TextToSlot(const wchar_t* text, char16_t* slot, std::size_t units)
{
    const auto* units16 = reinterpret_cast<const char16_t*>(text);
    // Reading stops after `units` units; a text that long is then cut by StoreInSlot to `units` -
    // 1.
    StoreInSlot(slot, units, std::u16string_view(units16, TextLength(units16, units)));
}
