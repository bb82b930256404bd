#include "faxsheet/destinations/sort_keys.h"

#include <windows.h>

#include <vector>

bool SortKeyOf(const wchar_t* text, std::u16string& key)
{
    const LCID locale = GetThreadLocale();
    const int bytes = LCMapStringW(locale, LCMAP_SORTKEY, text, -1, nullptr, 0);
    if (bytes <= 0)
        return false;
    std::vector<unsigned char> sortKey(static_cast<std::size_t>(bytes));
    if (LCMapStringW(locale, LCMAP_SORTKEY, text, -1, reinterpret_cast<LPWSTR>(sortKey.data()), bytes) != bytes)
        return false;
    // One unit per byte, raised by one so that a zero byte still orders below
    // every other and the key's own end stays the only zero unit.
    key.assign(sortKey.size(), u'\0');
    for (std::size_t i = 0; i < sortKey.size(); ++i)
        key[i] = static_cast<char16_t>(sortKey[i] + 1);
    return true;
}

int CompareSortKeys(const char16_t* first, const char16_t* second)
{
    while (*first != 0 && *first == *second) {
        ++first;
        ++second;
    }
    return *first < *second ? -1 : *first > *second ? 1 : 0;
}
