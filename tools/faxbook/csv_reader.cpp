#include "tools/faxbook/csv_reader.h"

namespace {

// Walks the text byte by byte and knows the line and character it is at.
class CsvCursor {
public:
    explicit CsvCursor(const std::string& text) : text_(text)
    {
        if (text_.compare(0, 3, "\xEF\xBB\xBF") == 0)
            at_ = 3;
    }
    bool done() const { return at_ >= text_.size(); }
    char peek() const { return text_[at_]; }
    bool peekIs(char c) const { return !done() && text_[at_] == c; }
    // A CR that is not the end of a line: the first of CR CR LF, or the CR of
    // CR LF (the LF ends the line).
    bool crBeforeLf() const
    {
        return peekIs('\n') || (peekIs('\r') && at_ + 1 < text_.size() && text_[at_ + 1] == '\n');
    }
    std::size_t line() const { return line_; }
    std::size_t column() const { return column_; }

    char take()
    {
        const char c = text_[at_++];
        if (c == '\n' || (c == '\r' && !crBeforeLf())) {
            ++line_;
            column_ = 1;
        } else if ((static_cast<unsigned char>(c) & 0xC0) != 0x80 && c != '\r') {
            // A new character starts here (UTF-8 continuation bytes do not count).
            ++column_;
        }
        return c;
    }
    // Takes CR CR LF, CR LF, LF or CR; true when there was a line end.
    bool takeLineEnd()
    {
        if (peekIs('\r')) {
            take();
            if (crBeforeLf()) {
                while (!peekIs('\n'))
                    take();
                take();
            }
            return true;
        }
        if (peekIs('\n')) {
            take();
            return true;
        }
        return false;
    }
    bool atLineEnd() const { return peekIs('\r') || peekIs('\n'); }
    // The number of spaces before a quote here; 0 when no quote follows them.
    std::size_t spacesBeforeQuote() const
    {
        std::size_t at = at_;
        while (at < text_.size() && text_[at] == ' ')
            ++at;
        return at < text_.size() && text_[at] == '"' ? at - at_ : 0;
    }
    // The text from here to the end of the line, without the line end.
    std::string restOfLine() const
    {
        const std::size_t end = text_.find_first_of("\r\n", at_);
        return text_.substr(at_, end == std::string::npos ? std::string::npos : end - at_);
    }

private:
    const std::string& text_;
    std::size_t at_ = 0;
    std::size_t line_ = 1;
    std::size_t column_ = 1;
};

// How a message names the separator.
std::string SeparatorName(char separator)
{
    return separator == '\t' ? std::string("a tab") : "\"" + std::string(1, separator) + "\"";
}

bool ReadQuoted(CsvCursor& cursor, char separator, CsvField& field, std::size_t fieldIndex, CsvError& error)
{
    cursor.take();  // the opening quote
    for (;;) {
        if (cursor.done()) {
            error = {field.line, field.column, fieldIndex, "the quoted field starting here is never closed"};
            return false;
        }
        const char c = cursor.take();
        if (c != '"') {
            field.text.push_back(c);
            continue;
        }
        if (cursor.peekIs('"')) {
            cursor.take();
            field.text.push_back('"');
            continue;
        }
        if (cursor.done() || cursor.peekIs(separator) || cursor.atLineEnd())
            return true;
        error = {cursor.line(), cursor.column(), fieldIndex,
                 "after a closing quote only the separator (" + SeparatorName(separator) +
                     ") or the end of the line may follow"};
        return false;
    }
}

bool ReadUnquoted(CsvCursor& cursor, char separator, CsvField& field, std::size_t fieldIndex, CsvError& error)
{
    while (!cursor.done() && !cursor.peekIs(separator) && !cursor.atLineEnd()) {
        if (cursor.peekIs('"')) {
            error = {cursor.line(), cursor.column(), fieldIndex,
                     "a quote inside a field that does not start with a quote (quote the whole field and "
                     "double the quote)"};
            return false;
        }
        field.text.push_back(cursor.take());
    }
    return true;
}

// The separator a "sep=X" line names, or 0 when `line` is no such line.
char SeparatorOfSepLine(const std::string& line)
{
    if (line.size() != 5 || line.compare(0, 4, "sep=") != 0)
        return 0;
    return IsCsvSeparator(line[4]) ? line[4] : 0;
}

// The separator that occurs most often outside quotes in the first record
// of the text at the cursor; ',' on a tie or when none occurs.
char CountedSeparator(CsvCursor cursor)
{
    std::size_t commas = 0, semicolons = 0, tabs = 0;
    bool quoted = false;
    while (!cursor.done() && (quoted || !cursor.atLineEnd())) {
        const char c = cursor.take();
        if (c == '"')
            quoted = !quoted;
        else if (!quoted && c == ',')
            ++commas;
        else if (!quoted && c == ';')
            ++semicolons;
        else if (!quoted && c == '\t')
            ++tabs;
    }
    if (semicolons > commas && semicolons > tabs)
        return ';';
    if (tabs > commas && tabs > semicolons)
        return '\t';
    return ',';
}

} // namespace

