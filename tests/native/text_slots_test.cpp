#include "faxsheet/base/text_slots.h"

#include <memory>

#include <gtest/gtest.h>

namespace {

constexpr std::size_t kUnits = 6;

TEST(TextSlots, StoringCutsToLeaveTheTerminatorAndZeroesTheRest)
{
    struct Case {
        std::u16string text;
        bool whole;
        std::u16string stored;  // the slot's units, all of them
    } cases[] = {
        {u"", true, std::u16string(kUnits, u'\0')},
        {u"abc", true, std::u16string(u"abc\0\0\0", kUnits)},
        {u"abcde", true, std::u16string(u"abcde\0", kUnits)},  // fits exactly
        {u"abcdef", false, std::u16string(u"abcde\0", kUnits)},
        {u"abcdefghij", false, std::u16string(u"abcde\0", kUnits)},
    };
    for (const auto& c : cases) {
        char16_t slot[kUnits];
        std::fill(std::begin(slot), std::end(slot), u'#');  // what an earlier text left
        EXPECT_EQ(StoreInSlot(slot, c.text), c.whole) << c.text.size();
        EXPECT_EQ(std::u16string(slot, kUnits), c.stored) << c.text.size();
    }
    char16_t none[1] = {u'#'};
    EXPECT_FALSE(StoreInSlot(none, 0, u"a"));
    EXPECT_EQ(none[0], u'#');
}

TEST(TextSlots, ASlotIsReadToItsTerminatorOrItsEndOnly)
{
    // The slot sits alone on the heap, so the sanitizers see a read past it.
    auto slot = std::make_unique<char16_t[]>(kUnits);
    std::u16string(u"ab\0cde", kUnits).copy(slot.get(), kUnits);
    EXPECT_EQ(SlotText(slot.get(), kUnits), u"ab");
    EXPECT_TRUE(SlotTerminated(slot.get(), kUnits));

    std::u16string(u"abcdef").copy(slot.get(), kUnits);
    EXPECT_EQ(SlotText(slot.get(), kUnits), u"abcdef");
    EXPECT_FALSE(SlotTerminated(slot.get(), kUnits));
}

}  // namespace
