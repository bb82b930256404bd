#include "tools/faxhost/help_session.h"

#include <commctrl.h>
#include <prsht.h>

#include "tools/common/wide_text.h"
#include "tools/common/window_driver.h"
#include "tools/common/window_shot.h"
#include "tools/faxhost/console_output.h"

namespace {

constexpr wchar_t kPopupClass[] = L"hh_popup";
constexpr wchar_t kViewerClass[] = L"HH Parent";
constexpr DWORD kWaitMilliseconds = 3000;
constexpr DWORD kPollMilliseconds = 100;
constexpr DWORD kSettleMilliseconds = 500;

// The visible top-level window of the class in this process, waited for a
// short while; null when none appears.
HWND WaitForHelpWindow(const wchar_t* className)
{
    return ui::WaitForWindowOfClass(className, kWaitMilliseconds, kPollMilliseconds);
}

// Takes the picture of a help window and closes the window. False when the
// picture could not be saved.
bool PictureAndClose(HWND window, const std::wstring& path)
{
    Sleep(kSettleMilliseconds);
    const bool saved = SaveWindowShot(window, path);
    Print("scripted: %s %s\n", saved ? "saved" : "could not save", Utf8FromWide(path).c_str());
    PostMessageW(window, WM_CLOSE, 0, 0);
    ui::WaitUntilGone(window, kWaitMilliseconds, kPollMilliseconds);
    return saved;
}

} // namespace

bool ShowSheetHelp(HWND sheet, HWND page, int controlId, const std::wstring& shotsFolder)
{
    bool clean = true;
    ui::PressF1(GetDlgItem(page, controlId));
    Print("scripted: pressed F1 on control %d\n", controlId);
    if (HWND popup = WaitForHelpWindow(kPopupClass))
        clean = PictureAndClose(popup, shotsFolder + L"help-popup.png") && clean;
    else
        Print("scripted: no popup text shown (the help control does not display text popups)\n");

    ui::Send(sheet, PSM_PRESSBUTTON, PSBTN_HELP, 0);  // sent: the page has handled Help when it returns
    Print("scripted: pressed Help\n");
    if (HWND viewer = WaitForHelpWindow(kViewerClass))
        clean = PictureAndClose(viewer, shotsFolder + L"help-page.png") && clean;
    else
        Print("scripted: no help viewer shown\n");
    return clean;
}
