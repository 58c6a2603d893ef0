/* The exit codes of veltra_host.exe, which its --help lists; the check
   program (C) reads them too. */
#pragma once

enum HostExitCode {
    ExitPrinted = 0,
    ExitBadOptions = 1,
    ExitDocumentUnreadable = 2,
    ExitHostFault = 3,
    ExitPluginNotLoadable = 4,
    ExitNotThePlugin = 5,
    ExitUnhandledException = 6
};
