/*
 * Checks how a slash-separated argument string becomes tokens, a package folder and a list of
 * temporary file names. SplitList is tested first with slots of chosen sizes, then SplitArguments
 * with its own token store, whose tokens are read by index and passed on to TakePackageFolder.
 * Splitting refuses input that does not fit instead of cutting it, while ListTemporaryFiles skips
 * unsuitable names and stops at its limit.
 */
#include "portwise/argument_tokens.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Runs SplitList on one block of slotCount slots and copies the tokens out. A refusal returns -1,
// so the copying loop does not run and the list is empty; pass result to tell that from a text
// without tokens.
std::vector<std::string> Split(const std::string& text, const char* delimiters, std::size_t slotBytes = 32,
                               std::size_t slotCount = 8, int* result = nullptr)
{
    // Filled with "x" rather than zeros, so that a token written without its terminator would show
    // up as a longer string.
    std::vector<char> slots(slotBytes * slotCount, 'x');
    const int count = SplitList(text.c_str(), delimiters, slots.data(), slotBytes, slotCount);
    if (result)
        *result = count;
    std::vector<std::string> tokens;
    for (int i = 0; i < count; ++i)
        tokens.emplace_back(slots.data() + i * slotBytes);
    return tokens;
}

TEST(PortwiseArguments, SplitListDropsEmptyTokens)
{
    struct Case {
        std::string text;
        std::vector<std::string> tokens;
    } cases[] = {
        {"a/b/c", {"a", "b", "c"}},
        {"//a//b/", {"a", "b"}},
        {"", {}},
        {"///", {}},
        {"XXXXXC:\\Pkg\\/USB/OFF", {"XXXXXC:\\Pkg\\", "USB", "OFF"}},
        {" USB ", {" USB "}},  // spaces are not delimiters
    };
    for (const Case& c : cases)
        EXPECT_EQ(Split(c.text, "/"), c.tokens) << c.text;
    EXPECT_EQ(Split("a.tmp,,b.tmp, c.tmp", ","), (std::vector<std::string>{"a.tmp", "b.tmp", " c.tmp"}));
}

TEST(PortwiseArguments, SplitListRefusesWhatDoesNotFit)
{
    int result = 0;
    // 31 characters and the terminator fill the slot of 32 exactly.
    Split(std::string(31, 'a'), "/", 32, 8, &result);
    EXPECT_EQ(result, 1);
    Split(std::string(32, 'a'), "/", 32, 8, &result);  // no room for the terminator
    EXPECT_EQ(result, -1);
    Split("a/b/c", "/", 32, 2, &result);  // more tokens than slots
    EXPECT_EQ(result, -1);
    Split(std::string(2047, 'a'), ",", 2048, 1, &result);
    EXPECT_EQ(result, 1);
    // The slot of 4096 bytes has room, so this refusal comes from the length of the text: 2047
    // characters pass, 2048 do not.
    Split(std::string(2048, 'a'), ",", 4096, 1, &result);  // longer than a split text may be
    EXPECT_EQ(result, -1);
}

TEST(PortwiseArguments, TrimSpacesTakesOnlySpaces)
{
    struct Case {
        std::string text, trimmed;
    } cases[] = {
        {"  USB  ", "USB"}, {"USB", "USB"}, {"   ", ""}, {"", ""}, {"\tUSB ", "\tUSB"}, {std::string(1500, ' ') + "x", "x"},
    };
    for (const Case& c : cases) {
        std::string text = c.text;
        TrimSpaces(text.data());
        // TrimSpaces works in place and cannot change the string's size, so the result is read up
        // to its terminator.
        EXPECT_EQ(std::string(text.c_str()), c.trimmed);
    }
}

