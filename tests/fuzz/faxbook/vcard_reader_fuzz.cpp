// faxbook's vCard reader on any bytes: every row it gives is UTF-8 text of
// the eight fields, within the card limit, on lines the text has; and the
// line ends do not matter: the same text with every line end (CR CR LF,
// CR LF, CR) made LF reads the same, line numbers too.
//
// Input: one byte of flags (decoded file, a file charset, a card limit of
// 0-3), then the text.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "tests/fuzz/fuzz_check.h"
#include "tools/common/utf_text.h"
#include "tools/faxbook/csv_sources.h"
#include "tools/faxbook/vcard_reader.h"

namespace {

bool IsUtf8(std::string_view text)
{
    std::u16string ignored;
    Utf8Problem problem;
    return Utf16FromUtf8(text, ignored, problem);
}

// The text with each line end as one LF, and how many lines it has.
std::string WithLfLineEnds(const std::string& text, std::size_t& lines)
{
    std::string out;
    lines = 1;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r') {
            if (i + 2 < text.size() && text[i + 1] == '\r' && text[i + 2] == '\n')
                i += 2;
            else if (i + 1 < text.size() && text[i + 1] == '\n')
                ++i;
            out += '\n';
            ++lines;
        } else {
            if (text[i] == '\n')
                ++lines;
            out += text[i];
        }
    }
    return out;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    VcardReading reading;
    reading.decoded = (data[0] & 1) != 0;
    reading.charset = (data[0] & 2) != 0 ? "windows-1252" : "";
    reading.cards = (data[0] & 4) != 0 ? (data[0] >> 3) % 4 : SIZE_MAX;
    reading.lineBytes = (data[0] & 32) != 0 ? 24 : SIZE_MAX;
    const std::string text(reinterpret_cast<const char*>(data + 1), size - 1);

    VcardBook book;
    VcardError error;
    const bool read = ReadVcards(text, reading, book, error);
    std::size_t lines = 0;
    const std::string lf = WithLfLineEnds(text, lines);
    if (read) {
        FUZZ_CHECK(book.rows.size() <= reading.cards);
        FUZZ_CHECK(book.stoppedAt == 0 || book.rows.size() == reading.cards);
        FUZZ_CHECK(book.stoppedAt <= lines);
        FUZZ_CHECK(book.warnings.size() <= 101);
        std::size_t previous = 0;
        for (const VcardRow& row : book.rows) {
            FUZZ_CHECK(row.record.fields.size() == kBookFieldCount);
            FUZZ_CHECK(row.sources.size() == kBookFieldCount);
            FUZZ_CHECK(row.record.line > previous && row.record.line <= lines);
            previous = row.record.line;
            for (const CsvField& field : row.record.fields) {
                FUZZ_CHECK(IsUtf8(field.text));
                // A text comes from one line (the groups from the card's
                // categories), at most three bytes of UTF-8 to a byte read.
                FUZZ_CHECK(reading.lineBytes == SIZE_MAX || field.text.size() <= 3 * reading.lineBytes);
            }
        }
        for (const VcardWarning& warning : book.warnings)
            FUZZ_CHECK(warning.line >= 1 && warning.line <= lines && IsUtf8(warning.message));
    } else {
        FUZZ_CHECK(error.line >= 1 && error.line <= lines && !error.message.empty());
    }

    VcardBook again;
    VcardError againError;
    FUZZ_CHECK(ReadVcards(lf, reading, again, againError) == read);
    if (!read) {
        FUZZ_CHECK(againError.line == error.line && againError.message == error.message);
        return 0;
    }
    FUZZ_CHECK(again.rows.size() == book.rows.size() && again.stoppedAt == book.stoppedAt);
    for (std::size_t r = 0; r < book.rows.size(); ++r) {
        FUZZ_CHECK(again.rows[r].record.line == book.rows[r].record.line);
        FUZZ_CHECK(again.rows[r].sources == book.rows[r].sources);
        for (std::size_t f = 0; f < kBookFieldCount; ++f)
            FUZZ_CHECK(again.rows[r].record.fields[f].text == book.rows[r].record.fields[f].text);
    }
    FUZZ_CHECK(again.warnings.size() == book.warnings.size());
    for (std::size_t w = 0; w < book.warnings.size(); ++w)
        FUZZ_CHECK(again.warnings[w].line == book.warnings[w].line &&
                   again.warnings[w].message == book.warnings[w].message);
    return 0;
}
