// A registry file (.reg) that stores the address book's count record as the
// value "CountInfo" of HKEY_CURRENT_USER\SoftWare\VIZUV\<prefix>, so that
// regedit (or "reg import") hands the counts to the host's key.
//
// The file is written as regedit exports: "Windows Registry Editor Version
// 5.00", UTF-16LE with a byte order mark, CR LF line ends, the value as
// REG_BINARY in lower-case hex bytes separated by commas, and an empty line
// after the key:
//
//   Windows Registry Editor Version 5.00
//
//   [HKEY_CURRENT_USER\SoftWare\VIZUV\AX100]
//   "CountInfo"=hex:00,00,00,00,0c,00,03,00
//
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "faxsheet/base/settings_records.h"

// The key below HKEY_CURRENT_USER that holds the model's values.
std::u16string ModelRegistryKey(const std::u16string& prefix);

// True when the prefix can name the key in a .reg file: not empty, no "\",
// no brackets and no character below U+0020.
bool UsableRegistryPrefix(const std::u16string& prefix);

// The bytes of the whole file.
std::vector<std::uint8_t> CountInfoRegFile(const std::u16string& prefix, const CountRecord& counts);
