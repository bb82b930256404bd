// Install and uninstall entry points called by the driver package's setup
// program. Both report -1 (not done) until the installer is in place.
#include <windows.h>

extern "C" int WINAPI PortwiseMain(HWND owner, DWORD unused, const char* arguments)
{
    return -1;
}

extern "C" int WINAPI UnportwiseMain(HWND unusedWindow, DWORD unused, const char* arguments)
{
    return -1;
}
