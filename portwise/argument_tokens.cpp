/*
 * Splits delimited text into fixed-size slots and checks folder and file names. One tokenizer
 * serves both list functions; its callback gets a pointer into the source text and a length, with
 * no terminator there, and can end the walk by returning false. The argument string is refused as
 * a whole if any part does not fit, while the file name list just drops the names that fail.
 */
#include "portwise/argument_tokens.h"

#include <cstring>

namespace {

bool IsDelimiter(char c, const char* delimiters)
{
    // strchr also matches the terminator, so without the first test the end of the text would
    // count as a delimiter and the walk would run past it.
    return c != '\0' && std::strchr(delimiters, c) != nullptr;
}

// Calls `take(start, length)` for each token; stops early when it returns false.
template <typename Take>
bool ForEachToken(const char* text, const char* delimiters, Take take)
{
    const char* at = text;
    while (*at != '\0') {
        while (IsDelimiter(*at, delimiters))
            ++at;
        if (*at == '\0')
            break;
        const char* start = at;
        while (*at != '\0' && !IsDelimiter(*at, delimiters))
            ++at;
        if (!take(start, static_cast<std::size_t>(at - start)))
            return false;
    }
    return true;
}

} // namespace

int SplitList(const char* text, const char* delimiters, char* slots, std::size_t slotBytes, std::size_t slotCount)
{
    if (text == nullptr || delimiters == nullptr || slots == nullptr || slotBytes == 0)
        return -1;
    if (strnlen(text, kSplitTextLimit + 1) > kSplitTextLimit)
        return -1;
    std::size_t count = 0;
    // This first pass only measures, so a refusal leaves the slots unchanged. With 1024-byte slots
    // a token of 1023 characters passes and one of 1024 does not, as the terminator needs a byte.
    const bool fits = ForEachToken(text, delimiters, [&](const char*, std::size_t length) {
        return length < slotBytes && ++count <= slotCount;
    });
    if (!fits)
        return -1;
    count = 0;
    ForEachToken(text, delimiters, [&](const char* start, std::size_t length) {
        char* slot = slots + count++ * slotBytes;
        std::memcpy(slot, start, length);
        slot[length] = '\0';
        return true;
    });
    return static_cast<int>(count);
}

void TrimSpaces(char* text)
{
    if (text == nullptr)
        return;
    std::size_t start = 0;
    while (text[start] == ' ')
        ++start;
    std::size_t length = std::strlen(text + start);
    // The two ranges can overlap, hence memmove; the extra byte brings the terminator along.
    std::memmove(text, text + start, length + 1);
    while (length > 0 && text[length - 1] == ' ')
        text[--length] = '\0';
}

bool SplitArguments(const char* arguments, ArgumentTokens& tokens)
{
    std::memset(tokens.slots, 0, sizeof tokens.slots);
    tokens.count = SplitList(arguments, "/", &tokens.slots[0][0], kArgumentSlotBytes, kArgumentSlots);
    return tokens.count >= 0;
}

const char* ArgumentToken(const ArgumentTokens& tokens, int index)
{
    // A refused string has count -1, so every index then gives the empty text.
    if (index < 0 || index >= tokens.count)
        return "";
    return tokens.slots[index];
}

bool TakePackageFolder(const char* token, bool skipTag, char (&folder)[kArgumentSlotBytes])
{
    folder[0] = '\0';
    if (token == nullptr || strnlen(token, kArgumentSlotBytes) >= kArgumentSlotBytes)
        return false;
    char work[kArgumentSlotBytes];
    std::strcpy(work, token);
    TrimSpaces(work);
    std::size_t length = std::strlen(work);
    if (length > 0 && work[length - 1] == '\\')
        work[--length] = '\0';
    const std::size_t skip = skipTag ? kPackageTagLength : 0;
    // A text no longer than the skipped tag leaves the folder empty, yet the result is still true.
    // With the tag skipped, "ABCDEC:\x\" gives "C:\x".
    if (length > skip)
        std::memcpy(folder, work + skip, length - skip + 1);
    return true;
}

bool IsUsablePackageFolder(const char* folder)
{
    return folder != nullptr && folder[0] != '\0' && std::strchr(folder, '"') == nullptr;
}

bool IsPlainFileName(const char* name)
{
    if (name == nullptr)
        return false;
    const std::size_t length = strnlen(name, kTemporaryNameBytes);
    if (length == 0 || length >= kTemporaryNameBytes)
        return false;
    return std::strpbrk(name, "\\/:") == nullptr && std::strstr(name, "..") == nullptr;
}

int ListTemporaryFiles(const char* list, char (&names)[kTemporaryNameSlots][kTemporaryNameBytes])
{
    if (list == nullptr)
        return 0;
    int count = 0;
    ForEachToken(list, ",", [&](const char* start, std::size_t length) {
        if (count >= static_cast<int>(kTemporaryNameSlots))
            return false;
        // Returning true skips this name and goes on; the false above ends the walk once the slots
        // are full.
        if (length >= kTemporaryNameBytes)
            return true;
        char name[kTemporaryNameBytes];
        std::memcpy(name, start, length);
        name[length] = '\0';
        if (IsPlainFileName(name))
            std::memcpy(names[count++], name, length + 1);
        return true;
    });
    return count;
}
