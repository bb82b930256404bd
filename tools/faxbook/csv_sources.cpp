/*
 * Turns the header of a contact table into a plan of which column feeds which book field, then
 * applies that plan to a record's texts. A static table of sources holds, for each format, the
 * header names that identify it and the alternatives that fill its fields; RecognizeCsvSource
 * picks a source by header, CsvSourceNamed by name. PlanCsvSource, or PlanMappedColumns for a
 * --map argument, resolves names to column places through HeaderKeys and Planner and reports
 * doubled columns. MapSourceFields then works with places alone, so its texts must be laid out as
 * the header the plan was made from.
 */
#include "tools/faxbook/csv_sources.h"

#include <algorithm>

#include "tools/faxbook/plain_text.h"

// The order is that of BookField, because loops here cast an index to BookField and look its name
// up by the same index. "groups" has to stay last: MapSourceFields treats the fields before
// kGroups alike. The names are compared with HeaderKey results, so they are in lower case.
const std::array<const char*, kBookFieldCount> kBookFieldNames = {
    "name", "company", "department", "phone", "fax", "email", "address", "groups"};

// The form in which column names are compared. The names in the source tables below are compared
// as they stand, so they must already be written in this form: no outer spaces, lower case,
// accented letters too.
std::string HeaderKey(const std::string& name)
{
    std::string key = Lowered(Trimmed(name));
    // The accented capitals of Latin-1 (U+00C0 to U+00DE but U+00D7) in
    // UTF-8: C3 80..9E to C3 A0..BE.
    for (std::size_t i = 0; i + 1 < key.size(); ++i) {
        // Read as unsigned, because a plain char may be signed and would then never equal 0xC3.
        const auto lead = static_cast<unsigned char>(key[i]);
        const auto next = static_cast<unsigned char>(key[i + 1]);
        // "É" is C3 89, and 89 + 20 gives A9, so it becomes "é" (C3 A9). A changed byte is A0 or
        // higher but never C3, so the next turn cannot take it for a lead byte.
        if (lead == 0xC3 && next >= 0x80 && next <= 0x9E && next != 0x97)
            key[i + 1] = static_cast<char>(next + 0x20);
    }
    return key;
}

// Holds the keys twice: in header order, where the index is the column's place, and sorted
// together with their places, so that Find can search by halving.
HeaderKeys::HeaderKeys(const std::vector<std::string>& header)
{
    keys.reserve(header.size());
    sorted_.reserve(header.size());
    for (std::size_t i = 0; i < header.size(); ++i) {
        keys.push_back(HeaderKey(header[i]));
        sorted_.emplace_back(keys.back(), i);
    }
    // Pairs sort by key and then by place, so columns of the same name lie side by side, the
    // leftmost first. Find relies on both.
    std::sort(sorted_.begin(), sorted_.end());
}

// True when the header names the key at most once, which includes not at all: callers must also
// test `place` for SIZE_MAX. False when it is named more than once, with `place` the leftmost
// column and `second` the next one.
bool HeaderKeys::Find(const std::string& key, std::size_t& place, std::size_t& second) const
{
    // 0 is the smallest place, so the search lands on the key's leftmost column. With "fax" in
    // columns 1 and 4, the pairs (fax, 1) and (fax, 4) follow each other, and Find gives place 1
    // and second 4.
    const auto at = std::lower_bound(sorted_.begin(), sorted_.end(), std::make_pair(key, std::size_t{0}));
    place = second = SIZE_MAX;
    if (at == sorted_.end() || at->first != key)
        return true;
    place = at->second;
    if (at + 1 != sorted_.end() && (at + 1)->first == key) {
        second = (at + 1)->second;
        return false;
    }
    return true;
}

// A column named twice counts as present; Find's result is dropped here because reporting the
// double is the planner's part.
bool HeaderKeys::Has(const std::string& key) const
{
    std::size_t place = 0, second = 0;
    Find(key, place, second);
    return place != SIZE_MAX;
}

