// The installer's dialogs: connection type (101), port selection (102) and
// the wait for the USB device (103), with the utilities they share. Each
// dialog takes the context as its creation parameter, writes its results
// into it and returns the dialog's result: 0 when the user cancelled.
#pragma once
#include "portwise/install_context.h"

INT_PTR ShowConnectionTypeDialog(HWND owner, InstallContext& context);
INT_PTR ShowPortSelectionDialog(HWND owner, InstallContext& context);
// Also makes sure the wait's worker thread has ended before it returns.
INT_PTR ShowUsbWaitDialog(HWND owner, InstallContext& context);

// Moves the dialog to the middle of its owner, or of the screen.
void CentreDialog(HWND dialog);
void LoadItemText(HWND dialog, int controlId, HINSTANCE module, int textId);
void SelectRadio(HWND dialog, const int* controlIds, int count, int selected);
int GetSelectedRadio(HWND dialog, const int* controlIds, int count);
int IsBoxTicked(HWND dialog, int controlId);

constexpr int kPortSlots = 1000;
constexpr int kPortSlotBytes = 64;
// Names of the subkeys, each cut to 62 characters, at most `slotCount`.
int EnumerateSubkeys(HKEY root, const char* path, char* slots, int slotBytes, int slotCount);
void SnapshotTcpPorts();
// The first port under the Ports key that the snapshot does not hold.
void FindNewTcpPort(char (&port)[kArgumentSlotBytes]);

// Creates a port through a monitor's wizard; AddPortA, replaced by tests.
using AddPortFunction = BOOL(WINAPI*)(LPSTR server, HWND owner, LPSTR monitor);
extern AddPortFunction g_addPort;
