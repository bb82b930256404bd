#include "tools/faxbook/csv_sources.h"

#include <algorithm>
#include <cstdint>

#include "tools/faxbook/plain_text.h"

const std::array<const char*, kBookFieldCount> kBookFieldNames = {
    "name", "company", "department", "phone", "fax", "email", "address", "groups"};

namespace {

struct SourceName {
    CsvSource source;
    const char* name;
    const char* title;
};
const SourceName kSourceNames[] = {
    {CsvSource::ours, "ours", "our own columns"},
    {CsvSource::outlook, "outlook", "Outlook's contacts export"},
    {CsvSource::google, "google", "Google Contacts' export"},
    {CsvSource::thunderbird, "thunderbird", "Thunderbird's export"},
    {CsvSource::vcard, "vcard", "a vCard file"},
};

std::string Key(const std::string& text)
{
    return Lowered(Trimmed(text));
}

// "phone 12 - value" with kind "phone" and what "value": true with 12.
bool NumberedColumn(const std::string& key, const std::string& kind, const std::string& what, std::size_t& number)
{
    const std::string tail = " - " + what;
    if (key.size() <= kind.size() + 1 + tail.size() || key.compare(0, kind.size() + 1, kind + " ") != 0 ||
        key.compare(key.size() - tail.size(), tail.size(), tail) != 0)
        return false;
    const std::string digits = key.substr(kind.size() + 1, key.size() - tail.size() - kind.size() - 1);
    if (digits.empty() || digits.size() > 6 || digits.find_first_not_of("0123456789") != std::string::npos)
        return false;
    number = static_cast<std::size_t>(std::stoul(digits));
    return true;
}

class Columns {
public:
    explicit Columns(const std::vector<std::string>& header)
    {
        for (const std::string& name : header)
            keys_.push_back(Key(name));
    }
    bool Has(const std::string& key) const { return std::find(keys_.begin(), keys_.end(), key) != keys_.end(); }
    const std::vector<std::string>& keys() const { return keys_; }

private:
    std::vector<std::string> keys_;
};

bool LooksGoogle(const Columns& columns)
{
    if (columns.Has("group membership"))
        return true;
    std::size_t number = 0;
    for (const std::string& key : columns.keys()) {
        if (NumberedColumn(key, "e-mail", "value", number))
            return true;
        if ((NumberedColumn(key, "phone", "type", number) || NumberedColumn(key, "phone", "label", number)) &&
            columns.Has("phone " + std::to_string(number) + " - value"))
            return true;
    }
    return false;
}

// Builds a plan from column names; a name the header lacks is left out.
class Planner {
public:
    Planner(const std::vector<std::string>& header, SourcePlan& plan) : header_(header), plan_(plan)
    {
        plan_.used.assign(header.size(), false);
    }

    // The place of the column named `key`; SIZE_MAX when the header lacks
    // it; false when it is named twice.
    bool Find(const std::string& key, std::size_t& place)
    {
        place = SIZE_MAX;
        for (std::size_t i = 0; i < header_.size(); ++i) {
            if (Key(header_[i]) != key)
                continue;
            if (place != SIZE_MAX) {
                twice_ = i;
                twiceName_ = Key(header_[i]);
                return false;
            }
            place = i;
        }
        return true;
    }

    // One alternative: parts of column names, the parts joined by `separator`.
    bool Add(BookField field, const std::vector<std::vector<const char*>>& parts, const std::u16string& separator)
    {
        FieldAlternative alternative;
        alternative.separator = separator;
        for (const auto& part : parts) {
            std::vector<std::size_t> places;
            for (const char* name : part) {
                std::size_t place = 0;
                if (!Find(name, place))
                    return false;
                if (place == SIZE_MAX)
                    continue;
                places.push_back(place);
                plan_.used[place] = true;
            }
            if (!places.empty())
                alternative.parts.push_back(places);
        }
        if (!alternative.parts.empty())
            plan_.fields[field].push_back(alternative);
        return true;
    }

    // One alternative per column name, the first that the header has first.
    bool AddEach(BookField field, const std::vector<const char*>& names)
    {
        for (const char* name : names)
            if (!Add(field, {{name}}, u""))
                return false;
        return true;
    }

