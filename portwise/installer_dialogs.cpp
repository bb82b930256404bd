/*
 * Shows the installer's modal dialogs for connection type, port and USB wait, and stores the
 * user's choices in the caller's InstallContext. Each dialog procedure keeps that context in a
 * global from WM_INITDIALOG on, so only one dialog of each kind can run at a time. A port made by
 * the wizard is found by listing the Ports key before and after it and taking the difference. The
 * USB wait polls for the printer on a worker thread, which reports to the dialog by message; both
 * sides share the flag stopWaiting through interlocked calls.
 */
#include "portwise/installer_dialogs.h"

#include <winspool.h>

#include <cstring>
#include <initializer_list>
#include <utility>

#include "portwise/accessible_names.h"
#include "portwise/installer_pauses.h"
#include "portwise/resources/portwise_resources.h"

// Called through a pointer so that the test build can put another function in place of the
// system's.
AddPortFunction g_addPort = AddPortA;

namespace {

constexpr char kDialogTitle[] = "Aurexa FAX";
// The subkey names under this key are taken as port names, both for the list and for finding a new
// port.
constexpr char kPortsKey[] = "SYSTEM\\CurrentControlSet\\Control\\Print\\Monitors\\Standard TCP/IP Port\\Ports";
constexpr char kFilePort[] = "FILE:";
constexpr UINT kPrinterReadyMessage = WM_APP + 0x60;
constexpr int kTextBytes = 1024;

const int kConnectionRadios[] = {IDC_CONNECTION_USB, IDC_CONNECTION_TCPIP};
const int kPortRadios[] = {IDC_PORT_EXISTING, IDC_PORT_NEW};

// Each dialog's context, for the messages after WM_INITDIALOG.
InstallContext* g_connectionContext = nullptr;
InstallContext* g_portContext = nullptr;
InstallContext* g_waitContext = nullptr;

// Filled by SnapshotTcpPorts and compared by FindNewTcpPort; only the first g_portSnapshotCount
// slots count.
char g_portSnapshot[kPortSlots][kPortSlotBytes];
int g_portSnapshotCount = 0;

// Each control's text is also its accessible name, read as UTF-16 so that a
// screen reader says it right whatever the ANSI code page can show.
void SetTitleAndTexts(HWND dialog, HINSTANCE module, std::initializer_list<std::pair<int, int>> texts)
{
    CentreDialog(dialog);
    SetWindowTextA(dialog, kDialogTitle);
    for (const auto& [controlId, textId] : texts) {
        LoadItemText(dialog, controlId, module, textId);
        NameControl(dialog, controlId, module, textId);
    }
}

INT_PTR CALLBACK ConnectionTypeProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_INITDIALOG) {
        g_connectionContext = reinterpret_cast<InstallContext*>(lParam);
        SetTitleAndTexts(dialog, g_connectionContext->instance,
                         {{IDC_CONNECTION_USB, IDS_USB}, {IDC_CONNECTION_TCPIP, IDS_TCPIP}, {IDOK, IDS_OK},
                          {IDCANCEL, IDS_CANCEL}});
        SelectRadio(dialog, kConnectionRadios, 2, IDC_CONNECTION_USB);
        return FALSE;
    }
    // Messages can arrive before WM_INITDIALOG, when no context is stored yet, hence the null
    // test.
    if (message != WM_COMMAND || g_connectionContext == nullptr)
        return FALSE;
    if (LOWORD(wParam) == IDOK) {
        // With no radio button checked GetSelectedRadio gives -1, which counts as USB here.
        g_connectionContext->connectionType =
            GetSelectedRadio(dialog, kConnectionRadios, 2) == IDC_CONNECTION_TCPIP ? 1 : 0;
        EndDialog(dialog, 1);
    } else if (LOWORD(wParam) == IDCANCEL) {
        EndDialog(dialog, 0);
    }
    return FALSE;
}

