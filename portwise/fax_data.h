// The fax data folder, <program files>\Generic\Aurexa\Fax, and the copy of
// the package's files into it.
#pragma once
#include "portwise/install_context.h"

// Makes sure the three folders of the chain exist and writes the path
// (1024 bytes, no trailing backslash). Returns false when a folder could not
// be made within its attempts or the path does not fit.
bool PrepareFaxFolder(char (&folder)[kArgumentSlotBytes]);

// Copies every file of the package folder (no subfolders) into the fax data
// folder, replacing files of the same name; every copy is made a normal file.
void DeployFaxData(const InstallContext& context);
