/*
 * Prints the outcome of the sheet as readable text, one section for each thing the host reads
 * back. PrintSheetResult stops early unless the result is positive; otherwise it reads everything
 * once into a SheetResult and hands that to the three section printers. Each of them reports its
 * own part as missing and returns, so one absent part does not hide the others.
 */
#include "tools/faxhost/result_printing.h"

#include <string>

#include "faxsheet/base/host_contract.h"
#include "tools/common/utf_text.h"
#include "tools/common/wide_text.h"
#include "tools/faxhost/console_output.h"
#include "tools/faxhost/sheet_result.h"

namespace {

// Any value other than 0 counts as on, negative ones included.
const char* OnOff(std::int16_t value)
{
    return value ? "on" : "off";
}

void PrintCountPout(const SheetResult& result)
{
    if (!result.countFound) {
        Print(FAX_COUNT_OUT_VALUE ": missing\n");
        return;
    }
    Print(FAX_COUNT_OUT_VALUE ":");
    // The bytes are unsigned, so 0xFF prints as FF and is not widened to a negative number with
    // eight digits.
    for (unsigned char byte : result.countBytes)
        Print(" %02X", byte);
    Print("\n  recipients %d, groups %d\n", result.counts.userCount, result.counts.groupCount);
}

// Compares two sources: the count the sheet stored and the records actually read from the file.
// With a count of 5 and 3 records, three lines are printed, followed by "the file ends after 3
// records".
void PrintRecipients(const SheetResult& result)
{
    const std::string path = Utf8FromWide(result.recipientPath);
    if (!result.recipientFileFound) {
        Print("Recipient file %s: missing\n", path.c_str());
        return;
    }
    Print("Recipient file %s (%u bytes):\n", path.c_str(), static_cast<unsigned>(result.recipientFileBytes));
    if (result.counts.userCount <= 0)
        Print("  none\n");
    int number = 0;
    // The converted strings are temporaries that live until the end of the whole Print call, so
    // their pointers stay valid while it formats.
    for (const UserRecord& user : result.recipients)
        Print("  %2d. %s | fax %s | %s\n", ++number, Utf8FromSlot(user.name).c_str(),
              Utf8FromSlot(user.faxNumber).c_str(), Utf8FromSlot(user.companyName).c_str());
    if (number < result.counts.userCount)
        Print("  the file ends after %d records\n", number);
}

void PrintCoverPagePout(const SheetResult& result)
{
    if (!result.coverFound) {
        Print(FAX_COVER_OUT_VALUE ": missing\n");
        return;
    }
    const CoverSheetSettings& cover = result.cover;
    Print(FAX_COVER_OUT_VALUE " (%u bytes):\n", static_cast<unsigned>(result.coverBytes));
    Print("  style                 %d%s\n", cover.coverStyle, cover.coverStyle == 0 ? " (no cover sheet)" : "");
    Print("  switches              subject %s, sender %s, date/time %s, destination list %s\n",
          OnOff(cover.subjectEnabled), OnOff(cover.senderEnabled), OnOff(cover.dateTimeEnabled),
          OnOff(cover.destinationsEnabled));
    Print("  subject               \"%s\"\n", Utf8FromSlot(cover.subject).c_str());
    Print("  image                 %s \"%s\", zoom %d%%, x %d%%, y %d%%\n", OnOff(cover.imageEnabled),
          Utf8FromSlot(cover.imagePath).c_str(), cover.imageZoom, cover.imageX, cover.imageY);
    Print("  sender                %s | fax %s | %s\n", Utf8FromSlot(cover.sender.name).c_str(),
          Utf8FromSlot(cover.sender.faxNumber).c_str(), Utf8FromSlot(cover.sender.companyName).c_str());
    // A sheet of 210 by 297 mm shows as 2100 x 2970.
    Print("  paper                 %d x %d tenths of a millimetre, orientation %d\n", cover.paperWidth,
          cover.paperLength, cover.orientation);
    Print("  showOnlyOneRecipient  %d\n", cover.showOnlyOneRecipient);
}

} // namespace

// The result is widened to long long because intptr_t has 32 or 64 bits depending on the build,
// while %lld needs 64.
void PrintSheetResult(std::intptr_t result, const HostPlaces& places)
{
    Print("GetReciverInfo returned %lld\n", static_cast<long long>(result));
    if (result <= 0) {
        Print("cancelled: nothing written\n");
        return;
    }
    // Read only after a positive result, so values left by an earlier run are not shown as the
    // outcome of a cancelled sheet.
    const SheetResult read = ReadSheetResult(places);
    PrintCountPout(read);
    PrintRecipients(read);
    PrintCoverPagePout(read);
}
