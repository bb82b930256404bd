/*
 * Turns a request for help into a call of the HTML Help control. A page's F1 or right-click is
 * first looked up in the table by control identifier; a match goes on to ShowControlHelp, which
 * fetches the topic number and asks for a popup, while ShowPageHelp opens the help file itself.
 * Both build the file name from the driver folder and model prefix in the sheet context, so
 * without a context neither shows anything.
 */
#include "faxsheet/core/context_help.h"

#include <htmlhelp.h>

#include <cwchar>

#include "faxsheet/base/host_contract.h"
#include "faxsheet/base/html_help.h"
#include "faxsheet/core/sheet_context.h"
#include "faxsheet/resources/faxsheet_ids.h"

// Several controls share a topic, so that a label, its field and its scroll bar give the same
// text. The array holds 2 * 35 = 70 numbers, the last two being the end pair where FindHelpNumber
// stops. A new row needs kHelpIdPairs raised by one, or the initialiser no longer fits.
const DWORD HelpIdTable[2 * (kHelpIdPairs + 1)] = {
    IDD_DESTINATION_PAGE,          501,
    IDC_DEST_NAME_LABEL,           503,
    IDC_DEST_NAME,                 503,
    IDC_DEST_FAX_LABEL,            504,
    IDC_DEST_FAX,                  504,
    IDC_DEST_ADD,                  506,
    IDC_DEST_REMOVE,               507,
    IDC_DEST_DESTINATION_GROUP,    508,
    IDC_DEST_COUNTER,              509,
    IDD_COVER_PAGE,                600,
    IDC_COVER_STYLE_GROUP,         601,
    IDC_COVER_STYLE,               601,
    IDC_COVER_IMAGE_GROUP,         602,
    IDC_COVER_IMAGE_CHECK,         602,
    IDC_COVER_IMAGE_PATH_LABEL,    602,
    IDC_COVER_IMAGE_PATH,          602,
    IDC_COVER_IMAGE_BROWSE,        602,
    IDC_COVER_ZOOM_LABEL,          603,
    IDC_COVER_ZOOM,                603,
    IDC_COVER_ZOOM_SCROLL,         603,
    IDC_COVER_PERCENT_LABEL,       603,
    IDC_COVER_X_LABEL,             604,
    IDC_COVER_X,                   604,
    IDC_COVER_X_SCROLL,            604,
    IDC_COVER_Y_LABEL,             604,
    IDC_COVER_Y,                   604,
    IDC_COVER_Y_SCROLL,            604,
    IDC_COVER_INFO_GROUP,          605,
    IDC_COVER_SUBJECT_CHECK,       606,
    IDC_COVER_SUBJECT,             606,
    IDC_COVER_DESTINATIONS_CHECK,  607,
    IDC_COVER_SENDER_CHECK,        608,
    IDC_COVER_EDIT_SENDER,         608,
    IDC_COVER_DATE_TIME_CHECK,     609,
    0,                             0,
};

#ifdef _WIN64
// ShowControlHelp passes this size in cbStruct; the check stops the build if a packing setting
// changes the layout that the help control reads.
static_assert(sizeof(HH_POPUP) == 72);
#endif

namespace {

constexpr UINT kJapaneseCodePage = 932;
constexpr std::size_t kHelpFileUnits = kDriverFolderUnits + kModelPrefixUnits + 32;
constexpr std::size_t kPopupFontUnits = 64;

// The topic number of a control in a table ending with (0, 0), the end pair
// included: 0 when the control has none. `found` tells whether a pair named it.
DWORD FindHelpNumber(const DWORD* table, DWORD controlId, bool& found)
{
    for (const DWORD* pair = table;; pair += 2) {
        // The identifier is compared before the end test, so identifier 0 matches the end pair and
        // gives number 0 with `found` true. IDC_DEST_ADD gives 506; an identifier that the table
        // lacks gives 0 with `found` false.
        if (pair[0] == controlId) {
            found = true;
            return pair[1];
        }
        if (pair[0] == 0) {
            found = false;
            return 0;
        }
    }
}

// Windows Vista (NT 6.0) in Japanese asks the help control for the popup
// through the control's own table lookup.
bool IsNtVersion60()
{
    OSVERSIONINFOEXW extended = {};
    extended.dwOSVersionInfoSize = sizeof extended;
    OSVERSIONINFOW& version = reinterpret_cast<OSVERSIONINFOW&>(extended);
    // The larger structure is tried first; if the system refuses it, the same storage is offered
    // again with the basic structure's size.
    if (!GetVersionExW(&version)) {
        version = {};
        version.dwOSVersionInfoSize = sizeof version;
        if (!GetVersionExW(&version))
            return false;
    }
    return version.dwPlatformId == VER_PLATFORM_WIN32_NT && version.dwMajorVersion == 6 &&
           version.dwMinorVersion == 0;
}

void FormatHelpFile(const SheetContext* context, const wchar_t* ending, wchar_t (&file)[kHelpFileUnits])
{
    _snwprintf(file, kHelpFileUnits, L"%ls%ls%ls", context->driverFolder, context->modelPrefix, ending);
    // _snwprintf writes no terminator when the text fills the buffer, so the last unit is set
    // here.
    file[kHelpFileUnits - 1] = 0;
}

} // namespace

