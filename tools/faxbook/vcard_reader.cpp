#include "tools/faxbook/vcard_reader.h"

#include <algorithm>
#include <array>

#include "tools/faxbook/csv_sources.h"
#include "tools/faxbook/plain_text.h"

namespace {

struct PhysicalLine {
    std::string text;
    std::size_t line;
};

// CR LF, LF or CR end a line.
std::vector<PhysicalLine> SplitLines(const std::string& text)
{
    std::vector<PhysicalLine> lines;
    std::string current;
    std::size_t number = 1;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\r' || c == '\n') {
            if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
                ++i;
            lines.push_back({current, number++});
            current.clear();
        } else {
            current += c;
        }
    }
    if (!current.empty())
        lines.push_back({current, number});
    return lines;
}

// A property: its name (upper case, without group), types (lower case),
// encoding and raw value.
struct Property {
    std::string name;
    std::vector<std::string> types;
    bool quotedPrintable = false;
    bool base64 = false;
    std::string value;
};

// Splits at `separator` outside double quotes.
std::vector<std::string> SplitOutsideQuotes(const std::string& text, char separator)
{
    std::vector<std::string> parts(1);
    bool quoted = false;
    for (const char c : text) {
        if (c == '"')
            quoted = !quoted;
        if (c == separator && !quoted)
            parts.emplace_back();
        else
            parts.back() += c;
    }
    return parts;
}

std::string Unquoted(const std::string& text)
{
    std::string out;
    for (const char c : text)
        if (c != '"')
            out += c;
    return out;
}

// The place of the ":" that ends the name and parameters, outside quotes.
std::size_t ValueColon(const std::string& line)
{
    bool quoted = false;
    for (std::size_t i = 0; i < line.size(); ++i) {
        if (line[i] == '"')
            quoted = !quoted;
        else if (line[i] == ':' && !quoted)
            return i;
    }
    return std::string::npos;
}

bool HeadIsQuotedPrintable(const std::string& line)
{
    const std::size_t colon = ValueColon(line);
    return colon != std::string::npos && Lowered(line.substr(0, colon)).find("quoted-printable") != std::string::npos;
}

Property ParseProperty(const std::string& line, std::size_t colon)
{
    Property property;
    const std::vector<std::string> head = SplitOutsideQuotes(line.substr(0, colon), ';');
    std::string name = Trimmed(head[0]);
    const std::size_t dot = name.rfind('.');
    if (dot != std::string::npos)
        name = name.substr(dot + 1);
    for (char& c : name)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    property.name = name;
    for (std::size_t i = 1; i < head.size(); ++i) {
        const std::string parameter = Trimmed(head[i]);
        const std::size_t equals = parameter.find('=');
        const std::string key = Lowered(Trimmed(parameter.substr(0, equals)));
        const std::string value = equals == std::string::npos ? key : Lowered(Unquoted(parameter.substr(equals + 1)));
        if (equals == std::string::npos || key == "encoding") {
            if (value == "quoted-printable")
                property.quotedPrintable = true;
            else if (value == "b" || value == "base64")
                property.base64 = true;
            else if (equals == std::string::npos)
                property.types.push_back(value);
        } else if (key == "type") {
            for (const std::string& type : SplitOutsideQuotes(value, ','))
                property.types.push_back(Trimmed(type));
        }
    }
    property.value = line.substr(colon + 1);
    return property;
}

int HexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

std::string DecodeQuotedPrintable(const std::string& text)
{
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '=' && i + 2 < text.size() && HexDigit(text[i + 1]) >= 0 && HexDigit(text[i + 2]) >= 0) {
            out += static_cast<char>(HexDigit(text[i + 1]) * 16 + HexDigit(text[i + 2]));
            i += 2;
        } else {
            out += text[i];
        }
    }
    return out;
}