// Puts "FILE:" first, then the registry's ports. Each entry is selected as it is added, so the
// last port listed ends up chosen, or "FILE:" when there are none.
void FillPortList(HWND dialog)
{
    HWND list = GetDlgItem(dialog, IDC_PORT_LIST);
    LRESULT at = SendMessageA(list, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(kFilePort));
    SendMessageA(list, CB_SETCURSEL, at, 0);
    // Static because 1000 slots of 64 bytes are 64000 bytes, a lot for the stack. Old content does
    // no harm, as only the first `count` slots are read.
    static char ports[kPortSlots][kPortSlotBytes];
    const int count = EnumerateSubkeys(HKEY_LOCAL_MACHINE, kPortsKey, &ports[0][0], kPortSlotBytes, kPortSlots);
    for (int i = 0; i < count; ++i) {
        // The selection uses the index the list box returns, not i: with "FILE:" in front, port 0
        // already sits at index 1 or elsewhere in a sorted list.
        at = SendMessageA(list, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(ports[i]));
        SendMessageA(list, CB_SETCURSEL, at, 0);
    }
}

void AcceptPortSelection(HWND dialog, InstallContext& context)
{
    if (GetSelectedRadio(dialog, kPortRadios, 2) == IDC_PORT_EXISTING) {
        char port[kTextBytes] = {};
        GetDlgItemTextA(dialog, IDC_PORT_LIST, port, kTextBytes);
        lstrcpynA(context.portName, port, sizeof context.portName);
    } else {
        // Must come before the wizard runs, or the new port would already be in the snapshot and
        // not be recognised as new.
        SnapshotTcpPorts();
        // A writable array, since the function takes a non-const LPSTR.
        char monitor[] = "Standard TCP/IP Port";
        if (!g_addPort(nullptr, dialog, monitor))
            return;  // the wizard was cancelled: the user chooses again
        FindNewTcpPort(context.portName);
    }
    context.setAsDefault = IsBoxTicked(dialog, IDC_PORT_DEFAULT_PRINTER);
    EndDialog(dialog, 1);
}

INT_PTR CALLBACK PortSelectionProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_INITDIALOG) {
        g_portContext = reinterpret_cast<InstallContext*>(lParam);
        SetTitleAndTexts(dialog, g_portContext->instance,
                         {{IDC_PORT_PROMPT, IDS_SELECT_SETTING}, {IDC_PORT_FRAME, IDS_SELECT_PORT},
                          {IDC_PORT_EXISTING, IDS_OTHER_PORT}, {IDC_PORT_NEW, IDS_CREATE_PORT},
                          {IDC_PORT_DEFAULT_PRINTER, IDS_SET_DEFAULT_PRINTER}, {IDOK, IDS_OK},
                          {IDCANCEL, IDS_CANCEL}});
        // The list gets an accessible name but no loaded text, because its own text is the
        // selected port that AcceptPortSelection reads.
        NameControl(dialog, IDC_PORT_LIST, g_portContext->instance, IDS_EXISTING_PORT);
        SelectRadio(dialog, kPortRadios, 2, IDC_PORT_EXISTING);
        FillPortList(dialog);
        return FALSE;
    }
    if (message != WM_COMMAND || g_portContext == nullptr)
        return FALSE;
    if (LOWORD(wParam) == IDOK)
        AcceptPortSelection(dialog, *g_portContext);
    else if (LOWORD(wParam) == IDCANCEL)
        EndDialog(dialog, 0);
    return FALSE;
}

DWORD WINAPI WaitWorker(void* parameter)
{
    auto* context = static_cast<InstallContext*>(parameter);
    // Exchanging 0 for 0 never changes the flag; it is just an atomic read.
    if (InterlockedCompareExchange(&context->stopWaiting, 0, 0) == 1)
        return 0;
    do {
        // The pause comes before each look, so the first report arrives one poll interval after
        // the start at the earliest.
        Sleep(kPrinterPollPauseMs);
        if (InterlockedCompareExchange(&context->stopWaiting, 0, 0) == 1)
            break;
        HANDLE printer = nullptr;
        PRINTER_DEFAULTSA defaults = {nullptr, nullptr, PRINTER_ALL_ACCESS};
        if (OpenPrinterA(context->printerName, &printer, &defaults)) {
            ClosePrinter(printer);
            // Blocks until the dialog has handled the message. By then EndWait has set the flag,
            // so the loop condition ends the worker after a successful report.
            SendMessageA(context->waitDialog, kPrinterReadyMessage, 0, 0);
        }
    } while (InterlockedCompareExchange(&context->stopWaiting, 0, 0) == 0);
    return 0;
}