    std::size_t twice() const { return twice_; }
    const std::string& twiceName() const { return twiceName_; }

private:
    const std::vector<std::string>& header_;
    SourcePlan& plan_;
    std::size_t twice_ = 0;
    std::string twiceName_;
};

bool PlanOurs(const std::vector<std::string>& header, Planner& planner, std::size_t& column, std::string& columnName,
              std::string& message)
{
    for (std::size_t f = 0; f < kBookFieldCount; ++f) {
        std::size_t place = 0;
        if (!planner.Find(kBookFieldNames[f], place))
            return false;
        if (place == SIZE_MAX) {
            column = header.size() + 1;
            columnName = kBookFieldNames[f];
            message = std::string("the header has no column \"") + kBookFieldNames[f] + "\"";
            return false;
        }
        planner.Add(static_cast<BookField>(f), {{kBookFieldNames[f]}}, u"");
    }
    return true;
}

void PlanOutlook(Planner& p)
{
    p.Add(kName, {{"first name"}, {"middle name"}, {"last name"}}, u" ");
    p.Add(kName, {{"company"}}, u"");
    p.Add(kCompany, {{"company"}}, u"");
    p.Add(kDepartment, {{"department"}}, u"");
    p.Add(kPhone, {{"business phone"}}, u"");
    p.AddEach(kFax, {"business fax", "home fax", "other fax"});
    p.Add(kEmail, {{"e-mail address"}}, u"");
    p.Add(kAddress,
          {{"business street"}, {"business city"}, {"business state", "business postal code"},
           {"business country/region"}},
          u", ");
    p.Add(kGroups, {{"categories"}}, u"");
}

void PlanThunderbird(Planner& p)
{
    p.Add(kName, {{"display name"}}, u"");
    p.Add(kName, {{"first name"}, {"last name"}}, u" ");
    p.Add(kCompany, {{"organization"}}, u"");
    p.Add(kDepartment, {{"department"}}, u"");
    p.Add(kPhone, {{"work phone"}}, u"");
    p.Add(kFax, {{"fax number"}}, u"");
    p.Add(kEmail, {{"primary email"}}, u"");
    p.Add(kAddress,
          {{"work address"}, {"work address 2"}, {"work city"}, {"work state", "work zipcode"}, {"work country"}},
          u", ");
}

void PlanGoogle(const std::vector<std::string>& header, Planner& p, SourcePlan& plan)
{
    p.Add(kName, {{"name"}}, u"");
    p.Add(kName, {{"first name"}, {"middle name"}, {"last name"}}, u" ");
    p.AddEach(kCompany, {"organization 1 - name", "organization name"});
    p.AddEach(kDepartment, {"organization 1 - department", "organization department"});
    p.Add(kEmail, {{"e-mail 1 - value"}}, u"");
    p.Add(kAddress, {{"address 1 - formatted"}}, u"");
    p.AddEach(kGroups, {"group membership", "labels"});
    plan.groupSplit = GroupSplit::googleMembership;
    // The phone pairs in their numbers' order.
    std::vector<std::pair<std::size_t, PhonePair>> pairs;
    for (std::size_t i = 0; i < header.size(); ++i) {
        std::size_t number = 0, value = 0;
        if (!NumberedColumn(Key(header[i]), "phone", "type", number) &&
            !NumberedColumn(Key(header[i]), "phone", "label", number))
            continue;
        if (!p.Find("phone " + std::to_string(number) + " - value", value) || value == SIZE_MAX)
            continue;
        pairs.push_back({number, {i, value}});
        plan.used[i] = plan.used[value] = true;
    }
    std::stable_sort(pairs.begin(), pairs.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& pair : pairs)
        plan.phonePairs.push_back(pair.second);
}

std::u16string TypeKey(std::u16string type)
{
    const std::size_t first = type.find_first_not_of(u" *");
    type = first == std::u16string::npos ? std::u16string() : type.substr(first);
    while (!type.empty() && type.back() == u' ')
        type.pop_back();
    for (char16_t& c : type)
        if (c >= u'A' && c <= u'Z')
            c = static_cast<char16_t>(c - u'A' + u'a');
    return type;
}

} // namespace

bool CsvSourceFromName(const std::string& name, CsvSource& source)
{
    for (const SourceName& known : kSourceNames) {
        if (Key(name) == known.name) {
            source = known.source;
            return true;
        }
    }
    return false;
}

std::string CsvSourceNames()
{
    return "ours, outlook, google, thunderbird or vcard";
}

const char* CsvSourceTitle(CsvSource source)
{
    for (const SourceName& known : kSourceNames)
        if (known.source == source)
            return known.title;
    return "";
}

CsvSource RecognizeCsvSource(const std::vector<std::string>& header)
{
    const Columns columns(header);
    if (std::all_of(kBookFieldNames.begin(), kBookFieldNames.end(), [&](const char* n) { return columns.Has(n); }))
        return CsvSource::ours;
    if (LooksGoogle(columns))
        return CsvSource::google;
    if (columns.Has("display name") && columns.Has("primary email"))
        return CsvSource::thunderbird;
    if ((columns.Has("e-mail address") || columns.Has("business fax") || columns.Has("home fax") ||
         columns.Has("other fax")) &&
        (columns.Has("first name") || columns.Has("last name")))
        return CsvSource::outlook;
    return CsvSource::ours;
}

