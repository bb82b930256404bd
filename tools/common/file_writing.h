// Writing a whole file.
#pragma once
#include <cstddef>
#include <string>

// Creates or replaces the file with exactly `size` bytes. Returns success.
bool WriteFileBytes(const std::wstring& path, const void* data, std::size_t size);
