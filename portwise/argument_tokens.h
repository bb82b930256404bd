// The installer's argument string and the lists it reads: "/"-separated
// tokens, comma-separated file names. Nothing here cuts a text to make it
// fit: a text that does not fit its buffer is refused.
#pragma once
#include <cstddef>

constexpr std::size_t kSplitTextLimit = 2047;   // characters a split text may hold
constexpr std::size_t kArgumentSlots = 10;
constexpr std::size_t kArgumentSlotBytes = 1024;
constexpr std::size_t kPackageTagLength = 5;    // the tag in front of PortwiseMain's folder

// Splits `text` at any of `delimiters` into the slots, one token a slot: a
// run of delimiters is one separator and no token is empty. Returns the number
// of tokens, or -1 (slots unchanged) when the text holds more than 2047
// characters, a token does not fit a slot with its terminator, or there are
// more tokens than slots.
int SplitList(const char* text, const char* delimiters, char* slots, std::size_t slotBytes, std::size_t slotCount);

// Removes leading and trailing spaces (0x20 only) in place.
void TrimSpaces(char* text);

struct ArgumentTokens {
    char slots[kArgumentSlots][kArgumentSlotBytes];
    int count;  // -1: the string was refused
};

// Splits the argument string at "/". Returns false when it is refused.
bool SplitArguments(const char* arguments, ArgumentTokens& tokens);
// The token of that index, or an empty text when there are fewer.
const char* ArgumentToken(const ArgumentTokens& tokens, int index);

// The package folder from token 0: trimmed, one trailing backslash removed,
// and for PortwiseMain (`skipTag`) the first five characters skipped. Returns
// false when the token does not fit `folder`.
bool TakePackageFolder(const char* token, bool skipTag, char (&folder)[kArgumentSlotBytes]);

// True for a package folder that the entry points may work in. An empty one
// would make every package path start at the root of the current drive; a
// double quote is in no file name, and in the folder it would end the quoted
// program path early, so that another program would be started.
bool IsUsablePackageFolder(const char* folder);

constexpr std::size_t kTemporaryNameBytes = 20;  // 19 characters and the terminator
constexpr std::size_t kTemporaryNameSlots = 100;

// True for a plain file name that fits its 20-byte slot: no path separator,
// drive or "..", so that it can only name a file inside the package folder.
bool IsPlainFileName(const char* name);

// The names of a comma-separated list (runs of commas are one separator,
// names are not trimmed) that are plain file names, at most 100, each into
// a slot. Returns their number; other names are skipped.
int ListTemporaryFiles(const char* list, char (&names)[kTemporaryNameSlots][kTemporaryNameBytes]);
