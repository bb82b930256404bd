/*
 * Moves texts in and out of fixed-size slots, relying on TextLength to stop at the slot's end when
 * no terminator is there.
 */
#include "faxsheet/base/text_slots.h"

#include <algorithm>

#include "faxsheet/base/replace_all.h"

std::u16string SlotText(const char16_t* slot, std::size_t units)
{
    return std::u16string(slot, TextLength(slot, units));
}

bool SlotTerminated(const char16_t* slot, std::size_t units)
{
    return TextLength(slot, units) < units;
}

bool StoreInSlot(char16_t* slot, std::size_t units, std::u16string_view text)
{
    if (units == 0)
        return false;
    const std::size_t length = std::min(text.size(), units - 1);
    std::copy(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(length), slot);
    // Clears old text too: three units stored in a slot of eight leave five zeros.
    std::fill(slot + length, slot + units, char16_t{0});
    return length == text.size();
}
