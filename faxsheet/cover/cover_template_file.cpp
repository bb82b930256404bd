/*
 * Serves template keys straight from the INI file, with one private-profile call per key. The
 * CoverTemplateFile holds the path and travels as the source's context.
 */
#include "faxsheet/cover/cover_template_file.h"

#include <cwchar>

static_assert(sizeof(wchar_t) == sizeof(char16_t));

namespace {

const wchar_t* Wide(const char16_t* text)
{
    return reinterpret_cast<const wchar_t*>(text);
}

std::int32_t ReadProfileNumber(void* file, const char16_t* section, const char16_t* key, std::int32_t fallback)
{
    // The call returns an unsigned number; the cast turns 4294967291 back into -5.
    return static_cast<std::int32_t>(GetPrivateProfileIntW(Wide(section), Wide(key), fallback,
                                                           static_cast<CoverTemplateFile*>(file)->path));
}

void ReadProfileText(void* file, const char16_t* section, const char16_t* key, const char16_t* fallback,
                     char16_t* text, std::size_t units)
{
    GetPrivateProfileStringW(Wide(section), Wide(key), Wide(fallback), reinterpret_cast<wchar_t*>(text),
                             static_cast<DWORD>(units), static_cast<CoverTemplateFile*>(file)->path);
}

} // namespace

TemplateSource OpenCoverTemplateFile(const SheetContext& context, CoverTemplateFile& file)
{
    const std::size_t units = sizeof file.path / sizeof file.path[0];
    _snwprintf(file.path, units, L"%ls%lsCP.INI", context.driverFolder, context.modelPrefix);
    // _snwprintf writes no terminator when the text fills the buffer, so the last unit is set by
    // hand.
    file.path[units - 1] = 0;
    return {&file, ReadProfileNumber, ReadProfileText};
}
