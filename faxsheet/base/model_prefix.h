// The model prefix: the library's own file name without "REC", naming the
// registry key and every data and driver file.
#pragma once
#include <cstddef>
#include <string>

// Code units of the model prefix buffer, terminator included.
constexpr std::size_t kModelPrefixUnits = 32;

// Base name of a module path in the ANSI code page: the last path component
// (after the last '\', '/' or ':') up to its last dot, or the whole component
// when it has no dot. The path may be of any length.
std::string ModuleBaseName(const char* path, std::size_t length);

// Turns an upper-cased base name (UTF-16, NUL-terminated, at most 999 code units
// count) into the model prefix: every "REC" is removed, also one that forms
// where a removal joins the text around it, and the rest is cut to its first 31
// code units so that it always fits the prefix buffer.
void ModelPrefixFromBaseName(const char16_t* baseName, char16_t (&prefix)[kModelPrefixUnits]);
