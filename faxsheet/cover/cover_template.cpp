/*
 * Turns the template's keys into a CoverTemplate, asking a TemplateSource for one value at a time.
 * ReadCoverTemplate builds the section and key names with FormatName, and a key the source lacks
 * falls back to a default, so a style without a section gives a left-aligned "FAX" title and no
 * lines.
 */
#include "faxsheet/cover/cover_template.h"

#include <cstring>

namespace {

constexpr std::size_t kNameUnits = 32;

// `prefix` + the decimal number + `suffix`, NUL-terminated.
void FormatName(char16_t (&name)[kNameUnits], const char16_t* prefix, std::int32_t number, const char16_t* suffix)
{
    std::size_t at = 0;
    for (; *prefix != 0 && at + 1 < kNameUnits; ++prefix)
        name[at++] = *prefix;
    // Widened to 64 bits because the lowest 32-bit number has no positive counterpart in 32 bits.
    std::int64_t value = number;
    if (value < 0 && at + 1 < kNameUnits) {
        name[at++] = u'-';
        value = -value;
    }
    char16_t digits[24];
    std::size_t count = 0;
    // Digits come out last first, 12 as '2' then '1', and are copied back in reverse; the do loop
    // lets 0 yield one digit.
    do {
        digits[count++] = static_cast<char16_t>(u'0' + value % 10);
        value /= 10;
    } while (value != 0);
    while (count > 0 && at + 1 < kNameUnits)
        name[at++] = digits[--count];
    for (; *suffix != 0 && at + 1 < kNameUnits; ++suffix)
        name[at++] = *suffix;
    name[at] = 0;
}

bool IsExactly(const char16_t* text, const char16_t* expected)
{
    for (; *text != 0 && *text == *expected; ++text, ++expected) {
    }
    return *text == 0 && *expected == 0;
}

} // namespace

std::int32_t ReadStyleCount(const TemplateSource& source)
{
    return source.readNumber(source.context, u"DEFINE", u"COUNT", 0);
}

void ReadCoverTemplate(const TemplateSource& source, std::int32_t style, CoverTemplate& cover)
{
    // Leaves titleX at 0 for a centred title, whose "TITLE_X" is not read, and zeroes the lines
    // past lineCount.
    std::memset(&cover, 0, sizeof cover);
    void* context = source.context;
    cover.charset = static_cast<std::uint8_t>(source.readNumber(context, u"DEFINE", u"CHARSET", 0));

    char16_t section[kNameUnits];
    FormatName(section, u"STYLE", style, u"");
    cover.titleFontSize = source.readNumber(context, section, u"TITLE_FONTSIZE", 0);

    char16_t align[kTemplateTextUnits] = {};
    source.readText(context, section, u"ALIGN", u"LEFT", align, kTemplateTextUnits);
    // Ends the text here whatever the source wrote, since IsExactly runs up to a terminator.
    align[kTemplateTextUnits - 1] = 0;
    cover.centered = IsExactly(align, u"CENTER");
    if (!cover.centered)
        cover.titleX = source.readNumber(context, section, u"TITLE_X", 0);

    source.readText(context, section, u"TITLE_STRING", u"FAX", cover.title, kTemplateTextUnits);
    cover.title[kTemplateTextUnits - 1] = 0;
    cover.titleY = source.readNumber(context, section, u"TITLE_Y", 0);
    cover.rectangle = source.readNumber(context, section, u"RECTANGLE", 0) != 0;

    const std::int32_t lines = source.readNumber(context, section, u"LINE_COUNT", 0);
    // Keeps the count within the array: -3 becomes 0 and 1000 becomes 256.
    cover.lineCount = lines <= 0 ? 0 : lines > kMaxTemplateLines ? kMaxTemplateLines : lines;
    for (std::int32_t i = 0; i < cover.lineCount; ++i) {
        char16_t key[kNameUnits];
        TemplateLine& line = cover.lines[i];
        // Keys count from 1 and the array from 0, so "LINE1_SX" fills lines[0].
        FormatName(key, u"LINE", i + 1, u"_SX");
        line.startX = source.readNumber(context, section, key, 0);
        FormatName(key, u"LINE", i + 1, u"_SY");
        line.startY = source.readNumber(context, section, key, 0);
        FormatName(key, u"LINE", i + 1, u"_EX");
        line.endX = source.readNumber(context, section, key, 0);
        FormatName(key, u"LINE", i + 1, u"_EY");
        line.endY = source.readNumber(context, section, key, 0);
    }
}