namespace {

// "phone 12 - value" with kind "phone" and what "value": true with 12.
bool NumberedColumn(const std::string& key, const std::string& kind, const std::string& what, std::size_t& number)
{
    const std::string tail = " - " + what;
    // The length test comes first: it demands at least one character between kind and tail, and
    // keeps the subtractions in this condition and below from wrapping round.
    if (key.size() <= kind.size() + 1 + tail.size() || key.compare(0, kind.size(), kind) != 0 ||
        key[kind.size()] != ' ' || key.compare(key.size() - tail.size(), tail.size(), tail) != 0)
        return false;
    // "phone 12 - value" has 16 characters; less 8 for " - value", 5 for "phone" and 1 for the
    // space, 2 are left: "12".
    const std::string digits = key.substr(kind.size() + 1, key.size() - tail.size() - kind.size() - 1);
    // Six digits at most, so that std::stoul cannot go out of range and throw.
    if (digits.empty() || digits.size() > 6 || digits.find_first_not_of("0123456789") != std::string::npos)
        return false;
    number = static_cast<std::size_t>(std::stoul(digits));
    return true;
}

bool PhoneTypeColumn(const std::string& key, std::size_t& number)
{
    return NumberedColumn(key, "phone", "type", number) || NumberedColumn(key, "phone", "label", number);
}

// Must give the form HeaderKey gives, since the result is looked up among the header's keys.
std::string PhoneValueKey(std::size_t number)
{
    return "phone " + std::to_string(number) + " - value";
}

// An e-mail value column is enough by itself, but a phone type counts only along with the value
// column of the same number, the same pairing that PlanPhonePairs makes.
bool HasGoogleNumberedColumns(const HeaderKeys& header)
{
    std::size_t number = 0;
    for (const std::string& key : header.keys) {
        if (NumberedColumn(key, "e-mail", "value", number))
            return true;
        if (PhoneTypeColumn(key, number) && header.Has(PhoneValueKey(number)))
            return true;
    }
    return false;
}

// The table's columns: each one's names in the exports' languages.
SourceColumn Column(std::initializer_list<const char*> names)
{
    return SourceColumn(names.begin(), names.end());
}

// Each part is a list of columns whose texts MapField joins by a space; the parts themselves are
// joined by `separator`. Empty texts and empty parts leave no separator behind.
SourceAlternative Joined(std::vector<std::vector<SourceColumn>> parts, std::u16string separator)
{
    return {std::move(parts), std::move(separator)};
}

// A single column taken alone. With one part the separator is never used, and MapField leaves the
// text untrimmed.
SourceAlternative One(const SourceColumn& column)
{
    return {{{column}}, u""};
}

// Outlook's columns in English and as its German, French, Spanish, Italian
// and Dutch exports name them (Spanish keeps some English names).
const SourceColumn kOutlookFirstName = Column({"first name", "vorname", "prénom", "nombre", "nome", "voornaam"});
const SourceColumn kOutlookMiddleName =
    Column({"middle name", "weitere vornamen", "deuxième prénom", "segundo nombre", "secondo nome", "middelste naam"});
const SourceColumn kOutlookLastName = Column({"last name", "nachname", "nom", "apellidos", "cognome", "achternaam"});
const SourceColumn kOutlookCompany = Column({"company", "firma", "société", "organización", "società", "bedrijf"});
const SourceColumn kOutlookDepartment = Column({"department", "abteilung", "service", "departamento", "reparto", "afdeling"});
const SourceColumn kOutlookBusinessPhone = Column(
    {"business phone", "telefon geschäftlich", "téléphone (bureau)", "teléfono del trabajo", "ufficio",
     "telefoon op werk"});
const SourceColumn kOutlookBusinessFax =
    Column({"business fax", "fax geschäftlich", "télécopie (bureau)", "fax del trabajo", "fax (uff.)", "fax op werk"});
const SourceColumn kOutlookHomeFax =
    Column({"home fax", "fax privat", "télécopie (domicile)", "fax particular", "fax (ab.)", "fax thuis"});
const SourceColumn kOutlookOtherFax =
    Column({"other fax", "weiteres fax", "télécopie (autre)", "otro fax", "altro fax", "andere fax"});
const SourceColumn kOutlookEmailAddress = Column(
    {"e-mail address", "e-mail-adresse", "adresse de messagerie", "dirección de correo electrónico",
     "indirizzo posta elettronica", "e-mailadres"});
const SourceColumn kOutlookBusinessStreet = Column(
    {"business street", "straße geschäftlich", "rue (bureau)", "calle del trabajo", "via (uff.)",
     "werkadres, straat"});
const SourceColumn kOutlookBusinessCity = Column(
    {"business city", "ort geschäftlich", "ville (bureau)", "ciudad de trabajo", "città (uff.)",
     "werkadres, plaats"});
// Two of these names are German. Planner::Find takes the first name in the list that the header
// has, so the order matters only for a header that has several of them.
const SourceColumn kOutlookBusinessState = Column(
    {"business state", "region geschäftlich", "bundesland/kanton geschäftlich", "dép/région (bureau)",
     "provincia o estado de trabajo", "provincia (uff.)", "werkadres, provincie"});
const SourceColumn kOutlookBusinessPostalCode = Column(
    {"business postal code", "postleitzahl geschäftlich", "code postal (bureau)", "código postal del trabajo",
     "cap (uff.)", "werkadres, postcode"});
const SourceColumn kOutlookBusinessCountry = Column(
    {"business country/region", "land/region geschäftlich", "pays/région (bureau)", "pays (bureau)",
     "país o región del trabajo", "paese/area geografica (uff.)", "land/regio (werk)"});
const SourceColumn kOutlookCategories =
    Column({"categories", "kategorien", "catégories", "categorías", "categorie", "categorieën", "categorien"});

// Built from kBookFieldNames, so that recognition and fields follow that list without further
// changes here.
CsvSource Ours()
{
    CsvSource source{"ours", "our own columns", nullptr, 0, {}, {}};
    for (std::size_t f = 0; f < kBookFieldCount; ++f) {
        // Each name is a group of its own, and every group must be met, so one missing column is
        // enough for the header not to be recognised.
        source.recognition.allOf.push_back({Column({kBookFieldNames[f]})});
        source.fields[f] = {One(Column({kBookFieldNames[f]}))};
    }
    // Makes PlanCsvSource refuse a header that lacks one of the columns; for a source without this
    // flag the field would just stay empty.
    source.everyColumn = true;
    source.helpRecognised = "all of the columns above";
    return source;
}

CsvSource Outlook()
{
    // The 3 is the rank, which puts Outlook after Google (1) and Thunderbird (2). A header with
    // "Group Membership", "E-mail Address" and "First Name" meets both Google's and Outlook's rule
    // and is taken as Google's.
    CsvSource source{"outlook", "Outlook's contacts export", "Outlook", 3, {}, {}};
    // Within a group any one column will do, but both groups must be met: a fax or e-mail column
    // alone is not enough without a first or last name.
    source.recognition.allOf = {{kOutlookEmailAddress, kOutlookBusinessFax, kOutlookHomeFax, kOutlookOtherFax}, {kOutlookFirstName, kOutlookLastName}};
    // The company stands in as the name for a record whose three name columns are all empty. The
    // choice is made for each record, not once for the header.
    source.fields[kName] = {Joined({{kOutlookFirstName}, {kOutlookMiddleName}, {kOutlookLastName}}, u" "), One(kOutlookCompany)};
    source.fields[kCompany] = {One(kOutlookCompany)};
    source.fields[kDepartment] = {One(kOutlookDepartment)};
    source.fields[kPhone] = {One(kOutlookBusinessPhone)};
    source.fields[kFax] = {One(kOutlookBusinessFax), One(kOutlookHomeFax), One(kOutlookOtherFax)};
    source.fields[kEmail] = {One(kOutlookEmailAddress)};
    // State and postal code share a part, so a space joins them while ", " joins the rest: "Main
    // St 1, Berlin, BE 10115, Germany".
    source.fields[kAddress] = {Joined(
        {{kOutlookBusinessStreet}, {kOutlookBusinessCity}, {kOutlookBusinessState, kOutlookBusinessPostalCode}, {kOutlookBusinessCountry}}, u", ")};
    source.fields[kGroups] = {One(kOutlookCategories)};
    source.shortRecords = true;
    // Help texts are written by hand, so a change to the recognition or fields above needs the
    // same change here and in helpFields.
    source.helpRecognised = "\"E-mail Address\", \"Business Fax\", \"Home Fax\" or \"Other\n"
                            "Fax\", with \"First Name\" or \"Last Name\"; or the same\n"
                            "columns as a German, French, Spanish, Italian or Dutch\n"
                            "Outlook names them (\"E-Mail-Adresse\", \"Fax geschäftlich\",\n"
                            "\"Vorname\", \"Nachname\", ...)";
    source.helpFields = "name: First Name Middle Name Last Name, else Company;\n"
                        "company: Company; department: Department; phone: Business\n"
                        "Phone; fax: Business Fax, else Home Fax, else Other Fax;\n"
                        "email: E-mail Address; address: Business Street, Business\n"
                        "City, Business State Business Postal Code, Business\n"
                        "Country/Region; groups: Categories, separated by \";\";\n"
                        "a translated export's columns count as their English\n"
                        "ones (\"Fax geschäftlich\", \"Télécopie (bureau)\", \"Fax\n"
                        "(uff.)\", \"Fax op werk\" as Business Fax)";
    return source;
}

CsvSource Google()
{
    CsvSource source{"google", "Google Contacts' export", "Google Contacts", 1, {}, {}};
    source.recognition.allOf = {{Column({"group membership"})}};
    // Tried when the "group membership" rule fails; either one is enough.
    source.recognition.alsoWhen = HasGoogleNumberedColumns;
    source.fields[kName] = {One(Column({"name"})),
                            Joined({{Column({"first name"})}, {Column({"middle name"})}, {Column({"last name"})}}, u" ")};
    // Two spellings as two alternatives, not two names of one column: if a header has both, the
    // second still fills in where the first is empty in a record.
    source.fields[kCompany] = {One(Column({"organization 1 - name"})), One(Column({"organization name"}))};
    source.fields[kDepartment] = {One(Column({"organization 1 - department"})),
                                  One(Column({"organization department"}))};
    source.fields[kEmail] = {One(Column({"e-mail 1 - value"}))};
    source.fields[kAddress] = {One(Column({"address 1 - formatted"}))};
    source.fields[kGroups] = {One(Column({"group membership"})), One(Column({"labels"}))};
    // kPhone and kFax get no alternatives above, because which "Phone N" holds them depends on the
    // types in each record. This flag has PlanCsvSource collect the pairs and MapSourceFields
    // choose among them.
    source.googlePhones = true;
    source.firstOfValues = true;
    source.shortRecords = true;
    source.groupSplit = GroupSplit::googleMembership;
    source.helpRecognised = "\"Group Membership\", a \"Phone N - Type\" (or \"- Label\")\n"
                            "with its \"Phone N - Value\", or \"E-mail N - Value\"";
    source.helpFields = "name: Name, else First Name Middle Name Last Name;\n"
                        "company: Organization 1 - Name (or Organization Name);\n"
                        "department: Organization 1 - Department (or\n"
                        "Organization Department); phone: the\n"
                        "first \"Phone N\" of type Work, else of a type without\n"
                        "\"Fax\"; fax: type Work Fax, else Home Fax, else any type\n"
                        "holding \"Fax\"; email: E-mail 1 - Value; address: Address\n"
                        "1 - Formatted; groups: Group Membership (or Labels),\n"
                        "separated by\n"
                        "\" ::: \", without Google's own groups (\"* myContacts\");\n"
                        "a field of several values \" ::: \" gives its first";
    return source;
}

CsvSource Thunderbird()
{
    CsvSource source{"thunderbird", "Thunderbird's export", "Thunderbird", 2, {}, {}};
    // Two groups of one column each, so both columns are required.
    source.recognition.allOf = {{Column({"display name"})}, {Column({"primary email"})}};
    source.fields[kName] = {One(Column({"display name"})),
                            Joined({{Column({"first name"})}, {Column({"last name"})}}, u" ")};
    source.fields[kCompany] = {One(Column({"organization"}))};
    source.fields[kDepartment] = {One(Column({"department"}))};
    source.fields[kPhone] = {One(Column({"work phone"}))};
    source.fields[kFax] = {One(Column({"fax number"}))};
    source.fields[kEmail] = {One(Column({"primary email"}))};
    // kGroups is given no alternative, so the groups of this source come out empty.
    source.fields[kAddress] = {Joined({{Column({"work address"})},
                                       {Column({"work address 2"})},
                                       {Column({"work city"})},
                                       {Column({"work state"}), Column({"work zipcode"})},
                                       {Column({"work country"})}},
                                      u", ")};
    source.shortRecords = true;
    source.helpRecognised = "\"Display Name\" and \"Primary Email\"";
    source.helpFields = "name: Display Name, else First Name Last Name; company:\n"
                        "Organization; department: Department; phone: Work Phone;\n"
                        "fax: Fax Number; email: Primary Email; address: Work\n"
                        "Address, Work Address 2, Work City, Work State Work\n"
                        "ZipCode, Work Country; no groups";
    return source;
}

// The cards' rows hold our own columns, the groups one name a line.
CsvSource Vcard()
{
    // Starts as a copy of our own source, so the fields and everyColumn carry over; what differs
    // is set below.
    CsvSource source = Ours();
    source.name = "vcard";
    source.title = "a vCard file";
    // A negative rank keeps this source out of RecognizeCsvSource. It has the same columns as our
    // own, so a header could not tell the two apart.
    source.rank = -1;
    source.recognition = {};
    // The mark by which VcardSource finds this entry.
    source.cards = true;
    source.groupSplit = GroupSplit::lines;
    source.helpRecognised = nullptr;
    source.helpFields = "name: FN, else N as Given Additional Family; company: ORG,\n"
                        "first component; department: ORG, second component;\n"
                        "phone: the first TEL without type FAX (WORK first); fax:\n"
                        "the first TEL of types FAX and WORK, else of FAX and\n"
                        "HOME, else of FAX (\"tel:\" dropped); email: the first\n"
                        "EMAIL; address: the first ADR (WORK first): street,\n"
                        "locality, region postal code, country; groups:\n"
                        "CATEGORIES, separated by \",\", without the groups Android\n"
                        "and Google put every contact in (\"My Contacts\",\n"
                        "\"Starred in Android\", \"myContacts\", \"starred\"); other\n"
                        "properties ignored";
    return source;
}

bool HasAny(const HeaderKeys& header, const std::vector<SourceColumn>& columns)
{
    for (const SourceColumn& column : columns)
        for (const std::string& name : column)
            if (header.Has(name))
                return true;
    return false;
}

// True when each group of allOf has a column in the header, or else when alsoWhen accepts the
// header.
bool Recognises(const CsvSource& source, const HeaderKeys& header)
{
    const SourceRecognition& rule = source.recognition;
    // std::all_of is true for an empty list, so without this test a source with no rule would
    // match any header.
    if (!rule.allOf.empty() &&
        std::all_of(rule.allOf.begin(), rule.allOf.end(),
                    [&](const std::vector<SourceColumn>& group) { return HasAny(header, group); }))
        return true;
    return rule.alsoWhen != nullptr && rule.alsoWhen(header);
}

} // namespace

