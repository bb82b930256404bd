#include "tools/faxbook/csv_reader.h"

namespace {

// Walks the text byte by byte and knows the line and character it is at.
class CsvCursor {
public:
    explicit CsvCursor(TextWindow& text) : text_(&text)
    {
        if (text_->Has(2) && text_->At(0) == '\xEF' && text_->At(1) == '\xBB' && text_->At(2) == '\xBF')
            at_ = 3;
    }
    bool done() const { return !text_->Has(at_); }
    char peek() const { return text_->At(at_); }
    bool peekIs(char c) const { return !done() && text_->At(at_) == c; }
    // A CR that is not the end of a line: the first of CR CR LF, or the CR of
    // CR LF (the LF ends the line).
    bool crBeforeLf() const
    {
        return peekIs('\n') || (peekIs('\r') && text_->Has(at_ + 1) && text_->At(at_ + 1) == '\n');
    }
    std::size_t line() const { return line_; }
    std::size_t column() const { return column_; }
    std::size_t at() const { return at_; }

    // A record starts here and may take `bytes` bytes.
    void StartRecord(std::size_t bytes)
    {
        recordStart_ = at_;
        recordBytes_ = bytes;
    }
    std::size_t recordBytes() const { return recordBytes_; }
    // True when the record has taken all its bytes: the byte here would be one more.
    bool pastRecordBytes() const { return at_ - recordStart_ >= recordBytes_; }

