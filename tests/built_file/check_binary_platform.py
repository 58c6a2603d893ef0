#!/usr/bin/env python3
"""Checks built binaries the way the loaders and CPUs of the plug-in's oldest
systems read them (Windows 95 and NT 4, the Pentium), which Wine does not.

    check_binary_platform.py --readobj llvm-readobj --objdump llvm-objdump
        --work <scratch folder> <binary>|<its link map>...

Each binary comes with the linker's map of it, which names the code at each
address of a stripped file. Each row of ROWS is one rule, with where it comes
from; every row runs over every binary, and a failing row names every item
that breaks it. Each check reads only the binary it is given and its map.
"""

import argparse
import os
import re
import subprocess
import sys

# The functions that the static imports may name, by module. Source: the
# Win32 API reference of Microsoft's Platform SDK, whose every function states
# its first systems: each KERNEL32 function below is there for "Windows 95"
# and "Windows NT 3.1"; and the Visual C++ 4.2 run-time library, whose
# msvcrt.dll is the one that Windows NT 4 carries and that the first release
# of Windows 95 lacks (docs/platform_requirements.md tells what it needs),
# exports each msvcrt function below.
KERNEL32_FUNCTIONS = {
    "CloseHandle", "DeleteCriticalSection", "EnterCriticalSection", "ExitProcess", "FreeLibrary",
    "GetCurrentProcess", "GetCurrentProcessId", "GetCurrentThreadId", "GetLastError", "GetModuleFileNameA",
    "GetModuleHandleA", "GetProcAddress", "GetTickCount", "GetVersion", "InitializeCriticalSection",
    "LeaveCriticalSection", "LoadLibraryA", "LocalAlloc", "LocalFree",
    "QueryPerformanceCounter", "RaiseException", "SetLastError", "SetUnhandledExceptionFilter", "Sleep",
    "TlsAlloc", "TlsFree", "TlsGetValue", "TlsSetValue", "UnhandledExceptionFilter", "VirtualProtect",
    "VirtualQuery", "lstrcmpA", "lstrcmpiA", "lstrcpyA", "lstrlenA",
    # The check program's own, from the same reference: it runs the host in a
    # child process and shows its verdict in a window.
    "CreateDirectoryA", "CreateFileA", "CreateProcessA", "DeleteFileA", "FindClose", "FindFirstFileA",
    "FindNextFileA", "FindResourceA", "GetCommandLineA", "GetConsoleMode", "GetConsoleOutputCP",
    "GetExitCodeProcess", "GetFileAttributesA", "GetFileSize", "GetLocalTime", "GetProcessHeap",
    "GetStdHandle", "GetTempPathA", "HeapAlloc", "HeapFree", "HeapReAlloc", "LoadLibraryExA", "LoadResource",
    "LockResource", "MultiByteToWideChar", "ReadFile", "RemoveDirectoryA", "SetErrorMode",
    "SetFileAttributesA", "SizeofResource", "TerminateProcess", "WaitForSingleObject",
    "WideCharToMultiByte", "WriteFile", "lstrcatA", "lstrcpynA",
    # It ends the host and removes its folder from a console control handler
    # while its own thread stands still, and starts the host suspended to put
    # it in a job first (the wide functions and the job's are looked up at
    # run time, on the systems that have them).
    "DuplicateHandle", "GetCurrentThread", "GetThreadContext", "ResumeThread", "SetConsoleCtrlHandler",
    "SuspendThread",
    # It ends a host that a killed check left in its folder, and reads TMP or
    # TEMP when the system gives no temporary folder (the process list's
    # functions are looked up at run time).
    "OpenProcess",
    # For many computers: a report named by the computer's name, into a
    # folder given on the command line, renamed into place once written.
    "GetComputerNameA", "GetEnvironmentVariableA", "GetFullPathNameA", "MoveFileA",
    # The field host that the check program carries (check/field_host)
    # imports only functions named above.
}
MSVCRT_FUNCTIONS = {
    "__dllonexit", "__mb_cur_max", "_amsg_exit", "_errno", "_initterm", "_iob", "_lock", "_onexit", "_unlock",
    "_vsnprintf", "abort", "atof", "atoi", "calloc", "fprintf", "fputc", "free", "fwrite", "localeconv",
    "malloc", "memcmp", "memcpy", "memmove", "memset", "realloc", "setlocale", "strchr", "strcmp", "strcpy",
    "strerror", "strlen", "strncmp", "strncpy", "strtod", "strtol", "vfprintf", "wcslen",
}
# The check program's verdict window, from the same reference (all there for
# "Windows 95" and "Windows NT 3.1" as well): in UTF-16, MessageBoxW being one
# of the few wide functions that Windows 95 carries in full.
USER32_FUNCTIONS = {"LoadStringA", "MessageBoxA", "MessageBoxW", "wsprintfA", "wvsprintfA"}
ALLOWED_FUNCTIONS = {"KERNEL32.DLL": KERNEL32_FUNCTIONS, "MSVCRT.DLL": MSVCRT_FUNCTIONS,
                     "USER32.DLL": USER32_FUNCTIONS}
