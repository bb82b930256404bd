/*
 * Lays out a profile where the library expects its host's data: fixed-size records in the
 * registry, then address book, template, logo and help file on disk. WriteHostRecords works
 * through them in order, adding a line to `written` after each success and stopping at the first
 * failure with `error` set. What was written before a failure stays in place, so `written` then
 * tells how far it got. The structures are stored as they lie in memory, so their layout is the
 * stored format.
 */
#include "tools/common/record_writing.h"

#include <windows.h>

#include <cstring>

#include "faxsheet/base/cover_settings.h"
#include "faxsheet/base/host_contract.h"
#include "faxsheet/base/settings_records.h"
#include "tools/common/file_writing.h"
#include "tools/common/host_values.h"
#include "tools/common/wide_text.h"

namespace {

// The library never takes the orientation from "CoverPageUI"; a host keeps
// the one in "CoverPagePout" current instead, leaving the rest as saved.
bool KeepOrientationCurrent(const HostPlaces& places, std::int16_t orientation)
{
    CoverSheetSettings saved{};
    // A failed read may have filled part of `saved`, so it is cleared again before use.
    if (!ReadHostValue(places, kCoverOutValue, &saved, sizeof saved))
        saved = CoverSheetSettings{};
    saved.orientation = orientation;
    return WriteHostValue(places, kCoverOutValue, &saved, sizeof saved);
}

// The private-profile functions take either line end; the installed file gets
// the platform's.
std::string WithCrLf(const std::string& text)
{
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Only a line feed without a carriage return before it gets one: "a\nb\r\n" becomes
        // "a\r\nb\r\n". The test for i == 0 keeps the look back inside the text.
        if (text[i] == '\n' && (i == 0 || text[i - 1] != '\r'))
            out += '\r';
        out += text[i];
    }
    return out;
}

std::string Describe(const std::wstring& where, std::size_t bytes)
{
    return Utf8FromWide(where) + " (" + std::to_string(bytes) + " bytes)";
}

} // namespace

bool WriteHostRecords(const Profile& profile, const HostPlaces& places, std::vector<std::string>& written,
                      std::string& error)
{
    const std::wstring key = L"HKCU\\" + places.registryKey + L"\\";

    // Starts zeroed, so the fields not set here are stored as zeros.
    CoverSheetSettings cover{};
    cover.paperWidth = profile.paperWidth;
    cover.paperLength = profile.paperLength;
    cover.orientation = profile.orientation;
    cover.sender = profile.sender;
    if (!WriteHostValue(places, kCoverInValue, &cover, sizeof cover)) {
        error = "cannot write the registry value " FAX_COVER_IN_VALUE;
        return false;
    }
    written.push_back(Describe(key + kCoverInValue, sizeof cover));
    if (!KeepOrientationCurrent(places, profile.orientation)) {
        error = "cannot write the registry value " FAX_COVER_OUT_VALUE;
        return false;
    }
    // `sizeof cover` fits this value too, since both hold a CoverSheetSettings. Any orientation
    // other than 1 is reported as landscape.
    written.push_back(Describe(key + kCoverOutValue, sizeof cover) + ": orientation " +
                      std::to_string(profile.orientation) + " (" +
                      (profile.orientation == 1 ? "portrait" : "landscape") + "), the rest as saved");

    CountRecord counts{};
    std::memcpy(counts.reserved, profile.countHead, sizeof counts.reserved);
    // Taken from the same vectors as the two files below, so that counts and files agree. This
    // holds up to 32767 entries each, the range of the 16-bit fields.
    counts.userCount = static_cast<std::int16_t>(profile.users.size());
    counts.groupCount = static_cast<std::int16_t>(profile.groups.size());
    if (!WriteHostValue(places, kCountInValue, &counts, sizeof counts)) {
        error = "cannot write the registry value " FAX_COUNT_IN_VALUE;
        return false;
    }
    written.push_back(Describe(key + kCountInValue, sizeof counts) + ": " + std::to_string(counts.userCount) +
                      " users, " + std::to_string(counts.groupCount) + " groups");

    DriverPathRecord driverPath{};
    // The length -1 makes the conversion include the terminating null, so folder and null together
    // must fit the field; otherwise the result is 0. That null is also what lets the field be
    // appended as a string in the report below.
    const int bytes = WideCharToMultiByte(CP_ACP, 0, places.driverFolder.c_str(), -1, driverPath.driverFolder,
                                          static_cast<int>(sizeof driverPath.driverFolder), nullptr, nullptr);
    if (bytes == 0) {
        error = "the driver folder does not fit the " FAX_DRIVER_PATH_VALUE " record";
        return false;
    }
    if (!WriteHostValue(places, kDriverPathValue, &driverPath, sizeof driverPath)) {
        error = "cannot write the registry value " FAX_DRIVER_PATH_VALUE;
        return false;
    }
    written.push_back(Describe(key + kDriverPathValue, sizeof driverPath) + ": " + driverPath.driverFolder);

    // The parts are joined without a separator, so `dataFolder` must end with a backslash, and so
    // must `driverFolder` further down.
    const std::wstring userFile = places.dataFolder + places.modelPrefix + kUserFileEnding;
    // The file is the bare array without a header: 3 users of 940 bytes make 2820 bytes. An empty
    // address book is written too, with a size of 0, to go with the count of 0 in the registry.
    const std::size_t userBytes = profile.users.size() * sizeof(UserRecord);
    if (!WriteFileBytes(userFile, profile.users.data(), userBytes)) {
        error = "cannot write " + Utf8FromWide(userFile);
        return false;
    }
    written.push_back(Describe(userFile, userBytes));

    const std::wstring groupFile = places.dataFolder + places.modelPrefix + kGroupFileEnding;
    const std::size_t groupBytes = profile.groups.size() * sizeof(GroupRecord);
    if (!WriteFileBytes(groupFile, profile.groups.data(), groupBytes)) {
        error = "cannot write " + Utf8FromWide(groupFile);
        return false;
    }
    written.push_back(Describe(groupFile, groupBytes));

    // The template, logo and help file are optional: when the profile has none, a file already in
    // the driver folder is left as it is.
    if (!profile.templateText.empty()) {
        const std::wstring templateFile = places.driverFolder + places.modelPrefix + kTemplateFileEnding;
        // The converted text is what gets written and reported, so the size can be larger than
        // that of the profile's template.
        const std::string text = WithCrLf(profile.templateText);
        if (!WriteFileBytes(templateFile, text.data(), text.size())) {
            error = "cannot write " + Utf8FromWide(templateFile);
            return false;
        }
        written.push_back(Describe(templateFile, text.size()));
    }
    if (!profile.logo.empty()) {
        const std::wstring logoFile = places.driverFolder + L"logo.bmp";
        if (!WriteFileBytes(logoFile, profile.logo.data(), profile.logo.size())) {
            error = "cannot write " + Utf8FromWide(logoFile);
            return false;
        }
        written.push_back(Describe(logoFile, profile.logo.size()) + ": a logo to insert on the cover sheet");
    }
    // Written as stored, without the line end conversion of the template, because the content is
    // binary.
    if (!profile.helpFile.empty()) {
        const std::wstring helpFile = places.driverFolder + places.modelPrefix + kHelpFileEnding;
        if (!WriteFileBytes(helpFile, profile.helpFile.data(), profile.helpFile.size())) {
            error = "cannot write " + Utf8FromWide(helpFile);
            return false;
        }
        written.push_back(Describe(helpFile, profile.helpFile.size()) + ": the help file of the sheet");
    }
    return true;
}
