// coverstyles: draws every style of a cover sheet template file through the
// library's own renderer, filled with sample data, and saves each miniature as
// a PNG file, enlarged so that a template author can see the layout.
//
//   coverstyles <folder>\<PREFIX>CP.INI <output folder> [--landscape] [--scale N]

#include <windows.h>

#include <cstdio>
#include <cstring>
#include <cwchar>
#include <string>
#include <vector>

#include "faxsheet/base/cover_settings.h"
#include "faxsheet/base/host_contract.h"
#include "faxsheet/base/model_prefix.h"
#include "faxsheet/base/settings_records.h"
#include "faxsheet/base/text_slots.h"
#include "faxsheet/base/text_slots_win.h"
#include "faxsheet/cover/cover_renderer.h"
#include "faxsheet/cover/cover_template_win.h"
#include "tools/common/dib_canvas.h"
#include "tools/common/page_backdrop.h"

namespace {

// Pixels left free on each side of the page, before the picture is enlarged.
constexpr int kMargin = 4;

// Builds a user record from plain texts; an empty key is used for people who are not in the
// address book, such as the sender and the typed-in destination.
UserRecord Person(const wchar_t* key, const wchar_t* name, const wchar_t* company, const wchar_t* fax,
                  const wchar_t* email, const wchar_t* phone, const wchar_t* address)
{
    UserRecord user;
    // Clears the fields that are not stored below, which would otherwise hold leftover memory.
    std::memset(&user, 0, sizeof user);
    StoreInSlot(user.userKey, TextView(key));
    StoreInSlot(user.name, TextView(name));
    StoreInSlot(user.companyName, TextView(company));
    StoreInSlot(user.faxNumber, TextView(fax));
    StoreInSlot(user.emailAddress, TextView(email));
    StoreInSlot(user.telephoneNumber, TextView(phone));
    StoreInSlot(user.address, TextView(address));
    return user;
}

// Splits "<folder>\<PREFIX>CP.INI" into the folder (with its separator) and the prefix.
bool SplitTemplatePath(const std::wstring& path, std::wstring& folder, std::wstring& prefix)
{
    // Either kind of slash may separate the folder, so the last one of both counts. For
    // "C:\drv\ABCP.INI" the folder becomes "C:\drv\" and, with the ending "CP.INI", the prefix
    // becomes "AB".
    const std::size_t slash = path.find_last_of(L"\\/");
    const std::wstring name = slash == std::wstring::npos ? path : path.substr(slash + 1);
    folder = slash == std::wstring::npos ? L"" : path.substr(0, slash + 1);
    const std::size_t ending = std::wcslen(kTemplateFileEnding);
    // The length is tested first, as the pointer to the ending would otherwise start before the
    // name. Case does not matter.
    if (name.size() < ending || _wcsicmp(name.c_str() + name.size() - ending, kTemplateFileEnding) != 0)
        return false;
    prefix = name.substr(0, name.size() - ending);
    // Strictly less, so that the terminator still fits into buffers of these sizes.
    return folder.size() < kDriverFolderUnits && prefix.size() < kModelPrefixUnits;
}

// The destinations of the sample sheet, as the destination list holds them.
struct SampleDestinations {
    std::vector<UserRecord> chosen;     // chosen one by one
    std::vector<UserRecord> typed;      // typed in
    std::vector<UserRecord> available;  // address book users not chosen one by one
    std::vector<GroupRecord> groups;    // chosen groups
};

// The result only points into the sample's vectors. They must outlive it and must not grow or be
// reassigned afterwards, so the sample is filled first.
RecipientSources SourcesOf(const SampleDestinations& sample)
{
    RecipientSources sources = {};
    sources.chosenStorage = sample.chosen.data();
    // The chosen users are described twice, by bytes and by count; both come from the same vector
    // and so agree.
    sources.chosenStorageBytes = sample.chosen.size() * sizeof(UserRecord);
    sources.chosenCount = static_cast<std::int16_t>(sample.chosen.size());
    sources.typed = sample.typed.data();
    sources.typedCount = static_cast<std::int16_t>(sample.typed.size());
    sources.available = sample.available.data();
    sources.availableCount = static_cast<std::int16_t>(sample.available.size());
    sources.groups = sample.groups.data();
    sources.groupCount = static_cast<std::int16_t>(sample.groups.size());
    return sources;
}

// The sample sheet: a sender, two users chosen one by one, one typed-in
// destination and a group, every switch on.
void FillSampleSheet(SampleDestinations& sample, CoverSheetSettings& settings)
{
    // Covers only the fields set here; the caller has to clear `settings` beforehand.
    settings.subjectEnabled = 1;
    settings.senderEnabled = 1;
    settings.dateTimeEnabled = 1;
    settings.destinationsEnabled = 1;
    StoreInSlot(settings.subject, u"Quarterly figures");
    settings.sender = Person(L"", L"Victoria Ashdown", L"Fernhollow Garden Supply", L"314-555-0127",
                             L"v.ashdown@fernhollow.example", L"314-555-0126", L"9 Orchard Row, Fernhollow");

    sample.chosen = {
        Person(L"U1", L"Carla Whitcombe", L"Calder & Finch LLP", L"617-555-0118", L"cw@calderfinch.example",
               L"617-555-0117", L"4 Ledger Lane, Harwick"),
        Person(L"U2", L"Hiroshi Tanabe", L"Tessaract Optics", L"408-555-0176", L"h.tanabe@tessaract.example",
               L"408-555-0175", L"900 Lumen Way, Brightvale"),
    };
    sample.typed = {Person(L"", L"Front desk", L"", L"555-0100", L"", L"", L"")};
    sample.available = {Person(L"U3", L"Pavel Sokolov", L"Greyfield Municipal Office", L"267-555-0122",
                               L"permits@greyfield.example", L"267-555-0121", L"1 Town Square, Greyfield")};
    GroupRecord group;
    std::memset(&group, 0, sizeof group);
    StoreInSlot(group.groupName, u"Public offices");
    // The key matches the one record in `available`, so the group has a member who was not also
    // chosen one by one.
    StoreInSlot(group.memberKeys, u"U3;");
    sample.groups = {group};
}

// Draws one style on a fresh canvas and saves it. The caller picks the style in `settings`, while
// this function writes the page rectangle there, which is why `settings` is not const.
bool SaveStyle(const CoverSheetContent& content, CoverSheetSettings& settings, int orientation, int scale,
               const std::wstring& path)
{
    // Orientation 1 is an upright page of 90 x 116 pixels; any other value swaps the sides.
    const int pageWidth = orientation == 1 ? 90 : 116;
    const int pageHeight = orientation == 1 ? 116 : 90;
    // Left, top, right and bottom. Upright, this is 4, 4, 94, 120 on a canvas of 98 x 124 pixels.
    const std::int16_t rect[4] = {kMargin, kMargin, static_cast<std::int16_t>(kMargin + pageWidth),
                                  static_cast<std::int16_t>(kMargin + pageHeight)};
    // The renderer finds the page through the settings and the backdrop gets the same rectangle
    // directly, so the two line up.
    std::memcpy(settings.previewPageRect, rect, sizeof rect);
    const int width = pageWidth + 2 * kMargin;
    const int height = pageHeight + 2 * kMargin;

    DibCanvas canvas;
    if (!OpenDibCanvas(width, height, canvas))
        return false;
    // The backdrop has to come first, since the sheet is drawn on top of it.
    DrawPageBackdrop(canvas.dc, width, height, rect);
    RenderCoverSheet(canvas.dc, settings, orientation, content);
    const bool saved = SaveDibCanvasPng(canvas, scale, path);
    // The result was kept above so that the canvas is closed after a failed save too.
    CloseDibCanvas(canvas);
    return saved;
}

} // namespace

