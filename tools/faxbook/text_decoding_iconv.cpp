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

bool DecodeWithPlatform(std::string_view bytes, const std::string& name, std::string& utf8, PlatformDecodeStop& stop)
{
    utf8.clear();
    stop = PlatformDecodeStop();
    const iconv_t converter = Open(name);
    if (converter == reinterpret_cast<iconv_t>(-1))
        return false;
    // iconv takes a non-const input pointer but does not write through it.
    char* in = const_cast<char*>(bytes.data());
    std::size_t inLeft = bytes.size();
    char buffer[4096];
    bool ok = true;
    for (;;) {
        char* out = buffer;
        std::size_t outLeft = sizeof buffer;
        const std::size_t result = inLeft == 0 ? iconv(converter, nullptr, nullptr, &out, &outLeft)
                                               : iconv(converter, &in, &inLeft, &out, &outLeft);
        const int failure = result == static_cast<std::size_t>(-1) ? errno : 0;
        utf8.append(buffer, static_cast<std::size_t>(out - buffer));
        if (failure == E2BIG)
            continue;
        if (failure != 0) {
            // EILSEQ: no character here; EINVAL: the bytes end inside one.
            ok = false;
            stop = {bytes.size() - inLeft, failure == EINVAL};
            break;
        }
        if (inLeft == 0 && out == buffer)
            break;
    }
    iconv_close(converter);
    return ok;
}
