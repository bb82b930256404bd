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
    std::size_t line() const { return line_; }
    std::size_t column() const { return column_; }

    char take()
    {
        const char c = text_[at_++];
        if (c == '\n' || (c == '\r' && !peekIs('\n'))) {
            ++line_;
            column_ = 1;
        } else if ((static_cast<unsigned char>(c) & 0xC0) != 0x80 && c != '\r') {
            // A new character starts here (UTF-8 continuation bytes do not count).
            ++column_;
        }
        return c;
    }
    // Takes CR LF, LF or CR; true when there was a line end.
    bool takeLineEnd()
    {
        if (peekIs('\r')) {
            take();
            if (peekIs('\n'))
                take();
            return true;
        }
        if (peekIs('\n')) {
            take();
            return true;
        }
        return false;
    }
    bool atLineEnd() const { return peekIs('\r') || peekIs('\n'); }

private:
    const std::string& text_;
    std::size_t at_ = 0;
    std::size_t line_ = 1;
    std::size_t column_ = 1;
};

bool ReadQuoted(CsvCursor& cursor, CsvField& field, std::size_t fieldIndex, CsvError& error)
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
        if (cursor.done() || cursor.peekIs(',') || cursor.atLineEnd())
            return true;
        error = {cursor.line(), cursor.column(), fieldIndex,
                 "after a closing quote only a comma or the end of the line may follow"};
        return false;
    }
}

bool ReadUnquoted(CsvCursor& cursor, CsvField& field, std::size_t fieldIndex, CsvError& error)
{
    while (!cursor.done() && !cursor.peekIs(',') && !cursor.atLineEnd()) {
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

} // namespace

bool ReadCsv(const std::string& text, std::vector<CsvRecord>& records, CsvError& error)
{
    records.clear();
    CsvCursor cursor(text);
    while (!cursor.done()) {
        if (cursor.takeLineEnd())
            continue;  // an empty line
        CsvRecord record;
        record.line = cursor.line();
        for (;;) {
            CsvField field;
            field.line = cursor.line();
            field.column = cursor.column();
            const std::size_t fieldIndex = record.fields.size() + 1;
            const bool read = cursor.peekIs('"') ? ReadQuoted(cursor, field, fieldIndex, error)
                                                 : ReadUnquoted(cursor, field, fieldIndex, error);
            if (!read)
                return false;
            record.fields.push_back(std::move(field));
            if (cursor.peekIs(',')) {
                cursor.take();
                continue;
            }
            cursor.takeLineEnd();
            break;
        }
        records.push_back(std::move(record));
    }
    return true;
}
