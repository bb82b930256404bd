/*
 * Finds the windows of this process by enumeration, drives them with messages and polls until the
 * effect shows. Messages go out in two ways: sent with a time limit when the answer or the
 * finished effect is needed, posted when handling them may open a modal window that would keep the
 * sender waiting. The window searches build on TopLevelWindows and the waits on WaitUntil.
 * RunModal ties this together: the test thread sits in the modal call while a driver thread uses
 * the other helpers, and one atomic flag tells the driver that the call has returned.
 */
#include "tests/support/ui_driver.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <iterator>
#include <thread>

#include "tools/common/file_writing.h"
#include "tools/common/window_shot.h"

namespace ui {
namespace {

// Sends with a timeout, so that a window whose thread is stuck cannot hang the test.
// Memory that the message points into must be heap memory: after a timeout the window may
// still write to it later, so callers leak it then instead of freeing it.
bool Send(HWND window, UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result = nullptr)
{
    DWORD_PTR answer = 0;
    // Zero means a timeout or a failed send, such as to a destroyed window; callers cannot tell
    // the two apart and so leak in both cases. The limit only works across threads: for a window
    // of the calling thread the window procedure is called directly.
    bool answered = SendMessageTimeoutW(window, message, wParam, lParam, SMTO_NORMAL, kTimeoutMs, &answer) != 0;
    if (result)
        *result = answered ? static_cast<LRESULT>(answer) : 0;
    return answered;
}

// `failed` stands in only when the send itself fails; an answer of 0 is passed on as 0. Callers
// pick a value that reads as "nothing", such as -1 for a row.
LRESULT SendOr(HWND window, UINT message, WPARAM wParam, LPARAM lParam, LRESULT failed)
{
    LRESULT result = 0;
    return Send(window, message, wParam, lParam, &result) ? result : failed;
}

// Collects all descendants, not just direct children, because EnumChildWindows also goes into
// child windows. The vector can be a local since the enumeration finishes before the call returns.
std::vector<HWND> Children(HWND parent)
{
    std::vector<HWND> children;
    EnumChildWindows(
        parent,
        [](HWND child, LPARAM found) {
            reinterpret_cast<std::vector<HWND>*>(found)->push_back(child);
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&children));
    return children;
}

// One descendant of another class is enough to say no, and a dialog with statics alone does not
// count either: at least one button is required.
bool IsMessageBox(HWND window)
{
    if (ClassName(window) != L"#32770" || IsPropertySheet(window))
        return false;
    bool hasButton = false;
    for (HWND child : Children(window)) {
        std::wstring kind = ClassName(child);
        if (kind == L"Button")
            hasButton = true;
        else if (kind != L"Static")
            return false;
    }
    return hasButton;
}

// The message text: the static with id 0xFFFF where there is one, else the longest static text.
std::wstring MessageBoxText(HWND box)
{
    HWND text = GetDlgItem(box, 0xFFFF);
    if (text && ClassName(text) == L"Static")
        return WindowText(text);
    std::wstring longest;
    for (HWND child : Children(box)) {
        if (ClassName(child) != L"Static")
            continue;
        std::wstring candidate = WindowText(child);
        // The comparison is strict, so the first of several equally long texts wins, and a static
        // without text, as an icon usually is, cannot replace a real one.
        if (candidate.size() > longest.size())
            longest = candidate;
    }
    return longest;
}

// Returns the first match in the order of TopLevelWindows. `found` is set only from inside the
// predicate, so it stays null after a timeout.
HWND WaitForTopLevel(const std::function<bool(HWND)>& wanted, DWORD timeoutMs)
{
    HWND found = nullptr;
    WaitUntil(
        [&] {
            for (HWND window : TopLevelWindows()) {
                if (wanted(window)) {
                    found = window;
                    return true;
                }
            }
            return false;
        },
        timeoutMs);
    return found;
}

// Gets a list view item with LVM_GETITEMW; `mask` says which fields.
std::optional<LVITEMW> ListItem(HWND list, int row, UINT mask)
{
    auto* item = new LVITEMW{};
    item->mask = mask;
    item->iItem = row;
    LRESULT found = FALSE;
    if (!Send(list, LVM_GETITEMW, 0, reinterpret_cast<LPARAM>(item), &found))
        return std::nullopt;  // leaks `item`: see Send
    // A flat copy is enough for fields held in the structure itself, such as the image index or
    // lParam. LVIF_TEXT would need a buffer in pszText, which is not set here.
    LVITEMW copy = *item;
    delete item;
    return found ? std::optional<LVITEMW>(copy) : std::nullopt;
}

// Answers a leftover modal window the way a user giving up would: a message box by its
// Cancel, No or OK button, a property sheet by Cancel, anything else by WM_CLOSE.
void Dismiss(HWND window)
{
    if (IsMessageBox(window)) {
        // The order matters: a Yes/No/Cancel box gets Cancel, and a Yes/No box, having no Cancel
        // button, gets No.
        for (int id : {IDCANCEL, IDNO, IDOK}) {
            if (HWND button = GetDlgItem(window, id)) {
                Click(button);
                return;
            }
        }
        // Reached by a box with none of the three ids, for example Abort/Retry/Ignore.
        PostMessageW(window, WM_CLOSE, 0, 0);
    } else if (IsPropertySheet(window)) {
        PressSheetButton(window, PSBTN_CANCEL);
    } else {
        PostMessageW(window, WM_CLOSE, 0, 0);
    }
}

// Closes what a failed test left open until `returned` is set. Only enabled windows are
// answered each round: a modal window disables its owner, so this works down the chain from
// the innermost box to the sheet under it.
bool CloseLeftovers(const std::atomic<bool>& returned)
{
    ULONGLONG end = GetTickCount64() + kTimeoutMs;
    while (!returned && GetTickCount64() < end) {
        std::vector<HWND> windows = TopLevelWindows();
        std::vector<HWND> enabled;
        std::copy_if(windows.begin(), windows.end(), std::back_inserter(enabled), IsWindowEnabled);
        // If every window is disabled there is no innermost one to start from, so all of them are
        // tried.
        for (HWND window : enabled.empty() ? windows : enabled)
            Dismiss(window);
        // Dismiss only posts, so the windows need time to react before the next look. With 500 ms
        // a round and a limit of 10000 ms, there are about 20 rounds at most.
        WaitUntil([&] { return returned.load(); }, 500);
    }
    // Reads the flag again, since the call may have returned just as the time ran out.
    return returned;
}

}  // namespace

bool WaitUntil(const std::function<bool()>& pred, DWORD timeoutMs)
{
    ULONGLONG end = GetTickCount64() + timeoutMs;
    for (;;) {
        // Tested before the deadline is looked at, so pred runs at least once even with a timeout
        // of 0, and once more after the last sleep. The time pred itself takes can stretch the
        // wait: one that sends messages may block for kTimeoutMs per message.
        if (pred())
            return true;
        if (GetTickCount64() >= end)
            return false;
        Sleep(20);
    }
}

HWND WaitForWindow(const std::wstring& caption, DWORD timeoutMs, const wchar_t* className)
{
    return WaitForTopLevel(
        [&](HWND window) {
            // The class is compared first because it needs no message, while WindowText sends to
            // the window and may have to wait for its thread.
            return (!className || ClassName(window) == className) && WindowText(window) == caption;
        },
        timeoutMs);
}

HWND WaitForSheet(const std::wstring& caption, DWORD timeoutMs)
{
    return WaitForTopLevel([&](HWND window) { return IsPropertySheet(window) && WindowText(window) == caption; },
                           timeoutMs);
}

bool WaitUntilGone(HWND window, DWORD timeoutMs)
{
    return WaitUntil([&] { return !IsWindow(window) || !IsWindowVisible(window); }, timeoutMs);
}

std::vector<HWND> TopLevelWindows()
{
    std::vector<HWND> windows;
    EnumWindows(
        [](HWND window, LPARAM found) {
            DWORD process = 0;
            GetWindowThreadProcessId(window, &process);
            // EnumWindows reports the windows of other processes too; without this test a search
            // could match, or CloseLeftovers could close, a window of another program.
            if (process == GetCurrentProcessId() && IsWindowVisible(window))
                reinterpret_cast<std::vector<HWND>*>(found)->push_back(window);
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&windows));
    return windows;
}

std::wstring ClassName(HWND window)
{
    wchar_t name[256] = {};
    // The length is 0 on failure, for example when the window was destroyed after it was
    // enumerated. The empty name then matches no class.
    int length = GetClassNameW(window, name, 256);
    return std::wstring(name, length > 0 ? length : 0);
}

bool IsPropertySheet(HWND window)
{
    return ClassName(window) == L"#32770" && FindWindowExW(window, nullptr, WC_TABCONTROLW, nullptr) != nullptr;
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
    // Only a delivered message with the answer FALSE counts as a refusal. After a timeout the
    // switch may still happen, so the wait below decides.
    if (Send(sheet, PSM_SETCURSEL, index, 0, &accepted) && !accepted)
        return false;  // the page being left refused (PSN_KILLACTIVE)
    return WaitUntil([&] {
        // The null test keeps two failed lookups, both null, from comparing equal and passing as a
        // completed switch.
        HWND page = SheetPage(sheet, index);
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

std::wstring WindowText(HWND window)
{
    LRESULT length = 0;
    if (!Send(window, WM_GETTEXTLENGTH, 0, 0, &length))
        return {};
    // The text may grow between the two messages: grow the buffer until it has room to spare.
    for (size_t size = static_cast<size_t>(std::max<LRESULT>(length, 0)) + 2;; size *= 2) {
        auto* buffer = new wchar_t[size]();
        LRESULT copied = 0;
        if (!Send(window, WM_GETTEXT, size, reinterpret_cast<LPARAM>(buffer), &copied))
            return {};  // leaks `buffer`: see Send
        // The clamp keeps the read inside the buffer whatever count the window answers.
        std::wstring text(buffer, std::clamp<size_t>(copied, 0, size - 1));
        delete[] buffer;
        // A full buffer cannot be told from a cut text. Length 5 gives size 7: five characters
        // copied leave room (5 + 1 < 7) and are returned, but six fill it, so the loop retries
        // with 14.
        if (text.size() + 1 < size)
            return text;
    }
}

void PaintNow(HWND window, const RECT* rect)
{
    RedrawWindow(window, rect, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    Send(window, WM_NULL, 0, 0);
}

void SetText(HWND control, const std::wstring& text)
{
    // The whole string object goes on the heap, as a short text may be stored inside the object
    // itself.
    auto* copy = new std::wstring(text);
    if (Send(control, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(copy->c_str())))
        delete copy;  // else leaked: see Send
}

void TypeText(HWND control, const std::wstring& text)
{
    // The 1 is the repeat count. Posting returns before the control has handled the characters, so
    // a caller that reads the text back must wait for it.
    for (wchar_t c : text)
        PostMessageW(control, WM_CHAR, c, 1);
}

bool Paste(HWND edit, const std::wstring& text)
{
    // The clipboard is shared with other programs, any of which may hold it open for a moment,
    // hence the retries.
    if (!WaitUntil([] { return OpenClipboard(nullptr) != FALSE; }, 2000))
        return false;
    EmptyClipboard();
    // CF_UNICODETEXT must end in a null character, so it is counted: "ab" takes 6 bytes.
    const SIZE_T bytes = (text.size() + 1) * sizeof(wchar_t);
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, bytes);
    bool placed = false;
    if (block != nullptr) {
        std::memcpy(GlobalLock(block), text.c_str(), bytes);
        GlobalUnlock(block);
        // On success the system owns the block and it must not be freed here; only a refused block
        // is still ours.
        placed = SetClipboardData(CF_UNICODETEXT, block) != nullptr;
        if (!placed)
            GlobalFree(block);
    }
    // Must come before WM_PASTE: the edit control opens the clipboard itself, which fails while
    // this thread holds it.
    CloseClipboard();
    return placed && Send(edit, WM_PASTE, 0, 0);
}

Selection EditSelection(HWND edit)
{
    // The start is in the low word and the end in the high word: 0x00050002 is the selection from
    // 2 to 5. A failed send gives 0 and 0.
    const LRESULT packed = SendOr(edit, EM_GETSEL, 0, 0, 0);
    return {LOWORD(packed), HIWORD(packed)};
}

void SelectEditText(HWND edit, int start, int end)
{
    Send(edit, EM_SETSEL, start, end);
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
    // A client rectangle starts at 0,0, so right and bottom are its width and height: 100 by 40
    // gives the point 50,20, in the client coordinates that button messages carry.
    const LPARAM at = MAKELPARAM(rect.right / 2, rect.bottom / 2);
    PostMessageW(window, WM_RBUTTONDOWN, MK_RBUTTON, at);
    PostMessageW(window, WM_RBUTTONUP, 0, at);
}

void Click(HWND button)
{
    if (IsWindowEnabled(button))
        PostMessageW(button, BM_CLICK, 0, 0);
}

void Press(HWND button)
{
    if (IsWindowEnabled(button))
        Send(button, BM_CLICK, 0, 0);
}

HWND FocusedWindow(HWND window)
{
    // GetFocus would only tell about the calling thread, which is usually the driver and not the
    // window's own. The call fails unless cbSize is set.
    GUITHREADINFO info = {};
    info.cbSize = sizeof info;
    if (!GetGUIThreadInfo(GetWindowThreadProcessId(window, nullptr), &info))
        return nullptr;
    return info.hwndFocus;
}

// `header` must begin with an NMHDR and `size` cover at least that, since its fields are filled in
// here. The parent works on a copy, so whatever it writes into the structure does not come back,
// only its answer.
LRESULT NotifyBytes(HWND control, UINT code, void* header, std::size_t size)
{
    auto* copy = static_cast<NMHDR*>(std::malloc(size));
    std::memcpy(copy, header, size);
    copy->hwndFrom = control;
    copy->idFrom = static_cast<UINT_PTR>(GetDlgCtrlID(control));
    copy->code = code;
    LRESULT result = 0;
    if (Send(GetParent(control), WM_NOTIFY, copy->idFrom, reinterpret_cast<LPARAM>(copy), &result))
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

int ListRowCount(HWND list)
{
    return static_cast<int>(SendOr(list, LVM_GETITEMCOUNT, 0, 0, 0));
}

std::wstring ListCell(HWND list, int row, int column)
{
    for (int size = 256;; size *= 2) {
        auto* buffer = new wchar_t[size]();
        auto* item = new LVITEMW{};
        item->iSubItem = column;
        item->pszText = buffer;
        item->cchTextMax = size;
        LRESULT copied = 0;
        if (!Send(list, LVM_GETITEMTEXTW, row, reinterpret_cast<LPARAM>(item), &copied))
            return {};  // leaks `buffer` and `item`: see Send
        std::wstring text(buffer, std::clamp<LRESULT>(copied, 0, size - 1));
        delete item;
        delete[] buffer;
        // The same test as in WindowText, starting from a fixed size: 255 characters fill the
        // first buffer, so the cell is read again with 512.
        if (static_cast<int>(text.size()) + 1 < size)
            return text;
    }
}

std::vector<std::wstring> ListColumn(HWND list, int column)
{
    std::vector<std::wstring> cells;
    for (int row = 0, rows = ListRowCount(list); row < rows; ++row)
        cells.push_back(ListCell(list, row, column));
    return cells;
}

int ListImage(HWND list, int row)
{
    std::optional<LVITEMW> item = ListItem(list, row, LVIF_IMAGE);
    return item ? item->iImage : -1;
}

LPARAM ListParam(HWND list, int row)
{
    std::optional<LVITEMW> item = ListItem(list, row, LVIF_PARAM);
    // 0 also stands for a missing row or a failed send, so it cannot be told from a stored 0.
    return item ? item->lParam : 0;
}

int ListFocusedRow(HWND list)
{
    // Starting after row -1 makes the search include row 0.
    return static_cast<int>(SendOr(list, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_FOCUSED, -1));
}

int ListSelectedRow(HWND list)
{
    return static_cast<int>(SendOr(list, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED, -1));
}

void SelectListRow(HWND list, int row)
{
    auto* item = new LVITEMW{};
    item->state = LVIS_FOCUSED | LVIS_SELECTED;
    // Only the bits named in stateMask change. In a list that allows several selected rows, the
    // others stay selected.
    item->stateMask = LVIS_FOCUSED | LVIS_SELECTED;
    if (Send(list, LVM_SETITEMSTATE, row, reinterpret_cast<LPARAM>(item)))
        delete item;  // else leaked: see Send
}

int ListColumnCount(HWND list)
{
    HWND header = reinterpret_cast<HWND>(SendOr(list, LVM_GETHEADER, 0, 0, 0));
    return header ? static_cast<int>(SendOr(header, HDM_GETITEMCOUNT, 0, 0, 0)) : 0;
}

std::wstring ListColumnTitle(HWND list, int column)
{
    constexpr int kSize = 1024;
    auto* buffer = new wchar_t[kSize]();
    auto* info = new LVCOLUMNW{};
    info->mask = LVCF_TEXT;
    info->pszText = buffer;
    info->cchTextMax = kSize;
    if (!Send(list, LVM_GETCOLUMNW, column, reinterpret_cast<LPARAM>(info)))
        return {};  // leaks `buffer` and `info`: see Send
    // The answer to LVM_GETCOLUMNW is only success or failure, so the length is taken from the
    // zeroed buffer; a refused request leaves it empty.
    std::wstring title(buffer, wcsnlen(buffer, kSize));
    delete info;
    delete[] buffer;
    return title;
}

std::optional<MessageBoxInfo> WaitForMessageBox(DWORD timeoutMs)
{
    HWND box = WaitForTopLevel(IsMessageBox, timeoutMs);
    if (!box)
        return std::nullopt;
    // Caption and text are copied now, so they can still be read once the box is gone.
    return MessageBoxInfo{box, WindowText(box), MessageBoxText(box)};
}

void CloseMessageBox(const MessageBoxInfo& box, int buttonId)
{
    if (HWND button = GetDlgItem(box.window, buttonId))
        Click(button);
    else
        PostMessageW(box.window, WM_COMMAND, MAKEWPARAM(buttonId, BN_CLICKED), 0);
    if (!WaitUntilGone(box.window))
        ADD_FAILURE() << "the message box \"" << box.caption << "\" is still open after pressing button " << buttonId;
}

INT_PTR RunModal(const std::function<INT_PTR()>& call, const std::function<void()>& drive, DWORD timeoutMs)
{
    // Shared while both threads run, hence atomic. `thrown` and `leftOpen` can be plain because
    // the test thread reads them only after join.
    std::atomic<bool> returned{false};
    std::string thrown;
    bool leftOpen = false;
    std::thread driver([&] {
        // An exception leaving a thread function would end the process through std::terminate, so
        // it is kept as text and reported after join.
        try {
            drive();
        } catch (const std::exception& e) {
            thrown = e.what();
        } catch (...) {
            thrown = "an exception that is no std::exception";
        }
        // A drive stopped by a fatal failure (ASSERT_...) has not closed its windows: no use
        // waiting the whole time for them.
        DWORD wait = ::testing::Test::HasFatalFailure() ? std::min<DWORD>(timeoutMs, 1000) : timeoutMs;
        if (WaitUntil([&] { return returned.load(); }, wait))
            return;
        leftOpen = true;
        if (!CloseLeftovers(returned)) {
            std::fprintf(stderr, "RunModal: the modal windows would not close; ending the test process\n");
            // TerminateProcess runs no exit handlers, so the message is flushed by hand.
            std::fflush(stderr);
            TerminateProcess(GetCurrentProcess(), 3);
        }
    });
    INT_PTR result = 0;
    try {
        result = call();
    } catch (...) {
        // The thread must be joined before the exception goes on, as destroying a joinable
        // std::thread ends the process. The flag is set first, or the driver would wait its full
        // time and then start closing windows.
        returned = true;
        driver.join();
        throw;
    }
    returned = true;
    // Also waits for `drive` itself, which the flag does not interrupt when the call returns
    // early.
    driver.join();
    if (!thrown.empty())
        ADD_FAILURE() << "RunModal: the drive function threw: " << thrown;
    if (leftOpen)
        ADD_FAILURE() << "RunModal: modal windows were still open after the drive function returned; closed them";
    return result;
}

bool SaveWindowBitmap(HWND window, const std::wstring& path)
{
    int width = 0, height = 0;
    if (!WindowFrameSize(window, width, height))
        return false;

    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = height;  // bottom-up, as .bmp files store rows
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 24;
    info.bmiHeader.biCompression = BI_RGB;
    // Rows of a .bmp are padded to a multiple of 4 bytes: a width of 5 needs 15 bytes and gets 16,
    // a width of 4 needs 12 and stays 12.
    const DWORD stride = (static_cast<DWORD>(width) * 3 + 3) & ~3u;
    info.bmiHeader.biSizeImage = stride * static_cast<DWORD>(height);

    void* bits = nullptr;
    HDC screen = GetDC(nullptr);
    HDC memory = CreateCompatibleDC(screen);
    // A DIB section exposes its pixels through `bits`, so they can be copied into the file without
    // a further GDI call.
    HBITMAP bitmap = CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    ReleaseDC(nullptr, screen);
    bool drawn = false;
    if (memory && bitmap) {
        HGDIOBJ old = SelectObject(memory, bitmap);
        // A visible window is copied from its window DC, which Wine keeps whole;
        // PrintWindow serves the windows that are hidden or cannot be copied.
        if (IsWindowVisible(window)) {
            RedrawWindow(window, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);  // pending paints first
            drawn = CopyWindowPixels(window, memory, width, height);
        }
        if (!drawn)
            drawn = PrintWindow(window, memory, 0) != FALSE;
        // GDI may batch drawing, so it is flushed before `bits` is read directly. The old bitmap
        // is then put back, because one still selected into a DC cannot be deleted.
        GdiFlush();
        SelectObject(memory, old);
    }

    bool saved = false;
    if (drawn) {
        BITMAPFILEHEADER file{};
        file.bfType = 0x4D42;  // "BM"
        // The pixels follow both headers, 14 + 40 = 54 bytes in; 24-bit images need no colour
        // table between. A 5 by 2 image has 32 bytes of pixels and makes a file of 86.
        file.bfOffBits = sizeof(BITMAPFILEHEADER) + sizeof(BITMAPINFOHEADER);
        file.bfSize = file.bfOffBits + info.bmiHeader.biSizeImage;
        std::vector<unsigned char> bytes(file.bfSize);
        std::memcpy(bytes.data(), &file, sizeof file);
        std::memcpy(bytes.data() + sizeof file, &info.bmiHeader, sizeof info.bmiHeader);
        std::memcpy(bytes.data() + file.bfOffBits, bits, info.bmiHeader.biSizeImage);
        saved = WriteFileBytes(path, bytes.data(), bytes.size());
    }
    if (bitmap)
        DeleteObject(bitmap);
    if (memory)
        DeleteDC(memory);
    return saved;
}

}  // namespace ui
