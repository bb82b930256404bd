// A fuzz input's text in a heap block of exactly its length and terminator,
// so that AddressSanitizer stops any read past the terminator.
#pragma once
#include <cstring>
#include <memory>
#include <string>

inline std::unique_ptr<char[]> ExactCopy(const std::string& text)
{
    std::unique_ptr<char[]> copy(new char[text.size() + 1]);
    std::memcpy(copy.get(), text.c_str(), text.size() + 1);
    return copy;
}
