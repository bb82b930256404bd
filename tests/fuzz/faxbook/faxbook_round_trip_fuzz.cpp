// faxbook's import of any text, read as CSV of any source or as vCard, and
// the rule that binds import to check and export: when the import succeeds,
// check finds nothing in the user, group and count files it made, export
// takes them, and the CSV export writes imports into the very same bytes.
//
// The first byte chooses how the text is read (its low bits: as its header
// or start says, or forced to ours, outlook, google, thunderbird or vcard)
// and, with its high bit, --cut-long; the rest is the file's text.
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "tests/fuzz/fuzz_check.h"
#include "tools/faxbook/csv_export.h"
#include "tools/faxbook/csv_import.h"
#include "tools/faxbook/record_check.h"
#include "tools/faxbook/vcard_reader.h"

namespace {

template <typename Record>
Bytes BytesOf(const std::vector<Record>& records)
{
    const auto* at = reinterpret_cast<const std::uint8_t*>(records.data());
    return Bytes(at, at + records.size() * sizeof(Record));
}

Bytes BytesOf(const CountRecord& counts)
{
    const auto* at = reinterpret_cast<const std::uint8_t*>(&counts);
    return Bytes(at, at + sizeof counts);
}

bool Import(const std::string& text, std::uint8_t choice, AddressBook& book)
{
    const bool cutLong = (choice & 0x80) != 0;
    ImportReport report;
    ImportError error;
    const CsvSource* forced[] = {CsvSourceNamed("ours"), CsvSourceNamed("outlook"), CsvSourceNamed("google"),
                                 CsvSourceNamed("thunderbird")};
    bool imported = false;
    switch (choice % 6) {
    case 0:
        imported = LooksLikeVcard(text) ? ImportVcardBook(text, false, book, report, error, VcardReading(), cutLong)
                                        : ImportCsvBook(text, false, book, report, error, 0, nullptr,
                                                        std::string(), cutLong);
        break;
    case 5:
        imported = ImportVcardBook(text, false, book, report, error, VcardReading(), cutLong);
        break;
    default:
        imported = ImportCsvBook(text, false, book, report, error, 0, forced[choice % 6 - 1], std::string(), cutLong);
        break;
    }
    if (!imported)
        FUZZ_CHECK(!error.message.empty());
    return imported;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    const std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);
    AddressBook book;
    if (!Import(text, data[0], book))
        return 0;
    FUZZ_CHECK(book.counts.userCount == static_cast<std::int16_t>(book.users.size()));
    FUZZ_CHECK(book.counts.groupCount == static_cast<std::int16_t>(book.groups.size()));

    const std::vector<CheckedFile> files = {
        {"PUSER.DAT", RecordKind::user, BytesOf(book.users)},
        {"PGROUP.DAT", RecordKind::group, BytesOf(book.groups)},
        {"CountInfo.bin", RecordKind::count, BytesOf(book.counts)},
    };
    const std::vector<Finding> findings = CheckFiles(files, std::nullopt);
    for (const Finding& finding : findings)
        std::fprintf(stderr, "check: %s\n", DescribeFinding(finding).c_str());
    FUZZ_CHECK(findings.empty());

    std::string csv;
    std::vector<Finding> refusals;
    const bool exported = ExportCsvBook(files[0], &files[1], csv, refusals);
    for (const Finding& refusal : refusals)
        std::fprintf(stderr, "export: %s\n", DescribeFinding(refusal).c_str());
    FUZZ_CHECK(exported);

    AddressBook again;
    ImportError error;
    FUZZ_CHECK(ImportCsvBook(csv, again, error));
    FUZZ_CHECK(BytesOf(again.users) == files[0].bytes);
    FUZZ_CHECK(BytesOf(again.groups) == files[1].bytes);
    FUZZ_CHECK(BytesOf(again.counts) == files[2].bytes);
    return 0;
}
