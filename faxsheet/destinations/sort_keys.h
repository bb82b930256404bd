// Sort keys: a text turned once into units that order, compared unit by unit,
// exactly as lstrcmpW orders the texts (CompareStringEx with the thread's
// locale and no flags). Sorting n rows then maps n texts instead of comparing
// texts n log n times.
#pragma once
#include <string>

// The sort key of `text`: each byte of the platform's sort key plus one, in
// one unit, then a terminating zero. False when the platform gives no key.
bool SortKeyOf(const wchar_t* text, std::u16string& key);

// Compares two keys of SortKeyOf unit by unit: negative, zero or positive as
// lstrcmpW compares their texts.
int CompareSortKeys(const char16_t* first, const char16_t* second);
