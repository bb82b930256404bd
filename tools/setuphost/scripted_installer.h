// Plays the user of the installer's dialogs from a second thread.
#pragma once
#include <string>

struct ScriptedInstaller;

// Starts the thread; pictures of the dialogs go to `shotsFolder`.
ScriptedInstaller* StartScriptedInstaller(const std::string& shotsFolder);
// After the entry point returned: ends the thread, removes the printer it
// plugged in. Accepts null.
void FinishScriptedInstaller(ScriptedInstaller* session);
