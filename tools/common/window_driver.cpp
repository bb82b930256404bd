/*
 * Works this process's windows from another thread by sending or posting window messages. Calls
 * whose answer or completion matters go through Send or SendOr with a timeout; those that might
 * open a modal box or only mimic input are posted and return at once. The sheet functions build on
 * each other: a page is selected, then polled for until the sheet reports it as current. Data that
 * a sent message points to is copied to the heap first, because the receiver may still use it
 * after the sender has given up.
 */
#include "tools/common/window_driver.h"

#include <cstdlib>
#include <cstring>

namespace ui {

bool IsPropertySheet(HWND window)
{
    return ClassName(window) == L"#32770" && FindWindowExW(window, nullptr, WC_TABCONTROLW, nullptr) != nullptr;
}

HWND WaitForSheet(const std::wstring& caption, DWORD timeoutMs)
{
    return WaitForTopLevel([&](HWND window) { return IsPropertySheet(window) && WindowText(window) == caption; },
                           timeoutMs);
}

HWND SheetPage(HWND sheet, int index)
{
    return reinterpret_cast<HWND>(SendOr(sheet, PSM_INDEXTOHWND, index, 0, 0));
}

HWND SheetCurrentPage(HWND sheet)
{
    return reinterpret_cast<HWND>(SendOr(sheet, PSM_GETCURRENTPAGEHWND, 0, 0, 0));
}

bool SelectSheetPage(HWND sheet, int index)
{
    LRESULT accepted = FALSE;
    // Only an answered refusal ends here; when the send times out, the wait below still decides
    // whether the page came up.
    if (Send(sheet, PSM_SETCURSEL, index, 0, &accepted) && !accepted)
        return false;  // the page being left refused (PSN_KILLACTIVE)
    return WaitUntil([&] {
        HWND page = SheetPage(sheet, index);
        // Both lookups give null when the sheet does not answer, so without the null check two
        // failures would compare equal and count as success.
        return page && SheetCurrentPage(sheet) == page;
    });
}

void PostSheetPage(HWND sheet, int index)
{
    PostMessageW(sheet, PSM_SETCURSEL, index, 0);
}

void PressSheetButton(HWND sheet, int button)
{
    PostMessageW(sheet, PSM_PRESSBUTTON, button, 0);
}

HWND SheetButton(HWND sheet, int id)
{
    return GetDlgItem(sheet, id);
}

void SetText(HWND control, const std::wstring& text)
{
    auto* copy = new std::wstring(text);
    if (Send(control, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(copy->c_str())))
        delete copy;  // else leaked: see Send
}

void TypeText(HWND control, const std::wstring& text)
{
    for (wchar_t c : text)
        PostMessageW(control, WM_CHAR, c, 1);
}

bool Paste(HWND edit, const std::wstring& text)
{
    // Another program may hold the clipboard for a moment, so opening it is retried for up to two
    // seconds.
    if (!WaitUntil([] { return OpenClipboard(nullptr) != FALSE; }, 2000))
        return false;
    EmptyClipboard();
    // The terminator is counted, since CF_UNICODETEXT ends at a null: "ab" takes 6 bytes.
    const SIZE_T bytes = (text.size() + 1) * sizeof(wchar_t);
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, bytes);
    bool placed = false;
    if (block != nullptr) {
        std::memcpy(GlobalLock(block), text.c_str(), bytes);
        GlobalUnlock(block);
        placed = SetClipboardData(CF_UNICODETEXT, block) != nullptr;
        // Once SetClipboardData succeeds the system owns the block, so it is freed here only after
        // a failure.
        if (!placed)
            GlobalFree(block);
    }
    CloseClipboard();
    return placed && Send(edit, WM_PASTE, 0, 0);
}

Selection EditSelection(HWND edit)
{
    const LRESULT packed = SendOr(edit, EM_GETSEL, 0, 0, 0);
    // The start is in the low word and the end in the high word: 0x00050002 is a selection from 2
    // to 5. A timeout gives 0 and 0.
    return {LOWORD(packed), HIWORD(packed)};
}

void SelectEditText(HWND edit, int start, int end)
{
    Send(edit, EM_SETSEL, start, end);
}

void PaintNow(HWND window, const RECT* rect)
{
    RedrawWindow(window, rect, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    Send(window, WM_NULL, 0, 0);
}

void PressF1(HWND window)
{
    constexpr UINT kKeyF1Message = 0x004D;  // WM_KEYF1, which the headers leave out
    Send(window, kKeyF1Message, 0, 0);
}

void RightClick(HWND window)
{
    RECT rect = {};
    GetClientRect(window, &rect);
    RightClickAt(window, rect.right / 2, rect.bottom / 2);
}

void RightClickAt(HWND window, int x, int y)
{
    const LPARAM at = MAKELPARAM(x, y);
    PostMessageW(window, WM_RBUTTONDOWN, MK_RBUTTON, at);
    PostMessageW(window, WM_RBUTTONUP, 0, at);
}

void Click(HWND button)
{
    if (IsWindowEnabled(button))
        PostMessageW(button, BM_CLICK, 0, 0);
}

void Press(HWND button, DWORD timeoutMs)
{
    if (IsWindowEnabled(button))
        Send(button, BM_CLICK, 0, 0, nullptr, timeoutMs);
}

void PostCommand(HWND window, int id)
{
    PostMessageW(window, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), 0);
}

void ChooseComboRow(HWND combo, int row)
{
    Send(combo, CB_SETCURSEL, row, 0);
    // CB_SETCURSEL does not raise CBN_SELCHANGE by itself, so the parent would not learn of the
    // new row without this message.
    Send(GetParent(combo), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(combo), CBN_SELCHANGE), reinterpret_cast<LPARAM>(combo));
}

HWND FocusedWindow(HWND window)
{
    GUITHREADINFO info = {};
    // GetGUIThreadInfo fails unless the size is set beforehand. It is used because GetFocus sees
    // only the calling thread's focus.
    info.cbSize = sizeof info;
    if (!GetGUIThreadInfo(GetWindowThreadProcessId(window, nullptr), &info))
        return nullptr;
    return info.hwndFocus;
}

LRESULT NotifyBytes(HWND control, UINT code, void* header, std::size_t size, DWORD timeoutMs)
{
    // `header` must begin with an NMHDR, and `size` must cover the whole structure around it. The
    // parent works on the copy, so what it writes there does not reach the caller; only its answer
    // does.
    auto* copy = static_cast<NMHDR*>(std::malloc(size));
    std::memcpy(copy, header, size);
    copy->hwndFrom = control;
    copy->idFrom = static_cast<UINT_PTR>(GetDlgCtrlID(control));
    copy->code = code;
    LRESULT result = 0;
    if (Send(GetParent(control), WM_NOTIFY, copy->idFrom, reinterpret_cast<LPARAM>(copy), &result, timeoutMs))
        std::free(copy);  // else leaked: see Send
    return result;
}

bool IsEnabled(HWND window)
{
    return IsWindowEnabled(window) != FALSE;
}

bool IsShown(HWND window)
{
    return IsWindowVisible(window) != FALSE;
}

}  // namespace ui
