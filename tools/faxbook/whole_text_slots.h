// The address book's slots take a text whole or not at all: an import refuses
// a text that does not fit instead of cutting it.
#pragma once
#include <cstddef>
#include <string_view>

// Stores `text` and a terminator in a slot of `units` code units, zero-filling
// the rest. Returns false, leaving the slot unchanged, when the text needs
// more than `units` - 1 units: a text is never cut.
bool StoreSlot(char16_t* slot, std::size_t units, std::u16string_view text);

template <std::size_t Units>
bool StoreSlot(char16_t (&slot)[Units], std::u16string_view text)
{
    return StoreSlot(slot, Units, text);
}
