/*
 * Builds a repeatable address book in memory and writes it where the host's records are read from.
 * MakeBenchProfile starts from the embedded sample, replaces its users and groups with generated
 * ones and leaves the rest of the sample in place. WriteBenchProfile then stores the host records
 * and, last, the saved cover record, which WriteSavedCoverRecord can also put back alone. The
 * texts come from a small number sequence with a fixed start, so changing the order or number of
 * draws changes the texts that follow.
 */
#include "bench/sheet/bench_profile.h"

#include <windows.h>

#include <cstdarg>
#include <cstdint>
#include <cwchar>
#include <vector>

#include "faxsheet/base/cover_settings.h"
#include "faxsheet/base/host_contract.h"
#include "faxsheet/base/text_slots.h"
#include "tools/common/host_values.h"
#include "tools/common/profile_reading.h"
#include "tools/common/record_writing.h"
#include "tools/common/wide_text.h"

namespace {

constexpr int kMembersPerGroup = 50;  // 50 keys of 5 units and ";" fill 300 units

const wchar_t* const kGiven[] = {L"Anna", L"Bruno", L"Carla", L"Dmitri", L"Elif", L"Farid", L"Greta", L"Hiro",
                                 L"Ines", L"Jonas", L"Kofi", L"Lena", L"Mateo", L"Nora", L"Olek", L"Priya"};
const wchar_t* const kFamily[] = {L"Novak", L"Okafor", L"Lindqvist", L"Moreau", L"Tanaka", L"Silva", L"Weber",
                                  L"Kowalski", L"Haddad", L"Ivanova", L"Brennan", L"Rossi", L"Yilmaz", L"Dubois"};
const wchar_t* const kCompanies[] = {L"Northwind Freight", L"Blue Harbor Labs", L"Kestrel Insurance",
                                     L"Alder & Finch", L"Orbit Textiles", L"Mosaic Print Works", L"Quarry Hill Farm",
                                     L"Vantage Dental"};
const wchar_t* const kTeams[] = {L"Sales", L"Support", L"Finance", L"Board", L"Field", L"Audit", L"Legal", L"Ops"};

// A fixed sequence, so that every run and every machine sorts the same texts.
std::uint32_t Next(std::uint32_t& state)
{
    state = state * 1664525u + 1013904223u;
    // The lowest bits of such a sequence repeat quickly, and Pick takes a remainder: without the
    // shift, a choice among 16 names would cycle every 16 draws.
    return state >> 8;
}

template <std::size_t N>
const wchar_t* Pick(const wchar_t* const (&choices)[N], std::uint32_t& state)
{
    return choices[Next(state) % N];
}

std::wstring Format(const wchar_t* format, ...)
{
    wchar_t text[128] = {};
    va_list arguments;
    va_start(arguments, format);
    // At most 127 units are written into a zeroed array of 128, so the last one always ends the
    // text and a longer result is cut.
    _vsnwprintf(text, 127, format, arguments);
    va_end(arguments);
    return text;
}

CoverSheetSettings SavedCoverRecord(const Profile& profile, const HostPlaces& places)
{
    // Fields not set below stay zero.
    CoverSheetSettings cover{};
    cover.orientation = profile.orientation;
    cover.coverStyle = 1;
    cover.imageEnabled = 1;
    cover.imageZoom = 300;  // the 160 x 80 logo about a fifth of the page wide: room to drag
    cover.imageX = 10;
    cover.imageY = 10;
    StoreInSlot(cover.imagePath, Utf16View(places.driverFolder + L"logo.bmp"));
    cover.subjectEnabled = 1;
    StoreInSlot(cover.subject, u"Quarterly figures");
    cover.senderEnabled = 1;
    cover.dateTimeEnabled = 1;
    cover.destinationsEnabled = 1;
    cover.showOnlyOneRecipient = 0;
    return cover;
}

} // namespace

std::wstring BenchUserKey(int user)
{
    return Format(L"K%04d", user);
}

Profile MakeBenchProfile(int users, int groups)
{
    Profile profile;
    std::vector<std::string> notes;
    ReadProfile(L"", profile, notes);  // the embedded sample: sender, paper, template, logo
    // Assigning after ReadProfile throws away the sample's own users and groups. The new records
    // are zeroed, so slots not filled below read as empty texts.
    profile.users.assign(static_cast<std::size_t>(users), UserRecord{});
    profile.groups.assign(static_cast<std::size_t>(groups), GroupRecord{});

    std::uint32_t state = 20261215;
    for (int u = 0; u < users; ++u) {
        UserRecord& user = profile.users[static_cast<std::size_t>(u)];
        StoreInSlot(user.userKey, Utf16View(BenchUserKey(u)));
        // The user number at the end keeps names distinct even when both picks repeat.
        StoreInSlot(user.name, Utf16View(Format(L"%ls %ls %d", Pick(kFamily, state), Pick(kGiven, state), u)));
        StoreInSlot(user.companyName,
                    Utf16View(Format(L"%ls %d", Pick(kCompanies, state), static_cast<int>(Next(state) % 90))));
        // The last three digits are the user number modulo 1000, so user 1007 ends in 007.
        StoreInSlot(user.faxNumber, Utf16View(Format(L"+1-555-%04u-%03d", Next(state) % 10000, u % 1000)));
        StoreInSlot(user.telephoneNumber, Utf16View(Format(L"+1-555-7%03d", u % 1000)));
    }
    for (int g = 0; g < groups; ++g) {
        GroupRecord& group = profile.groups[static_cast<std::size_t>(g)];
        StoreInSlot(group.groupKey, Utf16View(Format(L"G%04d", g)));
        StoreInSlot(group.groupName, Utf16View(Format(L"%ls team %03d", Pick(kTeams, state), g)));
        // Each group starts five users after the one before: with 100 users, group 2 lists users
        // 10 to 59 and shares 45 of them with group 3. With fewer than 50 users the list wraps, so
        // 10 users are each named five times. With no users the keys K0000 to K0049 are still
        // written, naming nobody. From user 10000 on keys have six units, and the slot's end cuts
        // the list.
        std::wstring members;
        for (int m = 0; m < kMembersPerGroup; ++m)
            members += BenchUserKey(users > 0 ? (g * 5 + m) % users : m) + L";";
        // Exactly full: no terminator in the slot.
        for (std::size_t unit = 0; unit < kMemberKeysUnits && unit < members.size(); ++unit)
            group.memberKeys[unit] = static_cast<char16_t>(members[unit]);
    }
    return profile;
}

bool WriteBenchProfile(const Profile& profile, const HostPlaces& places, std::string& error)
{
    std::vector<std::string> written;
    // Nothing is undone on failure: when the cover record cannot be written, the host records
    // before it are already in place.
    if (!WriteHostRecords(profile, places, written, error))
        return false;
    if (!WriteSavedCoverRecord(profile, places)) {
        error = "cannot write the registry value " FAX_COVER_OUT_VALUE;
        return false;
    }
    return true;
}

bool WriteSavedCoverRecord(const Profile& profile, const HostPlaces& places)
{
    // The value holds the bytes of the record itself, so its layout is what a reader has to agree
    // with.
    const CoverSheetSettings cover = SavedCoverRecord(profile, places);
    return WriteHostValue(places, kCoverOutValue, &cover, sizeof cover);
}

std::size_t AddressBookBytes(const Profile& profile)
{
    // Worked out from the record sizes, without opening the files.
    return profile.users.size() * sizeof(UserRecord) + profile.groups.size() * sizeof(GroupRecord);
}
