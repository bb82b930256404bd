// Keys of one section of an initialization file, looked up in the section as
// the system's profile functions list it: entries "key=value", each
// NUL-terminated, an empty entry after the last.
#pragma once
#include <cstddef>

struct ProfileValue {
    const char16_t* text;
    std::size_t units;
};

// The value of the first entry whose key is `key` (ASCII letters compared
// without regard to case, spaces and tabs around the key and the value left
// out). An entry without "=" names no key. Reads no further than `units`.
bool FindProfileValue(const char16_t* entries, std::size_t units, const char16_t* key, ProfileValue& value);

// `value` as the profile functions read it into a buffer of `units` (at least
// 1): a value enclosed in a pair of the same quotes (' or ") loses them,
// then it is cut to `units - 1` and terminated. As the system does, the
// closing quote is dropped only when the buffer had room for it.
void CopyProfileValue(const ProfileValue& value, char16_t* text, std::size_t units);
