// Built as help_without_entry.dll: loads, but has no entry with ordinal 15.
#include <windows.h>

extern "C" int WINAPI HelpWithoutEntryMarker()
{
    return 1;
}