// Ends the wait: the worker is told to stop, has a moment to see it, and the
// dialog ends with `result`.
void EndWait(HWND dialog, InstallContext& context, INT_PTR result)
{
    InterlockedExchange(&context.stopWaiting, 1);
    // Longer than one poll pause (2000 ms against 1000 ms, or 100 against 50 in the test build),
    // so a worker asleep when Cancel is pressed can wake and see the flag. The dialog handles no
    // input meanwhile.
    Sleep(kWaitEndPauseMs);
    EndDialog(dialog, result);
}

INT_PTR CALLBACK UsbWaitProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_INITDIALOG) {
        g_waitContext = reinterpret_cast<InstallContext*>(lParam);
        InstallContext& context = *g_waitContext;
        SetTitleAndTexts(dialog, context.instance, {{IDC_WAIT_MESSAGE, IDS_CONNECT_USB_PRINTER}, {IDCANCEL, IDS_CANCEL}});
        // The window handle and the cleared flag must be in place before the thread starts,
        // because the worker reads both.
        context.waitDialog = dialog;
        InterlockedExchange(&context.stopWaiting, 0);
        context.waitThread = CreateThread(nullptr, 0, WaitWorker, &context, 0, nullptr);
        return FALSE;
    }
    if (g_waitContext == nullptr)
        return FALSE;
    InstallContext& context = *g_waitContext;
    if (message == WM_COMMAND && LOWORD(wParam) == IDCANCEL) {
        EndWait(dialog, context, 0);
    } else if (message == kPrinterReadyMessage) {
        // After Cancel the wait has ended already: a late report changes nothing.
        if (InterlockedCompareExchange(&context.stopWaiting, 0, 0) == 0)
            EndWait(dialog, context, 1);
    }
    return FALSE;
}

} // namespace

INT_PTR ShowConnectionTypeDialog(HWND owner, InstallContext& context)
{
    return DialogBoxParamA(context.instance, MAKEINTRESOURCEA(IDD_CONNECTION_TYPE), owner, ConnectionTypeProc,
                           reinterpret_cast<LPARAM>(&context));
}

INT_PTR ShowPortSelectionDialog(HWND owner, InstallContext& context)
{
    return DialogBoxParamA(context.instance, MAKEINTRESOURCEA(IDD_PORT_SELECTION), owner, PortSelectionProc,
                           reinterpret_cast<LPARAM>(&context));
}

INT_PTR ShowUsbWaitDialog(HWND owner, InstallContext& context)
{
    const INT_PTR result = DialogBoxParamA(context.instance, MAKEINTRESOURCEA(IDD_USB_WAIT), owner, UsbWaitProc,
                                           reinterpret_cast<LPARAM>(&context));
    // The worker uses the context: it has ended before the context goes.
    InterlockedExchange(&context.stopWaiting, 1);
    // waitThread is null when no thread was started, and then there is nothing to wait for. The
    // handle is closed only after the thread has ended.
    if (context.waitThread != nullptr) {
        WaitForSingleObject(context.waitThread, INFINITE);
        CloseHandle(context.waitThread);
        context.waitThread = nullptr;
    }
    context.waitDialog = nullptr;
    // Everything but 1 counts as cancelled, including the -1 DialogBoxParamA gives when the dialog
    // cannot be created.
    return result == 1 ? 1 : 0;
}

void CentreDialog(HWND dialog)
{
    RECT rect = {};
    GetWindowRect(dialog, &rect);
    const int width = rect.right - rect.left;
    const int height = rect.bottom - rect.top;
    int left = 0, top = 0;
    HWND owner = GetParent(dialog);
    if (owner != nullptr) {
        RECT ownerRect = {};
        GetWindowRect(owner, &ownerRect);
        // Screen coordinates: with an owner from 100 to 900 and a dialog 300 wide, left is 100 +
        // (800 - 300) / 2 = 350. A dialog wider than its owner sticks out evenly on both sides.
        left = ownerRect.left + (ownerRect.right - ownerRect.left - width) / 2;
        top = ownerRect.top + (ownerRect.bottom - ownerRect.top - height) / 2;
    } else {
        HDC display = CreateICA("DISPLAY", nullptr, nullptr, nullptr);
        const int screenWidth = display != nullptr ? GetDeviceCaps(display, HORZRES) : 0;
        const int screenHeight = display != nullptr ? GetDeviceCaps(display, VERTRES) : 0;
        if (display != nullptr)
            DeleteDC(display);
        left = (screenWidth - width) / 2;
        top = (screenHeight - height) / 2;
    }
    MoveWindow(dialog, left, top, width, height, TRUE);
}

