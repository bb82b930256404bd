// Text in a character set that the platform converts, to UTF-8: glibc's
// iconv on Linux, the Windows code page functions (MultiByteToWideChar) in
// faxbook.exe. csv_encoding.h decides which names reach this; the encodings
// with tables of our own (UTF-8, UTF-16, Windows-1252, ISO-8859-1) never do.
#pragma once
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

// True when the platform converts the character set `name` (letter case
// ignored: "shift_jis", "ISO-8859-2", "windows-1250", "koi8-r", ...).
bool PlatformConvertsCharset(const std::string& name);

// Where decoding stopped: the offset of the first byte sequence that is no
// character, and whether the bytes end inside a character there.
struct PlatformDecodeStop {
    std::size_t offset = 0;
    bool cut = false;
    unsigned char byte = 0;  // the byte at `offset`, when not `cut`
};

// One conversion fed piece by piece: a character that a piece ends inside is
// kept and finished by the next piece, so the pieces give what the bytes
// given whole give. Offsets count from the first piece's first byte.
class PlatformDecoder {
public:
    PlatformDecoder();
    ~PlatformDecoder();
    PlatformDecoder(const PlatformDecoder&) = delete;
    PlatformDecoder& operator=(const PlatformDecoder&) = delete;

    // False when the platform does not know the name.
    bool Open(const std::string& name);
    // Appends the piece's text to `utf8`; `last` when no piece follows.
    // False at the first byte sequence that is no character or that the last
    // piece ends inside (`stop` says which and where); what decoded before it
    // is appended.
    bool Decode(std::string_view piece, bool last, std::string& utf8, PlatformDecodeStop& stop);

private:
    struct State;
    std::unique_ptr<State> state_;
};

// The bytes, in the character set `name`, as UTF-8. False when the platform
// does not know the name, or at the first byte sequence that is no character
// of it or that the bytes end inside (`stop` says which and where). Nothing is
// replaced or dropped.
bool DecodeWithPlatform(std::string_view bytes, const std::string& name, std::string& utf8, PlatformDecodeStop& stop);
