// The package's own opakzb.dll run in the carried stand-in host, each case
// of the carried cases.txt in a child process of its own.
#pragma once

// folder (with a trailing backslash) holds the package.
void RunPluginCases(const char *folder);
