/*
 * Turns texts into platform sort keys and keeps them by text, so that a sort compares stored
 * units. CachedSortKey does not check the locale itself: TrimSortKeyCache does, and it must not
 * run while pointers from CachedSortKey are in use, since clearing frees the keys.
 */
#include "faxsheet/base/sort_keys.h"

#include <windows.h>

#include <vector>

bool SortKeyOf(const wchar_t* text, std::u16string& key)
{
    const LCID locale = GetThreadLocale();
    // A list text's key fits here; a longer one is sized first.
    unsigned char shortKey[512];
    std::vector<unsigned char> longKey;
    unsigned char* sortKey = shortKey;
    // With LCMAP_SORTKEY the output is bytes and the size counts bytes, despite the LPWSTR type.
    int bytes = LCMapStringW(locale, LCMAP_SORTKEY, text, -1, reinterpret_cast<LPWSTR>(shortKey), sizeof shortKey);
    if (bytes <= 0) {
        if (GetLastError() != ERROR_INSUFFICIENT_BUFFER)
            return false;
        const int needed = LCMapStringW(locale, LCMAP_SORTKEY, text, -1, nullptr, 0);
        if (needed <= 0)
            return false;
        longKey.resize(static_cast<std::size_t>(needed));
        sortKey = longKey.data();
        bytes = LCMapStringW(locale, LCMAP_SORTKEY, text, -1, reinterpret_cast<LPWSTR>(sortKey), needed);
        if (bytes != needed)
            return false;
    }
    // One unit per byte, raised by one so that a zero byte still orders below
    // every other and the key's own end stays the only zero unit.
    key.assign(static_cast<std::size_t>(bytes), u'\0');
    // Byte 0 becomes 1 and 255 becomes 256, which no longer fits a byte.
    for (std::size_t i = 0; i < key.size(); ++i)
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

const std::u16string* CachedSortKey(SortKeyCache& cache, const wchar_t* text)
{
    cache.probe.assign(text);
    const auto found = cache.keys.find(cache.probe);
    if (found != cache.keys.end())
        return &found->second;
    std::u16string key;
    if (!SortKeyOf(text, key))
        return nullptr;
    // Adding a key may rehash the map but does not move its elements, so pointers given out
    // earlier stay valid.
    return &cache.keys.emplace(cache.probe, std::move(key)).first->second;
}

void TrimSortKeyCache(SortKeyCache& cache, std::size_t limit)
{
    const unsigned long locale = GetThreadLocale();
    // A limit of 1000 keeps 1000 keys and drops them all at 1001.
    if (cache.keys.size() > limit || cache.locale != locale) {
        cache.keys.clear();
        cache.locale = locale;
        ++cache.clears;
    }
}

void ReleaseSortKeyCache(SortKeyCache* cache)
{
    delete cache;
}