# The host's export 30005, the one host function bound at load (the host
# contract, checked in check_dll_tables.cmake).
HOST_MODULE = "VELTRA.DLL"

# The code outside the plug-in's own that may hold such instructions, with
# its only caller and why it never runs in this DLL. The runtime's relocator
# walks the pseudo-relocation list and calls _mark_section_writable for each
# entry; the list of this DLL is empty (it is linked with
# --disable-runtime-pseudo-reloc, so lld stops the link rather than add an
# entry), and the relocator returns at once for a list below 8 bytes, one
# entry's size. check_pentium_instructions holds the list to that.
KNOWN_STARTUP_CODE = {
    "_mark_section_writable": ("__pei386_runtime_relocator",
                               "the runtime's pseudo-relocation code, run for each entry of the list"),
    "__GetPEImageBase": ("_mark_section_writable", "asked only by the pseudo-relocation code"),
}

# Mnemonics that the Pentium lacks, as llvm-objdump prints them: conditional
# moves and the compare-into-flags forms (Pentium Pro), the long NOPs (0F 1F),
# fast system calls, FXSAVE, MMX, SSE and everything later. UD2 is missing
# from the list on purpose: it is an undefined opcode on every CPU, which is
# what the code that holds it wants.
BEYOND_PENTIUM = (r"cmov[a-z]*|fcmov[a-z]*|fu?com(i|ip|pi)|nop[wl]|sysenter|sysexit|fxsave|fxrstor|emms|"
                  r"movnti|prefetch[a-z0-9]*|[lms]fence|clflush|ldmxcsr|stmxcsr|fisttp[a-z]*|rdpmc|"
                  r"popcnt[a-z]*|lzcnt[a-z]*|tzcnt[a-z]*|movbe[a-z]*|crc32[a-z]*")
OFFENDING_LINE = re.compile(r"^ *([0-9a-f]+):[ \t]+((?:" + BEYOND_PENTIUM + r")(?:[ \t][^\n]*)?)$"
                            r"|^ *([0-9a-f]+):[ \t]+([^\n]*%[xy]?mm[0-9][^\n]*)$")
CALL_LINE = re.compile(r"^ *([0-9a-f]+):[ \t]+(?:call|jmp)l?[ \t]+(0x[0-9a-f]+)(?:[ \t]|$)")

# llvm-objdump spells the popping compares fcompi and fucompi: the pattern is
# held to the spellings it prints for each kind, so that one it misses fails
# here instead of passing unseen in the file. The last two use MMX and SSE
# registers, which the operand rule catches.
PENTIUM_LACKS_SAMPLES = [
    "cmovel\t%ecx, %eax", "fcmovbe\t%st(1), %st", "fcomi\t%st(1), %st", "fcompi\t%st(1), %st",
    "fucomi\t%st(1), %st", "fucompi\t%st(1), %st", "nopw\t%cs:(%eax,%eax)",
    "movd\t%eax, %mm0", "movaps\t%xmm1, %xmm0",
]
# And what the Pentium has, which the pattern must let pass.
PENTIUM_HAS_SAMPLES = ["movl\t%ecx, %eax", "fcomp\t%st(1)", "fucompp", "nop", "ud2", "fcom\t%st(1)"]


def check_pattern_itself():
    for sample in PENTIUM_LACKS_SAMPLES:
        if not OFFENDING_LINE.match(f"  10001000:\t{sample}"):
            sys.exit(f"the pattern of instructions beyond the Pentium misses '{sample}'")
    for sample in PENTIUM_HAS_SAMPLES:
        if OFFENDING_LINE.match(f"  10001000:\t{sample}"):
            sys.exit(f"the pattern of instructions beyond the Pentium takes '{sample}' for one")


