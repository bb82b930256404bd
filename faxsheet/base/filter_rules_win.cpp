#include "faxsheet/base/filter_rules_win.h"

#include <algorithm>
#include <cwchar>
#include <memory>
#include <new>

#include "faxsheet/base/decimal_number.h"
#include "faxsheet/base/filter_rules.h"

static_assert(sizeof(wchar_t) == sizeof(char16_t));

namespace {

constexpr int kNumberTextBytes = 1024;

// Removes every character the rule rejects in one step. Setting the text makes
// the box report a change again at once, so the owner runs its filters on the
// cleaned text before the caret is placed here: this rule finds nothing more
// there, and the outermost call, placing the caret last, puts it where its
// first rejected character stood.
void FilterBox(HWND dialog, int boxId, FilterRule rule)
{
    HWND box = GetDlgItem(dialog, boxId);
    if (box == nullptr)
        return;
    const int capacity = GetWindowTextLengthW(box) + 1;
    std::unique_ptr<wchar_t[]> text(new (std::nothrow) wchar_t[static_cast<std::size_t>(capacity)]);
    if (text == nullptr)
        return;
    const int length = GetWindowTextW(box, text.get(), capacity);
    if (length <= 0)
        return;
    std::size_t kept = static_cast<std::size_t>(length);
    const std::size_t firstRejected = RemoveRejectedChars(rule, reinterpret_cast<char16_t*>(text.get()), kept);
    if (firstRejected == static_cast<std::size_t>(length))
        return;
    text[kept] = L'\0';
    SetWindowTextW(box, text.get());
    SendMessageW(box, EM_SETSEL, firstRejected, firstRejected);
}

} // namespace

void FilterDialText(HWND dialog, int boxId)
{
    FilterBox(dialog, boxId, FilterRule::Dial);
}

void FilterEmailText(HWND dialog, int boxId)
{
    FilterBox(dialog, boxId, FilterRule::Email);
}

void FilterPlainText(HWND dialog, int boxId)
{
    FilterBox(dialog, boxId, FilterRule::Plain);
}

std::int32_t TextToNumber(const wchar_t* text)
{
    char ansi[kNumberTextBytes] = {};
    if (text == nullptr)
        return 0;
    // Only the start of the text matters: when it does not fit, convert fewer
    // characters (three bytes each at most).
    int units = static_cast<int>(wcsnlen(text, kNumberTextBytes - 1));
    int bytes = WideCharToMultiByte(CP_ACP, 0, text, units, ansi, kNumberTextBytes - 1, nullptr, nullptr);
    if (bytes <= 0 && units > 0) {
        units = std::min(units, (kNumberTextBytes - 1) / 3);
        bytes = WideCharToMultiByte(CP_ACP, 0, text, units, ansi, kNumberTextBytes - 1, nullptr, nullptr);
    }
    ansi[bytes > 0 ? bytes : 0] = '\0';
    return ParseLeadingInteger(ansi);
}
