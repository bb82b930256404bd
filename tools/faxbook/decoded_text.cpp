/*
 * Turns a byte stream into UTF-8 text piece by piece, keeping between pieces whatever a cut may
 * have split. The constructor reads the head, settles the encoding and leaves the head's bytes for
 * Read to hand out first. Next then alternates Read and Decode until a piece has text, and Finish
 * runs the same loop for its errors alone. The decoders that can fail feed one running count in
 * text order, so the place of a failure is the place just after what was counted. A failure stays
 * in the shared state and stops later calls of Next.
 */
#include "tools/faxbook/decoded_text.h"

#include <sstream>
#include <string_view>
#include <vector>

#include "tools/common/utf_text.h"
#include "tools/faxbook/text_decoding.h"

namespace {

// The line and the character of the text decoded so far, counted as the CSV
// reader counts them (CR CR LF, CR LF, LF or CR end a line) in characters,
// not UTF-16 units. A CR is settled by what follows it.
struct LineCount {
    std::size_t line = 1;
    std::size_t character = 1;
    int openCrs = 0;  // CRs at the end not yet known to end a line

    // Takes one unit at a time, so a line end split between two pieces counts the same as one
    // inside a piece.
    void Add(char16_t c)
    {
        if (c == u'\r') {
            // openCrs stays at 2 here: the two newest CRs may still belong to a CR CR LF. CR CR CR
            // LF thus counts two lines, CR CR CR x three.
            if (openCrs == 2)
                NewLines(1);  // CR CR CR: the first ends a line
            else
                ++openCrs;
            return;
        }
        if (openCrs > 0) {
            const int crs = openCrs;
            openCrs = 0;
            if (c == u'\n') {
                NewLines(1);  // CR LF or CR CR LF: one line end
                return;
            }
            // No LF came, so each waiting CR was a line end of its own; c itself is still to be
            // counted.
            NewLines(static_cast<std::size_t>(crs));
        }
        if (c == u'\n')
            NewLines(1);
        else if (c < 0xDC00 || c > 0xDFFF)
            ++character;
    }
    void Add(std::u16string_view units)
    {
        for (const char16_t c : units)
            Add(c);
    }
    void NewLines(std::size_t count)
    {
        line += count;
        character = 1;
    }
    // The place just after the text so far: CRs at its end end lines.
    CsvDecodeError At(std::string message) const
    {
        CsvDecodeError error{line + static_cast<std::size_t>(openCrs), openCrs > 0 ? 1 : character,
                             std::move(message)};
        return error;
    }
};

} // namespace

struct DecodedText::State {
    std::istream* in = nullptr;
    std::size_t pieceSize = 0;
    // Kept for its name, which the platform decoder's messages quote.
    TextEncoding named;
    CsvEncoding encoding = CsvEncoding::automatic;  // as read
    CsvEncoding used = CsvEncoding::automatic;
    std::string head;          // the first bytes, read to choose the encoding
    bool headTaken = false;
    bool ended = false;        // every byte has been decoded
    bool failed = false;
    bool readFailed = false;
    CsvDecodeError error;
    // Holds only text already decoded; a held byte or high surrogate is not in it yet. UTF-8
    // passed on unchanged is never counted.
    LineCount count;
    std::string oddByte;       // UTF-16: the first byte of a unit the last piece ended inside
    char16_t highSurrogate = 0;  // UTF-16: a high surrogate the last piece ended with
    PlatformDecoder platform;
    std::string raw;

    // The next bytes: false at their end.
    bool Read(std::string& bytes, bool& last)
    {
        // The constructor has already taken these bytes from the stream, so they must come before
        // any further read.
        if (!headTaken) {
            headTaken = true;
            bytes.swap(head);
            head.clear();
            head.shrink_to_fit();
            // Peeking tells now whether this is the final piece, so that the decoder can report a
            // character cut at the end.
            last = in->peek() == std::char_traits<char>::eof();
            ReadFailedCheck();
            // An empty final piece still counts as read: the decoder must be called with last set
            // to report what it holds over.
            return !bytes.empty() || last;
        }
        bytes.resize(pieceSize);
        in->read(&bytes[0], static_cast<std::streamsize>(pieceSize));
        bytes.resize(static_cast<std::size_t>(in->gcount()));
        ReadFailedCheck();
        // A file whose length is an exact multiple of the piece size fills its final piece, and
        // only the peek shows the end. The peek itself can turn the stream bad, hence the second
        // check.
        last = bytes.size() < pieceSize || in->peek() == std::char_traits<char>::eof();
        ReadFailedCheck();
        return !bytes.empty() || last;
    }
    void ReadFailedCheck()
    {
        if (in->bad())
            readFailed = true;
    }
    void Fail(CsvDecodeError failure)
    {
        failed = true;
        error = std::move(failure);
    }

