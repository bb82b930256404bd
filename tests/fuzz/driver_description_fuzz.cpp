// The description handed to the printer-setup library, packed from the keys
// of the package's INI section, the package folder and the chosen port.
//
// Input: a flags byte (x64, connection, default), then lines: the package
// folder, the port name, then the INI text; keys of section
// "[PRINTER_Aurexa FAX]" are the values, a key not given is missing.
#include <cstdint>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "portwise/driver_description.h"
#include "tests/fuzz/exact_copy.h"
#include "tests/fuzz/fuzz_check.h"

namespace {

struct Lines {
    std::vector<std::string_view> lines;
    explicit Lines(std::string_view text)
    {
        std::size_t at = 0;
        while (at <= text.size()) {
            std::size_t end = text.find('\n', at);
            if (end == std::string_view::npos)
                end = text.size();
            lines.push_back(text.substr(at, end - at));
            at = end + 1;
        }
    }
    std::string_view Line(std::size_t index) const { return index < lines.size() ? lines[index] : ""; }
};

// The keys of the printer's section, as the profile functions give them:
// the first of equal keys, the name compared exactly here.
std::map<std::string_view, std::string_view> PrinterKeys(const Lines& text)
{
    std::map<std::string_view, std::string_view> keys;
    bool inSection = false;
    for (std::size_t i = 2; i < text.lines.size(); ++i) {
        const std::string_view line = text.lines[i];
        if (!line.empty() && line[0] == '[') {
            inSection = line == "[PRINTER_Aurexa FAX]";
            continue;
        }
        const std::size_t equals = line.find('=');
        if (inSection && equals != std::string_view::npos)
            keys.emplace(line.substr(0, equals), line.substr(equals + 1));
    }
    return keys;
}

void Put(std::uint8_t* record, std::size_t offset, std::string_view text)
{
    std::memcpy(record + offset, text.data(), text.size());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 1)
        return 0;
    const std::uint8_t flags = data[0];
    std::string_view all(reinterpret_cast<const char*>(data + 1), size - 1);
    all = all.substr(0, all.find('\0'));
    const Lines text(all);

    const std::map<std::string_view, std::string_view> keys = PrinterKeys(text);
    std::vector<std::unique_ptr<char[]>> copies;
    DriverDescriptionInput input = {};
    const std::string_view folder = text.Line(0);
    const std::string_view port = text.Line(1);
    copies.push_back(ExactCopy(std::string(folder)));
    input.faxFolder = copies.back().get();
    copies.push_back(ExactCopy(std::string(port)));
    input.portName = copies.back().get();
    input.x64 = (flags & 1) != 0;
    input.connectionType = (flags >> 1) & 1;
    input.setAsDefault = static_cast<std::int8_t>(flags) >> 2;
    std::string_view values[kDriverDescriptionKeys];
    for (std::size_t k = 0; k < kDriverDescriptionKeys; ++k) {
        const DriverDescriptionKey& key = kDriverDescriptionKeyTable[k];
        const auto value = keys.find(key.key);
        values[k] = value != keys.end() ? value->second : key.fallback;
        if (value != keys.end()) {
            copies.push_back(ExactCopy(std::string(value->second)));
            input.values[k] = copies.back().get();
        }
    }

    // The record written out field by field; any text too long for its
    // field refuses the whole record.
    static std::uint8_t expected[sizeof(DriverDescription)];
    std::memset(expected, 0, sizeof expected);
    const std::string_view environment = input.x64 ? "Windows x64" : "Windows NT x86";
    bool fits = folder.size() < sizeof DriverDescription::faxFolder && port.size() < sizeof DriverDescription::portName;
    Put(expected, offsetof(DriverDescription, environment), environment);
    if (fits) {
        Put(expected, offsetof(DriverDescription, faxFolder), folder);
        Put(expected, offsetof(DriverDescription, portName), port);
    }
    for (std::size_t k = 0; k < kDriverDescriptionKeys; ++k) {
        const DriverDescriptionKey& key = kDriverDescriptionKeyTable[k];
        FUZZ_CHECK(key.offset + key.room <= offsetof(DriverDescription, connectionType));
        if (values[k].size() >= key.room)
            fits = false;
        else
            Put(expected, key.offset, values[k]);
    }
    const std::uint16_t connection = input.connectionType;
    const std::uint16_t asDefault = input.setAsDefault == 1 ? 1 : 0;
    std::memcpy(expected + offsetof(DriverDescription, connectionType), &connection, 2);
    std::memcpy(expected + offsetof(DriverDescription, setAsDefault), &asDefault, 2);

    auto record = std::make_unique<DriverDescription>();
    std::memset(record.get(), 0x5A, sizeof *record);
    const bool packed = PackDriverDescription(input, *record);
    FUZZ_CHECK(packed == fits);
    if (!fits)
        std::memset(expected, 0, sizeof expected);
    FUZZ_CHECK(std::memcmp(record.get(), expected, sizeof expected) == 0);
    return 0;
}
