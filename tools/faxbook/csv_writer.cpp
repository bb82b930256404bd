/*
 * Quotes a CSV field only where it has to; CsvLine puts each field through QuotedCsvField before
 * adding commas, so a comma within a text cannot split it.
 */
#include "tools/faxbook/csv_writer.h"

std::string QuotedCsvField(const std::string& text)
{
    const bool quoted = text.find_first_of(",\"\r\n") != std::string::npos ||
                        (!text.empty() && (text.front() == ' ' || text.back() == ' '));
    if (!quoted)
        return text;
    std::string out = "\"";
    for (char c : text) {
        // The text a"b comes out as "a""b".
        if (c == '"')
            out += '"';
        out += c;
    }
    return out + "\"";
}

std::string CsvLine(const std::vector<std::string>& fields)
{
    std::string line;
    for (std::size_t i = 0; i < fields.size(); ++i) {
        if (i > 0)
            line += ',';
        line += QuotedCsvField(fields[i]);
    }
    return line + "\r\n";
}