    // Decodes one piece of bytes into `text`; false at a decoding error.
    bool Decode(const std::string& bytes, bool last, std::string& text)
    {
        switch (encoding) {
        case CsvEncoding::utf16le:
        case CsvEncoding::utf16be:
            return DecodeUtf16(bytes, last, text);
        case CsvEncoding::windows1252:
        case CsvEncoding::latin1:
            return DecodeSingleBytes(bytes, text);
        case CsvEncoding::platform:
            return DecodePlatform(bytes, last, text);
        case CsvEncoding::automatic:
        case CsvEncoding::utf8:
            break;
        }
        // UTF-8, or bytes for which no encoding was found, pass through even if a piece ends
        // inside a character; the joined pieces are whole again.
        text = bytes;
        return true;
    }

    // Pairs bytes into units in the file's byte order, starting with the byte held from the last
    // piece. In UTF-16LE, the piece 41 00 42 gives U+0041 and holds 42; a next piece 00 completes
    // U+0042.
    std::u16string UnitsOf(const std::string& bytes)
    {
        std::string_view rest = bytes;
        std::u16string units;
        units.reserve(bytes.size() / 2 + 1);
        const bool little = encoding == CsvEncoding::utf16le;
        std::string pair = oddByte;
        oddByte.clear();
        for (std::size_t i = 0; i < rest.size(); ++i) {
            pair.push_back(rest[i]);
            if (pair.size() < 2)
                continue;
            const auto first = static_cast<unsigned char>(pair[0]);
            const auto second = static_cast<unsigned char>(pair[1]);
            units.push_back(static_cast<char16_t>(little ? first | second << 8 : second | first << 8));
            pair.clear();
        }
        oddByte = pair;
        return units;
    }

    bool DecodeUtf16(const std::string& bytes, bool last, std::string& text)
    {
        std::u16string units;
        // A high surrogate held back goes in front of the new units, so the check for lone
        // surrogates sees the pair joined.
        if (highSurrogate != 0)
            units.push_back(highSurrogate);
        highSurrogate = 0;
        units += UnitsOf(bytes);
        // On the last piece nothing can follow, so a final high surrogate stays in the units and
        // is found to be lone.
        if (!last && !units.empty() && units.back() >= 0xD800 && units.back() <= 0xDBFF) {
            highSurrogate = units.back();
            units.pop_back();
        }
        const std::size_t lone = FindLoneSurrogate(units);
        if (lone != std::u16string::npos) {
            // An odd number of bytes is said before a lone surrogate: count
            // the rest, then tell which.
            count.Add(std::u16string_view(units).substr(0, lone));
            // Taken before counting on, since the count has to move to the end of the file in case
            // the other error wins.
            const CsvDecodeError loneError = count.At("a lone UTF-16 surrogate (not a character)");
            count.Add(std::u16string_view(units).substr(lone));
            // This unit was removed from the piece above, but it precedes the bytes still to be
            // read.
            if (highSurrogate != 0)
                count.Add(highSurrogate);
            std::string more;
            bool moreLast = last;
            // Reads to the end of the file, only to learn whether a byte is left over and where
            // the text ends.
            while (!moreLast && Read(more, moreLast))
                count.Add(UnitsOf(more));
            if (!oddByte.empty())
                Fail(count.At("the file is UTF-16 but its last character is cut: an odd number of bytes"));
            else
                Fail(loneError);
            return false;
        }
        count.Add(units);
        if (last && !oddByte.empty()) {
            Fail(count.At("the file is UTF-16 but its last character is cut: an odd number of bytes"));
            return false;
        }
        text = Utf8FromUtf16(units);
        return true;
    }

    bool DecodeSingleBytes(const std::string& bytes, std::string& text)
    {
        const bool windows1252 = encoding == CsvEncoding::windows1252;
        std::u16string units;
        units.reserve(bytes.size());
        for (const char byte : bytes) {
            const auto value = static_cast<unsigned char>(byte);
            // In Latin-1 the byte's value is the character's number. For Windows-1252 a result of
            // 0 means no character, except for the byte 0 itself, which is why both values are
            // tested.
            const char16_t c = windows1252 ? Windows1252Character(value) : value;
            if (c == 0 && value != 0) {
                // Counts the characters before the bad byte, so that the error names the byte's
                // own place.
                count.Add(units);
                Fail(count.At("the byte " + HexByte(value) + " has no character in Windows-1252"));
                return false;
            }
            units.push_back(c);
        }
        count.Add(units);
        text = Utf8FromUtf16(units);
        return true;
    }

