// faxbook's CSV import with the source mapping: the header recognised, a
// source forced, or a --map made from the header's own column names.
//
// Input: one byte choosing the mode (recognised, --map, or the n-th source of
// the table forced), three bytes choosing the --map columns, then the CSV
// text. Checks: the recognition does not depend on letter case or spaces
// around the names; the report names the source that was forced or
// recognised; a --map import gives each user the name that joins its two
// columns' trimmed texts with a space and the fax of its column as it
// stands, one user per record that holds either; the book keeps its limits.
#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "tests/fuzz/fuzz_check.h"
#include "tools/common/utf_text.h"
#include "tools/faxbook/csv_import.h"
#include "tools/faxbook/csv_reader.h"
#include "tools/faxbook/csv_sources.h"
#include "tools/faxbook/plain_text.h"

namespace {

std::string Written(const std::string& name)
{
    std::string upper = " ";
    for (const char c : name)
        upper += c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
    return upper + "  ";
}

template <std::size_t Units>
std::u16string Slot(const char16_t (&slot)[Units])
{
    std::size_t length = 0;
    while (length < Units && slot[length] != 0)
        ++length;
    FUZZ_CHECK(length < Units);
    return std::u16string(slot, length);
}

bool Plain(const std::u16string& text)
{
    return text.size() <= 65 &&
           std::none_of(text.begin(), text.end(), [](char16_t c) { return c < 0x20 || c == 0x7F; });
}

struct Expected {
    std::u16string name, fax;
};

// The users a --map of name=A+B,fax=C gives, written out plainly; false when
// the records hold what the other import rules decide (long or control
// texts, text the map does not read as UTF-8).
bool ExpectedUsers(const std::vector<CsvRecord>& records, std::size_t width, std::size_t a, std::size_t b,
                   std::size_t c, std::vector<Expected>& users)
{
    for (std::size_t r = 1; r < records.size(); ++r) {
        std::vector<std::string> fields;
        for (const CsvField& field : records[r].fields)
            fields.push_back(field.text);
        if (std::all_of(fields.begin(), fields.end(), [](const std::string& f) { return f.empty(); }))
            continue;
        fields.resize(width);
        std::u16string texts[3];
        const std::size_t places[3] = {a, b, c};
        for (int i = 0; i < 3; ++i) {
            Utf8Problem problem;
            if (!Utf16FromUtf8(fields[places[i]], texts[i], problem))
                return false;
        }
        std::u16string name;
        for (int i = 0; i < 2; ++i) {
            const std::u16string part = Trimmed16(texts[i]);
            if (!part.empty())
                name += (name.empty() ? u"" : u" ") + part;
        }
        if (!Plain(name) || !Plain(texts[2]))
            return false;
        if (name.empty() && Trimmed16(texts[2]).empty())
            continue;
        users.push_back({name, texts[2]});
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 4)
        return 0;
    const std::vector<CsvSource>& sources = CsvSources();
    const std::size_t mode = data[0] % (sources.size() + 2);
    const std::string text(reinterpret_cast<const char*>(data + 4), size - 4);

    std::vector<CsvRecord> records;
    CsvError csvError;
    std::vector<std::string> header, written;
    if (ReadCsv(text, records, csvError) && !records.empty()) {
        for (const CsvField& field : records[0].fields) {
            header.push_back(Trimmed(field.text));
            written.push_back(Written(header.back()));
        }
        FUZZ_CHECK(&RecognizeCsvSource(header) == &RecognizeCsvSource(written));
    }

    std::string map;
    std::size_t a = 0, b = 0, c = 0;
    if (mode == 1) {
        if (header.empty())
            return 0;
        a = data[1] % header.size();
        b = data[2] % header.size();
        c = data[3] % header.size();
        for (const std::size_t place : {a, b, c})
            if (header[place].empty() || header[place].find_first_of(",+=") != std::string::npos)
                return 0;
        map = "name=" + header[a] + "+" + header[b] + ",fax=" + header[c];
    }
    const CsvSource* forced = mode >= 2 ? &sources[mode - 2] : nullptr;

    AddressBook book;
    ImportReport report;
    ImportError error;
    const bool imported = ImportCsvBook(text, false, book, report, error, 0, forced, map);
    if (!imported) {
        FUZZ_CHECK(!error.message.empty());
        return 0;
    }
    FUZZ_CHECK(book.users.size() <= 1000);
    FUZZ_CHECK(book.counts.userCount == static_cast<std::int16_t>(book.users.size()));
    FUZZ_CHECK(book.counts.groupCount == static_cast<std::int16_t>(book.groups.size()));
    FUZZ_CHECK(!header.empty());
    if (forced != nullptr)
        FUZZ_CHECK(report.source == forced);
    else if (map.empty())
        FUZZ_CHECK(report.source == &RecognizeCsvSource(header));
    for (const UserRecord& user : book.users) {
        Slot(user.name);
        Slot(user.faxNumber);
        Slot(user.address);
    }
    if (mode != 1)
        return 0;
    std::vector<Expected> users;
    if (!ExpectedUsers(records, header.size(), a, b, c, users))
        return 0;
    FUZZ_CHECK(users.size() == book.users.size());
    for (std::size_t i = 0; i < users.size(); ++i) {
        FUZZ_CHECK(Slot(book.users[i].name) == users[i].name);
        FUZZ_CHECK(Slot(book.users[i].faxNumber) == users[i].fax);
        FUZZ_CHECK(Slot(book.users[i].companyName).empty());
    }
    return 0;
}
