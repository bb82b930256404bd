// faxbook's decoding of a file's bytes: a value in a named character set
// (DecodeCharset), the whole file with its byte order mark or NUL bytes
// (DecodeCsvBytes), and the advice for a file that is not UTF-8.
//
// Input: one byte choosing the character set, then the bytes.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "tests/fuzz/fuzz_check.h"
#include "tools/common/utf_text.h"
#include "tools/faxbook/csv_encoding.h"
#include "tools/faxbook/decoded_text.h"

namespace {

const char* const kCharsets[] = {"", "utf-8", "windows-1252", "iso-8859-1", "iso-8859-2", "shift_jis", "utf-16le",
                                 "koi8-r"};

bool IsUtf8(std::string_view text)
{
    std::u16string ignored;
    Utf8Problem problem;
    return Utf16FromUtf8(text, ignored, problem);
}

bool IsUnassigned1252(unsigned char byte)
{
    return byte == 0x81 || byte == 0x8D || byte == 0x8F || byte == 0x90 || byte == 0x9D;
}

void CheckCharset(const std::string& bytes, const std::string& charset)
{
    std::string utf8, message;
    std::size_t bad = 0;
    const bool decoded = DecodeCharset(bytes, charset, utf8, bad, message);
    if (decoded) {
        FUZZ_CHECK(IsUtf8(utf8));
        FUZZ_CHECK(message.empty());
    } else {
        FUZZ_CHECK(!message.empty());
        FUZZ_CHECK(bad <= bytes.size());
        // The first bad place: what comes before it decodes.
        if (charset != "utf-16le") {
            std::string before, ignored;
            std::size_t ignoredOffset = 0;
            FUZZ_CHECK(DecodeCharset(bytes.substr(0, bad), charset, before, ignoredOffset, ignored));
        }
    }
    if (charset.empty() || charset == "utf-8") {
        // UTF-8 passes on unchanged, or is refused.
        FUZZ_CHECK(decoded == IsUtf8(bytes));
        FUZZ_CHECK(!decoded || utf8 == bytes);
    } else if (charset == "iso-8859-1") {
        // Every byte its own code point.
        FUZZ_CHECK(decoded);
        std::u16string units;
        Utf8Problem problem;
        FUZZ_CHECK(Utf16FromUtf8(utf8, units, problem) && units.size() == bytes.size());
        for (std::size_t i = 0; i < bytes.size(); ++i)
            FUZZ_CHECK(units[i] == static_cast<unsigned char>(bytes[i]));
    } else if (charset == "windows-1252") {
        std::size_t firstUnassigned = bytes.size();
        for (std::size_t i = 0; i < bytes.size() && firstUnassigned == bytes.size(); ++i)
            if (IsUnassigned1252(static_cast<unsigned char>(bytes[i])))
                firstUnassigned = i;
        FUZZ_CHECK(decoded == (firstUnassigned == bytes.size()));
        FUZZ_CHECK(decoded || bad == firstUnassigned);
    } else if (charset == "utf-16le" && decoded) {
        // Back to the same bytes.
        std::u16string units;
        Utf8Problem problem;
        FUZZ_CHECK(Utf16FromUtf8(utf8, units, problem));
        std::string again;
        for (const char16_t unit : units) {
            again += static_cast<char>(unit & 0xFF);
            again += static_cast<char>(unit >> 8);
        }
        FUZZ_CHECK(again == bytes);
    }
}

void CheckFile(const std::string& bytes)
{
    std::string text;
    CsvDecodeError error;
    CsvEncoding used = CsvEncoding::platform;
    const bool decoded = DecodeCsvBytes(bytes, TextEncoding(), text, error, &used);
    FUZZ_CHECK(used != CsvEncoding::platform && used != CsvEncoding::windows1252 && used != CsvEncoding::latin1);
    if (!decoded) {
        // Only UTF-16 can fail, by its mark or its NUL bytes.
        FUZZ_CHECK(used == CsvEncoding::utf16le || used == CsvEncoding::utf16be);
        FUZZ_CHECK(error.line >= 1 && error.character >= 1);
    } else if (used == CsvEncoding::utf16le || used == CsvEncoding::utf16be) {
        FUZZ_CHECK(IsUtf8(text));
    } else {
        // UTF-8 (by its mark or by default) passes on as it is, without the mark.
        const bool mark = bytes.compare(0, 3, "\xEF\xBB\xBF") == 0;
        FUZZ_CHECK(text == bytes.substr(mark ? 3 : 0));
        FUZZ_CHECK(used == (mark ? CsvEncoding::utf8 : CsvEncoding::automatic));
    }
    // Advice never for a file with a byte order mark; Windows-1252 never for
    // bytes it does not have, nor when that reading failed.
    for (const bool reads : {false, true}) {
        const std::string advice = NotUtf8Advice(bytes, reads);
        const bool names1252 = advice.find("try --encoding windows-1252") != std::string::npos;
        if (StartsWithByteOrderMark(bytes))
            FUZZ_CHECK(advice.empty());
        if (!reads)
            FUZZ_CHECK(!names1252);
        for (const char byte : bytes)
            if (IsUnassigned1252(static_cast<unsigned char>(byte)))
                FUZZ_CHECK(!names1252);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    const std::string charset = kCharsets[data[0] % (sizeof kCharsets / sizeof kCharsets[0])];
    const std::string bytes(reinterpret_cast<const char*>(data + 1), size - 1);
    CheckCharset(bytes, charset);
    CheckFile(bytes);
    return 0;
}