// Built at the first call and not changed afterwards, so references and pointers to its entries,
// such as SourcePlan::source, stay valid. It copies the column constants above, so it must not be
// called from another file's static initialiser, which may run before theirs.
const std::vector<CsvSource>& CsvSources()
{
    // Our own source must stay first, because OurCsvSource takes the front. The order is also the
    // one in which the names are listed to users; recognition goes by rank instead.
    static const std::vector<CsvSource> sources = {Ours(), Outlook(), Google(), Thunderbird(), Vcard()};
    return sources;
}

const CsvSource& OurCsvSource()
{
    return CsvSources().front();
}

const CsvSource& VcardSource()
{
    for (const CsvSource& source : CsvSources())
        if (source.cards)
            return source;
    return OurCsvSource();
}

// Ignores case and outer spaces in `name`. Gives nullptr for an unknown name, which callers must
// test.
const CsvSource* CsvSourceNamed(const std::string& name)
{
    for (const CsvSource& source : CsvSources())
        if (Lowered(Trimmed(name)) == source.name)
            return &source;
    return nullptr;
}

namespace {

// "a, b or c"
std::string Listed(const std::vector<std::string>& items)
{
    std::string text;
    // The test for the first item precedes the one for the last, so a single item gets no " or ":
    // one gives "a", two "a or b", three "a, b or c".
    for (std::size_t i = 0; i < items.size(); ++i)
        text += (i == 0 ? "" : i + 1 == items.size() ? " or " : ", ") + items[i];
    return text;
}

} // namespace

