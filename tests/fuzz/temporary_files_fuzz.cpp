// The "TmpDepFiles" list of the package's INI: which of its names may be
// deleted from the package folder.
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

// A plain file name written out from its rule: 1 to 19 characters, no path
// separator, drive or "..".
bool Plain(std::string_view name)
{
    return !name.empty() && name.size() < kTemporaryNameBytes && name.find_first_of("\\/:") == std::string_view::npos &&
           name.find("..") == std::string_view::npos;
}

// The name, terminated, in a heap block of exactly its size: one block for
// each length, kept from input to input.
const char* ExactName(std::string_view name)
{
    static std::unique_ptr<char[]> blocks[kTemporaryNameBytes + 1];
    std::unique_ptr<char[]>& block = blocks[name.size()];
    if (!block)
        block.reset(new char[name.size() + 1]);
    std::memcpy(block.get(), name.data(), name.size());
    block[name.size()] = '\0';
    return block.get();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::string_view list(reinterpret_cast<const char*>(data), size);
    list = list.substr(0, list.find('\0'));

    std::vector<std::string_view> expected;
    bool full = false;
    std::size_t start = 0;
    for (std::size_t at = 0; at <= list.size(); ++at) {
        if (at < list.size() && list[at] != ',')
            continue;
        const std::string_view name = list.substr(start, at - start);
        start = at + 1;
        if (name.empty() || full)
            continue;
        if (name.size() <= kTemporaryNameBytes)
            FUZZ_CHECK(IsPlainFileName(ExactName(name)) == Plain(name));
        if (expected.size() == kTemporaryNameSlots)
            full = true;
        else if (Plain(name))
            expected.push_back(name);
    }

    static char untouched[kTemporaryNameSlots][kTemporaryNameBytes];
    if (untouched[0][0] == 0)
        std::memset(untouched, 0x5A, sizeof untouched);
    std::unique_ptr<char[][kTemporaryNameBytes]> names(new char[kTemporaryNameSlots][kTemporaryNameBytes]);
    std::memcpy(names.get(), untouched, sizeof untouched);
    auto& slots = *reinterpret_cast<char(*)[kTemporaryNameSlots][kTemporaryNameBytes]>(names.get());
    const int count = ListTemporaryFiles(ExactCopy(std::string(list)).get(), slots);
    FUZZ_CHECK(count == static_cast<int>(expected.size()));
    for (int i = 0; i < count; ++i)
        FUZZ_CHECK(std::string_view(slots[i]) == expected[i]);
    FUZZ_CHECK(std::memcmp(slots[count], untouched[count], (kTemporaryNameSlots - count) * kTemporaryNameBytes) == 0);
    return 0;
}
