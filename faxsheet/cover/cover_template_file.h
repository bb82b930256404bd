// The model's template file, "<driver folder><prefix>CP.INI", read with the
// system's private-profile functions.
#pragma once
#include "faxsheet/core/sheet_context.h"
#include "faxsheet/cover/cover_template.h"

struct CoverTemplateFile {
    wchar_t path[kDriverFolderUnits + kModelPrefixUnits + 16];
};

// Names the file of the sheet's driver folder and model prefix, and gives the
// source that reads it. The source reads `file`, which must outlive it.
TemplateSource OpenCoverTemplateFile(const SheetContext& context, CoverTemplateFile& file);
