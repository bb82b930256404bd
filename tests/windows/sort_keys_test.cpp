// Sort keys order exactly as lstrcmpW orders their texts: texts that the
// user's locale sorts by words (hyphens, apostrophes, case, accents, digits),
// texts of other scripts, and seeded random texts, every pair compared.
#include "faxsheet/base/sort_keys.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace {

int Sign(int value)
{
    return value < 0 ? -1 : value > 0 ? 1 : 0;
}

std::vector<std::wstring> Texts()
{
    std::vector<std::wstring> texts = {
        L"", L" ", L"a", L"A", L"ab", L"a b", L"a-b", L"a'b", L"co-op", L"coop", L"Coop", L"CO-OP", L"co op",
        L"o'Neil", L"Oneil", L"O'Neil", L"eclair", L"Eclair", L"\u00e9clair", L"\u00c9clair", L"e\u0301clair",
        L"9 Elms", L"10 Downing", L"010", L"Zeta", L"zeta", L"\u00df", L"ss", L"\u00e6", L"ae", L"Ann", L"Ann ",
        L"\u3042", L"\u30a2", L"\u4e00", L"\uff21", L"\u00a0a", L"a\u00ad", L"a\u200b", L"\u2013a", L"tab\there",
        L"Company 0999 Ltd", L"Company 1000 Ltd", std::wstring(63, L'z'), std::wstring(63, L'Z'),
        // Keys longer than the short buffer of SortKeyOf.
        std::wstring(300, L'\u00e9'), std::wstring(299, L'\u00e9') + L"e", std::wstring(300, L'e'),
    };
    // Random texts over a pool of letters, digits, punctuation and other scripts.
    const std::wstring pool = L"aAbBzZ019 -'_.,;!&()\u00e9\u00c9\u00e8\u00e7\u00f1\u00f6\u00df\u00e5\u00e6\u00f8"
                              L"\u00a0\u2013\u2019\u3042\u30a2\u4e00\uff21\u0300\u00ad";
    std::mt19937 random(20261215);
    for (int i = 0; i < 400; ++i) {
        std::wstring text;
        for (std::size_t length = random() % 6; length > 0; --length)
            text += pool[random() % pool.size()];
        texts.push_back(text);
    }
    return texts;
}

TEST(SortKeys, OrderEveryPairAsLstrcmpW)
{
    const std::vector<std::wstring> texts = Texts();
    std::vector<std::u16string> keys(texts.size());
    for (std::size_t i = 0; i < texts.size(); ++i)
        ASSERT_TRUE(SortKeyOf(texts[i].c_str(), keys[i])) << i;
    int mismatches = 0;
    for (std::size_t i = 0; i < texts.size(); ++i) {
        for (std::size_t j = 0; j < texts.size(); ++j) {
            const int expected = Sign(lstrcmpW(texts[i].c_str(), texts[j].c_str()));
            const int actual = Sign(CompareSortKeys(keys[i].c_str(), keys[j].c_str()));
            if (expected != actual && ++mismatches <= 10)
                ADD_FAILURE() << "texts " << i << " and " << j << ": lstrcmpW " << expected << ", keys " << actual;
        }
    }
    EXPECT_EQ(mismatches, 0);
}

} // namespace
