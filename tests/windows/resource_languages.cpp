/*
 * Collects languages through an enumeration callback and finds a string by walking its block's
 * length prefixes.
 */
#include "tests/windows/resource_languages.h"

namespace resource_languages {
namespace {

BOOL CALLBACK CollectLanguage(HMODULE, LPCWSTR, LPCWSTR, WORD language, LONG_PTR list)
{
    reinterpret_cast<std::vector<LANGID>*>(list)->push_back(language);
    return TRUE;
}

}  // namespace

std::vector<LANGID> DialogLanguages(HMODULE module, int dialogId)
{
    std::vector<LANGID> languages;
    EnumResourceLanguagesW(module, RT_DIALOG, MAKEINTRESOURCEW(dialogId), CollectLanguage,
                           reinterpret_cast<LONG_PTR>(&languages));
    return languages;
}

std::wstring LanguageString(HMODULE module, LANGID language, int id)
{
    // Blocks hold 16 strings and count from 1: id 8011 is slot 11 of block 501.
    HRSRC block = FindResourceExW(module, RT_STRING, MAKEINTRESOURCEW(id / 16 + 1), language);
    const auto* at = block != nullptr ? static_cast<const WCHAR*>(LockResource(LoadResource(module, block))) : nullptr;
    if (at == nullptr)
        return L"";
    // Each slot is a length and that many characters, unterminated; an empty one is a lone 0,
    // stepped over by 1.
    for (int i = 0; i < id % 16; ++i)
        at += *at + 1;
    return std::wstring(at + 1, *at);
}

}  // namespace resource_languages
