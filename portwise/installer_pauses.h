// The installer's pauses, in milliseconds. Tests of the flows build the
// library with PORTWISE_SHORT_PAUSES; the shipped library waits as specified.
#pragma once
#include <windows.h>

#ifdef PORTWISE_SHORT_PAUSES
constexpr DWORD kAfterInstallPauseMs = 0;
constexpr DWORD kAfterProgramPauseMs = 0;
constexpr DWORD kFolderRetryPauseMs = 1;
constexpr DWORD kPrinterPollPauseMs = 50;
constexpr DWORD kWaitEndPauseMs = 100;
#else
constexpr DWORD kAfterInstallPauseMs = 3000;
constexpr DWORD kAfterProgramPauseMs = 2000;
constexpr DWORD kFolderRetryPauseMs = 1000;
constexpr DWORD kPrinterPollPauseMs = 1000;  // the USB wait worker's polling
constexpr DWORD kWaitEndPauseMs = 2000;      // after the USB wait's stop flag is set
#endif
// Attempts to create one folder of the fax data chain before giving up.
constexpr int kFolderCreationAttempts = 10;
