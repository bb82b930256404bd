/*
 * Refuses a text that would need cutting before the slot is touched.
 */
#include "tools/faxbook/whole_text_slots.h"

#include "faxsheet/base/text_slots.h"

bool StoreSlot(char16_t* slot, std::size_t units, std::u16string_view text)
{
    // Testing zero first keeps `units` - 1 from wrapping round to a huge limit.
    if (units == 0 || text.size() > units - 1)
        return false;
    return StoreInSlot(slot, units, text);
}