class Binary:
    """One built file and its map, each tool's listing read once."""

    def __init__(self, path, link_map, tools, work):
        self.path, self.link_map, self.tools, self.work = path, link_map, tools, work
        self._listings = {}

    def listing(self, tool, *options):
        key = (tool,) + options
        if key not in self._listings:
            done = subprocess.run([self.tools[tool], *options, self.path], capture_output=True, text=True)
            if done.returncode != 0:
                sys.exit(f"{tool} {' '.join(options)} {self.path} failed: {done.stderr}")
            self._listings[key] = done.stdout
        return self._listings[key]

    def headers(self):
        return self.listing("readobj", "--file-headers")

    def field(self, name):
        """The value of the first header field of that name, or ""."""
        match = re.search(rf"\n *{name}: ([^\n]*)\n", self.headers())
        return match.group(1) if match else ""

    def flags(self, block):
        """The Characteristics of a header block (ImageFileHeader or
        ImageOptionalHeader): the value, and the flags named in it."""
        at = self.headers().find(f"\n{block} {{\n")
        match = re.search(r"\n  Characteristics \[ \((0x[0-9A-F]+)\)\n([^]]*)\]", self.headers()[at:]) \
            if at >= 0 else None
        if not match:
            sys.exit(f"{self.path}: no Characteristics in {block}")
        return int(match.group(1), 16), re.findall(r"IMAGE_[A-Z0-9_]+", match.group(2))

    def static_imports(self):
        """Each module bound at load, with the symbols it is asked for."""
        modules, module, static = {}, None, False
        for line in self.listing("readobj", "--coff-imports").splitlines():
            if line.startswith("Import {"):
                static, module = True, None
            elif line.startswith("DelayImport {"):
                static, module = False, None
            elif static and (match := re.match(r"^  Name: (.+)$", line)):
                module = match.group(1)
                modules[module] = []
            elif static and module and (match := re.match(r"^ +Symbol: ([^ ]*) \(([0-9]+)\)", line)):
                modules[module].append(match.group(1) or f"#{match.group(2)}")
        return modules

    def text_symbols(self):
        """The map's symbols in .text, in address order, as (RVA, name): a
        function ends where the next begins."""
        symbols, found_text, in_text = set(), False, False
        with open(self.link_map, encoding="utf-8", errors="replace") as lines:
            for line in lines:
                line = line.rstrip("\n")
                if match := re.match(r"^([0-9a-f]+) ([0-9a-f]+) +[0-9]+ (\.[a-z]+)$", line):
                    in_text = match.group(3) == ".text"
                    found_text = found_text or in_text
                elif in_text and (match := re.match(r"^([0-9a-f]+) 00000000 +0 +([^ ].*)$", line)):
                    symbols.add((int(match.group(1), 16), match.group(2)))
        if not found_text:
            sys.exit(f"{self.link_map}: no .text section")
        return sorted(symbols)

    def symbol_rva(self, name):
        with open(self.link_map, encoding="utf-8", errors="replace") as lines:
            for line in lines:
                line = line.rstrip("\n")
                if line.endswith(f" {name}") and (match := re.match(r"^([0-9a-f]+) ", line)):
                    return int(match.group(1), 16)
        return None


# ---- The checks: each returns the offending items ---------------------------

def check_header_versions(binary):
    found = []
    for field in ("MajorOperatingSystemVersion", "MinorOperatingSystemVersion",
                  "MajorSubsystemVersion", "MinorSubsystemVersion"):
        wanted = 4 if field.startswith("Major") else 0
        match = re.search(rf"\n *{field}: ([0-9]+)\n", binary.headers())
        if not match:
            found.append(f"{field} not found")
        elif int(match.group(1)) != wanted:
            found.append(f"{field} {match.group(1)}")
    return found


def check_no_tls_directory(binary):
    found = []
    if not re.search(r"\n *TLSTableRVA: 0x0\n", binary.headers()):
        match = re.search(r"TLSTableRVA: [^\n]*", binary.headers())
        found.append(match.group(0) if match else "no TLSTableRVA in the headers")
    if "Name: .tls" in binary.listing("readobj", "--sections"):
        found.append("a .tls section")
    return found


