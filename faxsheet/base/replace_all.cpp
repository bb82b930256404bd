/*
 * Searches and shortens UTF-16 texts held in plain buffers. ReplaceAll copies the text into a work
 * buffer, rebuilds it once per occurrence through a second buffer, and writes back to the caller
 * only at the end. FindText reports "not found" as the text's length, which cannot be a real
 * position because an empty pattern is never matched.
 */
#include "faxsheet/base/replace_all.h"

#include <algorithm>

std::size_t TextLength(const char16_t* text, std::size_t limit)
{
    std::size_t length = 0;
    while (length < limit && text[length] != 0)
        ++length;
    return length;
}

std::size_t FindText(const char16_t* text, std::size_t textLength,
                     const char16_t* pattern, std::size_t patternLength)
{
    if (patternLength == 0 || patternLength > textLength)
        return textLength;
    // Compared unit by unit in place: most positions differ at the first unit.
    for (std::size_t at = 0; at + patternLength <= textLength; ++at) {
        std::size_t matched = 0;
        while (matched < patternLength && text[at + matched] == pattern[matched])
            ++matched;
        if (matched == patternLength)
            return at;
    }
    return textLength;
}

void ReplaceAll(char16_t* text, std::size_t capacity, const char16_t* searched,
                const char16_t* replacement)
{
    if (text == nullptr || capacity == 0 || searched == nullptr || replacement == nullptr)
        return;
    constexpr std::size_t kWork = kReplaceAllMaxLength + 1;
    // Lengths are read up to 1000 units, one more than the work text can hold, so a longer
    // searched text counts as 1000 and is never found.
    const std::size_t searchedLength = TextLength(searched, kWork);
    const std::size_t replacementLength = TextLength(replacement, kWork);
    // Every replacement must shorten the text, so the search always ends.
    if (searchedLength == 0 || replacementLength >= searchedLength)
        return;

    char16_t work[kWork];
    std::size_t length = TextLength(text, std::min(capacity, kReplaceAllMaxLength));
    std::copy(text, text + length, work);

    std::size_t at = FindText(work, length, searched, searchedLength);
    // Without a match the caller's buffer is not written at all, so a text beyond 999 units stays
    // uncut.
    if (at == length)
        return;
    while (at != length) {
        char16_t next[kWork];
        std::size_t nextLength = 0;
        auto append = [&](const char16_t* from, std::size_t count) {
            count = std::min(count, kReplaceAllMaxLength - nextLength);
            std::copy(from, from + count, next + nextLength);
            nextLength += count;
        };
        append(work, at);
        append(replacement, replacementLength);
        append(work + at + searchedLength, length - at - searchedLength);
        std::copy(next, next + nextLength, work);
        length = nextLength;
        // The search restarts at the front: removing "REC" from "RRECEC" joins "R" and "EC" into a
        // new "REC", which the next round removes.
        at = FindText(work, length, searched, searchedLength);
    }
    length = std::min(length, capacity - 1);
    std::copy(work, work + length, text);
    text[length] = 0;
}
