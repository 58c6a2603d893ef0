// What the check program and the host it carries say to each other. The
// check starts the host once per run:
//
//   veltra_host.exe --plugin <plug-in path> --fpu-mode 0xNNNN <document>
//
// with its standard output and error in one file. The host prints the
// document through the plug-in under that x87 control word, writes the
// printout there as the project's stand-in host does, and ends with one of
// the exit codes below. Where a run went wrong, the host adds one last line
// that starts with a prefix below; the check turns it into Polish for its
// report. Everything here is plain ASCII.
#pragma once

enum FieldHostExit {
    FieldHostPrinted = 0,
    FieldHostBadOptions = 1,
    FieldHostDocumentUnreadable = 2,
    FieldHostFault = 3,          // printed, but the plug-in broke a rule of the host
    FieldHostPluginNotLoadable = 4,
    FieldHostNotThePlugin = 5,   // loaded, but exports no PluginEntry (ordinal 30001)
    FieldHostUnhandledException = 6
};

// FieldHostPluginNotLoadable: "host: load error <decimal system error code>"
inline constexpr char FieldHostLoadErrorLine[] = "host: load error ";

// FieldHostUnhandledException:
// "host: exception 0xCCCCCCCC at 0xAAAAAAAA in <module file name>+0xOOOOOOOO",
// or "... at 0xAAAAAAAA in ?" when the address lies in no module.
inline constexpr char FieldHostExceptionLine[] = "host: exception 0x";

// FieldHostFault: "host: fault <code> <detail in ASCII>", one line per fault
// found, with the code one of these.
inline constexpr char FieldHostFaultLine[] = "host: fault ";
enum FieldHostFaultCode {
    FaultControlWordChanged = 1,   // the plug-in did not hand the host's x87 control word back
    FaultStickyFlagsChanged = 2,   // an x87 exception flag differs from before the call
    FaultFpuStackUnbalanced = 3,   // the x87 register stack is not as it was
    FaultRecordOutsideFields = 4,  // a byte of a host record that the plug-in may not write changed
    FaultRenderBufferOverrun = 5,  // a cell's text went past the host's buffer
    FaultHostCallMisused = 6       // a host entry point called against its contract
};
