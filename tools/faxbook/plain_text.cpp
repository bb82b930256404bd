/*
 * Lowers and trims text by ASCII characters alone, so the bytes of longer UTF-8 sequences pass
 * through unchanged.
 */
#include "tools/faxbook/plain_text.h"

std::string Lowered(std::string text)
{
    for (char& c : text)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return text;
}

std::string Trimmed(const std::string& text)
{
    const std::size_t first = text.find_first_not_of(" \t");
    if (first == std::string::npos)
        return std::string();
    // A last character exists because a first one was found: " a b " has them at 1 and 3, giving
    // length 3.
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

std::u16string Trimmed16(const std::u16string& text)
{
    const std::size_t first = text.find_first_not_of(u" \t");
    if (first == std::u16string::npos)
        return std::u16string();
    return text.substr(first, text.find_last_not_of(u" \t") - first + 1);
}
