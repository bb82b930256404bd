// The model's template file, "<driver folder><prefix>CP.INI", read with the
// system's private-profile functions.
#pragma once
#include <string>
#include <vector>

#include "faxsheet/core/sheet_context.h"
#include "faxsheet/cover/cover_template.h"

// One section of the file as the system lists it, read once for all its keys.
struct CoverTemplateSection {
    std::u16string name;
    std::u16string entries;
    bool whole;  // false: too large (or no memory) to hold; its keys are read one by one
};

struct CoverTemplateFile {
    wchar_t path[kDriverFolderUnits + kModelPrefixUnits + 16];
    // The sections read through this file so far: a reader that lives for
    // one paint reads the file once per section it asks for.
    std::vector<CoverTemplateSection> sections;
};

// Names the file of the sheet's driver folder and model prefix, and gives the
// source that reads it. The source reads `file`, which must outlive it.
TemplateSource OpenCoverTemplateFile(const SheetContext& context, CoverTemplateFile& file);
