// The package's own opakzb.dll run in the program próbny (the host program
// that the check carries), each case of the carried cases.txt in a child
// process of its own, in a temporary folder that nothing outlives.
#pragma once

#include <windows.h>

// Removes the temporary folders that earlier checks left when they were
// interrupted or killed, ending first a host that one of them left running;
// reports each folder removed, and each that could not be, with why.
void RemoveLeftoverFolders();

// The longest path of a temporary folder in which the check can run its
// hosts, without its trailing backslash.
unsigned TempPathLimit();

// folder (with a trailing backslash) holds the package, whose files were
// found in order.
void RunPluginCases(const WCHAR *folder);

// First of all, before the console's control handler is set.
void PrepareRuns();

// From the console's control handler, on another thread: waits until the
// check's own thread holds no file of its temporary folder open and starts
// no host, and keeps it from doing either again; then, with that thread
// stopped, EndRunsNow ends the host that runs, if one does, and removes the
// temporary folder.
void StopRuns();
void EndRunsNow();
