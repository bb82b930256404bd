// The host's REG_BINARY values, below HKEY_CURRENT_USER\<registryKey>.
#pragma once
#include <cstddef>

#include "tools/common/host_places.h"

// Writes the value `name`, creating the key when needed. Returns success.
bool WriteHostValue(const HostPlaces& places, const wchar_t* name, const void* data, std::size_t size);

// Reads the value `name` into `data`; false when it is missing, not binary or
// not exactly `size` bytes long (`data` may then hold part of it).
bool ReadHostValue(const HostPlaces& places, const wchar_t* name, void* data, std::size_t size);
