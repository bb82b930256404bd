#include "tools/faxbook/vcard_reader.h"

#include <algorithm>
#include <array>

#include "tools/faxbook/csv_encoding.h"
#include "tools/faxbook/csv_sources.h"
#include "tools/faxbook/plain_text.h"
#include "tools/common/utf_text.h"

namespace {

// The lines of a text, one at a time: CR CR LF (as iOS writes it), CR LF,
// LF and CR each end one line, and lines are numbered as an editor numbers
// them. A line's bytes are handed on as they are read and then released.
class Lines {
public:
    explicit Lines(TextWindow& text, std::size_t from) : text_(&text), at_(from) {}

    // Whether a line follows, its first byte and whether it is empty,
    // without taking it.
    bool Peek(char& first, bool& empty, std::size_t& number) const
    {
        if (!text_->Has(at_))
            return false;
        first = text_->At(at_);
        empty = first == '\r' || first == '\n';
        number = number_;
        return true;
    }
    // Takes the next line: its bytes after the first `drop` go to `into`.
    template <typename Into>
    void Take(std::size_t drop, Into& into)
    {
        std::size_t at = at_ + drop, from = at;
        while (text_->Has(at) && text_->At(at) != '\r' && text_->At(at) != '\n') {
            if (++at - from >= 65536) {
                into.Append(text_->Slice(from, at));
                text_->Release(at);
                from = at;
            }
        }
        into.Append(text_->Slice(from, at));
        std::size_t next = at;
        if (text_->Has(next) && text_->At(next) == '\r') {
            if (text_->Has(next + 2) && text_->At(next + 1) == '\r' && text_->At(next + 2) == '\n')
                next += 2;
            else if (text_->Has(next + 1) && text_->At(next + 1) == '\n')
                ++next;
        }
        if (text_->Has(next))
            ++next;  // the line end's last byte
        at_ = next;
        ++number_;
        text_->Release(at_);
    }

private:
    TextWindow* text_;
    std::size_t at_ = 0, number_ = 1;
};

// A property: its name (upper case, without group), types (lower case),
// encoding and raw value.
struct Property {
    std::string name;
    std::vector<std::string> types;
    bool quotedPrintable = false;
    bool base64 = false;
    std::string charset;  // CHARSET=, as written; empty when none
    // Still escaped and encoded as in the file; Card decodes it, since the rules depend on the
    // card's version.
    std::string value;
};

// Splits at `separator` outside double quotes.
std::vector<std::string_view> SplitOutsideQuotes(std::string_view text, char separator)
{
    std::vector<std::string_view> parts;
    bool quoted = false;
    std::size_t start = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '"')
            quoted = !quoted;
        if (c == separator && !quoted) {
            parts.push_back(text.substr(start, i - start));
            start = i + 1;
        }
    }
    parts.push_back(text.substr(start));
    return parts;
}

// The text without spaces and tabs at either end.
std::string_view TrimmedView(std::string_view text)
{
    const std::size_t first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos)
        return std::string_view();
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

std::string Unquoted(std::string_view text)
{
    std::string out;
    for (const char c : text)
        if (c != '"')
            out += c;
    return out;
}

// The property name of a line's head (up to its first ";" or ":"): trimmed,
// without its group, in upper case.
std::string PropertyName(const std::string& head)
{
    std::string name = Trimmed(head);
    const std::size_t dot = name.rfind('.');
    if (dot != std::string::npos)
        name = name.substr(dot + 1);
    for (char& c : name)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    return name;
}

