// The record layouts are fixed by static_asserts in their headers; this checks
// that the fields land at the right bytes of a raw record as the host writes it.
#include "faxsheet/base/settings_records.h"
#include "faxsheet/base/cover_settings.h"
#include "faxsheet/base/address_records.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

template <typename Record>
Record FromBytes(const std::vector<std::uint8_t>& bytes)
{
    Record record;
    std::memcpy(&record, bytes.data(), sizeof record);
    return record;
}

TEST(RecordLayout, LittleEndianFieldsReadFromRawBytes)
{
    std::vector<std::uint8_t> count = {1, 2, 3, 4, 0x34, 0x12, 0xFF, 0xFF};
    const auto counts = FromBytes<CountRecord>(count);
    EXPECT_EQ(counts.userCount, 0x1234);
    EXPECT_EQ(counts.groupCount, -1);

    std::vector<std::uint8_t> cover(1634, 0);
    cover[0] = 0x6F; cover[1] = 0x08;        // 2159
    cover[6] = 3;                            // style 3
    cover[16 + 16] = 'S';                    // sender name
    cover[956] = 'C';                        // image path
    cover[1484] = 'H';                       // subject
    cover[1632] = 1;
    const auto settings = FromBytes<CoverSheetSettings>(cover);
    EXPECT_EQ(settings.paperWidth, 2159);
    EXPECT_EQ(settings.coverStyle, 3);
    EXPECT_EQ(settings.sender.name[0], u'S');
    EXPECT_EQ(settings.imagePath[0], u'C');
    EXPECT_EQ(settings.subject[0], u'H');
    EXPECT_EQ(settings.showOnlyOneRecipient, 1);

    std::vector<std::uint8_t> group(748, 0);
    group[148] = 'K';
    EXPECT_EQ(FromBytes<GroupRecord>(group).memberKeys[0], u'K');
    std::vector<std::uint8_t> user(940, 0);
    user[544] = '5';
    EXPECT_EQ(FromBytes<UserRecord>(user).faxNumber[0], u'5');
    std::vector<std::uint8_t> driver(388, 0);
    driver[128] = 'C';
    EXPECT_EQ(FromBytes<DriverPathRecord>(driver).driverFolder[0], 'C');
}

} // namespace
