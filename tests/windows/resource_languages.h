// What a module's resources hold in each of their languages: the languages
// a dialog is made in, and one string of one language's string table, read
// from the block itself (LoadString would take the thread's language).
#pragma once
#include <windows.h>

#include <string>
#include <vector>

namespace resource_languages {

// The languages of the dialog template `dialogId`, in the module's order.
std::vector<LANGID> DialogLanguages(HMODULE module, int dialogId);

// String `id` of `language`'s string table; empty when it has none.
std::wstring LanguageString(HMODULE module, LANGID language, int id);

}  // namespace resource_languages
