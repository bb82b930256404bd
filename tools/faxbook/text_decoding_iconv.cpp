// The platform's conversion on Linux: glibc's iconv.
#include "tools/faxbook/text_decoding.h"

#include <cerrno>
#include <iconv.h>

namespace {

std::string Lower(std::string text)
{
    for (char& c : text)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return text;
}

// The name iconv is asked for. Shift_JIS is read as Windows reads it (code
// page 932, where 0x5C is "\" and 0x7E is "~", as phones and Windows
// programs write it), so that faxbook and faxbook.exe agree; glibc's own
// SHIFT_JIS gives a yen sign and an overline there.
std::string IconvName(const std::string& name)
{
    const std::string lowered = Lower(name);
    if (lowered == "shift_jis" || lowered == "shift-jis" || lowered == "sjis" || lowered == "x-sjis" ||
        lowered == "ms_kanji" || lowered == "csshiftjis" || lowered == "windows-31j")
        return "CP932";
    return name;
}

// iconv_open of `name`, or (iconv_t)-1. Names with iconv's own suffixes
// ("//IGNORE", "//TRANSLIT") are refused: they would drop or replace bytes.
iconv_t Open(const std::string& name)
{
    if (name.empty() || name.find('/') != std::string::npos || name.find('\0') != std::string::npos)
        return reinterpret_cast<iconv_t>(-1);
    return iconv_open("UTF-8", IconvName(name).c_str());
}

} // namespace

bool PlatformConvertsCharset(const std::string& name)
{
    const iconv_t converter = Open(name);
    if (converter == reinterpret_cast<iconv_t>(-1))
        return false;
    iconv_close(converter);
    return true;
}

struct PlatformDecoder::State {
    iconv_t converter = reinterpret_cast<iconv_t>(-1);
    std::string carried;    // the start of a character the last piece ended inside
    std::size_t taken = 0;  // bytes converted before `carried`
};

PlatformDecoder::PlatformDecoder() : state_(new State) {}

PlatformDecoder::~PlatformDecoder()
{
    if (state_->converter != reinterpret_cast<iconv_t>(-1))
        iconv_close(state_->converter);
}

bool PlatformDecoder::Open(const std::string& name)
{
    if (state_->converter != reinterpret_cast<iconv_t>(-1))
        iconv_close(state_->converter);
    *state_ = State();
    state_->converter = ::Open(name);
    return state_->converter != reinterpret_cast<iconv_t>(-1);
}

bool PlatformDecoder::Decode(std::string_view piece, bool last, std::string& utf8, PlatformDecodeStop& stop)
{
    stop = PlatformDecodeStop();
    State& state = *state_;
    if (state.converter == reinterpret_cast<iconv_t>(-1))
        return false;
    std::string bytes = std::move(state.carried);
    bytes.append(piece.begin(), piece.end());
    state.carried.clear();
    // iconv takes a non-const input pointer but does not write through it.
    char* in = bytes.empty() ? nullptr : &bytes[0];
    std::size_t inLeft = bytes.size();
    char buffer[4096];
    for (;;) {
        char* out = buffer;
        std::size_t outLeft = sizeof buffer;
        const bool flush = inLeft == 0 && last;
        if (inLeft == 0 && !last)
            break;
        const std::size_t result = flush ? iconv(state.converter, nullptr, nullptr, &out, &outLeft)
                                         : iconv(state.converter, &in, &inLeft, &out, &outLeft);
        const int failure = result == static_cast<std::size_t>(-1) ? errno : 0;
        utf8.append(buffer, static_cast<std::size_t>(out - buffer));
        if (failure == E2BIG)
            continue;
        if (failure == EINVAL && !last) {
            // The piece ends inside a character: the next piece finishes it.
            state.carried.assign(in, inLeft);
            state.taken += bytes.size() - inLeft;
            return true;
        }
        if (failure != 0) {
            // EILSEQ: no character here; EINVAL: the bytes end inside one.
            const std::size_t at = bytes.size() - inLeft;
            stop = {state.taken + at, failure == EINVAL,
                    at < bytes.size() ? static_cast<unsigned char>(bytes[at]) : static_cast<unsigned char>(0)};
            return false;
        }
        if (flush && out == buffer)
            break;
    }
    state.taken += bytes.size();
    return true;
}

bool DecodeWithPlatform(std::string_view bytes, const std::string& name, std::string& utf8, PlatformDecodeStop& stop)
{
    utf8.clear();
    stop = PlatformDecodeStop();
    PlatformDecoder decoder;
    return decoder.Open(name) && decoder.Decode(bytes, true, utf8, stop);
}
