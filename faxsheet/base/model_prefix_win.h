// The model prefix of the running library, from its own file name.
#pragma once
#include <windows.h>

#include "faxsheet/base/model_prefix.h"

// Derives the prefix from the module's file name: the path (read whole, of any
// length) is upper-cased, passed through the ANSI code page, reduced to its base
// name, and every "REC" is removed; the result is cut to 31 characters.
void GetModelPrefix(HINSTANCE module, wchar_t (&prefix)[kModelPrefixUnits]);