// With nullptr the names read as prose, "ours, outlook, google, thunderbird or vcard"; with "|"
// they give "ours|outlook|google|thunderbird|vcard".
std::string CsvSourceNames(const char* between)
{
    std::vector<std::string> names;
    for (const CsvSource& source : CsvSources())
        names.push_back(source.name);
    if (between == nullptr)
        return Listed(names);
    std::string text;
    for (const std::string& name : names)
        text += (text.empty() ? "" : between) + name;
    return text;
}

// Only sources with exportOf set are named, which leaves out our own columns and vCard. The table
// gives "an Outlook, Google Contacts or Thunderbird".
std::string RecognisedExportNames()
{
    std::vector<std::string> names;
    for (const CsvSource& source : CsvSources())
        if (source.exportOf != nullptr)
            names.push_back(source.exportOf);
    if (names.empty())
        return std::string();
    // The article follows the first name's first letter, so it stays right if the table's order
    // changes. The return above ensures that there is a first name.
    const bool vowel = std::string("AEIOUaeiou").find(names[0][0]) != std::string::npos;
    return (vowel ? "an " : "a ") + Listed(names);
}

// An unrecognised header falls back to our own source. As that one needs every column,
// PlanCsvSource then names the first column that is missing.
const CsvSource& RecognizeCsvSource(const std::vector<std::string>& header)
{
    const HeaderKeys keys(header);
    std::vector<const CsvSource*> ranked;
    for (const CsvSource& source : CsvSources())
        if (source.rank >= 0)
            ranked.push_back(&source);
    // Stable, so sources of equal rank would be tried in the table's order.
    std::stable_sort(ranked.begin(), ranked.end(),
                     [](const CsvSource* a, const CsvSource* b) { return a->rank < b->rank; });
    for (const CsvSource* source : ranked)
        if (Recognises(*source, keys))
            return *source;
    return OurCsvSource();
}

