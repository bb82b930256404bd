// A cover sheet template file, as INI text, through the reading of a style
// and the layout of the cover sheet drawn from it.
//
// Input: the template text, then (read from the end) the style number, the
// cover record's switches and page, the text measurer's sizes and the
// destination list's make-up.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "faxsheet/base/decimal_number.h"
#include "faxsheet/cover/cover_layout.h"
#include "faxsheet/cover/cover_template.h"
#include "tests/fuzz/fuzz_check.h"
#include "tests/native/test_records.h"

namespace {

using testing_records::Group;
using testing_records::User;

// An initialization file: "[SECTION]" lines, then "KEY=VALUE" lines; ";"
// starts a comment line. Names
// compare without regard to ASCII case and the first of equal keys counts,
// as the profile functions do. Bytes stand for the code units of their value.
struct TemplateFile {
    struct Entry {
        std::string section, key, value;
    };
    std::vector<Entry> entries;
    // Maps a section and key name to a position in entries. It is built once, at the end of the
    // constructor, so entries added later would not be found.
    std::map<std::string, std::size_t> index;
    bool fillsWithoutTerminator = false;  // a text that does not fit fills the whole buffer

    static std::string Trim(const std::string& text)
    {
        const std::size_t first = text.find_first_not_of(" \t");
        if (first == std::string::npos)
            return "";
        return text.substr(first, text.find_last_not_of(" \t") - first + 1);
    }
    explicit TemplateFile(const std::string& text)
    {
        std::string section;
        std::size_t at = 0;
        // Each pass moves past one line end, and the loop stops once at is beyond the size. "\r\n"
        // counts as two ends; the empty line between them holds no "=" and adds nothing.
        while (at <= text.size()) {
            std::size_t end = text.find_first_of("\r\n", at);
            if (end == std::string::npos)
                end = text.size();
            const std::string line = Trim(text.substr(at, end - at));
            at = end + 1;
            if (!line.empty() && line.front() == ';')
                continue;
            if (!line.empty() && line.front() == '[') {
                const std::size_t close = line.find(']');
                // The name starts after the bracket, so its length is close - 1: "[STYLE1]x" gives
                // "STYLE1". Without a closing bracket the rest of the line is the name.
                section = line.substr(1, close == std::string::npos ? std::string::npos : close - 1);
                continue;
            }
            const std::size_t equals = line.find('=');
            // Only the first "=" divides the line, so "A=B=C" has key "A" and value "B=C". Keys
            // before any section line are filed under an empty section name.
            if (equals != std::string::npos)
                entries.push_back({section, Trim(line.substr(0, equals)), Trim(line.substr(equals + 1))});
        }
        for (std::size_t i = 0; i < entries.size(); ++i)
            index.emplace(Name(entries[i].section, entries[i].key), i);  // the first of equal keys stays
    }
    // "SECTION" NUL "KEY", upper-cased: the profile functions ignore ASCII case.
    static std::string Name(const std::string& section, const std::string& key)
    {
        // The NUL between the parts keeps section "AB" with key "C" apart from section "A" with
        // key "BC".
        std::string name = section + '\0' + key;
        for (char& c : name)
            c = c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c;
        return name;
    }
    static std::string Narrow(const char16_t* text)
    {
        std::string narrow;
        for (; *text != 0; ++text)
            narrow.push_back(*text < 0x100 ? static_cast<char>(*text) : '?');
        return narrow;
    }
    // A missing key gives null, while a key with nothing after "=" gives an empty string; the
    // callers treat the two differently. The pointer leads into entries and holds only while that
    // vector is unchanged.
    const std::string* Find(const char16_t* section, const char16_t* key) const
    {
        const auto found = index.find(Name(Narrow(section), Narrow(key)));
        return found == index.end() ? nullptr : &entries[found->second].value;
    }
    static std::int32_t ReadNumber(void* context, const char16_t* section, const char16_t* key, std::int32_t fallback)
    {
        const std::string* value = static_cast<TemplateFile*>(context)->Find(section, key);
        // The fallback is for a missing key only. A value that is present goes to the parser even
        // when it is empty or not a number.
        return value == nullptr ? fallback : ParseLeadingInteger(value->c_str());
    }
    static void ReadText(void* context, const char16_t* section, const char16_t* key, const char16_t* fallback,
                         char16_t* text, std::size_t units)
    {
        const auto* file = static_cast<TemplateFile*>(context);
        const std::string* found = file->Find(section, key);
        const std::u16string value = found == nullptr ? std::u16string(fallback) : Wide(*found);
        // Asked to put "ABCDEF" into 4 units, this writes "ABC" and a NUL, or "ABCD" with no NUL
        // when fillsWithoutTerminator is set. The caller must pass at least 1 unit, since units -
        // 1 would wrap at 0.
        const std::size_t room = file->fillsWithoutTerminator ? units : units - 1;
        const std::size_t length = std::min(value.size(), room);
        std::memcpy(text, value.data(), length * sizeof(char16_t));
        if (length < units)
            text[length] = 0;
    }
    static std::u16string Wide(const std::string& text)
    {
        std::u16string wide;
        // Going through unsigned char keeps bytes from 0x80 up in range: 0xE9 becomes 0x00E9,
        // where a signed char would be extended to 0xFFE9.
        for (unsigned char c : text)
            wide.push_back(c);
        return wide;
    }
    // The source carries a plain pointer to this object as its context, so the file must outlive
    // it and must not be moved while it is in use.
    TemplateSource Source() { return {this, ReadNumber, ReadText}; }
};

std::u16string StyleSection(std::int32_t style)
{
    const std::string name = "STYLE" + std::to_string(style);
    return std::u16string(name.begin(), name.end());
}

// Works out the expected fields from the parsed entries directly, without the two callbacks, and
// compares them with what ReadCoverTemplate stored. A missing number counts as 0.
void CheckTemplate(const TemplateFile& file, std::int32_t style, const CoverTemplate& cover)
{
    const std::u16string section = StyleSection(style);
    auto number = [&](const char16_t* key) {
        const std::string* value = file.Find(section.c_str(), key);
        return value == nullptr ? 0 : ParseLeadingInteger(value->c_str());
    };
    FUZZ_CHECK(cover.lineCount >= 0 && cover.lineCount <= kMaxTemplateLines);
    const std::int32_t lines = number(u"LINE_COUNT");
    FUZZ_CHECK(cover.lineCount == (lines <= 0 ? 0 : std::min(lines, kMaxTemplateLines)));
    // Lines past the count must be all zeros, so nothing undefined is left in the unused part of
    // the array.
    for (std::int32_t i = cover.lineCount; i < kMaxTemplateLines; ++i) {
        const TemplateLine& line = cover.lines[i];
        FUZZ_CHECK(line.startX == 0 && line.startY == 0 && line.endX == 0 && line.endY == 0);
    }
    if (cover.lineCount > 0) {
        // Keys count lines from 1 and the array from 0. For a count of 3, "STYLE3" loses its first
        // 5 characters, which gives "LINE3_SY", compared with lines[2].
        const std::u16string last = u"LINE" + StyleSection(cover.lineCount).substr(5) + u"_SY";
        FUZZ_CHECK(cover.lines[cover.lineCount - 1].startY == number(last.c_str()));
    }

    const std::string* title = file.Find(section.c_str(), u"TITLE_STRING");
    std::u16string expected = title == nullptr ? u"FAX" : TemplateFile::Wide(*title);
    // The stored title must end at the first NUL or after kTemplateTextUnits - 1 units, whether or
    // not ReadText terminated the buffer. "FAX" replaces only a missing title; an empty one stays
    // empty.
    expected = expected.substr(0, expected.find(u'\0')).substr(0, kTemplateTextUnits - 1);
    FUZZ_CHECK(std::u16string(cover.title) == expected);

    const std::string* align = file.Find(section.c_str(), u"ALIGN");
    // The value is compared with case, unlike the key names: "center" does not centre the title.
    // When it is centred, TITLE_X is ignored and titleX must be 0.
    const bool centered = align != nullptr && std::string(align->c_str()) == "CENTER";
    FUZZ_CHECK(cover.centered == centered);
    FUZZ_CHECK(cover.titleX == (centered ? 0 : number(u"TITLE_X")));
    FUZZ_CHECK(cover.titleY == number(u"TITLE_Y"));
    FUZZ_CHECK(cover.titleFontSize == number(u"TITLE_FONTSIZE"));
    FUZZ_CHECK(cover.rectangle == (number(u"RECTANGLE") != 0));
}

struct Measure {
    std::int32_t unitWidth, height;
    static TextSize Of(void* context, const CoverFont&, const std::u16string& text)
    {
        const auto* measure = static_cast<const Measure*>(context);
        // The product is formed in 64 bits because unitWidth can be any 32-bit number, then
        // narrowed. A width of 12 and a text of 18 units give 216; the font has no influence.
        return {static_cast<std::int32_t>(static_cast<std::int64_t>(measure->unitWidth) *
                                          static_cast<std::int64_t>(text.size() % 1000)),
                measure->height};
    }
};

// The bound is 1048576 either way. Positions must stay within it however extreme the template's
// numbers or the measured sizes are.
bool Inside(std::int32_t coordinate)
{
    return coordinate >= -(1 << 20) && coordinate <= (1 << 20);
}

void CheckDrawing(const CoverDrawing& drawing, const CoverTemplate& cover, const CoverSheetSettings& settings)
{
    std::size_t lines = 0, boxes = 0, texts = 0;
    for (const CoverStep& step : drawing.steps) {
        switch (step.kind) {
        case CoverStepKind::Line:
            ++lines;
            FUZZ_CHECK(Inside(step.line.fromX) && Inside(step.line.fromY) && Inside(step.line.toX) &&
                       Inside(step.line.toY));
            break;
        case CoverStepKind::TitleBox:
            ++boxes;
            FUZZ_CHECK(Inside(step.box.left) && Inside(step.box.top) && Inside(step.box.right) &&
                       Inside(step.box.bottom));
            break;
        case CoverStepKind::Text:
            ++texts;
            FUZZ_CHECK(Inside(step.text.x) && Inside(step.text.y));
            FUZZ_CHECK(step.text.font.height >= -4096 && step.text.font.height <= 4096);
            break;
        }
    }
    // One line is drawn besides those of the template, so even a template without lines gives one.
    FUZZ_CHECK(lines == static_cast<std::size_t>(cover.lineCount) + 1);
    FUZZ_CHECK(boxes == (cover.rectangle ? 1u : 0u));
    FUZZ_CHECK(!drawing.steps.empty());
    // The box, when there is one, comes first and the title follows it. Index 1 exists then,
    // because the counts above already require a box and at least one line.
    const CoverStep& title = drawing.steps[cover.rectangle ? 1 : 0];
    FUZZ_CHECK(title.kind == CoverStepKind::Text && title.text.text == std::u16string(cover.title));
    // Counts the texts that do not depend on recipients: the title, one each for subject and date,
    // and seven for the sender, so 10 with everything on.
    const std::size_t fixed = 1 + (settings.subjectEnabled != 0) + (settings.dateTimeEnabled != 0) +
                              (settings.senderEnabled != 0 ? 7 : 0);
    // Must come before the subtraction below, which would wrap around in an unsigned type.
    FUZZ_CHECK(texts >= fixed);
    // The recipient block: "Receiver: All Users", or five texts a recipient.
    FUZZ_CHECK(texts - fixed <= 1 || (texts - fixed) % 5 == 0);
    const CanvasRect page = CanvasPageRect(settings.previewPageRect);
    FUZZ_CHECK(std::memcmp(&drawing.page, &page, sizeof page) == 0);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzedDataProvider input(data, size);
    // The provider takes numbers from the end of the input, so the order of these calls is the
    // input's format: moving or adding one changes what stored inputs mean. Half the choices give
    // a style from 1 to 9, the rest any 32-bit number.
    const std::int32_t style = input.ConsumeBool() ? input.ConsumeIntegralInRange(1, 9) : input.ConsumeIntegral<std::int32_t>();
    const bool fillsWithoutTerminator = input.ConsumeBool();

    auto settings = std::make_unique<CoverSheetSettings>();
    std::memset(settings.get(), 0, sizeof *settings);
    settings->subjectEnabled = input.ConsumeBool();
    settings->senderEnabled = input.ConsumeBool();
    settings->dateTimeEnabled = input.ConsumeBool();
    settings->destinationsEnabled = input.ConsumeBool();
    settings->showOnlyOneRecipient = input.ConsumeIntegralInRange<std::int16_t>(0, 2);
    // Any 16-bit value is allowed, so the page may be empty, inverted or negative.
    for (std::int16_t& side : settings->previewPageRect)
        side = input.ConsumeIntegral<std::int16_t>();
    // 17 characters and the NUL make 18 units, or 36 bytes.
    std::memcpy(settings->subject, u"Quarterly figures", 36);
    settings->sender = User(u"S1", u"Sender", u"+1 555 0100");

    Measure measure = {input.ConsumeIntegral<std::int32_t>(), input.ConsumeIntegral<std::int32_t>()};
    // Unrestricted sizes can be negative or huge; this switch replaces them with small, plausible
    // ones.
    if (input.ConsumeBool())
        measure = {input.ConsumeIntegralInRange(0, 12), input.ConsumeIntegralInRange(0, 20)};

    const std::vector<UserRecord> people = {User(u"U1", u"Ann", u"111"), User(u"U2", u"Bob", u"222"),
                                            User(u"U3", u"Cid", u"333")};
    const std::vector<GroupRecord> groups = {Group(u"Team", u"U1;U3;")};
    // These counts must not exceed the 3 people and 1 group above, since the layout is handed bare
    // pointers with them.
    const auto typedCount = input.ConsumeIntegralInRange<std::int16_t>(0, 3);
    const auto chosenCount = input.ConsumeIntegralInRange<std::int16_t>(0, 3);
    const auto groupCount = input.ConsumeIntegralInRange<std::int16_t>(0, 1);
    CoverInputs inputs = {};
    inputs.settings = settings.get();
    inputs.orientation = input.ConsumeIntegralInRange(0, 3);
    inputs.japanese = input.ConsumeBool();
    // A fixed time keeps the result dependent on the input alone.
    inputs.now = {2026, 12, 15, 9, 30, 0};
    inputs.destinations = {people.data(), people.size() * sizeof(UserRecord), chosenCount, people.data(), typedCount,
                           people.data(), 3, groups.data(), groupCount};
    // Chosen independently of the lists, so it can be negative or disagree with the number of
    // destinations given.
    inputs.recipientCount = input.ConsumeIntegral<std::int32_t>();

    // Has to be the last read from the provider, as it takes all the bytes that remain.
    TemplateFile file(input.ConsumeRemainingBytesAsString());
    file.fillsWithoutTerminator = fillsWithoutTerminator;
    auto cover = std::make_unique<CoverTemplate>();
    ReadCoverTemplate(file.Source(), style, *cover);
    // Comes before the layout because CheckDrawing takes the line count, the rectangle flag and
    // the title from this template as correct.
    CheckTemplate(file, style, *cover);
    // The file's own count of styles is read too, and any number is fine.
    ReadStyleCount(file.Source());

    const CoverDrawing drawing = LayoutCoverSheet(inputs, *cover, {&measure, Measure::Of});
    CheckDrawing(drawing, *cover, *settings);
    return 0;
}
