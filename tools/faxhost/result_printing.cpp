#include "tools/faxhost/result_printing.h"

#include <windows.h>

#include <cstring>
#include <string>
#include <vector>

#include "faxsheet/core/settings_records.h"
#include "faxsheet/cover/cover_settings.h"
#include "tools/faxhost/console_output.h"
#include "tools/faxhost/text_slots.h"

namespace {

// The value's bytes as stored; false when the key or value is missing.
bool ReadValue(const HostPlaces& places, const wchar_t* name, std::vector<unsigned char>& bytes)
{
    bytes.clear();
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, places.registryKey.c_str(), 0, KEY_QUERY_VALUE, &key) != ERROR_SUCCESS)
        return false;
    DWORD size = 0;
    bool ok = RegQueryValueExW(key, name, nullptr, nullptr, nullptr, &size) == ERROR_SUCCESS;
    if (ok) {
        bytes.resize(size);
        ok = RegQueryValueExW(key, name, nullptr, nullptr, bytes.data(), &size) == ERROR_SUCCESS;
        bytes.resize(size);
    }
    RegCloseKey(key);
    return ok;
}

bool ReadFileBytes(const std::wstring& path, std::vector<unsigned char>& bytes)
{
    bytes.clear();
    HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    const DWORD size = GetFileSize(file, nullptr);
    bytes.resize(size == INVALID_FILE_SIZE ? 0 : size);
    DWORD read = 0;
    const bool ok = bytes.empty() || ReadFile(file, bytes.data(), size, &read, nullptr);
    bytes.resize(ok ? read : 0);
    CloseHandle(file);
    return ok;
}

// Copies the value into a record of its own size; a shorter value leaves the
// rest zero, as the library reads it.
template <typename Record>
Record AsRecord(const std::vector<unsigned char>& bytes)
{
    Record record{};
    std::memcpy(&record, bytes.data(), bytes.size() < sizeof record ? bytes.size() : sizeof record);
    return record;
}

const char* OnOff(std::int16_t value)
{
    return value ? "on" : "off";
}

int PrintCountPout(const HostPlaces& places)
{
    std::vector<unsigned char> bytes;
    if (!ReadValue(places, L"CountPout", bytes)) {
        Print("CountPout: missing\n");
        return 0;
    }
    Print("CountPout:");
    for (unsigned char byte : bytes)
        Print(" %02X", byte);
    const CountRecord counts = AsRecord<CountRecord>(bytes);
    Print("\n  recipients %d, groups %d\n", counts.userCount, counts.groupCount);
    return counts.userCount;
}

void PrintRecipients(const HostPlaces& places, int count)
{
    const std::wstring path = places.dataFolder + places.modelPrefix + L"REC.DAT";
    std::vector<unsigned char> bytes;
    if (!ReadFileBytes(path, bytes)) {
        Print("Recipient file %s: missing\n", Utf8FromWide(path).c_str());
        return;
    }
    Print("Recipient file %s (%u bytes):\n", Utf8FromWide(path).c_str(), static_cast<unsigned>(bytes.size()));
    const std::size_t inFile = bytes.size() / sizeof(UserRecord);
    if (count <= 0)
        Print("  none\n");
    for (int i = 0; i < count; ++i) {
        if (static_cast<std::size_t>(i) >= inFile) {
            Print("  the file ends after %u records\n", static_cast<unsigned>(inFile));
            return;
        }
        UserRecord user;
        std::memcpy(&user, bytes.data() + i * sizeof(UserRecord), sizeof user);
        Print("  %2d. %s | fax %s | %s\n", i + 1, Utf8FromSlot(user.name).c_str(),
                    Utf8FromSlot(user.faxNumber).c_str(), Utf8FromSlot(user.companyName).c_str());
    }
}

void PrintCoverPagePout(const HostPlaces& places)
{
    std::vector<unsigned char> bytes;
    if (!ReadValue(places, L"CoverPagePout", bytes)) {
        Print("CoverPagePout: missing\n");
        return;
    }
    const CoverSheetSettings cover = AsRecord<CoverSheetSettings>(bytes);
    Print("CoverPagePout (%u bytes):\n", static_cast<unsigned>(bytes.size()));
    Print("  style                 %d%s\n", cover.coverStyle, cover.coverStyle == 0 ? " (no cover sheet)" : "");
    Print("  switches              subject %s, sender %s, date/time %s, destination list %s\n",
                OnOff(cover.subjectEnabled), OnOff(cover.senderEnabled), OnOff(cover.dateTimeEnabled),
                OnOff(cover.destinationsEnabled));
    Print("  subject               \"%s\"\n", Utf8FromSlot(cover.subject).c_str());
    Print("  image                 %s \"%s\", zoom %d%%, x %d%%, y %d%%\n", OnOff(cover.imageEnabled),
                Utf8FromSlot(cover.imagePath).c_str(), cover.imageZoom, cover.imageX, cover.imageY);
    Print("  sender                %s | fax %s | %s\n", Utf8FromSlot(cover.sender.name).c_str(),
                Utf8FromSlot(cover.sender.faxNumber).c_str(), Utf8FromSlot(cover.sender.companyName).c_str());
    Print("  paper                 %d x %d tenths of a millimetre, orientation %d\n", cover.paperWidth,
                cover.paperLength, cover.orientation);
    Print("  showOnlyOneRecipient  %d\n", cover.showOnlyOneRecipient);
}

} // namespace

void PrintSheetResult(std::intptr_t result, const HostPlaces& places)
{
    Print("GetReciverInfo returned %lld\n", static_cast<long long>(result));
    if (result <= 0) {
        Print("cancelled: nothing written\n");
        return;
    }
    const int count = PrintCountPout(places);
    PrintRecipients(places, count);
    PrintCoverPagePout(places);
}