    char take()
    {
        const char c = text_->At(at_++);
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
    // The number of spaces before a quote here; 0 when no quote follows them
    // (or when they run past the record's bytes).
    std::size_t spacesBeforeQuote() const
    {
        std::size_t at = at_;
        while (at - recordStart_ < recordBytes_ && text_->Has(at) && text_->At(at) == ' ')
            ++at;
        return text_->Has(at) && text_->At(at) == '"' ? at - at_ : 0;
    }
    // Whether the text from here to the end of the line, without the line
    // end, is `line`.
    bool restOfLineIs(std::string_view line) const
    {
        for (std::size_t i = 0; i < line.size(); ++i)
            if (!text_->Has(at_ + i) || text_->At(at_ + i) != line[i])
                return false;
        const std::size_t end = at_ + line.size();
        return !text_->Has(end) || text_->At(end) == '\r' || text_->At(end) == '\n';
    }
    // The bytes before the cursor are no longer looked at.
    void release() { text_->Release(at_); }

private:
    TextWindow* text_;
    std::size_t at_ = 0;
    std::size_t line_ = 1;
    std::size_t column_ = 1;
    std::size_t recordStart_ = 0;
    std::size_t recordBytes_ = SIZE_MAX;
};

bool RecordTooLong(const CsvCursor& cursor, std::size_t fieldIndex, CsvError& error)
{
    error = {cursor.line(), cursor.column(), fieldIndex,
             "the record holds more than " + std::to_string(cursor.recordBytes()) +
                 " bytes, more than faxbook reads"};
    return false;
}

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
        if (cursor.pastRecordBytes())
            return RecordTooLong(cursor, fieldIndex, error);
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
        if (cursor.pastRecordBytes())
            return RecordTooLong(cursor, fieldIndex, error);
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

// The separator a "sep=X" line at the cursor names, or 0 when the line is
// no such line.
char SeparatorOfSepLine(const CsvCursor& cursor)
{
    for (const char separator : {',', ';', '\t'})
        if (cursor.restOfLineIs(std::string("sep=") + separator))
            return separator;
    return 0;
}

// The separator that occurs most often outside quotes in the first `bytes`
// bytes of the first record of the text at the cursor; ',' on a tie or when
// none occurs.
char CountedSeparator(CsvCursor cursor, std::size_t bytes)
{
    std::size_t commas = 0, semicolons = 0, tabs = 0;
    bool quoted = false;
    const std::size_t start = cursor.at();
    while (!cursor.done() && (quoted || !cursor.atLineEnd()) && cursor.at() - start < bytes) {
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

char DetectCsvSeparator(TextWindow& text, std::size_t bytes)
{
    CsvCursor cursor(text);
    const char named = SeparatorOfSepLine(cursor);
    if (named != 0)
        return named;
    while (cursor.takeLineEnd()) {
    }
    return CountedSeparator(cursor, bytes);
}

char DetectCsvSeparator(const std::string& text, std::size_t bytes)
{
    TextWindow window(text);
    return DetectCsvSeparator(window, bytes);
}

struct CsvReader::State {
    explicit State(TextWindow& text) : cursor(text) {}
    CsvCursor cursor;
    char separator = ',';
    CsvLimits limits;
    std::size_t fieldsKept = 0, withText = 0, empty = 0, records = 0;
    bool over = false;
};

CsvReader::CsvReader(TextWindow& text, char separator, const CsvLimits& limits)
{
    if (separator == 0)
        separator = DetectCsvSeparator(text, limits.recordBytes);
    state_.reset(new State(text));
    state_->separator = separator;
    state_->limits = limits;
    // Excel's "sep=;" first line names the separator; it is no record.
    CsvCursor& cursor = state_->cursor;
    if (SeparatorOfSepLine(cursor) != 0) {
        while (!cursor.done() && !cursor.atLineEnd())
            cursor.take();
    }
}

CsvReader::~CsvReader() = default;

CsvStep CsvReader::Next(CsvRecord& out, CsvError& error)
{
    State& state = *state_;
    CsvCursor& cursor = state.cursor;
    const char separator = state.separator;
    const CsvLimits& limits = state.limits;
    if (state.over)
        return CsvStep::end;
    while (!cursor.done()) {
        cursor.release();
        if (cursor.takeLineEnd())
            continue;  // an empty line
        CsvRecord record;
        record.line = cursor.line();
        cursor.StartRecord(limits.recordBytes);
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
            if (state.fieldsKept + fieldIndex > limits.fields) {
                error = {field.line, field.column, fieldIndex,
                         "the file holds more than " + std::to_string(limits.fields) +
                             " fields, more than faxbook reads"};
                state.over = true;
                return CsvStep::error;
            }
            // One record is held whole while it is read: a line of separators
            // stops here rather than at the file's limit.
            if (fieldIndex > limits.recordFields) {
                error = {field.line, field.column, fieldIndex,
                         "the record holds more than " + std::to_string(limits.recordFields) +
                             " fields, more than faxbook reads"};
                state.over = true;
                return CsvStep::error;
            }
            const bool read = cursor.peekIs('"') ? ReadQuoted(cursor, separator, field, fieldIndex, error)
                                                 : ReadUnquoted(cursor, separator, field, fieldIndex, error);
            if (!read) {
                state.over = true;
                return CsvStep::error;
            }
            hasText = hasText || !field.text.empty();
            record.fields.push_back(std::move(field));
            if (cursor.peekIs(separator)) {
                cursor.take();
                continue;
            }
            cursor.takeLineEnd();
            break;
        }
        if (hasText || state.records == 0) {
            if (state.withText == limits.records) {
                stoppedAt_ = record.line;
                state.over = true;
                return CsvStep::end;
            }
            ++state.withText;
        } else {
            // Only the line of an empty record is of use: its fields go.
            if (++state.empty > limits.emptyRecords) {
                error = {record.line, 1, 1,
                         "the file holds more than " + std::to_string(limits.emptyRecords) +
                             " records whose fields are all empty, more than faxbook reads"};
                state.over = true;
                return CsvStep::error;
            }
            record.fields.clear();
            record.fields.shrink_to_fit();
        }
        state.fieldsKept += record.fields.size();
        ++state.records;
        out = std::move(record);
        return CsvStep::record;
    }
    state.over = true;
    return CsvStep::end;
}

bool ReadCsv(const std::string& text, std::vector<CsvRecord>& records, CsvError& error, char separator,
             const CsvLimits& limits, std::size_t* stoppedAt)
{
    records.clear();
    if (stoppedAt != nullptr)
        *stoppedAt = 0;
    TextWindow window(text);
    CsvReader reader(window, separator, limits);
    CsvRecord record;
    for (;;) {
        const CsvStep step = reader.Next(record, error);
        if (step == CsvStep::error)
            return false;
        if (step == CsvStep::end)
            break;
        records.push_back(std::move(record));
    }
    if (stoppedAt != nullptr)
        *stoppedAt = reader.stoppedAt();
    return true;
}