// Turns the arguments into a template path and options, fills one sample sheet and draws it once
// per style, changing only the style number between pictures. The template path is split and then
// put together again by the library's own formatter. `sample`, `templatePath` and `settings` live
// until the end because the content keeps pointers into the first two. The exit code is 2 for
// unusable arguments, 1 when a picture could not be saved and 0 otherwise.
int wmain(int argc, wchar_t** argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: coverstyles <folder>\\<PREFIX>" FAX_TEMPLATE_FILE_ENDING " <output folder> [--landscape] [--scale N]\n");
        return 2;
    }
    int orientation = 1;
    int scale = 4;
    // Unknown options are skipped, as is a --scale without a value. The scale is held between 1
    // and 16: 40 becomes 16, and text that is not a number becomes 1.
    for (int i = 3; i < argc; ++i) {
        if (wcscmp(argv[i], L"--landscape") == 0)
            orientation = 2;
        else if (wcscmp(argv[i], L"--scale") == 0 && i + 1 < argc)
            scale = std::max(1, std::min(16, _wtoi(argv[++i])));
    }
    wchar_t full[MAX_PATH] = {};
    // Makes the path absolute, so that a bare file name also gets a folder to split off.
    GetFullPathNameW(argv[1], MAX_PATH, full, nullptr);
    std::wstring folder, prefix;
    if (!SplitTemplatePath(full, folder, prefix)) {
        std::fprintf(stderr, "coverstyles: the template file must be named <PREFIX>" FAX_TEMPLATE_FILE_ENDING "\n");
        return 2;
    }
    std::wstring output = argv[2];
    // The result is ignored because the folder may already exist; if it is missing after all,
    // saving the pictures fails and is reported below.
    CreateDirectoryW(output.c_str(), nullptr);
    if (output.back() != L'\\' && output.back() != L'/')
        output += L'\\';

    CoverSheetSettings settings;
    std::memset(&settings, 0, sizeof settings);
    SampleDestinations sample;
    FillSampleSheet(sample, settings);
    wchar_t templatePath[kCoverTemplatePathUnits];
    FormatCoverTemplatePath(folder.c_str(), prefix.c_str(), templatePath);
    CoverSheetContent content = {};
    content.strings = GetModuleHandleW(nullptr);
    content.templatePath = templatePath;
    content.recipients = SourcesOf(sample);
    // Two chosen users, one typed-in destination and one through the group make 4. The number is
    // fixed, so it has to follow changes to FillSampleSheet.
    content.recipientCount = 4;

    const int count = ReadCoverStyleCount(templatePath);
    std::printf("coverstyles: %d styles in %ls\n", count, full);
    int status = 0;
    // Styles are numbered from 1 and at most nine are drawn: a count of 12 is printed as 12 but
    // gives style1.png to style9.png. A count of 0 draws nothing and still returns 0.
    for (int style = 1; style <= count && style <= 9; ++style) {
        settings.coverStyle = static_cast<std::int16_t>(style);
        wchar_t name[32];
        _snwprintf(name, 32, L"style%d.png", style);
        const std::wstring path = output + name;
        if (SaveStyle(content, settings, orientation, scale, path)) {
            std::printf("coverstyles: saved %ls\n", path.c_str());
        } else {
            std::printf("coverstyles: could not save %ls\n", path.c_str());
            // One failed picture does not stop the others; it only shows in the exit code.
            status = 1;
        }
    }
    // Stays behind the loop, after the last call of RenderCoverSheet.
    ReleaseRenderCanvas();
    return status;
}