namespace {

// True, with the place and message, when the planner met a column named twice.
bool NamedTwice(const Planner& planner, std::size_t& column, std::string& columnName, std::string& message)
{
    if (planner.twice() == 0)
        return false;
    column = planner.twice() + 1;
    columnName = planner.twiceName();
    message = "the column is named twice in the header";
    return true;
}

} // namespace

bool PlanCsvSource(CsvSource source, const std::vector<std::string>& header, SourcePlan& plan, std::size_t& column,
                   std::string& columnName, std::string& message)
{
    plan = SourcePlan{};
    plan.source = source;
    Planner planner(header, plan);
    bool planned = true;
    switch (source) {
    case CsvSource::ours:
        planned = PlanOurs(header, planner, column, columnName, message);
        if (!planned && !message.empty())
            return false;
        break;
    case CsvSource::outlook:
        PlanOutlook(planner);
        break;
    case CsvSource::google:
        PlanGoogle(header, planner, plan);
        break;
    case CsvSource::thunderbird:
        PlanThunderbird(planner);
        break;
    case CsvSource::vcard:
        // The cards' rows hold our own columns, the groups one name a line.
        planned = PlanOurs(header, planner, column, columnName, message);
        plan.groupSplit = GroupSplit::lines;
        if (!planned && !message.empty())
            return false;
        break;
    }
    if (NamedTwice(planner, column, columnName, message))
        return false;
    return planned;
}

bool ParseColumnMap(const std::string& map, std::vector<std::pair<BookField, std::string>>& pairs,
                    std::string& message)
{
    pairs.clear();
    std::array<bool, kBookFieldCount> mapped = {};
    std::size_t start = 0;
    while (start <= map.size()) {
        const std::size_t end = std::min(map.find(',', start), map.size());
        const std::string pair = map.substr(start, end - start);
        start = end + 1;
        const std::size_t equals = pair.find('=');
        const std::string fieldName = Key(pair.substr(0, equals));
        std::size_t field = kBookFieldCount;
        for (std::size_t f = 0; f < kBookFieldCount; ++f)
            if (fieldName == kBookFieldNames[f])
                field = f;
        if (equals == std::string::npos || field == kBookFieldCount || Key(pair.substr(equals + 1)).empty()) {
            message = "--map takes FIELD=COLUMN pairs separated by \",\", FIELD one of name, company, department, "
                      "phone, fax, email, address, groups; not \"" + pair + "\"";
            return false;
        }
        if (mapped[field]) {
            message = std::string("--map names the field ") + kBookFieldNames[field] + " twice";
            return false;
        }
        mapped[field] = true;
        pairs.emplace_back(static_cast<BookField>(field), pair.substr(equals + 1));
    }
    return true;
}

bool PlanMappedColumns(const std::vector<std::string>& header, const std::string& map, SourcePlan& plan,
                       std::size_t& column, std::string& columnName, std::string& message)
{
    plan = SourcePlan{};
    plan.source = CsvSource::ours;
    Planner planner(header, plan);
    std::vector<std::pair<BookField, std::string>> pairs;
    if (!ParseColumnMap(map, pairs, message))
        return false;
    for (const auto& [field, name] : pairs) {
        const std::string key = Key(name);
        std::size_t place = 0;
        if (!planner.Find(key, place))
            break;  // named twice in the header: said below
        if (place == SIZE_MAX) {
            column = header.size() + 1;
            columnName = name;
            message = "the header has no column \"" + name + "\" (--map " + kBookFieldNames[field] + ")";
            return false;
        }
        planner.Add(field, {{key.c_str()}}, u"");
    }
    if (NamedTwice(planner, column, columnName, message))
        return false;
    return true;
}

std::size_t GooglePhoneValue(const std::vector<PhonePair>& pairs, const std::vector<std::u16string>& texts, bool fax)
{
    const auto first = [&](auto&& wanted) -> std::size_t {
        for (const PhonePair& pair : pairs) {
            const std::u16string type = TypeKey(texts[pair.type]);
            if (!texts[pair.value].empty() && wanted(type))
                return pair.value;
        }
        return SIZE_MAX;
    };
    const auto isFax = [](const std::u16string& type) { return type.find(u"fax") != std::u16string::npos; };
    std::size_t found = SIZE_MAX;
    if (fax) {
        found = first([](const std::u16string& type) { return type == u"work fax"; });
        if (found == SIZE_MAX)
            found = first([](const std::u16string& type) { return type == u"home fax"; });
        if (found == SIZE_MAX)
            found = first(isFax);
    } else {
        found = first([](const std::u16string& type) { return type == u"work"; });
        if (found == SIZE_MAX)
            found = first([&](const std::u16string& type) { return !isFax(type); });
    }
    return found;
}
