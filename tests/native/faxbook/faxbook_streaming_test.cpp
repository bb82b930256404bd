// The import reading a file piece by piece: decoding that gives the same text
// and the same error places whatever the pieces' size, readers that give the
// same records, and the order of errors of a text read whole.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "tools/common/utf_text.h"
#include "tools/faxbook/csv_encoding.h"
#include "tools/faxbook/csv_import.h"
#include "tools/faxbook/decoded_text.h"
#include "tools/faxbook/text_window.h"

namespace {

// The first bytes that choose the encoding are decoded as one piece: the
// cases put what they test after them.
const std::string kAsciiHead(4200, 'a');

// Widens ASCII to UTF-16LE by putting a NUL after each character, so "ab" becomes the four bytes
// 61 00 62 00. No byte order mark is added: the cases that use it leave the decoder nothing but
// the NUL bytes to recognise the encoding by. A character above 0x7F has to be given as raw bytes
// instead.
std::string Utf16Le(const std::string& ascii)
{
    std::string bytes;
    for (const char c : ascii) {
        bytes += c;
        bytes += '\0';
    }
    return bytes;
}

// What one run over the pieces gave, kept so that it can be set against the decoding of the whole.
// The error says something only when ok is false, and the text then holds just what came out
// before the failure.
struct Decoded {
    bool ok;
    std::string text;
    CsvDecodeError error;
    CsvEncoding used;
};

// Runs the decoder over a stream and joins its pieces again. The encoding, the error and the
// verdict are read after the last piece, because the decoder works them out while it reads.
Decoded DecodeInPieces(const std::string& bytes, const TextEncoding& encoding, std::size_t pieceSize)
{
    std::istringstream in(bytes);
    DecodedText decoded(in, encoding, pieceSize);
    Decoded result{true, std::string(), CsvDecodeError(), CsvEncoding::automatic};
    std::string piece;
    // Next gives false both at the end of the input and at a decoding error, so the loop alone
    // cannot tell them apart; DecodingFailed does so below.
    while (decoded.Next(piece)) {
        // A piece given with true must hold text. An empty one would pass unnoticed in the joined
        // text, so it is checked here.
        EXPECT_FALSE(piece.empty());
        result.text += piece;
    }
    result.ok = !decoded.DecodingFailed();
    result.error = decoded.Error();
    result.used = decoded.Used();
    return result;
}

// Decodes each case once as a whole and then in pieces of several sizes, and holds the second to
// the first. The expected line and character are checked on the whole only; the pieces inherit
// them through the comparison.
TEST(FaxbookStreaming, DecodingInPiecesGivesWhatTheWholeGives)
{
    const TextEncoding automatic;
    const TextEncoding sjis{CsvEncoding::platform, "shift_jis"};
    const TextEncoding win1252{CsvEncoding::windows1252, ""};
    // The second bytes, 0x52 and 0x63, are also the ASCII letters R and c. A decoder that forgot a
    // first byte at the end of a piece would therefore give wrong letters and not fail by itself.
    const std::string yamada = "\x8E\x52\x93\x63";  // two Shift_JIS characters of two bytes
    struct Case {
        const char* what;
        std::string bytes;
        TextEncoding encoding;
        bool ok;
        // Both count from 1, and the zeros of the good cases are not compared. The character
        // counts decoded characters, not bytes: after the four bytes of yamada, which are two
        // characters, the bad byte is character 3.
        std::size_t line, character;  // of the error
    };
    const std::vector<Case> cases = {
        {"UTF-8 passed on", kAsciiHead + "\r\r\n\xC3\xA9\r\nb", automatic, true, 0, 0},
        {"UTF-16LE by its NUL bytes", Utf16Le(kAsciiHead + "\r\nx\r\r\ny"), automatic, true, 0, 0},
        {"UTF-16LE surrogate pair", Utf16Le(kAsciiHead) + std::string("\x3D\xD8\x00\xDE", 4) + Utf16Le("z"),
         automatic, true, 0, 0},
        {"UTF-16LE lone surrogate after CR CR LF", Utf16Le(kAsciiHead + "\r\r\nab") + std::string("\x3D\xD8", 2) +
                                                        Utf16Le("cd"),
         automatic, false, 2, 3},
        {"UTF-16LE odd bytes win over a lone surrogate",
         Utf16Le(kAsciiHead + "\r\n") + std::string("\x00\xDC", 2) + Utf16Le("\rq") + "x", automatic, false, 3, 2},
        {"UTF-16LE odd bytes", Utf16Le(kAsciiHead + "\n\r") + "x", automatic, false, 3, 1},
        {"Shift_JIS across pieces", kAsciiHead + "\r\n" + yamada + yamada + "\r" + yamada, sjis, true, 0, 0},
        {"Shift_JIS bad byte", kAsciiHead + "\r\n" + yamada + "\x80" + yamada, sjis, false, 2, 3},
        {"Shift_JIS cut at the end", kAsciiHead + "\n" + yamada + "\x8E", sjis, false, 2, 3},
        {"Windows-1252 unassigned byte", kAsciiHead + "\r\r\r\n\xE9\x81", win1252, false, 3, 2},
        {"Windows-1252 whole", kAsciiHead + "\x80\xE9\r", win1252, true, 0, 0},
    };
    for (const Case& c : cases) {
        std::string whole;
        CsvDecodeError wholeError;
        CsvEncoding wholeUsed = CsvEncoding::automatic;
        // The decoding of the whole is the reference for text, error and chosen encoding alike.
        const bool wholeOk = DecodeCsvBytes(c.bytes, c.encoding, whole, wholeError, &wholeUsed);
        // An assertion, not an expectation: with the wrong verdict here the comparisons below
        // would have nothing valid to compare with, and the test ends.
        ASSERT_EQ(wholeOk, c.ok) << c.what << ": " << wholeError.message;
        if (!c.ok) {
            EXPECT_EQ(wholeError.line, c.line) << c.what;
            EXPECT_EQ(wholeError.character, c.character) << c.what;
        }
        // The small sizes cut characters of several bytes at differing places, and the odd ones
        // split the two-byte units of UTF-16. Even 4096 is less than the 4200 characters of the
        // head, so the bytes under test do not arrive with the first piece.
        for (const std::size_t pieceSize : {1, 2, 3, 5, 7, 4096}) {
            const Decoded pieces = DecodeInPieces(c.bytes, c.encoding, pieceSize);
            ASSERT_EQ(pieces.ok, wholeOk) << c.what << ", pieces of " << pieceSize;
            EXPECT_EQ(pieces.used, wholeUsed) << c.what << ", pieces of " << pieceSize;
            // On failure only the errors are compared. The pieces before the bad place have
            // already been handed out, so their text says nothing about the whole.
            if (wholeOk) {
                EXPECT_EQ(pieces.text, whole) << c.what << ", pieces of " << pieceSize;
            } else {
                // Comparing the described errors takes in the wording together with the place, so
                // a message that depended on the piece size would fail here.
                EXPECT_EQ(DescribeCsvDecodeError(pieces.error), DescribeCsvDecodeError(wholeError))
                    << c.what << ", pieces of " << pieceSize;
            }
        }
    }
}

// The import's outcome in one text: the error or the counts, and the warnings.
std::string Outcome(bool ok, const AddressBook& book, const ImportReport& report, const ImportError& error)
{
    // On failure the counts are left out, as a refused import has no book to speak of.
    std::string text = ok ? std::to_string(book.users.size()) + " users, " + std::to_string(book.groups.size()) +
                                " groups"
                          : "error: " + DescribeImportError(error);
    // Warnings are added after an error as well. An expected text that is only an error line thus
    // also demands that the report holds no warnings.
    for (const ImportError& warning : report.warnings)
        text += "\n" + DescribeImportWarning(warning);
    return text;
}

// Imports a text through a window that is fed pieceSize bytes at a time. The source holds text and
// at by reference, so both have to outlive the window, which they do within this call.
std::string ImportInPieces(const std::string& text, bool vcard, bool strict, std::size_t pieceSize)
{
    std::size_t at = 0;
    TextWindow window([&](std::string& piece) {
        // This ends the input. Without it substr at the very end would give empty pieces with
        // true, and the source would never say that it is finished. An empty text ends at the
        // first call.
        if (at >= text.size())
            return false;
        // substr shortens the last piece to what is left, and adding the piece's real size keeps
        // the offset from passing the end of the text.
        piece = text.substr(at, pieceSize);
        at += piece.size();
        return true;
    });
    AddressBook book;
    ImportReport report;
    ImportError error;
    const bool ok = vcard ? ImportVcardBook(window, strict, book, report, error)
                          : ImportCsvBook(window, strict, book, report, error);
    return Outcome(ok, book, report, error);
}

TEST(FaxbookStreaming, ReaderErrorsFurtherOnComeFirst)
{
    const std::string header = "name,company,department,phone,fax,email,address,groups\r\n";
    // 70 ASCII letters are 70 UTF-16 units, more than the 65 the name's slot holds.
    const std::string longName(70, 'n');
    const std::string card = "BEGIN:VCARD\r\nVERSION:3.0\r\nFN:Anna\r\nTEL;TYPE=FAX:555\r\nEND:VCARD\r\n";
    struct Case {
        const char* what;
        std::string text;
        bool vcard, strict;
        std::string outcome;
    };
    const std::vector<Case> cases = {
        {"a malformed field after a name too long", header + longName + ",,,,1,,,\r\nb,,,,2,,,\r\nc\"d,,,,3,,,\r\n",
         false, false,
         "error: line 4, column 1: a quote inside a field that does not start with a quote (quote the whole field "
         "and double the quote) (character 2)"},
        {"a malformed field after a warning under strict", header + "a,,,,,,,\r\nb,\"x\"y,,,,,,\r\n", false, true,
         "error: line 3, column 2: after a closing quote only the separator (\",\") or the end of the line may "
         "follow (character 6)"},
        {"warnings before a malformed field are not given", header + "a,,,,,,,\r\n\"b\r\n", false, false,
         "error: line 3, column 1: the quoted field starting here is never closed (character 1)"},
        {"a header without our columns, then a malformed field", "x,y\r\n1,2\r\n\"3\"4,5\r\n", false, false,
         "error: line 3, column 1: after a closing quote only the separator (\",\") or the end of the line may "
         "follow (character 4)"},
        {"a name too long, later rows well formed", header + "a,,,,1,,,\r\n" + longName + ",,,,1,,,\r\nb,,,,2,,,\r\n",
         false, false,
         "error: line 3, column 1 (name): the name is 70 UTF-16 units long; its slot holds 65 (--cut-long shortens "
         "such texts)"},
        {"a vCard line skipped further on wins under strict",
         "BEGIN:VCARD\r\nFN:Anna\r\nEND:VCARD\r\n" + card + "BEGIN:VCARD\r\nFN:Bea\r\nTEL;TYPE=FAX:1\r\nNOTE\r\nEND:VCARD\r\n",
         true, true,
         "error: line 12: not a property (no \":\"), skipped: \"NOTE\" (--strict makes this warning an error)"},
        {"vCard warnings keep the reader's first",
         "BEGIN:VCARD\r\nFN:Anna\r\nEND:VCARD\r\n" + card + "BEGIN:VCARD\r\nFN:Bea\r\nTEL;TYPE=FAX:1\r\nNOTE\r\nEND:VCARD\r\n",
         true, false,
         "3 users, 0 groups\nline 12: warning: not a property (no \":\"), skipped: \"NOTE\"\nline 1: warning: the "
         "user has no fax number"},
        {"a vCard without END after a refused card",
         "BEGIN:VCARD\r\nFN:" + longName + "\r\nEND:VCARD\r\n" + card + "BEGIN:VCARD\r\nFN:Bea\r\n", true, false,
         "error: line 9: the card has no END:VCARD"},
    };
    for (const Case& c : cases) {
        // The last size, 65536, is larger than any text here and gives the whole in one piece, so
        // the outcome of one piece and of many is held to the same expected text.
        for (const std::size_t pieceSize : {1, 3, 16, 1 << 16})
            EXPECT_EQ(ImportInPieces(c.text, c.vcard, c.strict, pieceSize), c.outcome)
                << c.what << ", pieces of " << pieceSize;
    }
}

// Long properties that no card uses must still be unfolded by the same rules, or their
// continuation lines would be taken for properties. The trap is a line FN:Wrong that belongs to
// the long property before it.
TEST(FaxbookStreaming, PropertiesNoCardReadsAreUnfoldedAsOthers)
{
    // Long enough that what follows it, such as the quoted-printable parameter, stands more than
    // 300 bytes into the line and many small pieces after the line's start.
    const std::string pad(300, 'a');
    const std::string start = "BEGIN:VCARD\r\nVERSION:2.1\r\n";
    // This brings its own FN:Anna after the trap. The first FN of a card wins, as the case
    // expecting "Right" shows, so "Anna" comes out only when the FN line before it was swallowed.
    const std::string end = "FN:Anna\r\nTEL;FAX:1\r\nEND:VCARD\r\n";
    struct Case {
        const char* what;
        std::string text;
        std::string outcome;  // the first user's name, or the error and warnings
    };
    // An equals sign at the end of a line joins the next line only when the parameters, before the
    // colon, name quoted-printable. The same words in the value join nothing, so there FN:Right is
    // a property of its own. A leading space continues a line whatever its encoding.
    const std::vector<Case> cases = {
        {"quoted-printable named after a long parameter",
         start + "NOTE;X-PAD=" + pad + ";ENCODING=QUOTED-PRINTABLE:x=\r\nFN:Wrong\r\n" + end, "Anna"},
        {"soft breaks over empty lines",
         start + "X-" + pad + ";QUOTED-PRINTABLE:x==\r\n\r\nFN:Wrong\r\n" + end, "Anna"},
        {"a line that only looks quoted-printable in its value",
         start + "NOTE;X-PAD=" + pad + ":quoted-printable=\r\nFN:Right\r\n" + end, "Right"},
        {"a folded line that no card reads", start + "NOTE:" + pad + "\r\n FN:Wrong\r\n" + end, "Anna"},
        {"before the first card", "X-LONG;" + pad + ":v\r\n" + start + end,
         "Anna\nline 1: warning: skipped before the first BEGIN:VCARD: \"X-LONG;aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa...\""},
        {"outside a card after the first", start + end + "NOTE;" + pad + ":v\r\n",
         "error: line 6: text outside a card (BEGIN:VCARD ... END:VCARD)"},
        {"no \":\" in a line no card reads", start + "NOTE;" + pad + "\r\n" + end,
         "Anna\nline 3: warning: not a property (no \":\"), skipped: \"NOTE;aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa...\""},
    };
    for (const Case& c : cases) {
        for (const std::size_t pieceSize : {1, 7, 1 << 16}) {
            std::size_t at = 0;
            // The same kind of source as in ImportInPieces, written out here because this test
            // looks into the book for the user's name, which Outcome does not tell.
            TextWindow window([&](std::string& piece) {
                if (at >= c.text.size())
                    return false;
                piece = c.text.substr(at, pieceSize);
                at += piece.size();
                return true;
            });
            AddressBook book;
            ImportReport report;
            ImportError error;
            std::string outcome;
            if (ImportVcardBook(window, false, book, report, error))
                outcome = book.users.empty() ? "no user" : Utf8FromSlot(book.users[0].name);
            else
                outcome = "error: " + DescribeImportError(error);
            // Added after an error too, so the case of text outside a card also proves that no
            // warning came with it.
            for (const ImportError& warning : report.warnings)
                outcome += "\n" + DescribeImportWarning(warning);
            EXPECT_EQ(outcome, c.outcome) << c.what << ", pieces of " << pieceSize;
        }
    }
}

// The advice looks at the neighbours of a high byte, and these may lie in another piece. Each case
// must give the same advice however its bytes are cut.
TEST(FaxbookStreaming, AdviceInPiecesIsTheAdviceOfTheWhole)
{
    const std::string looks1252 = "the file is not UTF-8; it looks like Windows-1252";
    const std::string nameIt = "the file is not UTF-8: name its encoding";
    struct Case {
        const char* what;
        std::string bytes;
        std::string advice;  // its start; empty: none
    };
    // A high byte alone between ASCII speaks for Windows-1252; two together, one right after a
    // UTF-8 character, or an unassigned byte do not. The literals are split after some escapes
    // because a hex escape takes in every hex digit that follows: "\xE9" joined to "cd" would be
    // one escape too large for a char.
    const std::vector<Case> cases = {
        {"single high bytes between ASCII", "ab\xE9" "cd\r\nx\xE8y\xFC", looks1252},
        {"a high byte first", "\xE9" "abc", looks1252},
        {"two high bytes together", "abcdefgh\xE9\xE8" "abc", nameIt},
        {"a high byte after a UTF-8 character", "abc\xC3\xA9\xE9" "abcdef", nameIt},
        {"a UTF-8 character cut at the end", "abcdef\xC3", looks1252},
        {"an unassigned Windows-1252 byte", "abcdef\x81" "abc", nameIt},
        {"a UTF-8 byte order mark", "\xEF\xBB\xBF" "ab\xE9", ""},
        {"a UTF-16 byte order mark alone", "\xFF\xFE", ""},
        {"UTF-8 characters then a high byte", "\xC3\xA9\xE2\x82\xAC" "a\xE9" "b", looks1252},
    };
    for (const Case& c : cases) {
        // With pieces of one byte each high byte is apart from both its neighbours, which is the
        // hardest cut for the rule about bytes standing together.
        for (const std::size_t pieceSize : {1, 2, 3, 5, 1 << 16}) {
            // A fresh stream for each size, since the advice reads the stream and leaves it used
            // up.
            std::istringstream in(c.bytes);
            const std::string advice = NotUtf8Advice(in, true, pieceSize);
            // Only the start is compared, as the advice may go on after it. For a case that
            // expects none this compares two empty strings and cannot fail.
            EXPECT_EQ(advice.substr(0, c.advice.size()), c.advice) << c.what << ", pieces of " << pieceSize;
            // This is the check that counts for the cases without advice, and it keeps the others
            // from being empty.
            EXPECT_EQ(advice.empty(), c.advice.empty()) << c.what << ", pieces of " << pieceSize;
        }
    }
}

} // namespace
