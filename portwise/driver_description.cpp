/*
 * Builds the fixed-size record that the printer-setup library receives. A key table ties each INI
 * key to a field's offset and size, and PackDriverDescription walks it with the caller's values,
 * passing every text through Put, which refuses one that does not fit. The first refusal stops the
 * walk and the record is wiped, so a caller gets either a full record or zeros.
 */
#include "portwise/driver_description.h"

#include <cstring>

#define FIELD(name) offsetof(DriverDescription, name), sizeof(DriverDescription::name)

// The position here is also the index into input.values, so both must change together.
const DriverDescriptionKey kDriverDescriptionKeyTable[kDriverDescriptionKeys] = {
    {"IDS_DriverName", FIELD(driverName), ""},
    {"IDS_USBString", FIELD(usbString), ""},
    {"IDS_LPTString", FIELD(lptString), ""},
    {"IDS_DriverINF", FIELD(driverInf), ""},
    {"PrintName", FIELD(printName), ""},
    {"Processor", FIELD(processor), ""},
    {"ProcessorFile", FIELD(processorFile), ""},
    {"DataFile", FIELD(dataFile), ""},
    {"DriverFile", FIELD(driverFile), ""},
    {"HelpFile", FIELD(helpFile), ""},
    {"ConfigFile", FIELD(configFile), ""},
    {"Monitor", FIELD(monitor), ""},
    {"MonitorFile", FIELD(monitorFile), ""},
    {"StatusMonitorFile", FIELD(statusMonitorFile), ""},
    {"TmpDepFiles", FIELD(tmpDepFiles), ""},
    {"DefaultDataType", FIELD(defaultDataType), "RAW"},
};

#undef FIELD

namespace {

bool Put(DriverDescription& record, std::size_t offset, std::size_t room, const char* text)
{
    if (text == nullptr)
        text = "";
    const std::size_t length = strnlen(text, room);
    // strnlen stops at room, so a length equal to room leaves no place for the terminator: a
    // 32-byte field takes 31 characters and refuses 32.
    if (length >= room)
        return false;
    std::memcpy(reinterpret_cast<char*>(&record) + offset, text, length + 1);
    return true;
}

} // namespace

bool PackDriverDescription(const DriverDescriptionInput& input, DriverDescription& record)
{
    std::memset(&record, 0, sizeof record);
    bool fits = Put(record, offsetof(DriverDescription, faxFolder), sizeof record.faxFolder, input.faxFolder) &&
                Put(record, offsetof(DriverDescription, portName), sizeof record.portName, input.portName) &&
                Put(record, offsetof(DriverDescription, environment), sizeof record.environment,
                    input.x64 ? "Windows x64" : "Windows NT x86");
    for (std::size_t k = 0; fits && k < kDriverDescriptionKeys; ++k) {
        const DriverDescriptionKey& key = kDriverDescriptionKeyTable[k];
        // A null value takes the table's fallback, such as RAW for DefaultDataType.
        fits = Put(record, key.offset, key.room, input.values[k] != nullptr ? input.values[k] : key.fallback);
    }
    record.connectionType = input.connectionType;
    record.setAsDefault = input.setAsDefault == 1 ? 1 : 0;
    if (!fits)
        std::memset(&record, 0, sizeof record);
    return fits;
}
