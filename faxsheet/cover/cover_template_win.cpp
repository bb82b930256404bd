/*
 * Supplies template keys from an initialization file while reading whole sections at a time.
 * OpenCoverTemplateFile binds a CoverTemplateFile to two callbacks; each callback asks ReadSection
 * for the cached section and looks its key up there. Where a section cannot be held, the callback
 * asks the system for the single key instead, so both routes have to give the same answer for the
 * same file.
 */
#include "faxsheet/cover/cover_template_win.h"

#include <windows.h>
#include <winternl.h>

#include <cwchar>
#include <new>

#include "faxsheet/base/host_contract.h"
#include "faxsheet/cover/profile_section.h"

static_assert(sizeof(wchar_t) == sizeof(char16_t));

// The system's reading of a number's text, which its profile functions use.
extern "C" NTSTATUS NTAPI RtlUnicodeStringToInteger(const UNICODE_STRING* text, ULONG base, ULONG* value);

namespace {

constexpr DWORD kFirstSectionUnits = 4096;
// A larger section (a title of a hundred thousand characters) is read key by key.
constexpr DWORD kMostSectionUnits = 1 << 18;
// The profile functions read a number's text into this many units.
constexpr std::size_t kNumberTextUnits = 30;

const wchar_t* Wide(const char16_t* text)
{
    return reinterpret_cast<const wchar_t*>(text);
}

// The section's entries as GetPrivateProfileSectionW gives them, or nullptr
// where they must be read key by key.
const CoverTemplateSection* ReadSection(CoverTemplateFile& file, const char16_t* name)
{
    // A section that proved too large is remembered too, so its size is found out once and later
    // keys go straight to the single-key route.
    for (const CoverTemplateSection& section : file.sections) {
        if (section.name == name)
            return section.whole ? &section : nullptr;
    }
    try {
        CoverTemplateSection section = {name, std::u16string(kFirstSectionUnits, u'\0'), false};
        for (;;) {
            const auto size = static_cast<DWORD>(section.entries.size());
            const DWORD read = GetPrivateProfileSectionW(Wide(name), reinterpret_cast<wchar_t*>(&section.entries[0]),
                                                         size, file.path);
            // A section cut to the buffer comes back as its size less two.
            if (read + 2 < size) {
                section.entries.resize(read);
                section.whole = true;
                break;
            }
            // The sizes tried are 4096, 16384, 65536 and 262144; after the last the section is
            // stored empty and not whole.
            if (size >= kMostSectionUnits) {
                section.entries.clear();
                break;
            }
            section.entries.assign(static_cast<std::size_t>(size) * 4, u'\0');
        }
        file.sections.push_back(std::move(section));
        // The pointer is good only until the next section is added, since the vector may then move
        // its elements. Callers use it within one key's reading.
        return file.sections.back().whole ? &file.sections.back() : nullptr;
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

std::int32_t ReadProfileNumber(void* context, const char16_t* section, const char16_t* key, std::int32_t fallback)
{
    auto& file = *static_cast<CoverTemplateFile*>(context);
    const CoverTemplateSection* entries = ReadSection(file, section);
    if (entries == nullptr)
        return static_cast<std::int32_t>(GetPrivateProfileIntW(Wide(section), Wide(key), fallback, file.path));
    ProfileValue value = {};
    if (!FindProfileValue(entries->entries.data(), entries->entries.size(), key, value))
        return fallback;
    char16_t text[kNumberTextUnits];
    CopyProfileValue(value, text, kNumberTextUnits);
    // A key without a value counts as missing, unlike a text that holds no number, which gives 0.
    if (text[0] == 0)
        return fallback;
    UNICODE_STRING number = {};
    number.Buffer = reinterpret_cast<wchar_t*>(text);
    // UNICODE_STRING lengths are in bytes without the terminator: "12" gives 4.
    number.Length = static_cast<USHORT>(std::wcslen(number.Buffer) * sizeof(wchar_t));
    number.MaximumLength = static_cast<USHORT>(sizeof text);
    ULONG result = 0;
    // Base 0 lets a prefix choose the base, so "0x10" gives 16. A minus sign wraps in the unsigned
    // result, and the cast turns it back: "-5" gives -5.
    RtlUnicodeStringToInteger(&number, 0, &result);
    return static_cast<std::int32_t>(result);
}

void ReadProfileText(void* context, const char16_t* section, const char16_t* key, const char16_t* fallback,
                     char16_t* text, std::size_t units)
{
    auto& file = *static_cast<CoverTemplateFile*>(context);
    const CoverTemplateSection* entries = ReadSection(file, section);
    if (entries == nullptr) {
        GetPrivateProfileStringW(Wide(section), Wide(key), Wide(fallback), reinterpret_cast<wchar_t*>(text),
                                 static_cast<DWORD>(units), file.path);
        return;
    }
    ProfileValue value = {};
    if (FindProfileValue(entries->entries.data(), entries->entries.size(), key, value))
        CopyProfileValue(value, text, units);
    else
        lstrcpynW(reinterpret_cast<wchar_t*>(text), Wide(fallback), static_cast<int>(units));
}

} // namespace

void FormatCoverTemplatePath(const wchar_t* driverFolder, const wchar_t* modelPrefix,
                             wchar_t (&path)[kCoverTemplatePathUnits])
{
    _snwprintf(path, kCoverTemplatePathUnits, L"%ls%ls" FAX_TEMPLATE_FILE_ENDING, driverFolder, modelPrefix);
    // _snwprintf writes no terminator when the text fills the buffer.
    path[kCoverTemplatePathUnits - 1] = 0;
}

TemplateSource OpenCoverTemplateFile(const wchar_t* path, CoverTemplateFile& file)
{
    lstrcpynW(file.path, path != nullptr ? path : L"", static_cast<int>(kCoverTemplatePathUnits));
    // Sections cached for an earlier path would otherwise answer for this one.
    file.sections.clear();
    return {&file, ReadProfileNumber, ReadProfileText};
}