namespace {

// Builds a plan from column names; a name the header lacks is left out.
class Planner {
public:
    Planner(const HeaderKeys& header, SourcePlan& plan) : header_(header), plan_(plan)
    {
        // One flag for each header column, so that Use can index it by any place that Find gives.
        plan_.used.assign(header.keys.size(), false);
    }

    // The place of the first of the column's names that the header has;
    // SIZE_MAX when it has none; false when it names that one twice.
    bool Find(const SourceColumn& column, std::size_t& place)
    {
        // The search ends at the first name the header has; a later name of the same column is not
        // looked at, even if it is there twice.
        for (const std::string& name : column) {
            std::size_t second = SIZE_MAX;
            if (!header_.Find(name, place, second)) {
                // The second of two places is at least 1, so a twice_ of 0 can stand for "no
                // double met". A later double overwrites an earlier one.
                twice_ = second;
                twiceName_ = name;
                return false;
            }
            if (place != SIZE_MAX)
                return true;
        }
        return true;
    }

    void Use(std::size_t place)
    {
        // Several alternatives may use one column, as Outlook's company serves both name and
        // company; it is counted once.
        if (!plan_.used[place])
            ++plan_.columnsFound;
        plan_.used[place] = true;
    }

    // One alternative: its parts' columns as the header places them.
    bool Add(BookField field, const SourceAlternative& spec)
    {
        FieldAlternative alternative;
        alternative.separator = spec.separator;
        for (const auto& part : spec.parts) {
            std::vector<std::size_t> places;
            for (const SourceColumn& column : part) {
                std::size_t place = 0;
                if (!Find(column, place))
                    return false;
                if (place == SIZE_MAX)
                    continue;
                places.push_back(place);
                Use(place);
            }
            // Parts and alternatives without a column are dropped, so each alternative in the plan
            // has at least one part and each part at least one place. MapField reads parts[0][0]
            // and counts on this.
            if (!places.empty())
                alternative.parts.push_back(places);
        }
        if (!alternative.parts.empty())
            plan_.fields[field].push_back(alternative);
        return true;
    }

