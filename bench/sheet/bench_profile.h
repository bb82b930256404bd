// The address book the benchmark opens the sheet on: many users, groups whose
// member lists are full, the sample sender, template and logo, and a saved
// cover sheet record with a style, the logo and the recipient list switched on.
#pragma once
#include <cstddef>
#include <string>

#include "tools/common/host_places.h"
#include "tools/common/profile.h"

// Users keyed "K0000", "K0001", ...; each group lists 50 of them, which fills
// its 300-unit member list exactly.
Profile MakeBenchProfile(int users, int groups);
// The user's key as the profile stores it.
std::wstring BenchUserKey(int user);

// Writes what the host provides before each call (registry values, user and
// group files, template, logo) and the saved cover record. Returns false with
// a reason.
bool WriteBenchProfile(const Profile& profile, const HostPlaces& places, std::string& error);
// Writes "CoverPagePout" again, as it was before the first call.
bool WriteSavedCoverRecord(const Profile& profile, const HostPlaces& places);
// The bytes of the user file and the group file together.
std::size_t AddressBookBytes(const Profile& profile);
