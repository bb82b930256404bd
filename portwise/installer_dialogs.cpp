#include "portwise/installer_dialogs.h"

// The dialogs are not in place yet: each answers as if the user cancelled.

INT_PTR ShowConnectionTypeDialog(HWND, InstallContext&)
{
    return 0;
}

INT_PTR ShowPortSelectionDialog(HWND, InstallContext&)
{
    return 0;
}

INT_PTR ShowUsbWaitDialog(HWND, InstallContext&)
{
    return 0;
}
