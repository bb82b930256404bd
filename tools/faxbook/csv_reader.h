// A small RFC 4180 reader: fields separated by ",", records by CR LF, LF or CR;
// a field in double quotes may hold commas, line ends and doubled quotes ("").
// A UTF-8 byte order mark at the start is skipped. Bytes are passed through
// unchanged: the reader only looks at ASCII commas, quotes and line ends.
#pragma once
#include <cstddef>
#include <string>
#include <vector>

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

// Reads the records of `text`. An empty line is no record. Returns false at
// the first malformed field: a quote inside an unquoted field, something other
// than a comma or line end after a closing quote, or a quoted field that the
// text ends inside.
bool ReadCsv(const std::string& text, std::vector<CsvRecord>& records, CsvError& error);
