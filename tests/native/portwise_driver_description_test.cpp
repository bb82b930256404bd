/*
 * Checks that PackDriverDescription lays out a driver's texts and numbers as a record with fixed
 * byte offsets. SampleInput supplies a complete input that the tests alter one part at a time, and
 * FieldAt reads the packed texts back by offset, so a shifted field is noticed even if the
 * struct's members still agree with each other. The last test takes each text to its longest
 * allowed length and one character beyond.
 */
#include "portwise/driver_description.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

// Reads from the offset to the first zero byte, so the field there must hold a terminated text.
std::string FieldAt(const DriverDescription& record, std::size_t offset)
{
    return std::string(reinterpret_cast<const char*>(&record) + offset);
}

DriverDescriptionInput SampleInput()
{
    DriverDescriptionInput input = {};
    input.faxFolder = "C:\\Program Files\\FaxData";
    input.x64 = true;
    input.connectionType = 1;
    input.portName = "IP_10.0.0.7";
    input.setAsDefault = 1;
    static const char* values[] = {"Aurexa FAX Driver", "USBPRINT\\AurexaFAX", "LPT1:", "aurexa.inf", "Aurexa FAX",
                                   "winprint", "winprint.dll", "aurexa.ppd", "aurexa.dll", "aurexa.hlp",
                                   "aurexaui.dll", "Aurexa Monitor", "aurexamon.dll", "aurexastat.dll",
                                   "a.tmp,b.tmp", nullptr};
    // Values are matched to keys by position, so this list must keep the order of
    // kDriverDescriptionKeyTable. The last one, index 15, is the default data type; it is null
    // here, and the record then holds "RAW" at offset 3968.
    for (std::size_t k = 0; k < kDriverDescriptionKeys; ++k)
        input.values[k] = values[k];
    return input;
}

TEST(DriverDescription, PacksEveryFieldAtItsOffset)
{
    DriverDescription record;
    ASSERT_TRUE(PackDriverDescription(SampleInput(), record));
    const std::vector<std::pair<std::size_t, std::string>> expected = {
        {1024, "C:\\Program Files\\FaxData"}, {2048, "a.tmp,b.tmp"}, {3328, "Aurexa FAX Driver"},
        {3392, "Aurexa FAX"},                 {3456, "LPT1:"},        {3520, "USBPRINT\\AurexaFAX"},
        {3648, "aurexa.inf"},                 {3744, "Windows x64"},  {3776, "winprint"},
        {3808, "winprint.dll"},               {3840, "aurexa.ppd"},   {3872, "aurexa.dll"},
        {3904, "aurexaui.dll"},               {3936, "aurexa.hlp"},   {3968, "RAW"},
        {4000, "Aurexa Monitor"},             {4032, "aurexamon.dll"}, {4064, "aurexastat.dll"},
        {4160, "IP_10.0.0.7"},
    };
    for (const auto& [offset, text] : expected)
        EXPECT_EQ(FieldAt(record, offset), text) << offset;
    const auto* bytes = reinterpret_cast<const unsigned char*>(&record);
    for (std::size_t i = 0; i < 1024; ++i)
        ASSERT_EQ(bytes[i], 0) << "reserved byte " << i;
    // Behind each text, its field is zero.
    for (const auto& [offset, text] : expected)
        EXPECT_EQ(bytes[offset + text.size()], 0);
    EXPECT_EQ(bytes[5216] | bytes[5217] << 8, 1);  // connectionType, 16-bit little-endian
    EXPECT_EQ(bytes[5218] | bytes[5219] << 8, 1);  // setAsDefault
}

TEST(DriverDescription, RemovalAndThirtyTwoBitValues)
{
    // Changes the parts the sample leaves untested: the 32-bit environment name, an empty port and
    // a data type that replaces "RAW".
    DriverDescriptionInput input = SampleInput();
    input.x64 = false;
    input.connectionType = 0;
    input.portName = "";
    input.setAsDefault = 7;  // only 1 counts
    input.values[15] = "EMF";
    DriverDescription record;
    ASSERT_TRUE(PackDriverDescription(input, record));
    EXPECT_EQ(std::string(record.environment), "Windows NT x86");
    EXPECT_EQ(std::string(record.portName), "");
    EXPECT_EQ(std::string(record.defaultDataType), "EMF");
    EXPECT_EQ(record.connectionType, 0);
    EXPECT_EQ(record.setAsDefault, 0);
}

TEST(DriverDescription, AValueThatDoesNotFitIsRefused)
{
    for (std::size_t k = 0; k < kDriverDescriptionKeys; ++k) {
        const DriverDescriptionKey& key = kDriverDescriptionKeyTable[k];
        // A fresh sample for each key, so that only the value under test can cause a refusal.
        DriverDescriptionInput input = SampleInput();
        // One byte of the room is for the terminator: a room of 32 takes 31 characters.
        const std::string fits(key.room - 1, 'v');
        const std::string tooLong(key.room, 'v');
        DriverDescription record;
        input.values[k] = fits.c_str();
        EXPECT_TRUE(PackDriverDescription(input, record)) << key.key;
        EXPECT_EQ(FieldAt(record, key.offset), fits) << key.key;
        input.values[k] = tooLong.c_str();
        EXPECT_FALSE(PackDriverDescription(input, record)) << key.key;
        // The sample's connectionType is 1 and the record was just packed successfully, so a 0
        // here shows that the refusal cleared the earlier contents.
        EXPECT_EQ(record.connectionType, 0) << key.key;  // zeroed whole
    }
    DriverDescriptionInput input = SampleInput();
    // The port name is not among the keyed values, so the loop does not reach it. Its field starts
    // at 4160 and connectionType at 5216, which leaves 1056 bytes; 1056 characters have no room
    // for the terminator.
    const std::string longPort(1056, 'p');
    input.portName = longPort.c_str();
    DriverDescription record;
    EXPECT_FALSE(PackDriverDescription(input, record));
}

}  // namespace