bool IsCsvSeparator(char c)
{
    return c == ',' || c == ';' || c == '\t';
}

char DetectCsvSeparator(const std::string& text)
{
    CsvCursor cursor(text);
    const char named = SeparatorOfSepLine(cursor.restOfLine());
    if (named != 0)
        return named;
    while (cursor.takeLineEnd()) {
    }
    return CountedSeparator(cursor);
}

bool ReadCsv(const std::string& text, std::vector<CsvRecord>& records, CsvError& error, char separator,
             const CsvLimits& limits, std::size_t* stoppedAt)
{
    records.clear();
    if (stoppedAt != nullptr)
        *stoppedAt = 0;
    if (separator == 0)
        separator = DetectCsvSeparator(text);
    CsvCursor cursor(text);
    // Excel's "sep=;" first line names the separator; it is no record.
    if (SeparatorOfSepLine(cursor.restOfLine()) != 0) {
        while (!cursor.done() && !cursor.atLineEnd())
            cursor.take();
    }
    std::size_t fieldsKept = 0, withText = 0, empty = 0;
    while (!cursor.done()) {
        if (cursor.takeLineEnd())
            continue;  // an empty line
        CsvRecord record;
        record.line = cursor.line();
        bool hasText = false;
        for (;;) {
            // Spaces after a separator before a quoted field belong to no field.
            if (!record.fields.empty()) {
                for (std::size_t spaces = cursor.spacesBeforeQuote(); spaces > 0; --spaces)
                    cursor.take();
            }
            CsvField field;
            field.line = cursor.line();
            field.column = cursor.column();
            const std::size_t fieldIndex = record.fields.size() + 1;
            if (fieldsKept + fieldIndex > limits.fields) {
                error = {field.line, field.column, fieldIndex,
                         "the file holds more than " + std::to_string(limits.fields) +
                             " fields, more than faxbook reads"};
                return false;
            }
            const bool read = cursor.peekIs('"') ? ReadQuoted(cursor, separator, field, fieldIndex, error)
                                                 : ReadUnquoted(cursor, separator, field, fieldIndex, error);
            if (!read)
                return false;
            hasText = hasText || !field.text.empty();
            record.fields.push_back(std::move(field));
            if (cursor.peekIs(separator)) {
                cursor.take();
                continue;
            }
            cursor.takeLineEnd();
            break;
        }
        if (hasText || records.empty()) {
            if (withText == limits.records) {
                if (stoppedAt != nullptr)
                    *stoppedAt = record.line;
                return true;
            }
            ++withText;
        } else {
            // Only the line of an empty record is of use: its fields go.
            if (++empty > limits.emptyRecords) {
                error = {record.line, 1, 1,
                         "the file holds more than " + std::to_string(limits.emptyRecords) +
                             " records whose fields are all empty, more than faxbook reads"};
                return false;
            }
            record.fields.clear();
            record.fields.shrink_to_fit();
        }
        fieldsKept += record.fields.size();
        records.push_back(std::move(record));
    }
    return true;
}