    std::size_t twice() const { return twice_; }
    const std::string& twiceName() const { return twiceName_; }

private:
    const HeaderKeys& header_;
    SourcePlan& plan_;
    std::size_t twice_ = 0;
    std::string twiceName_;
};

// True, with the place and message, when the planner met a column named twice.
bool NamedTwice(const Planner& planner, std::size_t& column, std::string& columnName, std::string& message)
{
    if (planner.twice() == 0)
        return false;
    // From a place counted from 0 to a column counted from 1.
    column = planner.twice() + 1;
    columnName = planner.twiceName();
    message = "the column is named twice in the header";
    return true;
}

// The phone pairs in their numbers' order.
void PlanPhonePairs(const HeaderKeys& header, Planner& planner, SourcePlan& plan)
{
    std::vector<std::pair<std::size_t, PhonePair>> pairs;
    for (std::size_t i = 0; i < header.keys.size(); ++i) {
        std::size_t number = 0, value = 0;
        if (!PhoneTypeColumn(header.keys[i], number))
            continue;
        // A type column without its value column is skipped and not marked as used. If the value
        // column is there twice, Find has noted it in the planner, and PlanCsvSource refuses the
        // header afterwards.
        if (!planner.Find({PhoneValueKey(number)}, value) || value == SIZE_MAX)
            continue;
        pairs.push_back({number, {i, value}});
        planner.Use(i);
        planner.Use(value);
    }
    // GooglePhoneValue takes the first pair that fits, so "Phone 1" must precede "Phone 2" even
    // where the header has them the other way round. Type and label columns of one number keep the
    // header's order.
    std::stable_sort(pairs.begin(), pairs.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& pair : pairs)
        plan.phonePairs.push_back(pair.second);
}

} // namespace

// On false, `column` (from 1), `columnName` and `message` describe the problem. The plan may be
// partly filled then and is not to be used.
bool PlanCsvSource(const CsvSource& source, const std::vector<std::string>& header, SourcePlan& plan,
                   std::size_t& column, std::string& columnName, std::string& message)
{
    // Cleared before the Planner is made, since the Planner sizes plan.used in its constructor and
    // adds to the plan from then on.
    plan = SourcePlan{};
    plan.source = &source;
    plan.firstOfValues = source.firstOfValues;
    plan.shortRecords = source.shortRecords;
    plan.groupSplit = source.groupSplit;
    const HeaderKeys keys(header);
    Planner planner(keys, plan);
    for (std::size_t f = 0; f < kBookFieldCount; ++f) {
        for (const SourceAlternative& alternative : source.fields[f]) {
            if (!source.everyColumn) {
                // The result can be dropped: a missing column is allowed here, and the planner
                // remembers a double for the NamedTwice call after the loops.
                planner.Add(static_cast<BookField>(f), alternative);
                continue;
            }
            // Every column must be there: the first missing one is the error.
            std::size_t place = 0;
            // The first column of the first part is all there is, because a source with
            // everyColumn builds its alternatives with One.
            if (!planner.Find(alternative.parts[0][0], place)) {
                NamedTwice(planner, column, columnName, message);
                return false;
            }
            if (place == SIZE_MAX) {
                // A missing column has no place of its own, so the one after the header's last is
                // given.
                column = header.size() + 1;
                columnName = alternative.parts[0][0][0];
                message = "the header has no column \"" + columnName + "\"";
                return false;
            }
            planner.Add(static_cast<BookField>(f), alternative);
        }
    }
    if (source.googlePhones)
        PlanPhonePairs(keys, planner, plan);
    // Comes before the test for no columns: a doubled column is not counted in columnsFound, so a
    // header with nothing else of use would otherwise get the wrong message.
    if (NamedTwice(planner, column, columnName, message))
        return false;
    if (plan.columnsFound == 0 && !source.everyColumn) {
        // 0 because the error concerns the whole header and no single column.
        column = 0;
        columnName.clear();
        message = std::string("the header has none of the columns of ") + source.title + " (--format " +
                  source.name + "): nothing would be imported";
        return false;
    }
    return true;
}

