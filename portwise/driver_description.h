// The record handed to the printer-setup library: 5220 bytes, ANSI texts,
// each NUL-terminated at its offset.
#pragma once
#include <cstddef>
#include <cstdint>

struct DriverDescription {
    char reserved[1024];
    char faxFolder[1024];
    char tmpDepFiles[1280];
    char driverName[64];
    char printName[64];
    char lptString[64];
    char usbString[128];
    char driverInf[96];
    char environment[32];
    char processor[32];
    char processorFile[32];
    char dataFile[32];
    char driverFile[32];
    char configFile[32];
    char helpFile[32];
    char defaultDataType[32];
    char monitor[32];
    char monitorFile[32];
    char statusMonitorFile[96];
    char portName[1056];
    std::uint16_t connectionType;  // 0 USB, 1 TCP/IP
    std::uint16_t setAsDefault;    // 1 or 0
};
static_assert(sizeof(DriverDescription) == 5220);
static_assert(offsetof(DriverDescription, faxFolder) == 1024);
static_assert(offsetof(DriverDescription, tmpDepFiles) == 2048);
static_assert(offsetof(DriverDescription, driverName) == 3328);
static_assert(offsetof(DriverDescription, printName) == 3392);
static_assert(offsetof(DriverDescription, lptString) == 3456);
static_assert(offsetof(DriverDescription, usbString) == 3520);
static_assert(offsetof(DriverDescription, driverInf) == 3648);
static_assert(offsetof(DriverDescription, environment) == 3744);
static_assert(offsetof(DriverDescription, processor) == 3776);
static_assert(offsetof(DriverDescription, processorFile) == 3808);
static_assert(offsetof(DriverDescription, dataFile) == 3840);
static_assert(offsetof(DriverDescription, driverFile) == 3872);
static_assert(offsetof(DriverDescription, configFile) == 3904);
static_assert(offsetof(DriverDescription, helpFile) == 3936);
static_assert(offsetof(DriverDescription, defaultDataType) == 3968);
static_assert(offsetof(DriverDescription, monitor) == 4000);
static_assert(offsetof(DriverDescription, monitorFile) == 4032);
static_assert(offsetof(DriverDescription, statusMonitorFile) == 4064);
static_assert(offsetof(DriverDescription, portName) == 4160);
static_assert(offsetof(DriverDescription, connectionType) == 5216);
static_assert(offsetof(DriverDescription, setAsDefault) == 5218);

// The keys of "Spoolmate.ini", in the order they are read, with their field.
struct DriverDescriptionKey {
    const char* key;
    std::size_t offset;
    std::size_t room;          // bytes of the field, terminator included
    const char* fallback;      // for a missing key
};
constexpr std::size_t kDriverDescriptionKeys = 16;
extern const DriverDescriptionKey kDriverDescriptionKeyTable[kDriverDescriptionKeys];

// Everything the record is made of besides the INI values.
struct DriverDescriptionInput {
    const char* faxFolder;
    bool x64;                  // "Windows x64", else "Windows NT x86"
    std::uint16_t connectionType;
    const char* portName;
    std::int32_t setAsDefault;
    const char* values[kDriverDescriptionKeys];  // in the order of the key table
};

// Fills a zeroed record. Returns false, the record zeroed again, when a text
// does not fit its field: nothing is handed on cut short.
bool PackDriverDescription(const DriverDescriptionInput& input, DriverDescription& record);