def check_static_imports(binary):
    found = []
    for name, functions in binary.static_imports().items():
        module = name.upper()
        if module not in ALLOWED_FUNCTIONS and module != HOST_MODULE:
            found.append(f"the module {name}")
            continue
        short = {"KERNEL32.DLL": "KERNEL32", "MSVCRT.DLL": "msvcrt", "USER32.DLL": "USER32"}.get(module)
        found += [f"{short}!{function}" for function in functions
                  if short and function not in ALLOWED_FUNCTIONS[module]]
    return found


def check_pentium_instructions(binary):
    base_text = binary.field("ImageBase")
    if not re.fullmatch(r"0x[0-9A-Fa-f]+", base_text):
        sys.exit(f"{binary.path}: no ImageBase in the headers")
    image_base = int(base_text, 16)
    symbols = binary.text_symbols()
    starts = {name: rva for rva, name in reversed(symbols)}  # each name's first RVA

    def function_at(rva):
        holder = "(before any symbol)"
        for start, name in symbols:
            if start > rva:
                break
            holder = name
        return holder

    disassembly = binary.listing("objdump", "-d", "--no-show-raw-insn")
    os.makedirs(binary.work, exist_ok=True)
    with open(os.path.join(binary.work, os.path.basename(binary.path) + "_disassembly.txt"), "w") as kept:
        kept.write(disassembly)
    found = []
    lines = disassembly.splitlines()
    for line in lines:
        if match := OFFENDING_LINE.match(line):
            address = match.group(1) or match.group(3)
            instruction = (match.group(2) or match.group(4)).split("\t#")[0].rstrip()
            holder = function_at(int(address, 16) - image_base)
            if holder not in KNOWN_STARTUP_CODE:
                found.append(f"{instruction} at 0x{address} in {holder}")

    # Why the known code never runs: its only callers, and the empty list.
    for name, (allowed_caller, _) in KNOWN_STARTUP_CODE.items():
        if name not in starts:
            continue  # not linked at all
        target = hex(starts[name] + image_base)
        for line in lines:
            if (match := CALL_LINE.match(line)) and match.group(2) == target:
                caller = function_at(int(match.group(1), 16) - image_base)
                if caller != allowed_caller:
                    found.append(f"{name} reached from {caller} at 0x{match.group(1)}")
    # A binary without the runtime (the check program) has no relocator to
    # walk a list.
    if "__pei386_runtime_relocator" in starts:
        list_start = binary.symbol_rva("___RUNTIME_PSEUDO_RELOC_LIST__")
        list_end = binary.symbol_rva("___RUNTIME_PSEUDO_RELOC_LIST_END__")
        if list_start is None or list_end is None:
            found.append("no pseudo-relocation list in the map")
        elif list_end - list_start >= 8:
            found.append(f"a pseudo-relocation list of {list_end - list_start} bytes, which the relocator walks")
    return found


def check_dll_characteristics(binary):
    value, names = binary.flags("ImageOptionalHeader")
    allowed = {"IMAGE_DLL_CHARACTERISTICS_DYNAMIC_BASE", "IMAGE_DLL_CHARACTERISTICS_NX_COMPAT"}
    found = [name for name in names if name not in allowed]
    # A bit that llvm-readobj has no name for shows in the number alone.
    if value & ~0x140:
        found.append(f"the bits {value & ~0x140:#x} of {value:#x}")
    return found


def check_no_load_config(binary):
    return [f"{field} {binary.field(field)}" for field in ("LoadConfigTableRVA", "LoadConfigTableSize")
            if binary.field(field) != "0x0"]


def check_relocations_present(binary):
    found = [f"{field} {binary.field(field)}" for field in ("BaseRelocationTableRVA", "BaseRelocationTableSize")
             if binary.field(field) in ("0x0", "")]
    if "IMAGE_FILE_RELOCS_STRIPPED" in binary.flags("ImageFileHeader")[1]:
        found.append("IMAGE_FILE_RELOCS_STRIPPED")
    return found


def check_alignments(binary):
    return [f"{field} {binary.field(field)}" for field, wanted in (("SectionAlignment", "4096"),
                                                                   ("FileAlignment", "512"))
            if binary.field(field) != wanted]


def check_no_writable_code(binary):
    # Each section from its name to the end of its block.
    blocks = re.findall(r"Name: [^ \n]+[^}]*", binary.listing("readobj", "--sections"))
    if not blocks:
        return ["no sections read"]
    return ["the section " + block.split()[1] for block in blocks
            if "IMAGE_SCN_MEM_WRITE" in block and "IMAGE_SCN_MEM_EXECUTE" in block]


