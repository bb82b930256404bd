/*
 * Converts between UTF-8 and UTF-16 one code point at a time. Both UTF-8 readers share
 * DecodeCharacter and differ in what they do with a fault: the strict one stops and reports it,
 * the lenient one writes U+FFFD and asks BrokenSequenceLength how far to skip. In the other
 * direction, PairStartsAt decides whether a surrogate is half of a pair or stands alone.
 */
#include "tools/common/utf_text.h"

#include "faxsheet/base/text_slots.h"

namespace {

constexpr char16_t kReplacement = 0xFFFD;

bool IsContinuation(unsigned char byte)
{
    return (byte & 0xC0) == 0x80;
}

// Expects a point no higher than U+10FFFF. Above U+FFFF the value less 0x10000 has 20 bits, ten
// for each surrogate: U+1F600 gives 0xF600, whose upper bits 0x3D make 0xD83D and whose lower bits
// 0x200 make 0xDE00.
void AppendCodePoint(std::u16string& out, char32_t point)
{
    if (point < 0x10000) {
        out.push_back(static_cast<char16_t>(point));
        return;
    }
    point -= 0x10000;
    out.push_back(static_cast<char16_t>(0xD800 + (point >> 10)));
    out.push_back(static_cast<char16_t>(0xDC00 + (point & 0x3FF)));
}

// Checks nothing, so callers must replace lone surrogates first. The lead byte takes the top bits
// and each later byte six more: U+20AC becomes E2 82 AC.
void AppendUtf8(std::string& out, char32_t point)
{
    if (point < 0x80) {
        out.push_back(static_cast<char>(point));
    } else if (point < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (point >> 6)));
        out.push_back(static_cast<char>(0x80 | (point & 0x3F)));
    } else if (point < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (point >> 12)));
        out.push_back(static_cast<char>(0x80 | ((point >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (point & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (point >> 18)));
        out.push_back(static_cast<char>(0x80 | ((point >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((point >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (point & 0x3F)));
    }
}

// One character of UTF-8 at `at`: its code point and length, or the reason it
// is none.
struct Utf8Character {
    char32_t point = 0;
    std::size_t length = 0;
    std::string fault;  // empty for a character
};

Utf8Character DecodeCharacter(std::string_view text, std::size_t at)
{
    // `length` stays 0 on every fault, so a caller must test `fault` before moving on by it, or it
    // would stay on the same byte.
    Utf8Character found;
    const auto lead = static_cast<unsigned char>(text[at]);
    if (lead < 0x80) {
        found.point = lead;
        found.length = 1;
        return found;
    }
    std::size_t length = 0;
    char32_t point = 0;
    // The lowest point that needs this many bytes. Without it overlong forms would pass: C0 80
    // decodes to 0, which is below 0x80 and so refused.
    char32_t smallest = 0;
    if ((lead & 0xE0) == 0xC0) {
        length = 2, point = lead & 0x1F, smallest = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3, point = lead & 0x0F, smallest = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4, point = lead & 0x07, smallest = 0x10000;
    } else {
        found.fault = "byte 0x" + std::string(1, "0123456789ABCDEF"[lead >> 4]) +
                      std::string(1, "0123456789ABCDEF"[lead & 15]) + " cannot start a character";
        return found;
    }
    // Must come before the loop, which reads up to `length` bytes without a bounds check of its
    // own.
    if (text.size() - at < length) {
        found.fault = "the text ends inside a character";
        return found;
    }
    for (std::size_t i = 1; i < length; ++i) {
        const auto byte = static_cast<unsigned char>(text[at + i]);
        if (!IsContinuation(byte)) {
            found.fault = "a character is cut short";
            return found;
        }
        point = (point << 6) | (byte & 0x3F);
    }
    if (point < smallest) {
        found.fault = "a character is written in more bytes than it needs";
        return found;
    }
    if (point > 0x10FFFF || (point >= 0xD800 && point <= 0xDFFF)) {
        found.fault = "not a Unicode character";
        return found;
    }
    found.point = point;
    found.length = length;
    return found;
}

// How many bytes at `at` begin a well-formed sequence without completing it:
// the lead and the continuation bytes that fit it (at least 1).
std::size_t BrokenSequenceLength(std::string_view text, std::size_t at)
{
    // For use where DecodeCharacter has found a fault. The narrowed range of the second byte ends
    // overlong forms, surrogates and points above U+10FFFF right after the lead. E2 82 41
    // therefore counts 2 and leaves the "A" to be read, while ED A0 80 counts 1, and its other two
    // bytes then count 1 each.
    const auto lead = static_cast<unsigned char>(text[at]);
    std::size_t length = 0;
    unsigned char low = 0x80, high = 0xBF;  // the range of the second byte
    if (lead >= 0xC2 && lead <= 0xDF)
        length = 2;
    else if (lead >= 0xE0 && lead <= 0xEF)
        length = 3, low = lead == 0xE0 ? 0xA0 : 0x80, high = lead == 0xED ? 0x9F : 0xBF;
    else if (lead >= 0xF0 && lead <= 0xF4)
        length = 4, low = lead == 0xF0 ? 0x90 : 0x80, high = lead == 0xF4 ? 0x8F : 0xBF;
    else
        return 1;
    std::size_t taken = 1;
    while (taken < length && at + taken < text.size()) {
        const auto byte = static_cast<unsigned char>(text[at + taken]);
        if (byte < (taken == 1 ? low : 0x80) || byte > (taken == 1 ? high : 0xBF))
            break;
        ++taken;
    }
    return taken;
}

} // namespace

bool Utf16FromUtf8(std::string_view text, std::u16string& out, Utf8Problem& problem)
{
    out.clear();
    std::size_t at = 0;
    while (at < text.size()) {
        const Utf8Character character = DecodeCharacter(text, at);
        if (!character.fault.empty()) {
            // The offset is that of the lead byte, even when a later byte of the sequence is the
            // wrong one.
            problem = {at, character.fault};
            return false;
        }
        AppendCodePoint(out, character.point);
        at += character.length;
    }
    return true;
}

std::u16string Utf16FromUtf8Lenient(std::string_view text)
{
    std::u16string out;
    std::size_t at = 0;
    while (at < text.size()) {
        const Utf8Character character = DecodeCharacter(text, at);
        if (character.fault.empty()) {
            AppendCodePoint(out, character.point);
            at += character.length;
        } else {
            out.push_back(kReplacement);
            // At least 1, so the loop moves forward on any input.
            at += BrokenSequenceLength(text, at);
        }
    }
    return out;
}

namespace {

bool IsSurrogate(char16_t unit)
{
    return unit >= 0xD800 && unit <= 0xDFFF;
}

// True when a high surrogate at `at` has its low one after it.
bool PairStartsAt(std::u16string_view text, std::size_t at)
{
    // `at` must lie inside the text; the size test guards only the unit after it.
    return text[at] >= 0xD800 && text[at] <= 0xDBFF && at + 1 < text.size() && text[at + 1] >= 0xDC00 &&
           text[at + 1] <= 0xDFFF;
}

} // namespace

std::size_t FindLoneSurrogate(std::u16string_view text)
{
    for (std::size_t at = 0; at < text.size(); ++at) {
        // Steps over the low half, which would otherwise be reported as alone on the next round.
        if (PairStartsAt(text, at))
            ++at;
        else if (IsSurrogate(text[at]))
            return at;
    }
    return std::u16string_view::npos;
}

std::string Utf8FromUtf16(std::u16string_view text)
{
    std::string out;
    for (std::size_t at = 0; at < text.size(); ++at) {
        const char16_t unit = text[at];
        if (PairStartsAt(text, at)) {
            // The reverse of AppendCodePoint: D83D DE00 gives 0x10000 + 0xF400 + 0x200 = U+1F600.
            AppendUtf8(out, 0x10000 + ((char32_t{unit} - 0xD800) << 10) + (text[at + 1] - 0xDC00));
            ++at;
        } else if (IsSurrogate(unit)) {
            AppendUtf8(out, kReplacement);
        } else {
            AppendUtf8(out, unit);
        }
    }
    return out;
}

std::string Utf8FromSlot(const char16_t* slot, std::size_t units)
{
    return Utf8FromUtf16(SlotText(slot, units));
}
