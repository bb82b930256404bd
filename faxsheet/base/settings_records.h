// Small records exchanged with the host through the registry.
#pragma once
#include <cstddef>
#include <cstdint>

// "CountInfo" (written by the host) and "CountPout" (written by us): 8 bytes.
struct CountRecord {
    std::uint8_t reserved[4];   // copied from "CountInfo" to "CountPout" unchanged
    std::int16_t userCount;     // users in the user file / recipients in the recipient file
    std::int16_t groupCount;    // groups in the group file
};
static_assert(sizeof(CountRecord) == 8);
static_assert(offsetof(CountRecord, userCount) == 4);
static_assert(offsetof(CountRecord, groupCount) == 6);

constexpr std::size_t kDriverFolderBytes = 260;
// The driver folder once read from the ANSI code page, with its terminator.
constexpr std::size_t kDriverFolderUnits = 260;

// "DriverPath" (written by the host): 388 bytes.
struct DriverPathRecord {
    std::uint8_t reserved[128];
    char driverFolder[kDriverFolderBytes];  // ANSI, NUL-terminated, ends with '\'
};
static_assert(sizeof(DriverPathRecord) == 388);
static_assert(offsetof(DriverPathRecord, driverFolder) == 128);
