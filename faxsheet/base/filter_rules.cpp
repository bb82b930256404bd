/*
 * Judges one UTF-16 code unit at a time against a rule, and uses that test to compact a text in
 * place while noting where the first rejected unit stood.
 */
#include "faxsheet/base/filter_rules.h"

namespace {

bool InRange(char16_t unit, char16_t low, char16_t high)
{
    return unit >= low && unit <= high;
}

} // namespace

bool IsAcceptedChar(FilterRule rule, char16_t unit)
{
    switch (rule) {
    case FilterRule::Dial:
        return InRange(unit, u'0', u'9') || unit == u' ' || unit == u'+' || unit == u'-' || unit == u'*' ||
               unit == u'#' || unit == u'P';
    case FilterRule::Email:
        return InRange(unit, u'a', u'z') || InRange(unit, u'A', u'Z') || InRange(unit, u'0', u'9') ||
               unit == u'@' || unit == u'_' || unit == u'-' || unit == u'.';
    case FilterRule::Plain:
        return unit != u',' && unit != u'"';
    }
    return false;
}

std::size_t RemoveRejectedChars(FilterRule rule, char16_t* text, std::size_t& length)
{
    const std::size_t original = length;
    std::size_t firstRejected = original;
    std::size_t kept = 0;
    for (std::size_t at = 0; at < original; ++at) {
        // `kept` never passes `at`, so a write touches only units already read. Under Dial, "1a2b"
        // becomes "12" and the result is 1.
        if (IsAcceptedChar(rule, text[at]))
            text[kept++] = text[at];
        else if (firstRejected == original)
            firstRejected = at;
    }
    // No terminator is written; the caller ends the text at this length.
    length = kept;
    return firstRejected;
}
