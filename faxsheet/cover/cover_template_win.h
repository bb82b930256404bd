// The model's template file, "<driver folder><prefix>CP.INI", read with the
// system's private-profile functions.
#pragma once
#include <string>
#include <vector>

#include "faxsheet/base/model_prefix.h"
#include "faxsheet/base/settings_records.h"
#include "faxsheet/cover/cover_template.h"

// Room for the path of a model's template file, its terminator included.
constexpr std::size_t kCoverTemplatePathUnits = kDriverFolderUnits + kModelPrefixUnits + 16;

// "<driver folder><prefix>CP.INI", the template file of a model.
void FormatCoverTemplatePath(const wchar_t* driverFolder, const wchar_t* modelPrefix,
                             wchar_t (&path)[kCoverTemplatePathUnits]);

// One section of the file as the system lists it, read once for all its keys.
struct CoverTemplateSection {
    std::u16string name;
    std::u16string entries;
    bool whole;  // false: too large (or no memory) to hold; its keys are read one by one
};

struct CoverTemplateFile {
    wchar_t path[kCoverTemplatePathUnits];
    // The sections read through this file so far: a reader that lives for
    // one paint reads the file once per section it asks for.
    std::vector<CoverTemplateSection> sections;
};

// Gives the source that reads the template file at `path` (a path of
// kCoverTemplatePathUnits or more is cut to fit). The source reads `file`,
// which must outlive it.
TemplateSource OpenCoverTemplateFile(const wchar_t* path, CoverTemplateFile& file);
