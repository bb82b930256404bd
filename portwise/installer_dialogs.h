// The installer's dialogs: connection type (101), port selection (102) and
// the wait for the USB device (103). Each takes the context as its creation
// parameter, writes its results into it and returns the dialog's result:
// 0 when the user cancelled.
#pragma once
#include "portwise/install_context.h"

INT_PTR ShowConnectionTypeDialog(HWND owner, InstallContext& context);
INT_PTR ShowPortSelectionDialog(HWND owner, InstallContext& context);
INT_PTR ShowUsbWaitDialog(HWND owner, InstallContext& context);
