#include "tools/faxhost/session_report.h"

#include <windows.h>

#include <cstdarg>
#include <cstdio>
#include <vector>

#include "faxsheet/base/host_contract.h"
#include "tools/common/file_writing.h"
#include "tools/common/utf_text.h"
#include "tools/common/wide_text.h"
#include "tools/faxhost/console_output.h"
#include "tools/faxhost/cover_printing.h"
#include "tools/faxhost/sheet_result.h"

namespace {

constexpr wchar_t kReportName[] = L"report.txt";
constexpr wchar_t kCoverPictureName[] = L"cover-sheet.png";

// Appends one printf-formatted line to the report.
void Line(std::string& report, const char* format, ...) __attribute__((format(printf, 2, 3)));
// Adds the line break itself, so the formats passed in carry none. The format attribute on the
// declaration lets the compiler check each call's arguments against its format string.
void Line(std::string& report, const char* format, ...)
{
    va_list args;
    va_start(args, format);
    report += FormatText(format, args);
    va_end(args);
    report += '\n';
}

const char* OnOff(std::int16_t value)
{
    return value ? "on" : "off";
}

void AddRecipients(std::string& report, const SheetResult& result)
{
    Line(report, "recipients: %d (" FAX_COUNT_OUT_VALUE "), in the order of the recipient file", result.counts.userCount);
    int number = 0;
    for (const UserRecord& user : result.recipients)
        Line(report, "  %d. %s | %s | %s", ++number, Utf8FromSlot(user.name).c_str(),
             Utf8FromSlot(user.companyName).c_str(), Utf8FromSlot(user.faxNumber).c_str());
    if (number < result.counts.userCount)
        Line(report, "  the recipient file ends after %d records", number);
}

void AddCoverSheet(std::string& report, const SheetResult& result)
{
    if (!result.coverFound) {
        Line(report, "cover sheet: " FAX_COVER_OUT_VALUE " is missing");
        return;
    }
    const CoverSheetSettings& cover = result.cover;
    const UserRecord& sender = cover.sender;
    Line(report, "cover sheet (" FAX_COVER_OUT_VALUE "):");
    Line(report, "  style: %d%s", cover.coverStyle, cover.coverStyle == 0 ? " (no cover sheet)" : "");
    Line(report, "  subject: %s \"%s\"", OnOff(cover.subjectEnabled), Utf8FromSlot(cover.subject).c_str());
    Line(report, "  destination list: %s, %s", OnOff(cover.destinationsEnabled),
         cover.showOnlyOneRecipient ? "show only one recipient" : "show all destinations");
    Line(report, "  sender: %s | %s | %s | %s | fax %s", OnOff(cover.senderEnabled), Utf8FromSlot(sender.name).c_str(),
         Utf8FromSlot(sender.companyName).c_str(), Utf8FromSlot(sender.department).c_str(),
         Utf8FromSlot(sender.faxNumber).c_str());
    Line(report, "  date/time: %s", OnOff(cover.dateTimeEnabled));
    Line(report, "  image: %s \"%s\", zoom %d%%, x %d%%, y %d%%", OnOff(cover.imageEnabled),
         Utf8FromSlot(cover.imagePath).c_str(), cover.imageZoom, cover.imageX, cover.imageY);
    Line(report, "  paper: %d x %d tenths of a millimetre, orientation %d (%s)", cover.paperWidth, cover.paperLength,
         cover.orientation, cover.orientation == 1 ? "portrait" : "landscape");
}

std::wstring WithSeparator(const std::wstring& folder)
{
    // "shots" becomes "shots\", while "shots/" is kept as it is. An empty folder stays empty, so
    // the file names are then relative to the current directory.
    std::wstring base = folder;
    if (!base.empty() && base.back() != L'\\' && base.back() != L'/')
        base += L'\\';
    return base;
}

} // namespace

void ClearSessionReport(const std::wstring& folder)
{
    const std::wstring base = WithSeparator(folder);
    // The results are ignored because on a first run there is nothing to delete.
    DeleteFileW((base + kReportName).c_str());
    DeleteFileW((base + kCoverPictureName).c_str());
}

bool WriteSessionReport(const std::wstring& folder, const HostPlaces& places, const Profile& profile)
{
    const std::wstring base = WithSeparator(folder);
    // Read once, so that the text and the picture describe the same data.
    const SheetResult result = ReadSheetResult(places);

    std::string report;
    Line(report, "faxhost report");
    Line(report, "library: %s, model prefix \"%s\"", Utf8FromWide(places.dllPath).c_str(),
         Utf8FromWide(places.modelPrefix).c_str());
    Line(report, "profile: %s, %s", Utf8FromWide(profile.origin).c_str(), profile.addressBook.c_str());
    // The empty line goes through "%s" because GCC can warn about a zero-length format string in
    // functions with the format attribute.
    Line(report, "%s", "");
    AddRecipients(report, result);
    Line(report, "%s", "");
    AddCoverSheet(report, result);

    // A picture that fails turns this false but does not stop the report, which is still written
    // and names the reason.
    bool written = true;
    const std::wstring picturePath = base + kCoverPictureName;
    DeleteFileW(picturePath.c_str());  // never one of an earlier run beside this report
    // A missing settings value and style 0 both mean there is nothing to print; neither counts as
    // a failure. The "printed" line added in each branch is indented to continue the cover sheet
    // section above it.
    if (result.coverFound && result.cover.coverStyle != 0) {
        CoverPicture picture;
        std::string error;
        if (SaveCoverSheetPicture(result, places, picturePath, picture, error)) {
            Line(report, "  printed: %s, %d x %d pixels (the miniature's page of %d x %d, enlarged %d times)",
                 Utf8FromWide(kCoverPictureName).c_str(), picture.width, picture.height, picture.pageWidth,
                 picture.pageHeight, kCoverPrintScale);
            Print("report: saved %s\n", Utf8FromWide(picturePath).c_str());
        } else {
            Line(report, "  printed: no picture (%s)", error.c_str());
            Print("report: could not save %s: %s\n", Utf8FromWide(picturePath).c_str(), error.c_str());
            written = false;
        }
    } else {
        Line(report, "  printed: nothing, no cover sheet");
    }

    const std::wstring reportPath = base + kReportName;
    if (WriteFileBytes(reportPath, report.data(), report.size())) {
        Print("report: saved %s\n", Utf8FromWide(reportPath).c_str());
    } else {
        Print("report: could not save %s\n", Utf8FromWide(reportPath).c_str());
        written = false;
    }
    return written;
}