// Splits "name=First Name+Last Name,fax=Fax" into the field name with two columns and the field
// fax with one. A "," or "+" cannot be part of a column name here, but a "=" after the first one
// can. On false `pairs` may hold the pairs read before the bad one.
bool ParseColumnMap(const std::string& map, std::vector<std::pair<BookField, std::vector<std::string>>>& pairs,
                    std::string& message)
{
    pairs.clear();
    std::array<bool, kBookFieldCount> mapped = {};
    std::size_t start = 0;
    // "<=" gives the empty piece after a last "," a turn as well, so "fax=Fax," is refused, as is
    // an empty map.
    while (start <= map.size()) {
        const std::size_t end = std::min(map.find(',', start), map.size());
        const std::string pair = map.substr(start, end - start);
        start = end + 1;
        const std::size_t equals = pair.find('=');
        const std::string fieldName = HeaderKey(pair.substr(0, equals));
        std::size_t field = kBookFieldCount;
        for (std::size_t f = 0; f < kBookFieldCount; ++f)
            if (fieldName == kBookFieldNames[f])
                field = f;
        std::vector<std::string> columns;
        bool emptyColumn = equals == std::string::npos;
        // Without a "=" the start lies past the end and the loop does not run; emptyColumn is
        // already true. For "fax=" the start equals the size, so one turn finds the empty name,
        // and so does the piece after the "+" in "fax=A+".
        for (std::size_t at = equals == std::string::npos ? pair.size() + 1 : equals + 1; at <= pair.size();) {
            const std::size_t plus = std::min(pair.find('+', at), pair.size());
            const std::string name = Trimmed(pair.substr(at, plus - at));
            emptyColumn = emptyColumn || name.empty();
            columns.push_back(name);
            at = plus + 1;
        }
        if (field == kBookFieldCount || emptyColumn) {
            message = "--map takes FIELD=COLUMN pairs separated by \",\" (COLUMN+COLUMN joins columns), FIELD one "
                      "of name, company, department, phone, fax, email, address, groups; not \"" + pair + "\"";
            return false;
        }
        if (mapped[field]) {
            message = std::string("--map names the field ") + kBookFieldNames[field] + " twice";
            return false;
        }
        mapped[field] = true;
        pairs.emplace_back(static_cast<BookField>(field), columns);
    }
    return true;
}

bool PlanMappedColumns(const std::vector<std::string>& header, const std::string& map, SourcePlan& plan,
                       std::size_t& column, std::string& columnName, std::string& message)
{
    plan = SourcePlan{};
    plan.source = &OurCsvSource();
    // The source is our own, but the columns come from the map, so everyColumn plays no part here
    // and fields that the map leaves out stay empty.
    plan.shortRecords = true;
    const HeaderKeys keys(header);
    Planner planner(keys, plan);
    std::vector<std::pair<BookField, std::vector<std::string>>> pairs;
    // A malformed map sets only `message`; `column` and `columnName` keep what the caller had in
    // them.
    if (!ParseColumnMap(map, pairs, message))
        return false;
    for (const auto& [field, names] : pairs) {
        SourceAlternative alternative;
        // All the columns go into this one part, so their texts are joined by a space: "First
        // Name+Last Name" gives "Ann Lee".
        alternative.parts.emplace_back();
        for (const std::string& name : names) {
            std::size_t place = 0;
            // Looked up before Add, which would leave out a missing column silently. The message
            // shows the name as typed, while the search uses its HeaderKey form.
            if (!planner.Find({HeaderKey(name)}, place)) {
                NamedTwice(planner, column, columnName, message);
                return false;
            }
            if (place == SIZE_MAX) {
                column = header.size() + 1;
                columnName = name;
                message = "the header has no column \"" + name + "\" (--map " + kBookFieldNames[field] + ")";
                return false;
            }
            alternative.parts[0].push_back({HeaderKey(name)});
        }
        planner.Add(field, alternative);
    }
    return !NamedTwice(planner, column, columnName, message);
}

