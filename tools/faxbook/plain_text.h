// Small text helpers the readers of address book files share.
#pragma once
#include <string>

// The text with A-Z lowered (column and property names compare that way).
std::string Lowered(std::string text);

// The text without the spaces and tabs at either end.
std::string Trimmed(const std::string& text);
std::u16string Trimmed16(const std::u16string& text);