// The value's components split at `separator` outside escapes, each
// unescaped: all escapes in 3.0 and 4.0, only "\;" in 2.1.
std::vector<std::string> Components(const std::string& value, char separator, bool version21)
{
    std::vector<std::string> parts(1);
    for (std::size_t i = 0; i < value.size(); ++i) {
        const char c = value[i];
        if (c == '\\' && i + 1 < value.size()) {
            const char next = value[i + 1];
            if (next == ';' || (!version21 && (next == ',' || next == '\\'))) {
                parts.back() += next;
                ++i;
                continue;
            }
            if (!version21 && (next == 'n' || next == 'N')) {
                parts.back() += '\n';
                ++i;
                continue;
            }
        }
        if (c == separator && separator != '\0')
            parts.emplace_back();
        else
            parts.back() += c;
    }
    return parts;
}

bool HasType(const Property& property, const char* type)
{
    return std::find(property.types.begin(), property.types.end(), type) != property.types.end();
}

// "a b" of the non-empty trimmed texts, joined by `separator`; `breaks`, when
// given, gets where each separator begins.
std::string Joined(const std::vector<std::string>& texts, const std::string& separator,
                   std::vector<std::size_t>* breaks = nullptr)
{
    std::string joined;
    for (const std::string& text : texts) {
        const std::string trimmed = Trimmed(text);
        if (trimmed.empty())
            continue;
        if (!joined.empty()) {
            if (breaks != nullptr)
                breaks->push_back(joined.size());
            joined += separator;
        }
        joined += trimmed;
    }
    return joined;
}

std::string Component(const std::vector<std::string>& parts, std::size_t at)
{
    return at < parts.size() ? parts[at] : std::string();
}

// What one card gives, filled as its properties come.
class Card {
public:
    explicit Card(std::size_t line) : line_(line) {}

    void Add(const Property& property)
    {
        if (property.base64)
            return;
        const std::string value =
            property.quotedPrintable ? DecodeQuotedPrintable(property.value) : property.value;
        const std::string& name = property.name;
        if (name == "VERSION") {
            version21_ = Trimmed(value) == "2.1";
        } else if (name == "FN") {
            Set(kName, Text(value), "FN", fn_);
        } else if (name == "N" && !fn_) {
            const std::vector<std::string> parts = Components(value, ';', version21_);
            std::vector<std::size_t> breaks;
            const std::string joined =
                Joined({Component(parts, 1), Component(parts, 2), Component(parts, 0)}, " ", &breaks);
            if (!joined.empty() && fields_[kName].empty()) {
                fields_[kName] = joined;
                sources_[kName] = "N";
                composed_.composed[kName] = true;
                composed_.breaks[kName] = breaks;
            }
        } else if (name == "ORG") {
            const std::vector<std::string> parts = Components(value, ';', version21_);
            if (fields_[kCompany].empty() && fields_[kDepartment].empty()) {
                fields_[kCompany] = Trimmed(Component(parts, 0));
                fields_[kDepartment] = Trimmed(Component(parts, 1));
            }
        } else if (name == "TEL") {
            std::string number = Trimmed(Text(value));
            if (Lowered(number.substr(0, 4)) == "tel:")
                number = number.substr(4);
            if (number.empty())
                return;
            if (HasType(property, "fax")) {
                if (fields_[kFax].empty())
                    fields_[kFax] = number;
            } else if (fields_[kPhone].empty() || (!phoneWork_ && HasType(property, "work"))) {
                fields_[kPhone] = number;
                phoneWork_ = HasType(property, "work");
            }
        } else if (name == "EMAIL") {
            if (fields_[kEmail].empty())
                fields_[kEmail] = Trimmed(Text(value));
        } else if (name == "ADR") {
            const std::vector<std::string> parts = Components(value, ';', version21_);
            std::vector<std::size_t> breaks;
            const std::string address =
                Joined({Component(parts, 2), Component(parts, 3),
                        Joined({Component(parts, 4), Component(parts, 5)}, " "), Component(parts, 6)},
                       ", ", &breaks);
            if (!address.empty() && (fields_[kAddress].empty() || (!addressWork_ && HasType(property, "work")))) {
                fields_[kAddress] = address;
                addressWork_ = HasType(property, "work");
                composed_.composed[kAddress] = true;
                composed_.breaks[kAddress] = breaks;
            }
        } else if (name == "CATEGORIES") {
            for (const std::string& category : Components(value, ',', version21_)) {
                const std::string trimmed = Trimmed(category);
                if (!trimmed.empty())
                    fields_[kGroups] += (fields_[kGroups].empty() ? "" : "\n") + trimmed;
            }
        }
    }