TEST(PortwiseArguments, TokensAndThePackageFolder)
{
    ArgumentTokens tokens;
    ASSERT_TRUE(SplitArguments("XXXXXC:\\Pkg\\/ USB /OFF", tokens));
    // Splitting keeps the spaces around a token; an index behind the last token reads as an empty
    // string.
    EXPECT_EQ(std::string(ArgumentToken(tokens, 1)), " USB ");
    EXPECT_EQ(std::string(ArgumentToken(tokens, 2)), "OFF");
    EXPECT_EQ(std::string(ArgumentToken(tokens, 3)), "");
    char folder[kArgumentSlotBytes];
    ASSERT_TRUE(TakePackageFolder(ArgumentToken(tokens, 0), true, folder));
    EXPECT_EQ(std::string(folder), "C:\\Pkg");

    struct Case {
        const char* token;
        bool skipTag;
        const char* folder;
    } cases[] = {
        {"C:\\Pkg\\", false, "C:\\Pkg"},          // UnportwiseMain: the whole token
        {"  XXXXXD:\\A B\\\\ ", true, "D:\\A B\\"}, // one backslash removed only
        {"XXXXX", true, ""},                       // five characters or fewer: empty
        {"XY", true, ""},
    };
    // In the second case the outer spaces go first, then the five tag characters, then one
    // backslash. Skipping five characters before trimming would leave two X's in front of "D:".
    for (const Case& c : cases) {
        ASSERT_TRUE(TakePackageFolder(c.token, c.skipTag, folder)) << c.token;
        EXPECT_EQ(std::string(folder), c.folder) << c.token;
    }
    // Consecutive separators: "OFF" becomes token 1.
    ASSERT_TRUE(SplitArguments("XXXXXC:\\Pkg//OFF", tokens));
    // An empty token takes no index, so an argument left out moves the later ones forward.
    EXPECT_EQ(std::string(ArgumentToken(tokens, 1)), "OFF");
    EXPECT_EQ(std::string(ArgumentToken(tokens, 2)), "");
}

TEST(PortwiseArguments, ArgumentsThatDoNotFitAreRefusedNotCut)
{
    ArgumentTokens tokens;
    EXPECT_FALSE(SplitArguments(("XXXXX" + std::string(1100, 'a')).c_str(), tokens));  // a token over 1023
    EXPECT_FALSE(SplitArguments("1/2/3/4/5/6/7/8/9/10/11", tokens));                   // more than 10 tokens
    // All but one of the characters are separators, leaving a single short token, so only the
    // total length can cause this refusal.
    EXPECT_FALSE(SplitArguments(std::string(3000, '/').append("a").c_str(), tokens));    // over 2047 characters
    EXPECT_EQ(std::string(ArgumentToken(tokens, 0)), "");
    char folder[kArgumentSlotBytes];
    EXPECT_FALSE(TakePackageFolder(std::string(1024, 'a').c_str(), false, folder));
}

TEST(PortwiseArguments, APackageFolderIsNeitherEmptyNorQuoted)
{
    // A quotation mark makes a folder unusable wherever it stands: at the end, around the path or
    // inside it.
    struct Case {
        const char* folder;
        bool usable;
    } cases[] = {
        {"C:\\Pkg", true}, {"D:\\A B", true}, {"pkg", true}, {"", false}, {"C:\\Pkg\"", false},
        {"\"C:\\Pkg\"", false}, {"C:\\a\"b", false}, {nullptr, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsUsablePackageFolder(c.folder), c.usable) << (c.folder ? c.folder : "null");
}

TEST(PortwiseArguments, OnlyPlainFileNamesAreDeleted)
{
    char names[kTemporaryNameSlots][kTemporaryNameBytes];
    // Left out are the empty name, names with a backslash, colon or slash, names containing ".."
    // even inside as in "ok..tmp", and the name of 20 characters; 19 still fit. The space before
    // "c.tmp" stays part of the name.
    const int count = ListTemporaryFiles(
        "a.tmp,,b.tmp, c.tmp,..\\x.dll,C:x,sub/y,..,ok..tmp,nineteen_chars_.tmp,twenty_characters.tm", names);
    std::vector<std::string> listed(names, names + count);
    EXPECT_EQ(listed, (std::vector<std::string>{"a.tmp", "b.tmp", " c.tmp", "nineteen_chars_.tmp"}));
    std::string many;
    for (int i = 0; i < 150; ++i)
        many += "f" + std::to_string(i) + ",";
    // Names beyond the hundredth are dropped and the call still succeeds, unlike SplitList, which
    // returns -1 when slots run out.
    EXPECT_EQ(ListTemporaryFiles(many.c_str(), names), 100);
    EXPECT_EQ(ListTemporaryFiles("", names), 0);
}

}  // namespace