void LoadItemText(HWND dialog, int controlId, HINSTANCE module, int textId)
{
    // Zeroed first, so a string missing from the module leaves the control with an empty text.
    char text[kTextBytes] = {};
    LoadStringA(module, static_cast<UINT>(textId), text, kTextBytes);
    SetDlgItemTextA(dialog, controlId, text);
}

// BM_SETCHECK does not clear the other buttons of a group, so all are unchecked before the
// selected one is checked.
void SelectRadio(HWND dialog, const int* controlIds, int count, int selected)
{
    for (int i = 0; i < count; ++i)
        SendDlgItemMessageA(dialog, controlIds[i], BM_SETCHECK, BST_UNCHECKED, 0);
    SendDlgItemMessageA(dialog, selected, BM_SETCHECK, BST_CHECKED, 0);
}

// Returns the first checked control's identifier, or -1 when none is checked; each caller decides
// what -1 means.
int GetSelectedRadio(HWND dialog, const int* controlIds, int count)
{
    for (int i = 0; i < count; ++i) {
        if (SendDlgItemMessageA(dialog, controlIds[i], BM_GETCHECK, 0, 0) == BST_CHECKED)
            return controlIds[i];
    }
    return -1;
}

int IsBoxTicked(HWND dialog, int controlId)
{
    return SendDlgItemMessageA(dialog, controlId, BM_GETCHECK, 0, 0) == BST_CHECKED ? 1 : 0;
}

// Returns the number of slots filled, and 0 when the key cannot be opened. Slots beyond that
// number are left untouched, so callers must go by the count.
int EnumerateSubkeys(HKEY root, const char* path, char* slots, int slotBytes, int slotCount)
{
    HKEY key = nullptr;
    if (RegOpenKeyA(root, path, &key) != ERROR_SUCCESS)
        return 0;
    int count = 0;
    char name[kTextBytes];
    for (DWORD index = 0; count < slotCount; ++index) {
        if (RegEnumKeyA(key, index, name, sizeof name) != ERROR_SUCCESS)
            break;
        // lstrcpynA counts the terminator, so 64-byte slots get a limit of 63 and hold 62
        // characters plus the NUL. The third name (count 2) starts at byte 128.
        lstrcpynA(slots + static_cast<std::size_t>(count) * slotBytes, name, slotBytes - 1);
        ++count;
    }
    RegCloseKey(key);
    return count;
}

void SnapshotTcpPorts()
{
    std::memset(g_portSnapshot, 0, sizeof g_portSnapshot);
    g_portSnapshotCount = EnumerateSubkeys(HKEY_LOCAL_MACHINE, kPortsKey, &g_portSnapshot[0][0], kPortSlotBytes,
                                           kPortSlots);
}

// Needs SnapshotTcpPorts first. If the snapshot held A and B and the key now lists A, C, B, the
// result is C; the position in the key does not matter. With several new ports the first one
// listed wins, and with none `port` stays empty.
void FindNewTcpPort(char (&port)[kArgumentSlotBytes])
{
    port[0] = '\0';
    static char current[kPortSlots][kPortSlotBytes];
    std::memset(current, 0, sizeof current);
    const int count = EnumerateSubkeys(HKEY_LOCAL_MACHINE, kPortsKey, &current[0][0], kPortSlotBytes, kPortSlots);
    for (int i = 0; i < count; ++i) {
        bool known = false;
        // Both lists were cut to the same length by EnumerateSubkeys, so a long name still matches
        // itself.
        for (int j = 0; j < g_portSnapshotCount && !known; ++j)
            known = lstrcmpA(current[i], g_portSnapshot[j]) == 0;
        if (!known) {
            lstrcpynA(port, current[i], sizeof port);
            return;
        }
    }
}

#ifdef PORTWISE_SHORT_PAUSES
// The test build lets tests stand in for the standard TCP/IP port monitor's
// wizard, which Wine does not have.
extern "C" void WINAPI ReplaceAddPortForTests(AddPortFunction addPort)
{
    // Passing null restores the system function.
    g_addPort = addPort != nullptr ? addPort : AddPortA;
}
#endif
