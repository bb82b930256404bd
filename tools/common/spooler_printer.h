// A real printer in the spooler, for playing the fax device: Wine's
// PostScript driver with a small printer description, on the port "FILE:".
#pragma once

// Adds the printer `name`; returns whether the spooler took it.
bool AddSpoolerPrinter(const char* name);
// Removes the printer `name` when it is there.
void DeleteSpoolerPrinter(const char* name);
