// The installer's argument string through the "/" split, the package folder
// and the connection tokens, and SplitList with other delimiters.
//
// Input: one byte choosing the delimiters and the slot size for SplitList,
// then the argument string.
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "portwise/argument_tokens.h"
#include "tests/fuzz/exact_copy.h"
#include "tests/fuzz/fuzz_check.h"

namespace {

// The tokens written out plainly: runs of delimiters are one separator, no
// token is empty.
std::vector<std::string_view> Tokens(std::string_view text, std::string_view delimiters)
{
    std::vector<std::string_view> tokens;
    std::size_t start = 0;
    // The loop runs one step past the last character so that the end of the text closes a token
    // too. "a//b" yields "a" at 1, nothing at 2, where start equals at, and "b" at 4.
    for (std::size_t at = 0; at <= text.size(); ++at) {
        if (at == text.size() || delimiters.find(text[at]) != std::string_view::npos) {
            if (at > start)
                tokens.push_back(text.substr(start, at - start));
            start = at + 1;
        }
    }
    return tokens;
}

// Predicts when a split must fail as a whole. A token needs room for its terminating NUL, so with
// one-byte slots a single token is enough to refuse.
bool Refused(std::string_view text, const std::vector<std::string_view>& tokens, std::size_t slotBytes,
             std::size_t slotCount)
{
    if (text.size() > kSplitTextLimit || tokens.size() > slotCount)
        return true;
    for (std::string_view token : tokens) {
        if (token.size() >= slotBytes)
            return true;
    }
    return false;
}

std::string_view Trimmed(std::string_view text)
{
    const std::size_t first = text.find_first_not_of(' ');
    // A text of nothing but spaces has to leave here, as substr throws when started at npos.
    if (first == std::string_view::npos)
        return "";
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

void CheckSplitList(std::string_view text, const char* terminated, const char* delimiters, std::size_t slotBytes,
                    std::size_t slotCount)
{
    const std::size_t total = slotBytes * slotCount;
    // The slots are filled from this pattern and compared with it, so slotBytes * slotCount must
    // not exceed its size. Static storage starts at zero, which tells the first call to fill it.
    static char untouched[kArgumentSlots * 2 * kArgumentSlotBytes];
    if (untouched[0] == 0)
        std::memset(untouched, 0x5A, sizeof untouched);
    std::unique_ptr<char[]> slots(new char[total]);
    std::memcpy(slots.get(), untouched, total);
    const int count = SplitList(terminated, delimiters, slots.get(), slotBytes, slotCount);
    const std::vector<std::string_view> expected = Tokens(text, delimiters);
    if (Refused(text, expected, slotBytes, slotCount)) {
        // A refusal must leave every slot byte as it was, even in slots before the token that did
        // not fit.
        FUZZ_CHECK(count == -1);
        FUZZ_CHECK(std::memcmp(slots.get(), untouched, total) == 0);
        return;
    }
    FUZZ_CHECK(count == static_cast<int>(expected.size()));
    for (int i = 0; i < count; ++i)
        FUZZ_CHECK(std::string_view(slots.get() + i * slotBytes) == expected[i]);
}

void CheckArguments(std::string_view text, const char* terminated)
{
    // Kept between inputs, so a refused split has to clear the count and first token left by an
    // earlier accepted one.
    static ArgumentTokens tokenSlots;
    ArgumentTokens* tokens = &tokenSlots;
    const bool split = SplitArguments(terminated, *tokens);
    const std::vector<std::string_view> expected = Tokens(text, "/");
    const bool refused = Refused(text, expected, kArgumentSlotBytes, kArgumentSlots);
    FUZZ_CHECK(split == !refused);
    if (!split) {
        FUZZ_CHECK(tokens->count == -1);
        FUZZ_CHECK(*ArgumentToken(*tokens, 0) == '\0');
        return;
    }
    FUZZ_CHECK(tokens->count == static_cast<int>(expected.size()));
    // Runs from one below the first index to one past the last slot: an index outside the tokens
    // found must give an empty string.
    for (int i = -1; i <= static_cast<int>(kArgumentSlots); ++i) {
        const std::string_view token = ArgumentToken(*tokens, i);
        FUZZ_CHECK(token == (i >= 0 && i < tokens->count ? expected[i] : std::string_view()));
    }

    // The package folder of either entry point: trimmed, one trailing
    // backslash off, PortwiseMain's five-character tag skipped.
    for (bool skipTag : {false, true}) {
        char folder[kArgumentSlotBytes];
        std::memset(folder, 0x5A, sizeof folder);
        FUZZ_CHECK(TakePackageFolder(ArgumentToken(*tokens, 0), skipTag, folder));
        std::string_view work = Trimmed(ArgumentToken(*tokens, 0));
        if (!work.empty() && work.back() == '\\')
            work.remove_suffix(1);
        const std::size_t skip = skipTag ? kPackageTagLength : 0;
        FUZZ_CHECK(std::string_view(folder) == (work.size() > skip ? work.substr(skip) : std::string_view()));
    }

    // Each token trimmed in place, as the connection tokens are read.
    for (int i = 0; i < tokens->count; ++i) {
        char* slot = tokens->slots[i];
        char before[kArgumentSlotBytes];
        // TrimSpaces changes the slot itself, so the expected text comes from a copy. This loop
        // must follow the folder checks, which need token 0 untrimmed.
        std::memcpy(before, slot, kArgumentSlotBytes);
        TrimSpaces(slot);
        FUZZ_CHECK(std::string_view(slot) == Trimmed(before));
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 1)
        return 0;
    std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);
    text = text.substr(0, text.find('\0'));
    const std::unique_ptr<char[]> terminated = ExactCopy(std::string(text));
    CheckArguments(text, terminated.get());

    static const char* const kDelimiters[] = {"/", ",", " ,;", "\\/"};
    static const std::size_t kSlotBytes[] = {1, 2, 8, 20, 1024};
    const std::uint8_t choice = data[0];
    // One byte picks all three: 47 gives delimiter set 47 % 4 = 3, slot size index 11 % 5 = 1 (2
    // bytes) and 1 + 2 % 12 = 3 slots. Values 0 to 239 reach each combination once.
    CheckSplitList(text, terminated.get(), kDelimiters[choice % 4], kSlotBytes[(choice / 4) % 5], 1 + (choice / 20) % 12);

    // A folder token of any length, not only one out of a slot.
    char folder[kArgumentSlotBytes];
    const bool taken = TakePackageFolder(terminated.get(), (choice & 1) != 0, folder);
    // The length counts before trimming, so even a run of spaces as long as the buffer is refused.
    // The buffer starts uninitialised, so a refusal must write the empty string itself.
    FUZZ_CHECK(taken == (text.size() < kArgumentSlotBytes));
    if (!taken)
        FUZZ_CHECK(folder[0] == '\0');
    return 0;
}