void OnHelpRequest(HWND page, const HELPINFO* help)
{
    if (help == nullptr || help->iContextType != HELPINFO_WINDOW)
        return;
    bool found = false;
    FindHelpNumber(HelpIdTable, static_cast<DWORD>(help->iCtrlId), found);
    if (found)
        ShowControlHelp(static_cast<HWND>(help->hItemHandle), HelpIdTable, GetSheetContext(page));
}

bool OnContextMenuHelp(HWND page, HWND clicked)
{
    const int controlId = GetDlgCtrlID(clicked);
    bool found = false;
    FindHelpNumber(HelpIdTable, static_cast<DWORD>(controlId), found);
    if (!found)
        return false;
    const SheetContext* context = GetSheetContext(page);
    // Identifier 0 passes the lookup above by matching the end pair. It is turned away here, so
    // that the page does not report a popup for it.
    if (controlId <= 0)
        return false;
    ShowControlHelp(clicked, HelpIdTable, context);
    return true;
}

void ShowControlHelp(HWND control, const DWORD* table, const SheetContext* context)
{
    if (context == nullptr)
        return;
    const UINT codePage = GetACP();
    wchar_t file[kHelpFileUnits];
    FormatHelpFile(context, L"" FAX_HELP_FILE_ENDING "::/" FAX_POPUP_TOPIC_FILE, file);

    if (codePage == kJapaneseCodePage && IsNtVersion60()) {
        // This command takes the control and the whole table, and the help control finds the topic
        // number itself.
        CallHtmlHelp(control, file, HH_TP_HELP_WM_HELP, reinterpret_cast<DWORD_PTR>(table));
        return;
    }

    bool found = false;
    const DWORD number = FindHelpNumber(table, static_cast<DWORD>(GetDlgCtrlID(control)), found);
    // Covers both a control without a pair and identifier 0, which matched the end pair.
    if (number == 0)
        return;

    wchar_t font[kPopupFontUnits];
    // "Tohoma" (sic: the host's contract): the popups' font description as
    // the driver's help has always been given it.
    _snwprintf(font, kPopupFontUnits,
               codePage == kJapaneseCodePage ? L"MS Gothic, 8, %d, " : L"Tohoma, 8, %d, ",
               static_cast<int>(codePage));
    font[kPopupFontUnits - 1] = 0;

    RECT rect = {};
    GetWindowRect(control, &rect);
    HH_POPUP popup = {};
    popup.cbStruct = sizeof popup;
    popup.hinst = nullptr;
    popup.idString = number;
    popup.pszText = nullptr;
    // Screen coordinates, as GetWindowRect gives them.
    popup.pt = {rect.left, rect.top};
    popup.clrForeground = 0;
    // -1 asks for the help control's default background, as -1 on each side below asks for its
    // default margins.
    popup.clrBackground = static_cast<COLORREF>(-1);
    popup.rcMargins = {-1, -1, -1, -1};
    popup.pszFont = font;
    CallHtmlHelp(GetParent(control), file, HH_DISPLAY_TEXT_POPUP, reinterpret_cast<DWORD_PTR>(&popup));
}

void ShowPageHelp(HWND page, DWORD helpContext)
{
    const SheetContext* context = GetSheetContext(page);
    if (context == nullptr)
        return;
    wchar_t file[kHelpFileUnits];
    FormatHelpFile(context, kHelpFileEnding, file);
    CallHtmlHelp(page, file, HH_HELP_CONTEXT, helpContext);
}
