// The Cover Sheet page.
#pragma once
#include <windows.h>

INT_PTR CALLBACK CoverPageProc(HWND page, UINT message, WPARAM wParam, LPARAM lParam);
