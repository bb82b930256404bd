// Plays the user of the sheet from a second thread, for demonstrations and
// for runs without anyone at the screen: takes a picture of each page, then
// presses OK (or Cancel, when the sheet refuses OK with an error box).
#pragma once
#include <windows.h>

#include <string>

struct ScriptedSession;

// Starts the session thread; the pictures go to `shotsFolder`; `logoPath` is
// the image it inserts on the cover sheet (none when empty). Call before
// GetReciverInfo. Returns null when the thread cannot be started.
ScriptedSession* StartScriptedSession(const std::wstring& shotsFolder, const std::wstring& logoPath);

// Call after the sheet has returned: waits for the session thread and frees
// the session. Returns false when the session did not go cleanly (a picture
// failed, or the sheet had to be cancelled for lack of time).
bool FinishScriptedSession(ScriptedSession* session);