# ---- The rows -----------------------------------------------------------------

# (check, rule, where the rule comes from)
ROWS = [
    (check_header_versions,
     "MajorOperatingSystemVersion and MajorSubsystemVersion 4.0, minor 0",
     "Windows 95 and 98 refuse a module marked for a later Windows than their own 4.x (\"requires a newer "
     "version of Windows\"), for DLLs as for programs, and Microsoft documents that Windows NT 4's "
     "LoadLibrary fails with ERROR_GEN_FAILURE on a DLL whose subsystem version is above 4.00"),
    (check_no_tls_directory,
     "no TLS directory",
     "Windows 95's LoadLibrary fails (ERROR_DLL_INIT_FAILED) on any DLL with a TLS directory, and its "
     "callbacks would run before RawAttach, which must be the library's first code at process attach"),
    (check_static_imports,
     "static imports only of the KERNEL32, USER32 and msvcrt functions that Windows 95 and NT 4 have, "
     "and the host's own export",
     "the lists above"),
    (check_pentium_instructions,
     "no instruction beyond the Pentium outside the known start-up code",
     "the plug-in runs on every x86 CPU from the Pentium on, and the Pentium lacks the instructions that "
     "the Pentium Pro and later CPUs added (Intel's instruction set reference gives each one's first CPU)"),
    (check_dll_characteristics,
     "DllCharacteristics holds no bit beyond DYNAMIC_BASE and NX_COMPAT",
     "Microsoft's PE format documentation: the four lowest bits are reserved and must be zero, and each "
     "other bit came with a later Windows and asks its loader for something the old ones never do "
     "(HIGH_ENTROPY_VA a 64-bit address space, FORCE_INTEGRITY a signature, NO_SEH no exception handlers, "
     "GUARD_CF a load-config directory, APPCONTAINER a sandbox), while the two allowed ones only permit "
     "what every loader may do anyway"),
    (check_no_load_config,
     "no load-config directory",
     "Microsoft's PE format documentation lists the load-config structure growing with each Windows since "
     "NT 3.5, and a loader reads it by the layout of its own time, so one written by a newer linker means "
     "something else to an older loader (its security cookie, SafeSEH table, guard tables), and the "
     "plug-in needs none of them"),
    (check_relocations_present,
     "base relocations present, and the file not marked as having none",
     "Microsoft's PE format documentation: an image without relocations (IMAGE_FILE_RELOCS_STRIPPED) "
     "loads only at its preferred base, and a DLL whose base some other module already holds then fails "
     "to load"),
    (check_alignments,
     "SectionAlignment 0x1000 and FileAlignment 0x200",
     "Microsoft's PE format documentation makes 512 the smallest and default FileAlignment and the page "
     "(4 KB on x86) the default SectionAlignment, and the Windows 95 and 98 loaders map sections at page "
     "boundaries and refuse smaller section alignments, which only NT takes"),
    (check_no_writable_code,
     "no section both writable and executable",
     "the DLL is marked NX_COMPAT for Data Execution Prevention (Windows XP SP2 on), which holds code and "
     "written data apart: a section that is both undoes it, and the loaders cannot share the pages of a "
     "section that the code writes"),
]


def main():
    arguments = argparse.ArgumentParser()
    arguments.add_argument("--readobj", required=True)
    arguments.add_argument("--objdump", required=True)
    arguments.add_argument("--work", required=True)
    arguments.add_argument("binaries", nargs="*", help="<binary>|<its link map>")
    options = arguments.parse_args()
    check_pattern_itself()
    if not options.binaries:
        sys.exit("no binaries to check")
    tools = {"readobj": options.readobj, "objdump": options.objdump}
    reports = []
    for pair in options.binaries:
        path, link_map = pair.split("|")
        binary = Binary(path, link_map, tools, options.work)
        report = ""
        for check, rule, source in ROWS:
            problems = check(binary)
            if problems:
                items = "\n      ".join(problems)
                report += f"  FAILED: {rule}\n    ({source})\n    offending:\n      {items}\n"
            else:
                print(f"{path}: passed: {rule}")
        if report:
            reports.append(f"{path}:\n{report}")
    if reports:
        print("".join(reports), file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
