// The printer-setup library "Spoolmate.dll" of the package, the driver
// description it is handed, and the program "Portwise.exe".
#pragma once
#include "portwise/driver_description.h"
#include "portwise/install_context.h"

// Fills the record from "Spoolmate.ini" (section "PRINTER_<printer name>")
// and the context, preparing the fax data folder. Returns false, the record
// zeroed, when a value or path does not fit its field or the folder cannot
// be made.
bool ReadDriverDescription(DriverDescription& record, const char* iniPath, const InstallContext& context);

// ReadDriverDescription from the package's "Spoolmate.ini".
bool ReadPackageDescription(DriverDescription& record, const InstallContext& context);

// True on 64-bit Windows (AMD64).
bool QuerySystemKind();

// The result of InstallPrinter; 0 when the library, the function or the
// description cannot be had.
int InstallWithSpoolmate(const InstallContext& context);
// Removes the printer when the library reports it present, then deletes the
// package's temporary files. Returns 1.
int UninstallWithSpoolmate(const InstallContext& context);

void DeleteTemporaryFiles(const DriverDescription& record, const InstallContext& context);
void StartPortwiseProgram(const InstallContext& context, const DriverDescription& record);
// Writes a formatted line to the debugger output.
void DebugPrint(const char* format, ...);