    VcardRow Row() const
    {
        VcardRow row;
        row.record.line = line_;
        for (std::size_t f = 0; f < kBookFieldCount; ++f)
            row.record.fields.push_back({fields_[f], line_, 0});
        row.sources = sources_;
        row.composed = composed_;
        return row;
    }

private:
    // A text value: one component, unescaped.
    std::string Text(const std::string& value) const
    {
        return Components(value, '\0', version21_)[0];
    }

    void Set(BookField field, const std::string& text, const char* source, bool& done)
    {
        if (done || Trimmed(text).empty())
            return;
        fields_[field] = Trimmed(text);
        sources_[field] = source;
        composed_.composed[field] = false;
        composed_.breaks[field].clear();
        done = true;
    }

    std::size_t line_;
    bool version21_ = false;
    bool fn_ = false;
    bool phoneWork_ = false;
    bool addressWork_ = false;
    std::array<std::string, kBookFieldCount> fields_;
    ComposedFields composed_;
    std::vector<std::string> sources_ = {"FN", "ORG", "ORG", "TEL", "TEL", "EMAIL", "ADR", "CATEGORIES"};
};

bool IsBlank(const std::string& text)
{
    return text.find_first_not_of(" \t") == std::string::npos;
}

} // namespace

bool LooksLikeVcard(const std::string& text)
{
    std::size_t at = text.compare(0, 3, "\xEF\xBB\xBF") == 0 ? 3 : 0;
    at = text.find_first_not_of(" \t\r\n", at);
    return at != std::string::npos && Lowered(text.substr(at, 11)) == "begin:vcard";
}

bool ReadVcards(const std::string& text, std::vector<VcardRow>& rows, VcardError& error)
{
    rows.clear();
    std::vector<PhysicalLine> lines = SplitLines(text);
    if (!lines.empty() && lines[0].text.compare(0, 3, "\xEF\xBB\xBF") == 0)
        lines[0].text.erase(0, 3);
    std::vector<Card> open;  // the card being read, when any
    bool version21 = false;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        std::string line = lines[i].text;
        const std::size_t number = lines[i].line;
        // Unfolding: continuation lines, and 2.1's quoted-printable soft breaks.
        while (i + 1 < lines.size()) {
            const std::string& next = lines[i + 1].text;
            if (!next.empty() && (next[0] == ' ' || next[0] == '\t')) {
                line += version21 ? next : next.substr(1);
            } else if (!line.empty() && line.back() == '=' && HeadIsQuotedPrintable(line)) {
                line.pop_back();
                line += next;
            } else {
                break;
            }
            ++i;
        }
        if (IsBlank(line))
            continue;
        const std::size_t colon = ValueColon(line);
        if (colon == std::string::npos) {
            error = {number, "not a property: the line has no \":\""};
            return false;
        }
        const Property property = ParseProperty(line, colon);
        const std::string value = Lowered(Trimmed(property.value));
        if (property.name == "BEGIN" && value == "vcard") {
            if (!open.empty()) {
                error = {open[0].Row().record.line, "the card has no END:VCARD before the next BEGIN:VCARD"};
                return false;
            }
            open.emplace_back(number);
            version21 = false;
            continue;
        }
        if (open.empty()) {
            error = {number, "text outside a card (BEGIN:VCARD ... END:VCARD)"};
            return false;
        }
        if (property.name == "END" && value == "vcard") {
            rows.push_back(open[0].Row());
            open.clear();
            continue;
        }
        if (property.name == "VERSION")
            version21 = Trimmed(property.value) == "2.1";
        open[0].Add(property);
    }
    if (!open.empty()) {
        error = {open[0].Row().record.line, "the card has no END:VCARD"};
        return false;
    }
    return true;
}