    bool DecodePlatform(const std::string& bytes, bool last, std::string& text)
    {
        text.clear();
        PlatformDecodeStop stop;
        const bool ok = platform.Decode(bytes, last, text, stop);
        // Counted before the result is looked at: on a failure the place reported is just after
        // the text this call gave.
        count.Add(Utf16FromUtf8Lenient(text));
        if (ok)
            return true;
        Fail(count.At(stop.cut ? "the file ends inside a character of " + named.name
                               : "the byte " + HexByte(stop.byte) + " starts no character of " + named.name));
        return false;
    }
};

DecodedText::DecodedText(std::istream& in, const TextEncoding& encoding, std::size_t pieceSize)
    : state_(new State)
{
    State& state = *state_;
    state.in = &in;
    // With a size of 0 Read would get no bytes and report the end while the stream still had some.
    state.pieceSize = pieceSize == 0 ? 1 : pieceSize;
    state.named = encoding;
    // A byte order mark and the first 4096 bytes after it choose the encoding.
    constexpr std::size_t kHead = 3 + 4096;
    state.head.resize(kHead);
    in.read(&state.head[0], static_cast<std::streamsize>(kHead));
    state.head.resize(static_cast<std::size_t>(in.gcount()));
    state.ReadFailedCheck();
    CsvEncoding chosen = encoding.kind;
    for (const ByteOrderMark& mark : kByteOrderMarks) {
        if (state.head.compare(0, mark.size, mark.bytes, mark.size) != 0)
            continue;
        // A mark may confirm the encoding asked for but not override it. On a conflict the
        // encoding stays automatic, as nothing was chosen.
        if (chosen != CsvEncoding::automatic && chosen != mark.encoding) {
            state.Fail({1, 1, std::string("the file starts with a ") + mark.name +
                                  " byte order mark, but --encoding names another encoding"});
            return;
        }
        chosen = mark.encoding;
        state.head.erase(0, mark.size);
        break;
    }
    // Runs after the mark is dropped and only when neither mark nor caller decided; the result may
    // still be automatic.
    if (chosen == CsvEncoding::automatic)
        chosen = Utf16ByNulBytes(state.head);
    state.encoding = chosen;
    state.used = chosen;
    if (chosen == CsvEncoding::platform && !state.platform.Open(encoding.name))
        state.Fail({0, 0, "the character set \"" + encoding.name + "\" is not one this system converts"});
}

// Defined here because unique_ptr needs the complete State to delete it, and the header only
// declares that type.
DecodedText::~DecodedText() = default;

bool DecodedText::Next(std::string& piece)
{
    State& state = *state_;
    piece.clear();
    while (!state.failed && !state.ended && !state.readFailed) {
        bool last = false;
        if (!state.Read(state.raw, last) || state.readFailed) {
            state.ended = true;
            break;
        }
        // Set before decoding, so the next call stops without reading again.
        if (last)
            state.ended = true;
        if (!state.Decode(state.raw, last, piece))
            return false;
        // A piece can decode to nothing, such as one byte of a UTF-16 unit or a lone high half
        // held back; the loop then reads on, since an empty piece is never handed out.
        if (!piece.empty())
            return true;
    }
    return false;
}

bool DecodedText::Finish()
{
    State& state = *state_;
    // A conflict between mark and encoding also ends here, still automatic, and gives false
    // through failed.
    if (state.encoding == CsvEncoding::automatic || state.encoding == CsvEncoding::utf8)
        return !state.failed && !state.readFailed;
    std::string ignored;
    while (Next(ignored)) {
    }
    return !state.failed && !state.readFailed;
}

bool DecodedText::DecodingFailed() const
{
    return state_->failed;
}

const CsvDecodeError& DecodedText::Error() const
{
    return state_->error;
}

bool DecodedText::ReadFailed() const
{
    return state_->readFailed;
}

CsvEncoding DecodedText::Used() const
{
    return state_->used;
}

bool DecodeCsvBytes(const std::string& bytes, CsvEncoding encoding, std::string& text, CsvDecodeError& error)
{
    return DecodeCsvBytes(bytes, TextEncoding{encoding, std::string()}, text, error);
}

// Writes text only on success and error only on a decoding failure; the caller's other argument
// keeps its old value.
bool DecodeCsvBytes(const std::string& bytes, const TextEncoding& encoding, std::string& text, CsvDecodeError& error,
                    CsvEncoding* used)
{
    std::istringstream in(bytes);
    DecodedText decoded(in, encoding);
    std::string out, piece;
    while (decoded.Next(piece))
        out += piece;
    if (decoded.DecodingFailed()) {
        error = decoded.Error();
        // After a mark conflict no encoding was chosen, so used is left alone; other decoding
        // failures still report theirs.
        if (used != nullptr && error.message.find("byte order mark") == std::string::npos)
            *used = decoded.Used();
        return false;
    }
    if (used != nullptr)
        *used = decoded.Used();
    text = std::move(out);
    return true;
}