Property ParseProperty(const std::string& line, std::size_t colon)
{
    Property property;
    const std::vector<std::string_view> head = SplitOutsideQuotes(std::string_view(line).substr(0, colon), ';');
    property.name = PropertyName(std::string(head[0]));
    for (std::size_t i = 1; i < head.size(); ++i) {
        const std::string_view parameter = TrimmedView(head[i]);
        const std::size_t equals = parameter.find('=');
        const std::string key = Lowered(Trimmed(std::string(parameter.substr(0, equals))));
        // Only the values of the parameters read are copied.
        const bool read = equals == std::string::npos || key == "encoding" || key == "type";
        const std::string value =
            equals == std::string::npos ? key : read ? Lowered(Unquoted(parameter.substr(equals + 1))) : std::string();
        if (equals == std::string::npos || key == "encoding") {
            if (value == "quoted-printable")
                property.quotedPrintable = true;
            else if (value == "b" || value == "base64")
                property.base64 = true;
            else if (equals == std::string::npos)
                property.types.push_back(value);
        } else if (key == "type") {
            for (const std::string_view type : SplitOutsideQuotes(value, ','))
                property.types.push_back(std::string(TrimmedView(type)));
        } else if (key == "charset") {
            property.charset = Trimmed(Unquoted(parameter.substr(equals + 1)));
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
        // An "=" without two hex digits after it is kept as it stands. "=41" gives 4 * 16 + 1 =
        // 65, the letter A.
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

// Types were lowered when parsed, so the one asked for must be lower case.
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

// Senders may leave out trailing components, so a missing one reads as empty.
std::string Component(const std::vector<std::string>& parts, std::size_t at)
{
    return at < parts.size() ? parts[at] : std::string();
}

// The fax types in the order they are taken: work fax, home fax, any other.
int FaxRank(const Property& property)
{
    return HasType(property, "work") ? 0 : HasType(property, "home") ? 1 : 2;
}

// Groups that Android and Google put every contact (or every starred one)
// in: they are no group of the user's making.
bool IsSystemGroup(const std::string& name)
{
    return name == "My Contacts" || name == "Starred in Android" || name == "myContacts" || name == "starred";
}

// What one card gives, filled as its properties come.
class Card {
public:
    Card(std::size_t line, const VcardReading& reading) : line_(line), reading_(&reading) {}

    // Takes what the property gives; false, with `error` at `line`, when a
    // value the card uses is not text in its character set.
    bool Add(const Property& property, std::size_t line, VcardError& error)
    {
        if (property.base64 || !Wanted(property))
            return true;
        std::string value;
        if (!Decode(property, value, line, error))
            return false;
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
                return true;
            if (HasType(property, "fax")) {
                if (FaxRank(property) < faxRank_) {
                    fields_[kFax] = number;
                    faxRank_ = FaxRank(property);
                }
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
                if (!trimmed.empty() && !IsSystemGroup(trimmed))
                    fields_[kGroups] += (fields_[kGroups].empty() ? "" : "\n") + trimmed;
            }
            // Every CATEGORIES line adds to the card's groups: they are held to
            // what one line may hold.
            if (fields_[kGroups].size() > reading_->lineBytes) {
                error = {line,
                         "the card's categories hold more than " + std::to_string(reading_->lineBytes) +
                             " bytes, more than faxbook reads",
                         name};
                return false;
            }
        }
        return true;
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
    // Whether the property gives anything the card still takes; a value that
    // is not taken is never decoded, so that its bytes do not matter.
    bool Wanted(const Property& property) const
    {
        const std::string& name = property.name;
        if (name == "VERSION" || name == "CATEGORIES")
            return true;
        if (name == "FN")
            return !fn_;
        if (name == "N")
            return !fn_ && fields_[kName].empty();
        if (name == "ORG")
            return fields_[kCompany].empty() && fields_[kDepartment].empty();
        if (name == "TEL")
            return HasType(property, "fax") ? FaxRank(property) < faxRank_
                                            : fields_[kPhone].empty() || (!phoneWork_ && HasType(property, "work"));
        if (name == "EMAIL")
            return fields_[kEmail].empty();
        if (name == "ADR")
            return fields_[kAddress].empty() || (!addressWork_ && HasType(property, "work"));
        return false;
    }

    // The value as UTF-8: quoted-printable decoded to bytes first; the bytes
    // are in the property's CHARSET, else in the file's character set (UTF-8
    // unless --encoding named another). A value of a file decoded as a whole
    // is text already, unless it was quoted-printable.
    bool Decode(const Property& property, std::string& value, std::size_t line, VcardError& error) const
    {
        const std::string bytes =
            property.quotedPrintable ? DecodeQuotedPrintable(property.value) : property.value;
        const bool text = reading_->decoded && !property.quotedPrintable;
        const std::string charset = text ? std::string()
                                    : !property.charset.empty() ? property.charset
                                                                : reading_->charset;
        std::size_t bad = 0;
        std::string message;
        if (DecodeCharset(bytes, charset, value, bad, message))
            return true;
        // A CHARSET the value names is said, so that no --encoding is
        // offered as the cure.
        const bool named = !property.charset.empty() && !text && message.compare(0, 17, "the character set") != 0;
        error = {line, named ? "CHARSET=" + property.charset + ": " + message : message, property.name};
        return false;
    }

    // A text value: one component, unescaped.
    std::string Text(const std::string& value) const
    {
        // Splitting at a zero character leaves ordinary text, with its semicolons and commas, in
        // one piece. Components returns at least one part, so the index is valid.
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
    const VcardReading* reading_;
    int faxRank_ = 3;  // FaxRank of the fax taken; 3: none yet
    bool version21_ = false;
    bool fn_ = false;
    bool phoneWork_ = false;
    bool addressWork_ = false;
    std::array<std::string, kBookFieldCount> fields_;
    ComposedFields composed_;
    // Indexed by BookField like fields_, so the order must follow that enumeration. These are the
    // defaults; a name taken from N changes its entry.
    std::vector<std::string> sources_ = {"FN", "ORG", "ORG", "TEL", "TEL", "EMAIL", "ADR", "CATEGORIES"};
};

// Whether a property of this name (upper case, without group) gives a card
// anything or shapes the reading.
bool IsReadProperty(const std::string& name)
{
    static const char* const kRead[] = {"BEGIN", "END", "VERSION", "FN", "N", "ORG", "TEL", "EMAIL", "ADR",
                                        "CATEGORIES"};
    for (const char* read : kRead)
        if (name == read)
            return true;
    return false;
}


// One property's line, unfolded as the lines come: it knows where its ":"
// is and whether its value is quoted-printable once it has seen them, so
// that each byte is looked at once however many lines it is folded into.
// A line of a property that no card reads keeps only its start (for the
// warnings that show it): its length, its ":" and its last byte are known.
// So does a line longer than `bytes`: one whose name is still not ended is
// of a property no card reads, one that a card reads is over.
class LogicalLine {
public:
    // The bytes kept of a line that no card reads.
    static constexpr std::size_t kKept = 256;

    explicit LogicalLine(std::size_t bytes) : bytes_(bytes) {}

    void Start()
    {
        text_.clear();
        length_ = 0;
        quoted_ = false;
        colon_ = std::string::npos;
        nameEnd_ = std::string::npos;
        quotedPrintable_ = false;
        matched_ = 0;
        blank_ = true;
        unread_ = false;
        over_ = false;
        equals_ = 0;
    }
    void Append(std::string_view more)
    {
        if (more.empty())
            return;
        const std::size_t start = length_;
        if (!unread_ && !over_)
            text_.append(more.begin(), more.end());
        else if (text_.size() < kKept)
            text_.append(more.substr(0, kKept - text_.size()));
        length_ += more.size();
        const std::size_t other = more.find_last_not_of('=');
        equals_ = other == std::string_view::npos ? equals_ + more.size() : more.size() - other - 1;
        for (std::size_t i = 0; i < more.size() && colon_ == std::string::npos; ++i)
            Scan(more[i], start + i);
        if (blank_)
            blank_ = more.find_first_not_of(" \t") == std::string_view::npos;
        if (!unread_ && !over_ && text_.size() > bytes_) {
            // No property a card reads has a name this long.
            if (nameEnd_ == std::string::npos)
                unread_ = true;
            else
                over_ = true;
            text_.resize(kKept);
            text_.shrink_to_fit();
        }
    }
    // Drops the last byte, an "=" after the ":".
    void DropLast()
    {
        if (text_.size() == length_)
            text_.pop_back();
        --length_;
        --equals_;
    }
    // The line, or its start when no card reads its property.
    const std::string& text() const { return text_; }
    // True when the line holds only spaces and tabs.
    bool Blank() const { return blank_; }
    // True when the line is the property of a name no card reads.
    bool Unread() const { return unread_; }
    // True when the line is of a property a card reads and longer than its bytes.
    bool Over() const { return over_; }
    std::size_t bytes() const { return bytes_; }

    // The place of the ";" or ":" that ends the name; npos when there is none yet.
    std::size_t NameEnd() const { return nameEnd_; }
    // The place of the ":" that ends the name and parameters, outside
    // quotes; npos when there is none yet.
    std::size_t Colon() const { return colon_; }
    // A quoted-printable value ending in "=": a soft line break.
    bool EndsInSoftBreak() const
    {
        return colon_ != std::string::npos && quotedPrintable_ && length_ > colon_ + 1 && equals_ > 0;
    }

private:
    void Scan(char c, std::size_t at)
    {
        if (c == '"') {
            quoted_ = !quoted_;
        } else if (!quoted_ && (c == ':' || c == ';') && nameEnd_ == std::string::npos) {
            nameEnd_ = at;
            if (!unread_ && !IsReadProperty(PropertyName(text_.substr(0, at)))) {
                unread_ = true;
                if (text_.size() > kKept)
                    text_.resize(kKept);
            }
        }
        if (!quoted_ && c == ':') {
            colon_ = at;
            return;
        }
        // "quoted-printable" in the name and parameters, in any letter case
        // (its first letter appears once in it).
        static const char kMark[] = "quoted-printable";
        const char lower = c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
        matched_ = lower == kMark[matched_] ? matched_ + 1 : lower == kMark[0] ? 1 : 0;
        if (matched_ == sizeof kMark - 1) {
            quotedPrintable_ = true;
            matched_ = 0;
        }
    }

    std::string text_;
    std::size_t length_ = 0;
    bool quoted_ = false;
    std::size_t colon_ = std::string::npos;
    std::size_t nameEnd_ = std::string::npos;
    bool quotedPrintable_ = false;
    std::size_t matched_ = 0;
    bool blank_ = true;
    bool unread_ = false;
    bool over_ = false;
    std::size_t bytes_;
    std::size_t equals_ = 0;  // the "=" at the line's end
};

// At most this many lines skipped are named one by one; the rest are counted
// in one warning.
constexpr std::size_t kNamedSkips = 100;

// The start of a skipped line for a warning: at most 40 characters, any
// byte that is no character or a control character shown as "?".
std::string Shown(const std::string& text)
{
    std::u16string units = Utf16FromUtf8Lenient(std::string_view(text).substr(0, 160));
    const bool cut = units.size() > 40 || text.size() > 160;
    if (units.size() > 40)
        units.resize(40);
    if (!units.empty() && units.back() >= 0xD800 && units.back() <= 0xDBFF)
        units.pop_back();
    for (char16_t& unit : units)
        if (unit < 0x20 || unit == 0x7F || unit == 0xFFFD)
            unit = u'?';
    return "\"" + Utf8FromUtf16(units) + (cut ? "...\"" : "\"");
}

} // namespace

bool LooksLikeVcard(TextWindow& text)
{
    std::size_t at = text.Has(2) && text.At(0) == '\xEF' && text.At(1) == '\xBB' && text.At(2) == '\xBF' ? 3 : 0;
    while (text.Has(at) && (text.At(at) == ' ' || text.At(at) == '\t' || text.At(at) == '\r' || text.At(at) == '\n'))
        ++at;
    return text.Has(at) && Lowered(std::string(text.Slice(at, at + 11))) == "begin:vcard";
}

bool LooksLikeVcard(const std::string& text)
{
    TextWindow window(text);
    return LooksLikeVcard(window);
}

struct VcardReader::State {
    State(TextWindow& text, std::size_t from, const VcardReading& reading)
        : lines(text, from), reading(reading), logical(reading.lineBytes)
    {
    }
    Lines lines;
    VcardReading reading;
    std::vector<Card> open;  // the card being read, when any
    bool version21 = false;
    bool seenCard = false;
    bool over = false;
    std::size_t skipped = 0;
    std::size_t cards = 0;
    std::size_t number = 0;
    LogicalLine logical;
};

VcardReader::VcardReader(TextWindow& text, const VcardReading& reading)
{
    const bool mark = text.Has(2) && text.At(0) == '\xEF' && text.At(1) == '\xBB' && text.At(2) == '\xBF';
    state_.reset(new State(text, mark ? 3 : 0, reading));
}

VcardReader::~VcardReader() = default;

VcardStep VcardReader::Next(VcardRow& row, VcardError& error)
{
    State& state = *state_;
    if (state.over)
        return VcardStep::end;
    const auto Skip = [&](std::size_t line, const std::string& message) {
        if (++state.skipped <= kNamedSkips)
            warnings_.push_back({line, message});
    };
    const auto Fail = [&](VcardError failure) {
        error = std::move(failure);
        state.over = true;
        return VcardStep::error;
    };
    Lines& lines = state.lines;
    LogicalLine& logical = state.logical;
    std::vector<Card>& open = state.open;
    std::size_t& number = state.number;
    char first = 0;
    bool empty = false;
    while (lines.Peek(first, empty, number)) {
        logical.Start();
        lines.Take(0, logical);
        // Unfolding, on the bytes: 2.1's quoted-printable soft breaks (the
        // "=" goes; the next line is value, a space at its start too, as
        // quoted-printable and 2.1's folding both keep it), then lines that
        // start with a space or tab (3.0 and 4.0 drop that one character).
        std::size_t nextNumber = 0;
        while (lines.Peek(first, empty, nextNumber)) {
            if (logical.EndsInSoftBreak()) {
                logical.DropLast();
                lines.Take(0, logical);
            } else if (!empty && (first == ' ' || first == '\t')) {
                lines.Take(state.version21 ? 0 : 1, logical);
            } else {
                break;
            }
        }
        const std::string& line = logical.text();
        if (logical.Blank())
            continue;
        const std::size_t colon = logical.Colon();
        // Only the start of an unread or over-long line is held.
        const bool whole = !logical.Unread() && !logical.Over();
        if (open.empty() && !state.seenCard && (colon == std::string::npos || !whole ||
                                                Lowered(Trimmed(line.substr(0, colon))) != "begin" ||
                                                Lowered(Trimmed(line.substr(colon + 1))) != "vcard")) {
            Skip(number, "skipped before the first BEGIN:VCARD: " + Shown(line));
            continue;
        }
        if (colon == std::string::npos) {
            if (open.empty())
                return Fail({number, "text outside a card (BEGIN:VCARD ... END:VCARD)", ""});
            Skip(number, "not a property (no \":\"), skipped: " + Shown(line));
            continue;
        }
        if (logical.Over())
            return Fail({number,
                         "the property holds more than " + std::to_string(logical.bytes()) +
                             " bytes, more than faxbook reads",
                         PropertyName(line.substr(0, std::min(line.size(), logical.NameEnd())))});
        if (logical.Unread()) {
            // Neither a card's start or end nor anything a card takes.
            if (open.empty())
                return Fail({number, "text outside a card (BEGIN:VCARD ... END:VCARD)", ""});
            continue;
        }
        const Property property = ParseProperty(line, colon);
        const std::string value = Lowered(Trimmed(property.value));
        if (property.name == "BEGIN" && value == "vcard") {
            if (!open.empty())
                return Fail({open[0].Row().record.line, "the card has no END:VCARD before the next BEGIN:VCARD", ""});
            if (state.cards == state.reading.cards) {
                stoppedAt_ = number;
                break;
            }
            open.emplace_back(number, state.reading);
            state.seenCard = true;
            state.version21 = false;
            continue;
        }
        if (open.empty())
            return Fail({number, "text outside a card (BEGIN:VCARD ... END:VCARD)", ""});
        if (property.name == "END" && value == "vcard") {
            row = open[0].Row();
            open.clear();
            ++state.cards;
            return VcardStep::card;
        }
        if (property.name == "VERSION")
            state.version21 = Trimmed(property.value) == "2.1";
        if (!open[0].Add(property, number, error)) {
            state.over = true;
            return VcardStep::error;
        }
    }
    state.over = true;
    if (!open.empty())
        return Fail({open[0].Row().record.line, "the card has no END:VCARD", ""});
    if (state.skipped > kNamedSkips)
        warnings_.push_back({number, std::to_string(state.skipped - kNamedSkips) + " more lines skipped"});
    return VcardStep::end;
}

bool ReadVcards(const std::string& text, const VcardReading& reading, VcardBook& book, VcardError& error)
{
    book = VcardBook();
    TextWindow window(text);
    VcardReader reader(window, reading);
    VcardRow row;
    for (;;) {
        const VcardStep step = reader.Next(row, error);
        if (step == VcardStep::error)
            return false;
        if (step == VcardStep::end)
            break;
        book.rows.push_back(std::move(row));
    }
    book.warnings = reader.warnings();
    book.stoppedAt = reader.stoppedAt();
    return true;
}
