// Sort keys: a text turned once into units that order, compared unit by unit,
// exactly as lstrcmpW orders the texts (CompareStringEx with the thread's
// locale and no flags). Sorting n rows then maps n texts instead of comparing
// texts n log n times.
#pragma once
#include <string>
#include <unordered_map>

// The sort key of `text`: each byte of the platform's sort key plus one, in
// one unit, then a terminating zero. False when the platform gives no key.
bool SortKeyOf(const wchar_t* text, std::u16string& key);

// Compares two keys of SortKeyOf unit by unit: negative, zero or positive as
// lstrcmpW compares their texts.
int CompareSortKeys(const char16_t* first, const char16_t* second);

// The keys of the texts a sheet has sorted, by text, made for one locale.
struct SortKeyCache {
    unsigned long locale = 0;
    std::unordered_map<std::wstring, std::u16string> keys;
    std::wstring probe;       // the text looked up, kept so that a look-up allocates nothing
    unsigned long clears = 0;  // how many times the keys were cleared (and their places freed)
};

// The key of `text` from the cache, made and kept there when missing; null
// when the platform gives no key. Keys stay where they are until the cache
// is cleared or released.
const std::u16string* CachedSortKey(SortKeyCache& cache, const wchar_t* text);

// Empties the cache when it holds more than `limit` keys or was made for a
// locale other than the thread's.
void TrimSortKeyCache(SortKeyCache& cache, std::size_t limit);

// Frees a cache made with new; null does nothing.
void ReleaseSortKeyCache(SortKeyCache* cache);
