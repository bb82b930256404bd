// A file's bytes read and decoded piece by piece into the UTF-8 text that the
// CSV and vCard readers take, so that no more than a piece of the file is
// held at a time; the pieces joined are what DecodeCsvBytes gives for the
// bytes whole, and a decoding error names the same place.
#pragma once
#include <cstddef>
#include <istream>
#include <memory>
#include <string>

#include "tools/faxbook/csv_encoding.h"

class DecodedText {
public:
    // Reads `in` from where it stands, `pieceSize` bytes at a time; the
    // encoding is chosen as DecodeCsvBytes chooses it (byte order mark, NUL
    // bytes in the first 4096 bytes, `encoding`).
    DecodedText(std::istream& in, const TextEncoding& encoding, std::size_t pieceSize = 1 << 16);
    ~DecodedText();
    DecodedText(const DecodedText&) = delete;
    DecodedText& operator=(const DecodedText&) = delete;

    // The next piece of text, in place of what `piece` held (never empty);
    // false at the end of the bytes, at a decoding error and when the bytes
    // cannot be read.
    bool Next(std::string& piece);
    // Reads and decodes the rest of the bytes, keeping none of it. False when
    // they hold a decoding error (or cannot be read); a decoding that cannot
    // fail (UTF-8 passed on as it is) reads nothing more.
    bool Finish();

    bool DecodingFailed() const;
    const CsvDecodeError& Error() const;
    bool ReadFailed() const;  // the stream went bad
    // The encoding read: `automatic` when the bytes are passed on as they
    // are because nothing named an encoding.
    CsvEncoding Used() const;

private:
    struct State;
    std::unique_ptr<State> state_;
};

// The file's bytes as UTF-8 text, decoded whole as DecodedText decodes them.
// A byte order mark (UTF-8, UTF-16LE or UTF-16BE) decides the encoding and is
// dropped; an encoding given that differs from it is an error. Without a
// mark or an encoding given, text in which NUL bytes stand at every other
// place is UTF-16 (NULs first: BE; NULs second: LE), as macOS writes it.
// UTF-8 is passed on unchanged (the import checks it field by field).
// Errors: a UTF-16 file of an odd number of bytes or with a lone surrogate, a
// byte that has no character in Windows-1252 (0x81, 0x8D, 0x8F, 0x90, 0x9D)
// or in the platform's character set. `used`, when given, is set to the
// encoding that was read; `automatic` when the bytes were passed on as they
// are because nothing named an encoding.
bool DecodeCsvBytes(const std::string& bytes, const TextEncoding& encoding, std::string& text, CsvDecodeError& error,
                    CsvEncoding* used = nullptr);
bool DecodeCsvBytes(const std::string& bytes, CsvEncoding encoding, std::string& text, CsvDecodeError& error);
