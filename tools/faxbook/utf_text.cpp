/*
 * Converts between UTF-8 and UTF-16 and reads and writes fixed text slots. The two directions
 * treat bad input differently: decoding UTF-8 stops at the first fault and reports its place,
 * while encoding to UTF-8 replaces a lone surrogate and goes on. The slot functions treat the
 * first zero unit as the end of the text.
 */
#include "tools/faxbook/utf_text.h"

#include <algorithm>

namespace {

bool IsContinuation(unsigned char byte)
{
    return (byte & 0xC0) == 0x80;
}

// Expects a valid code point, which the caller has checked; nothing here refuses a surrogate or a
// value above U+10FFFF.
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

} // namespace

bool Utf16FromUtf8(const std::string& text, std::u16string& out, Utf8Problem& problem)
{
    out.clear();
    std::size_t at = 0;
    while (at < text.size()) {
        // Plain char may be signed, so the byte is made unsigned before it is compared and
        // shifted.
        const auto lead = static_cast<unsigned char>(text[at]);
        if (lead < 0x80) {
            out.push_back(lead);
            ++at;
            continue;
        }
        std::size_t length = 0;
        char32_t point = 0;
        // The least value that needs this many bytes, used below to refuse overlong forms.
        char32_t smallest = 0;
        if ((lead & 0xE0) == 0xC0) {
            length = 2, point = lead & 0x1F, smallest = 0x80;
        } else if ((lead & 0xF0) == 0xE0) {
            length = 3, point = lead & 0x0F, smallest = 0x800;
        } else if ((lead & 0xF8) == 0xF0) {
            length = 4, point = lead & 0x07, smallest = 0x10000;
        } else {
            // Reached by a stray continuation byte (80 to BF) and by F8 to FF. The offset is that
            // of the lead byte, as in the other reports.
            problem = {at, "byte 0x" + std::string(1, "0123456789ABCDEF"[lead >> 4]) +
                               std::string(1, "0123456789ABCDEF"[lead & 15]) + " cannot start a character"};
            return false;
        }
        // Checked before the loop, which reads length - 1 bytes beyond the lead without a bounds
        // test of its own.
        if (text.size() - at < length) {
            problem = {at, "the text ends inside a character"};
            return false;
        }
        for (std::size_t i = 1; i < length; ++i) {
            const auto byte = static_cast<unsigned char>(text[at + i]);
            if (!IsContinuation(byte)) {
                problem = {at, "a character is cut short"};
                return false;
            }
            // Each continuation byte adds six bits: E2 82 AC goes from 0x2 to 0x82 to 0x20AC.
            point = (point << 6) | (byte & 0x3F);
        }
        // C0 80 decodes to 0, below the 0x80 that two bytes require, and is refused here.
        if (point < smallest) {
            problem = {at, "a character is written in more bytes than it needs"};
            return false;
        }
        // Four bytes can reach beyond Unicode, as F4 90 80 80 gives 0x110000, and three bytes can
        // spell a surrogate.
        if (point > 0x10FFFF || (point >= 0xD800 && point <= 0xDFFF)) {
            problem = {at, "not a Unicode character"};
            return false;
        }
        AppendCodePoint(out, point);
        at += length;
    }
    return true;
}

std::string Utf8FromUtf16(const std::u16string& text)
{
    std::string out;
    for (std::size_t at = 0; at < text.size(); ++at) {
        const char16_t unit = text[at];
        // A high surrogate joins with the unit after it only when that is a low one; otherwise it
        // falls to the next branch and the following unit is read on its own.
        if (unit >= 0xD800 && unit <= 0xDBFF && at + 1 < text.size() && text[at + 1] >= 0xDC00 &&
            text[at + 1] <= 0xDFFF) {
            AppendUtf8(out, 0x10000 + ((char32_t{unit} - 0xD800) << 10) + (text[at + 1] - 0xDC00));
            ++at;
        } else if (unit >= 0xD800 && unit <= 0xDFFF) {
            AppendUtf8(out, 0xFFFD);
        } else {
            AppendUtf8(out, unit);
        }
    }
    return out;
}

std::u16string SlotText(const char16_t* slot, std::size_t units)
{
    const char16_t* end = std::find(slot, slot + units, u'\0');
    return std::u16string(slot, end);
}

bool SlotTerminated(const char16_t* slot, std::size_t units)
{
    // find returns the end of the slot when no unit is zero.
    return std::find(slot, slot + units, u'\0') != slot + units;
}

bool StoreSlot(char16_t* slot, std::size_t units, const std::u16string& text)
{
    // Zero units must be tested first, because units - 1 would wrap to a huge value. A slot of 10
    // takes at most 9 units of text.
    if (units == 0 || text.size() > units - 1)
        return false;
    // Clearing the whole slot before copying supplies the terminator and leaves nothing of a
    // longer earlier text behind.
    std::fill(slot, slot + units, u'\0');
    std::copy(text.begin(), text.end(), slot);
    return true;
}