namespace {

// True for an empty text too; only the plain space counts as blank.
bool Blank(const std::u16string& text)
{
    return text.find_first_not_of(u' ') == std::u16string::npos;
}

// Google gives several values of one field separated by " ::: ": the first.
std::u16string FirstOfValues(const std::u16string& text)
{
    // "a ::: b" gives "a". Without a separator find gives npos, and the whole text is kept,
    // trimmed.
    return Trimmed16(text.substr(0, text.find(u" ::: ")));
}

// Takes the first alternative with more than spaces in it. `texts` is indexed without a check, so
// it needs an entry for each column of the header, even if the record is shorter.
MappedField MapField(const std::vector<FieldAlternative>& alternatives, const std::vector<std::u16string>& texts)
{
    MappedField mapped;
    // Even an empty field gets a place, that of its first possible column, when the plan has one
    // for it.
    if (!alternatives.empty())
        mapped.place = alternatives[0].parts[0][0];
    bool blankKept = false;
    for (const FieldAlternative& alternative : alternatives) {
        const bool joins = alternative.parts.size() > 1 || alternative.parts[0].size() > 1;
        std::u16string joined;
        std::size_t from = SIZE_MAX;
        std::vector<std::size_t> breaks;
        for (const std::vector<std::size_t>& part : alternative.parts) {
            std::u16string partText;
            for (const std::size_t place : part) {
                // Only joined texts are trimmed, so that the spaces around them don't add to the
                // separators; a column taken alone keeps its text as it is.
                const std::u16string text = joins ? Trimmed16(texts[place]) : texts[place];
                if (text.empty())
                    continue;
                // The place given for a joined text is that of its first column that isn't empty.
                if (from == SIZE_MAX)
                    from = place;
                partText += (partText.empty() ? u"" : u" ") + text;
            }
            if (partText.empty())
                continue;
            if (!joined.empty()) {
                // Each break is the offset in the joined text where a separator starts. "Main St
                // 1, Berlin, BE 10115" has breaks 9 and 17.
                breaks.push_back(joined.size());
                joined += alternative.separator;
            }
            joined += partText;
        }
        if (!Blank(joined))
            return {joined, from, joins, breaks};
        // Only spaces: a later alternative with text wins over it.
        if (!joined.empty() && !blankKept) {
            // The first text of only spaces is kept in case no alternative has more, so the result
            // differs from that of an empty field.
            mapped = {joined, from, joins, breaks};
            blankKept = true;
        }
    }
    return mapped;
}

// Brings a type to the form GooglePhoneValue compares: "* Work Fax " becomes "work fax". Only A to
// Z are lowered.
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

std::array<MappedField, kBookFieldCount> MapSourceFields(const SourcePlan& plan,
                                                         const std::vector<std::u16string>& texts)
{
    std::array<MappedField, kBookFieldCount> fields;
    for (std::size_t f = 0; f < kBookFieldCount; ++f)
        fields[f] = MapField(plan.fields[f], texts);
    if (plan.source != nullptr && plan.source->googlePhones) {
        // Replaces what MapField gave for these two fields. When no pair fits, the text stays
        // empty, but the place points at the first pair's value column.
        for (const BookField f : {kPhone, kFax}) {
            const std::size_t value = GooglePhoneValue(plan.phonePairs, texts, f == kFax);
            if (value != SIZE_MAX)
                fields[f] = {texts[value], value, false, {}};
            else if (!plan.phonePairs.empty())
                fields[f].place = plan.phonePairs[0].value;
        }
    }
    if (plan.firstOfValues) {
        // Stops before kGroups, since a contact may be in several groups and all of them are
        // wanted; plan.groupSplit tells how they are separated.
        for (std::size_t f = 0; f < kGroups; ++f) {
            const std::u16string value = FirstOfValues(fields[f].text);
            // The breaks are offsets into the old text, so they no longer hold once it has been
            // cut or trimmed.
            if (value != fields[f].text)
                fields[f].breaks.clear();
            fields[f].text = value;
        }
    }
    return fields;
}

// Gives the column of the chosen value, or SIZE_MAX when no pair fits. Fax prefers "work fax",
// then "home fax", then any type holding "fax"; phone prefers "work", then any type without "fax".
std::size_t GooglePhoneValue(const std::vector<PhonePair>& pairs, const std::vector<std::u16string>& texts, bool fax)
{
    std::vector<std::u16string> types;
    types.reserve(pairs.size());
    for (const PhonePair& pair : pairs)
        types.push_back(TypeKey(texts[pair.type]));
    const auto isFax = [](const std::u16string& type) { return type.find(u"fax") != std::u16string::npos; };
    const auto choose = [&](bool blankToo) {
        const auto first = [&](auto&& wanted) -> std::size_t {
            for (std::size_t i = 0; i < pairs.size(); ++i) {
                const std::u16string& value = texts[pairs[i].value];
                // types[i] belongs to pairs[i]; empty values are passed over, so a "Work" pair
                // without a number does not hide a filled "Mobile" one.
                if (!value.empty() && (blankToo || !Blank(value)) && wanted(types[i]))
                    return pairs[i].value;
            }
            return SIZE_MAX;
        };
        std::size_t found = SIZE_MAX;
        if (fax) {
            found = first([](const std::u16string& type) { return type == u"work fax"; });
            if (found == SIZE_MAX)
                found = first([](const std::u16string& type) { return type == u"home fax"; });
            if (found == SIZE_MAX)
                found = first(isFax);
        } else {
            found = first([](const std::u16string& type) { return type == u"work"; });
            // An empty type holds no "fax" either, so a number without a type can be the phone but
            // never the fax.
            if (found == SIZE_MAX)
                found = first([&](const std::u16string& type) { return !isFax(type); });
        }
        return found;
    };
    // All the preferences are gone through for values with text before values of only spaces are
    // considered: a "home fax" with a number wins over a "work fax" holding just spaces.
    const std::size_t found = choose(false);
    return found != SIZE_MAX ? found : choose(true);
}
