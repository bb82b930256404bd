// How a text is measured: with DrawTextW and DT_CALCRECT, in the control's own
// font (WM_GETFONT) on a DC of the control, with the flags the control draws
// with, against the control's client area less what the control draws around
// the text:
// - static text (SS_LEFT, SS_CENTER, SS_RIGHT): wrapped at word breaks to the
//   client width (DT_WORDBREAK | DT_EXPANDTABS); every line must fit the
//   width and all lines the height. SS_LEFTNOWORDWRAP and SS_SIMPLE draw one
//   line (DT_SINGLELINE), which must fit the width and the height.
// - push button: one line (DT_SINGLELINE) inside the button's raised edge
//   (SM_CXEDGE / SM_CYEDGE at the DPI, each side) and the focus rectangle
//   that is drawn one pixel inside it.
// - check box and radio button: one line after the box (SM_CXMENUCHECK at
//   the DPI), a gap of half the font's average character width between box
//   and text, and one pixel for the focus rectangle around the text; the
//   line's height must fit the control's height.
// - group box: its caption on one line, at least half an average character
//   width clear of each end of the top edge.
// A button with BS_MULTILINE wraps like a static text in the same space.
// Controls without WS_VISIBLE, without text or with only blanks are not
// measured; nor are list views, edit boxes and combo boxes, whose texts are
// the user's.
//
// Wine's text extents run a few pixels wider than the glyphs it draws (with
// its own Tahoma, "Insert Image" at 96 DPI measures 68 pixels and covers 61),
// so under Wine these rules err on the safe side.
//
// With FAX_TEXT_FIT_LIST set, every measured text is printed with its font,
// the size it needs and the room it has.
#include "tests/windows/text_fit.h"

#include "tests/windows/display_dpi.h"

#include <cstdio>
#include <cstdlib>
#include <cwctype>
#include <sstream>

namespace text_fit {

namespace {

std::wstring ClassOf(HWND window)
{
    wchar_t name[64] = {};
    GetClassNameW(window, name, 64);
    return name;
}

std::wstring TextOf(HWND window)
{
    std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(window)) + 1, L'\0');
    text.resize(static_cast<std::size_t>(GetWindowTextW(window, text.data(), static_cast<int>(text.size()))));
    return text;
}

bool IsBlank(const std::wstring& text)
{
    for (wchar_t c : text) {
        if (!std::iswspace(c))
            return false;
    }
    return true;
}

// How one control draws its text: the DrawText flags, and the room it leaves
// for the text inside its client area.
struct TextRoom {
    bool measured = false;
    UINT flags = 0;
    SIZE room = {};
};

TextRoom RoomOf(HWND control, HDC dc, UINT dpi)
{
    const LONG style = GetWindowLongW(control, GWL_STYLE);
    RECT client = {};
    GetClientRect(control, &client);
    TEXTMETRICW metrics = {};
    GetTextMetricsW(dc, &metrics);
    const int halfCharacter = metrics.tmAveCharWidth / 2;
    TextRoom room;
    room.room = {client.right - client.left, client.bottom - client.top};
    const std::wstring kind = ClassOf(control);
    if (lstrcmpiW(kind.c_str(), L"Static") == 0) {
        const LONG type = style & SS_TYPEMASK;
        if (type == SS_LEFT || type == SS_CENTER || type == SS_RIGHT)
            room.flags = DT_WORDBREAK | DT_EXPANDTABS;
        else if (type == SS_LEFTNOWORDWRAP || type == SS_SIMPLE)
            room.flags = DT_SINGLELINE | DT_EXPANDTABS;
        else
            return room;  // icons, bitmaps, frames, owner-drawn
        if (style & SS_NOPREFIX)
            room.flags |= DT_NOPREFIX;
        room.measured = true;
        return room;
    }
    if (lstrcmpiW(kind.c_str(), L"Button") != 0)
        return room;
    switch (style & BS_TYPEMASK) {
    case BS_PUSHBUTTON:
    case BS_DEFPUSHBUTTON:
        room.room.cx -= 2 * (display_dpi::SystemMetricForDpi(SM_CXEDGE, dpi) + 1);
        room.room.cy -= 2 * (display_dpi::SystemMetricForDpi(SM_CYEDGE, dpi) + 1);
        break;
    case BS_CHECKBOX:
    case BS_AUTOCHECKBOX:
    case BS_3STATE:
    case BS_AUTO3STATE:
    case BS_RADIOBUTTON:
    case BS_AUTORADIOBUTTON:
        room.room.cx -= display_dpi::SystemMetricForDpi(SM_CXMENUCHECK, dpi) + halfCharacter + 1;
        break;
    case BS_GROUPBOX:
        room.room.cx -= 2 * halfCharacter;
        room.flags = DT_SINGLELINE;
        room.measured = true;
        return room;
    default:
        return room;  // owner-drawn and the newer button kinds
    }
    room.flags = (style & BS_MULTILINE) ? DT_WORDBREAK : DT_SINGLELINE;
    room.measured = true;
    return room;
}

}  // namespace

