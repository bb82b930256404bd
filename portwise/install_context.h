// The per-call record of an installer entry point.
#pragma once
#include <windows.h>

#include <cstdint>

#include "portwise/argument_tokens.h"

constexpr char kPrinterName[] = "Aurexa FAX";

struct InstallContext {
    HINSTANCE instance;
    char printerName[64];
    std::uint16_t connectionType;  // 0 USB, 1 TCP/IP
    char sourceFolder[kArgumentSlotBytes];
    char portName[kArgumentSlotBytes];
    std::int32_t setAsDefault;
    HWND waitDialog;
    HANDLE waitThread;
    volatile LONG stopWaiting;
};
