// Texts in the records' fixed UTF-16 slots: NUL-terminated inside the slot,
// or filling it whole when a writer left no terminator; the rest zero.
#pragma once
#include <cstddef>
#include <string>
#include <string_view>

// The slot's text: up to its terminator, or all its units when it has none.
std::u16string SlotText(const char16_t* slot, std::size_t units);

// True when the slot holds a terminator.
bool SlotTerminated(const char16_t* slot, std::size_t units);

// Stores `text` and a terminator in the slot, cut to leave room for the
// terminator, and zero-fills the rest of the slot. Returns false when the text
// had to be cut (or the slot has no units at all).
bool StoreInSlot(char16_t* slot, std::size_t units, std::u16string_view text);

template <std::size_t Units>
std::u16string SlotText(const char16_t (&slot)[Units])
{
    return SlotText(slot, Units);
}
template <std::size_t Units>
bool SlotTerminated(const char16_t (&slot)[Units])
{
    return SlotTerminated(slot, Units);
}
template <std::size_t Units>
bool StoreInSlot(char16_t (&slot)[Units], std::u16string_view text)
{
    return StoreInSlot(slot, Units, text);
}
