// The platform's conversion in faxbook.exe: the Windows code page functions.
// A name is mapped to its code page by the table below, or given as
// "cpNNN" / "windows-NNN" / "ibmNNN"; only code pages of one or two bytes a
// character are taken, for which MultiByteToWideChar can refuse bytes that are
// no character (MB_ERR_INVALID_CHARS) and IsDBCSLeadByteEx tells where each
// character starts.
#include "tools/faxbook/text_decoding.h"

#include <windows.h>

#include <climits>
#include <cstdlib>

#include "tools/common/utf_text.h"

namespace {

struct NamedCodePage {
    const char* name;
    UINT codePage;
};

// Common names (as vCard CHARSET parameters and iconv spell them).
constexpr NamedCodePage kCodePages[] = {
    {"shift_jis", 932},     {"shift-jis", 932},   {"sjis", 932},          {"x-sjis", 932},
    {"ms_kanji", 932},      {"csshiftjis", 932},  {"windows-31j", 932},   {"gbk", 936},
    {"gb2312", 936},        {"euc-cn", 936},      {"big5", 950},          {"euc-kr", 949},
    {"ks_c_5601-1987", 949}, {"uhc", 949},        {"tis-620", 874},       {"koi8-r", 20866},
    {"koi8-u", 21866},      {"macintosh", 10000}, {"mac", 10000},         {"x-mac-roman", 10000},
    {"iso-8859-2", 28592},  {"latin2", 28592},    {"iso-8859-3", 28593},  {"iso-8859-4", 28594},
    {"iso-8859-5", 28595},  {"iso-8859-6", 28596}, {"iso-8859-7", 28597}, {"iso-8859-8", 28598},
    {"iso-8859-9", 28599},  {"latin5", 28599},    {"iso-8859-13", 28603}, {"iso-8859-15", 28605},
    {"latin9", 28605},      {"us-ascii", 20127},  {"ascii", 20127},
};

std::string Lower(std::string text)
{
    for (char& c : text)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return text;
}

// The number after `prefix` in `name`, or 0.
UINT NumberAfter(const std::string& name, const char* prefix)
{
    const std::string start(prefix);
    if (name.compare(0, start.size(), start) != 0 || name.size() == start.size() || name.size() > start.size() + 5)
        return 0;
    for (std::size_t i = start.size(); i < name.size(); ++i)
        if (name[i] < '0' || name[i] > '9')
            return 0;
    return static_cast<UINT>(std::strtoul(name.c_str() + start.size(), nullptr, 10));
}

// The code page of `name`, or 0 when it names none that is installed and of
// one or two bytes a character.
UINT CodePageOf(const std::string& name)
{
    const std::string lowered = Lower(name);
    UINT codePage = 0;
    for (const NamedCodePage& known : kCodePages)
        if (lowered == known.name)
            codePage = known.codePage;
    if (codePage == 0)
        codePage = NumberAfter(lowered, "cp");
    if (codePage == 0)
        codePage = NumberAfter(lowered, "windows-");
    if (codePage == 0)
        codePage = NumberAfter(lowered, "ibm");
    CPINFO info;
    if (codePage == 0 || codePage == CP_UTF7 || codePage == CP_UTF8 || !IsValidCodePage(codePage) ||
        !GetCPInfo(codePage, &info) || info.MaxCharSize > 2)
        return 0;
    return codePage;
}

bool Convert(UINT codePage, const char* bytes, int size, std::u16string& units)
{
    units.clear();
    if (size == 0)
        return true;
    const int needed = MultiByteToWideChar(codePage, MB_ERR_INVALID_CHARS, bytes, size, nullptr, 0);
    if (needed <= 0)
        return false;
    units.resize(static_cast<std::size_t>(needed));
    return MultiByteToWideChar(codePage, MB_ERR_INVALID_CHARS, bytes, size, reinterpret_cast<wchar_t*>(&units[0]),
                               needed) == needed;
}

} // namespace

bool PlatformConvertsCharset(const std::string& name)
{
    return CodePageOf(name) != 0;
}

struct PlatformDecoder::State {
    UINT codePage = 0;
    bool doubleBytes = false;  // the code page has characters of two bytes
    std::string carried;       // a lead byte the last piece ended with
    std::size_t taken = 0;     // bytes converted before `carried`
};

PlatformDecoder::PlatformDecoder() : state_(new State) {}

PlatformDecoder::~PlatformDecoder() = default;

bool PlatformDecoder::Open(const std::string& name)
{
    *state_ = State();
    state_->codePage = CodePageOf(name);
    CPINFO info;
    state_->doubleBytes = state_->codePage != 0 && GetCPInfo(state_->codePage, &info) && info.MaxCharSize == 2;
    return state_->codePage != 0;
}

bool PlatformDecoder::Decode(std::string_view piece, bool last, std::string& utf8, PlatformDecodeStop& stop)
{
    stop = PlatformDecodeStop();
    State& state = *state_;
    if (state.codePage == 0)
        return false;
    std::string bytes = std::move(state.carried);
    bytes.append(piece.begin(), piece.end());
    state.carried.clear();
    if (bytes.size() > static_cast<std::size_t>(INT_MAX))
        return false;
    // Where the last whole character ends: a lead byte at the end waits for
    // the next piece.
    std::size_t whole = bytes.size();
    if (state.doubleBytes) {
        std::size_t at = 0;
        while (at < bytes.size()) {
            const std::size_t length = IsDBCSLeadByteEx(state.codePage, static_cast<BYTE>(bytes[at])) ? 2 : 1;
            if (at + length > bytes.size())
                break;
            at += length;
        }
        whole = at;
    }
    std::u16string units;
    if (Convert(state.codePage, bytes.data(), static_cast<int>(whole), units)) {
        utf8 += Utf8FromUtf16(units);
        if (whole < bytes.size() && last) {
            stop = {state.taken + whole, true, 0};
            return false;
        }
        state.carried = bytes.substr(whole);
        state.taken += whole;
        return true;
    }
    // Where it failed: the first character (one byte, or a lead byte and the
    // next) that does not convert on its own.
    std::size_t at = 0;
    while (at < whole) {
        const std::size_t length =
            state.doubleBytes && IsDBCSLeadByteEx(state.codePage, static_cast<BYTE>(bytes[at])) ? 2 : 1;
        if (!Convert(state.codePage, bytes.data() + at, static_cast<int>(length), units))
            break;
        at += length;
    }
    if (Convert(state.codePage, bytes.data(), static_cast<int>(at), units))
        utf8 += Utf8FromUtf16(units);
    stop = {state.taken + at, false, at < bytes.size() ? static_cast<unsigned char>(bytes[at]) : static_cast<unsigned char>(0)};
    return false;
}

bool DecodeWithPlatform(std::string_view bytes, const std::string& name, std::string& utf8, PlatformDecodeStop& stop)
{
    utf8.clear();
    stop = PlatformDecodeStop();
    PlatformDecoder decoder;
    return decoder.Open(name) && decoder.Decode(bytes, true, utf8, stop);
}
