/*
 * Recognises a message box by its window class and the classes of its children, then reads its
 * text and presses its buttons. WaitForMessageBox uses IsMessageBox as the test for top-level
 * windows and returns a snapshot of the match; AnswerMessageBox takes that window handle and
 * closes the box.
 */
#include "tools/common/message_boxes.h"

#include <vector>

#include "tools/common/window_driver.h"

namespace ui {
namespace {

BOOL CALLBACK AddChild(HWND child, LPARAM found)
{
    reinterpret_cast<std::vector<HWND>*>(found)->push_back(child);
    return TRUE;
}

std::vector<HWND> Children(HWND parent)
{
    std::vector<HWND> children;
    EnumChildWindows(parent, AddChild, reinterpret_cast<LPARAM>(&children));
    return children;
}

}  // namespace

bool IsMessageBox(HWND window)
{
    // Ordinary dialogs share this class, so the children decide.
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
    // A window with statics alone, or with no children yet, does not count.
    return hasButton;
}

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
        // Of equally long texts the first one found stays. Without statics the result is empty.
        if (candidate.size() > longest.size())
            longest = candidate;
    }
    return longest;
}

std::optional<MessageBoxInfo> WaitForMessageBox(DWORD timeoutMs)
{
    HWND box = WaitForTopLevel(IsMessageBox, timeoutMs);
    if (!box)
        return std::nullopt;
    return MessageBoxInfo{box, WindowText(box), MessageBoxText(box)};
}

bool AnswerMessageBox(HWND box, int buttonId, DWORD timeoutMs)
{
    if (HWND button = GetDlgItem(box, buttonId))
        Click(button);
    else
        PostCommand(box, buttonId);
    return WaitUntilGone(box, timeoutMs);
}

}  // namespace ui
