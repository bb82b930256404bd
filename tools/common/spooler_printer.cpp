/*
 * Sets up and removes a printer through the ANSI spooler calls. Adding runs in a fixed order:
 * write the printer description to the temp folder, register a driver that uses it as its data
 * file, then create the printer on that driver. Deleting removes only the printer; the driver and
 * the description file stay.
 */
#include "tools/common/spooler_printer.h"

#include <windows.h>
#include <winspool.h>

#include <cstring>
#include <string>

#include "tools/common/file_writing.h"

namespace {

// Links the two records below: the printer finds its driver by this name, so both must use the
// same one.
constexpr char kDriverName[] = "Aurexa Stand-in PS";

constexpr char kPrinterDescription[] =
    "*PPD-Adobe: \"4.3\"\n*FormatVersion: \"4.3\"\n*FileVersion: \"1.0\"\n*LanguageVersion: English\n"
    "*LanguageEncoding: ISOLatin1\n*PCFileName: \"AUREXA.PPD\"\n*Manufacturer: \"Stand-in\"\n*Product: \"(Aurexa)\"\n"
    "*PSVersion: \"(3010) 0\"\n*ModelName: \"Aurexa Stand-in\"\n*NickName: \"Aurexa Stand-in\"\n"
    "*DefaultPageSize: Letter\n*PageSize Letter/Letter: \"<</PageSize[612 792]>>setpagedevice\"\n"
    "*DefaultPageRegion: Letter\n*PageRegion Letter/Letter: \"<</PageSize[612 792]>>setpagedevice\"\n"
    "*DefaultImageableArea: Letter\n*ImageableArea Letter/Letter: \"18 36 594 756\"\n"
    "*DefaultPaperDimension: Letter\n*PaperDimension Letter/Letter: \"612 792\"\n";

} // namespace

bool AddSpoolerPrinter(const char* name)
{
    char ppd[MAX_PATH] = {};
    GetTempPathA(MAX_PATH, ppd);
    lstrcatA(ppd, "aurexa-stand-in.ppd");
    const std::wstring ppdWide(ppd, ppd + std::strlen(ppd));
    // The -1 keeps the literal's terminating zero out of the file.
    if (!WriteFileBytes(ppdWide, kPrinterDescription, sizeof kPrinterDescription - 1))
        return false;
    DRIVER_INFO_3A driver = {};
    driver.cVersion = 3;
    driver.pName = const_cast<char*>(kDriverName);
    driver.pDriverPath = const_cast<char*>("wineps.drv");
    driver.pDataFile = ppd;
    driver.pConfigFile = const_cast<char*>("wineps.drv");
    // The level 3 must match DRIVER_INFO_3A, as the level 2 below must match PRINTER_INFO_2A.
    AddPrinterDriverExA(nullptr, 3, reinterpret_cast<BYTE*>(&driver), APD_COPY_NEW_FILES);
    PRINTER_INFO_2A printer = {};
    printer.pPrinterName = const_cast<char*>(name);
    printer.pPortName = const_cast<char*>("FILE:");
    printer.pDriverName = const_cast<char*>(kDriverName);
    printer.pPrintProcessor = const_cast<char*>("WinPrint");
    printer.pDatatype = const_cast<char*>("RAW");
    HANDLE added = AddPrinterA(nullptr, 2, reinterpret_cast<BYTE*>(&printer));
    if (added == nullptr)
        return false;
    // This closes only the handle; the printer stays installed.
    ClosePrinter(added);
    return true;
}

void DeleteSpoolerPrinter(const char* name)
{
    HANDLE printer = nullptr;
    // Deleting needs more access than a default open grants. For an unknown name the open fails
    // and nothing happens.
    PRINTER_DEFAULTSA defaults = {nullptr, nullptr, PRINTER_ALL_ACCESS};
    if (OpenPrinterA(const_cast<char*>(name), &printer, &defaults)) {
        DeletePrinter(printer);
        ClosePrinter(printer);
    }
}