std::vector<Finding> TextsThatDoNotFit(HWND dialog, const std::wstring& dialogName, const std::wstring& language,
                                       UINT dpi)
{
    std::vector<Finding> findings;
    for (HWND control = GetWindow(dialog, GW_CHILD); control != nullptr; control = GetWindow(control, GW_HWNDNEXT)) {
        if ((GetWindowLongW(control, GWL_STYLE) & WS_VISIBLE) == 0)
            continue;
        const std::wstring text = TextOf(control);
        if (IsBlank(text))
            continue;
        HDC dc = GetDC(control);
        HFONT font = reinterpret_cast<HFONT>(SendMessageW(control, WM_GETFONT, 0, 0));
        HGDIOBJ previous = SelectObject(dc, font != nullptr ? static_cast<HGDIOBJ>(font) : GetStockObject(SYSTEM_FONT));
        const TextRoom room = RoomOf(control, dc, dpi);
        RECT needed = {0, 0, room.room.cx, 0};
        if (room.measured)
            DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &needed, room.flags | DT_CALCRECT);
        SelectObject(dc, previous);
        ReleaseDC(control, dc);
        if (!room.measured)
            continue;
        const SIZE needs = {needed.right - needed.left, needed.bottom - needed.top};
        if (std::getenv("FAX_TEXT_FIT_LIST") != nullptr) {
            LOGFONTW logFont = {};
            GetObjectW(font, sizeof logFont, &logFont);
            std::printf("%s %s %d \"%s\" font %ld %s: needs %ld x %ld, has %ld x %ld\n", Ascii(dialogName).c_str(),
                        Ascii(language).c_str(), GetDlgCtrlID(control), Ascii(text).c_str(), logFont.lfHeight,
                        Ascii(logFont.lfFaceName).c_str(), needs.cx, needs.cy, room.room.cx, room.room.cy);
        }
        if (needs.cx > room.room.cx || needs.cy > room.room.cy)
            findings.push_back({dialogName, language, GetDlgCtrlID(control), text, needs, room.room});
    }
    return findings;
}

std::string Ascii(const std::wstring& text)
{
    std::string ascii;
    for (wchar_t c : text)
        ascii += c < 0x80 ? static_cast<char>(c) : '?';
    return ascii;
}

std::string Describe(const std::vector<Finding>& findings, UINT dpi)
{
    std::ostringstream out;
    for (const Finding& finding : findings) {
        out << Ascii(finding.dialog) << ", language " << Ascii(finding.language) << ", control " << finding.control
            << ", " << dpi << " DPI: \"" << Ascii(finding.text) << "\" needs " << finding.needs.cx << " x "
            << finding.needs.cy << " pixels, has " << finding.has.cx << " x " << finding.has.cy << "\n";
    }
    return out.str();
}

}  // namespace text_fit
