// Install and uninstall entry points called by the driver package's setup
// program, and the library's load-time handling.
#include <windows.h>
#include <cfgmgr32.h>
#include <commctrl.h>

#include <cstring>

#include "portwise/argument_tokens.h"
#include "portwise/fax_data.h"
#include "portwise/install_context.h"
#include "portwise/installer_dialogs.h"
#include "portwise/spoolmate.h"

namespace {

HINSTANCE g_instance = nullptr;
ArgumentTokens g_tokens;  // the process-wide token table

void OpenContext(InstallContext& context)
{
    std::memset(&context, 0, sizeof context);
    context.instance = g_instance;
    std::strcpy(context.printerName, kPrinterName);
}

// Token `index`, trimmed, into a buffer of its own.
void TrimmedToken(int index, char (&token)[kArgumentSlotBytes])
{
    std::strcpy(token, ArgumentToken(g_tokens, index));
    TrimSpaces(token);
}

void ReenumerateDevices()
{
    DEVINST root = 0;
    CM_Locate_DevNode_ExA(&root, nullptr, CM_LOCATE_DEVNODE_NORMAL, nullptr);
    CM_Reenumerate_DevNode_Ex(root, CM_REENUMERATE_NORMAL, nullptr);
}

// Everything that is read from outside is checked before anything is copied
// or installed: the package's description must fit its record.
bool DescriptionFits(const InstallContext& context)
{
    static DriverDescription record;
    return ReadPackageDescription(record, context);
}

} // namespace

// Token `index` of the argument string, or an empty text; valid until the
// next call. A string that does not fit the table gives no tokens.
const char* GetArgumentToken(const char* arguments, int index)
{
    if (!SplitArguments(arguments, g_tokens))
        return "";
    return ArgumentToken(g_tokens, index);
}

extern "C" int WINAPI PortwiseMain(HWND owner, DWORD, const char* arguments)
{
    InitCommonControls();
    static InstallContext context;
    OpenContext(context);
    if (arguments == nullptr || !SplitArguments(arguments, g_tokens) ||
        !TakePackageFolder(ArgumentToken(g_tokens, 0), true, context.sourceFolder) ||
        !IsUsablePackageFolder(context.sourceFolder))
        return -1;

    char connection[kArgumentSlotBytes];
    TrimmedToken(1, connection);
    bool choosePort = false;
    if (std::strcmp(connection, "USB") == 0) {
        context.connectionType = 0;
    } else if (std::strcmp(connection, "NET") == 0) {
        context.connectionType = 1;
        choosePort = true;
    } else {
        if (ShowConnectionTypeDialog(owner, context) == 0)
            return -1;
        choosePort = context.connectionType == 1;
    }
    if (choosePort && ShowPortSelectionDialog(owner, context) == 0)
        return -1;
    if (!DescriptionFits(context))
        return -1;

    DeployFaxData(context);
    const int installed = InstallWithSpoolmate(context);
    if (installed == 0)
        return -1;
    if (context.connectionType != 0)
        return 0;
    ReenumerateDevices();
    if (installed == 2)
        return 0;
    char wait[kArgumentSlotBytes];
    TrimmedToken(2, wait);
    if (std::strcmp(wait, "OFF") == 0)
        return 0;
    return ShowUsbWaitDialog(owner, context) == 0 ? -2 : 0;
}

extern "C" int WINAPI UnportwiseMain(HWND, DWORD, const char* arguments)
{
    InitCommonControls();
    static InstallContext context;
    OpenContext(context);
    if (arguments == nullptr || !SplitArguments(arguments, g_tokens) ||
        !TakePackageFolder(ArgumentToken(g_tokens, 0), false, context.sourceFolder) ||
        !IsUsablePackageFolder(context.sourceFolder))
        return -1;
    if (!DescriptionFits(context))
        return -1;
    return UninstallWithSpoolmate(context) == 1 ? 0 : -1;
}

extern "C" BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID)
{
    switch (reason) {
    case DLL_PROCESS_ATTACH:
        g_instance = instance;
        return TRUE;
    case DLL_PROCESS_DETACH:
    case DLL_THREAD_ATTACH:
    case DLL_THREAD_DETACH:
        return TRUE;
    default:
        return FALSE;
    }
}
