// The package's own opakzb.dll run in the program próbny (the host program
// that the check carries), each case of the carried cases.txt in a child
// process of its own, in a temporary folder that nothing outlives.
#pragma once

#include <windows.h>

// Removes the temporary folders that earlier checks left when they were
// interrupted; reports how many.
void RemoveLeftoverFolders();

// folder (with a trailing backslash) holds the package, whose files were
// found in order.
void RunPluginCases(const WCHAR *folder);

// First of all, before the console's control handler is set.
void PrepareRuns();

// From the console's control handler, on another thread: waits until no
// host is being started, and keeps any more from starting; then, with the
// check's own thread stopped, EndRunsNow ends the host that runs, if one
// does, and removes the temporary folder.
void HoldHostStarts();
void EndRunsNow();
