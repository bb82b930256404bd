// Whether the library would ever read files named with a model prefix: it
// forms its prefix by upper-casing its own file name, removing every "REC"
// and keeping at most 31 characters, so a prefix with a small letter a-z,
// with "REC" or longer than that names files it never opens.
#pragma once
#include <string>

// Why the library would not read files named with `prefix` (UTF-8), or an
// empty string when it would. Letters beyond ASCII are taken as they are.
std::string LibraryPrefixRefusal(const std::string& prefix);
