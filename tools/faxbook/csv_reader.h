// A small RFC 4180 reader: fields separated by ",", ";" or tab, records by
// a line end: CR CR LF (as iOS writes it), CR LF, LF or CR, each one line end
// and one line in messages, as an editor counts them; a field in double quotes may hold separators, line ends and
// doubled quotes (""). Spaces between a separator and a quoted field are
// dropped. A UTF-8 byte order mark at the start is skipped, and so is Excel's
// "sep=;" (or "sep=,", "sep=<tab>") first line, which still counts as line 1.
// Bytes are passed through unchanged: the reader only looks at ASCII
// separators, quotes, spaces and line ends.
#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "tools/faxbook/text_window.h"

struct CsvField {
    std::string text;       // without the surrounding quotes, "" as "
    std::size_t line = 0;   // where the field starts, from 1
    std::size_t column = 0; // character of the line where it starts, from 1
};

struct CsvRecord {
    std::vector<CsvField> fields;
    std::size_t line = 0;   // the line the record starts on
};

struct CsvError {
    std::size_t line = 0;
    std::size_t column = 0;     // character of the line, from 1
    std::size_t fieldIndex = 0; // which field of its record, from 1
    std::string message;
};

// ',', ';' or tab.
bool IsCsvSeparator(char c);

// The separator a "sep=X" first line names; else the one of ',', ';' and tab
// that occurs most often outside quotes in the first record (in its first
// `bytes` bytes, so that a huge first line need not be held); ',' on a tie
// or when none occurs.
char DetectCsvSeparator(const std::string& text, std::size_t bytes = SIZE_MAX);
char DetectCsvSeparator(TextWindow& text, std::size_t bytes = SIZE_MAX);

// How much ReadCsv keeps, counted as it reads, so that a hostile file cannot
// make it hold more than a small multiple of what the limits allow.
struct CsvLimits {
    std::size_t records = SIZE_MAX;       // records holding text (the first record too)
    std::size_t emptyRecords = SIZE_MAX;  // records after the first whose fields are all empty
    std::size_t fields = SIZE_MAX;        // fields of all the records kept
    std::size_t recordFields = SIZE_MAX;  // fields of one record
    std::size_t recordBytes = SIZE_MAX;   // bytes of one record as written, line ends inside quotes too
};

// Reads the records of `text`, fields separated by `separator` (0: the one
// DetectCsvSeparator finds). An empty line is no record. A record after the
// first whose fields are all empty is kept without its fields (only its line
// is of use). Returns false at the first malformed field: a quote inside an
// unquoted field, something other than the separator or a line end after a
// closing quote, or a quoted field that the text ends inside; and when the
// file passes limits.emptyRecords or limits.fields, or a record
// limits.recordFields or limits.recordBytes. At limits.records it
// stops: `stoppedAt`, when given, is then the line of the first record left
// unread (0 when every record was read).
bool ReadCsv(const std::string& text, std::vector<CsvRecord>& records, CsvError& error, char separator = 0,
             const CsvLimits& limits = CsvLimits(), std::size_t* stoppedAt = nullptr);

enum class CsvStep { record, end, error };

// ReadCsv's reading one record at a time, releasing the text of each record
// before it reads the next. Next gives `record` for a record, `end` at the
// end of the text or at limits.records (then stoppedAt() is the line of the
// first record left unread), `error` at the first malformed field or limit
// passed; after `end` or `error` it gives `end`.
class CsvReader {
public:
    CsvReader(TextWindow& text, char separator = 0, const CsvLimits& limits = CsvLimits());
    ~CsvReader();
    CsvReader(const CsvReader&) = delete;
    CsvReader& operator=(const CsvReader&) = delete;

    CsvStep Next(CsvRecord& record, CsvError& error);
    std::size_t stoppedAt() const { return stoppedAt_; }

private:
    struct State;
    std::unique_ptr<State> state_;
    std::size_t stoppedAt_ = 0;
};
