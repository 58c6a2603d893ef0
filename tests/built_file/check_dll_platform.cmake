# Checks built binaries the way the loaders and CPUs of the plug-in's oldest
# systems read them (Windows 95 and NT 4, the Pentium), which Wine does not:
#   cmake "-DBINARIES=opakzb.dll|opakzb.map;..." -DREADOBJ=llvm-readobj
#         -DOBJDUMP=llvm-objdump -DWORK=<scratch folder> -P this file
# Each binary comes with the linker's map of it, which names the code at each
# address of a stripped file. Each row of the table below is one rule, with
# where it comes from; every row runs over every binary, and a failing row
# names every item that breaks it. Each check reads only the file it is given
# (and MAP, the map of that file).
cmake_minimum_required(VERSION 3.25)

# ---- The rows -----------------------------------------------------------------

# <check routine>|<rule>|<where the rule comes from>
set(rows
    "check_header_versions|MajorOperatingSystemVersion and MajorSubsystemVersion 4.0, minor 0|Windows 95 and 98 refuse a module marked for a later Windows than their own 4.x (\"requires a newer version of Windows\"), for DLLs as for programs, and Microsoft documents that Windows NT 4's LoadLibrary fails with ERROR_GEN_FAILURE on a DLL whose subsystem version is above 4.00"
    "check_no_tls_directory|no TLS directory|Windows 95's LoadLibrary fails (ERROR_DLL_INIT_FAILED) on any DLL with a TLS directory, and its callbacks would run before RawAttach, which must be the library's first code at process attach"
    "check_static_imports|static imports only of the KERNEL32, USER32 and msvcrt functions that Windows 95 and NT 4 have, and the host's own export|the lists below"
    "check_pentium_instructions|no instruction beyond the Pentium outside the known start-up code|the plug-in runs on every x86 CPU from the Pentium on, and the Pentium lacks the instructions that the Pentium Pro and later CPUs added (Intel's instruction set reference gives each one's first CPU)"
    "check_dll_characteristics|DllCharacteristics holds no bit beyond DYNAMIC_BASE and NX_COMPAT|Microsoft's PE format documentation: the four lowest bits are reserved and must be zero, and each other bit came with a later Windows and asks its loader for something the old ones never do (HIGH_ENTROPY_VA a 64-bit address space, FORCE_INTEGRITY a signature, NO_SEH no exception handlers, GUARD_CF a load-config directory, APPCONTAINER a sandbox), while the two allowed ones only permit what every loader may do anyway"
    "check_no_load_config|no load-config directory|Microsoft's PE format documentation lists the load-config structure growing with each Windows since NT 3.5, and a loader reads it by the layout of its own time, so one written by a newer linker means something else to an older loader (its security cookie, SafeSEH table, guard tables), and the plug-in needs none of them"
    "check_relocations_present|base relocations present, and the file not marked as having none|Microsoft's PE format documentation: an image without relocations (IMAGE_FILE_RELOCS_STRIPPED) loads only at its preferred base, and a DLL whose base some other module already holds then fails to load"
    "check_alignments|SectionAlignment 0x1000 and FileAlignment 0x200|Microsoft's PE format documentation makes 512 the smallest and default FileAlignment and the page (4 KB on x86) the default SectionAlignment, and the Windows 95 and 98 loaders map sections at page boundaries and refuse smaller section alignments, which only NT takes"
    "check_no_writable_code|no section both writable and executable|the DLL is marked NX_COMPAT for Data Execution Prevention (Windows XP SP2 on), which holds code and written data apart: a section that is both undoes it, and the loaders cannot share the pages of a section that the code writes")

# The functions that the static imports may name, by module. Source: the
# Win32 API reference of Microsoft's Platform SDK, whose every function states
# its first systems: each KERNEL32 function below is there for "Windows 95"
# and "Windows NT 3.1"; and the
# Visual C++ 4.2 run-time library, whose msvcrt.dll is the one that Windows
# NT 4 carries and that the first release of Windows 95 lacks (the README
# tells what it needs), exports each msvcrt function below.
set(kernel32_functions
    CloseHandle DeleteCriticalSection EnterCriticalSection ExitProcess FreeLibrary
    GetCurrentProcess GetCurrentProcessId GetCurrentThreadId GetLastError GetModuleFileNameA
    GetModuleHandleA GetProcAddress GetTickCount GetVersion InitializeCriticalSection
    LeaveCriticalSection LoadLibraryA LocalAlloc LocalFree
    QueryPerformanceCounter RaiseException SetLastError SetUnhandledExceptionFilter Sleep
    TlsAlloc TlsFree TlsGetValue TlsSetValue UnhandledExceptionFilter VirtualProtect
    VirtualQuery lstrcmpA lstrcmpiA lstrcpyA lstrlenA)
set(msvcrt_functions
    __dllonexit __mb_cur_max _amsg_exit _errno _initterm _iob _lock _onexit _unlock _vsnprintf
    abort atof atoi calloc fprintf fputc free fwrite localeconv malloc memcmp memcpy memmove
    memset realloc setlocale strchr strcmp strcpy strerror strlen strncmp strncpy strtod strtol
    vfprintf wcslen)
# The check program's own, from the same reference: it runs the host in a
# child process and shows its verdict in a window, with USER32's functions
# below (all there for "Windows 95" and "Windows NT 3.1" as well).
list(APPEND kernel32_functions
    CreateDirectoryA CreateFileA CreateProcessA DeleteFileA FindClose FindFirstFileA FindNextFileA
    FindResourceA GetCommandLineA GetConsoleMode GetConsoleOutputCP GetExitCodeProcess
    GetFileAttributesA GetFileSize GetLocalTime GetProcessHeap GetStdHandle GetTempPathA HeapAlloc
    HeapFree HeapReAlloc LoadLibraryExA LoadResource LockResource MultiByteToWideChar ReadFile
    RemoveDirectoryA SetErrorMode SetFileAttributesA SizeofResource TerminateProcess
    WaitForSingleObject WideCharToMultiByte WriteFile lstrcatA lstrcpynA)
set(user32_functions LoadStringA MessageBoxA wsprintfA wvsprintfA)
# The field host that the check program carries (check/field_host) imports
# only functions named above.
# The host's export 30005, the one host function bound at load (the host
# contract, checked in check_dll_tables.cmake).
set(host_module VELTRA.DLL)

# The code outside the plug-in's own that may hold such instructions, with why
# it never runs in this DLL: <function in the map>|<its only callers>|<why>.
# The runtime's relocator walks the pseudo-relocation list and calls
# _mark_section_writable for each entry; the list of this DLL is empty (it is
# linked with --disable-runtime-pseudo-reloc, so lld stops the link rather
# than add an entry), and the relocator returns at once for a list below 8
# bytes, one entry's size. check_pentium_instructions holds the list to that.
set(known_startup_code
    "_mark_section_writable|__pei386_runtime_relocator|the runtime's pseudo-relocation code, run for each entry of the list"
    "__GetPEImageBase|_mark_section_writable|asked only by the pseudo-relocation code")

# Mnemonics that the Pentium lacks, as llvm-objdump prints them: conditional
# moves and the compare-into-flags forms (Pentium Pro), the long NOPs (0F 1F),
# fast system calls, FXSAVE, MMX, SSE and everything later. UD2 is missing
# from the list on purpose: it is an undefined opcode on every CPU, which is
# what the code that holds it wants.
set(beyond_pentium "cmov[a-z]*|fcmov[a-z]*|fu?com(i|ip|pi)|nop[wl]|sysenter|sysexit|fxsave|fxrstor|emms|movnti|prefetch[a-z0-9]*|[lms]fence|clflush|ldmxcsr|stmxcsr|fisttp[a-z]*|rdpmc|popcnt[a-z]*|lzcnt[a-z]*|tzcnt[a-z]*|movbe[a-z]*|crc32[a-z]*")

# llvm-objdump spells the popping compares fcompi and fucompi: the pattern is
# held to the spellings it prints for each kind, so that one it misses fails
# here instead of passing unseen in the file.
set(pentium_lacks_samples
    "cmovel\t%ecx, %eax" "fcmovbe\t%st(1), %st" "fcomi\t%st(1), %st" "fcompi\t%st(1), %st"
    "fucomi\t%st(1), %st" "fucompi\t%st(1), %st" "nopw\t%cs:(%eax,%eax)")
foreach(sample IN LISTS pentium_lacks_samples)
    if(NOT "  10001000:\t${sample}" MATCHES "^ *[0-9a-f]+:[ \t]+(${beyond_pentium})([ \t]|$)")
        message(FATAL_ERROR "the pattern of instructions beyond the Pentium misses '${sample}'")
    endif()
endforeach()

# ---- Reading the file ---------------------------------------------------------

include(${CMAKE_CURRENT_LIST_DIR}/dll_imports.cmake)

function(run_tool out)
    execute_process(COMMAND ${ARGN} OUTPUT_VARIABLE output ERROR_VARIABLE error RESULT_VARIABLE rc)
    if(NOT rc EQUAL 0)
        message(FATAL_ERROR "${ARGN} failed: ${error}")
    endif()
    set(${out} "${output}" PARENT_SCOPE)
endfunction()

# The headers of a file, read once for all the rows.
function(read_file_headers file out)
    string(MAKE_C_IDENTIFIER "headers_${file}" cached)
    get_property(known GLOBAL PROPERTY ${cached} SET)
    if(NOT known)
        run_tool(text ${READOBJ} --file-headers ${file})
        set_property(GLOBAL PROPERTY ${cached} "${text}")
    endif()
    get_property(text GLOBAL PROPERTY ${cached})
    set(${out} "${text}" PARENT_SCOPE)
endfunction()

# The value of a header field (the first one of that name), or "".
function(header_field file field out)
    read_file_headers(${file} headers)
    set(value "")
    if(headers MATCHES "\n *${field}: ([^\n]*)\n")
        set(value "${CMAKE_MATCH_1}")
    endif()
    set(${out} "${value}" PARENT_SCOPE)
endfunction()

# The Characteristics of a header block (ImageFileHeader or
# ImageOptionalHeader): the value as a number, and the flags named in it.
function(header_flags file block out_value out_names)
    read_file_headers(${file} headers)
    set(value "")
    set(names "")
    string(FIND "${headers}" "\n${block} {\n" at)
    if(NOT at EQUAL -1)
        string(SUBSTRING "${headers}" ${at} -1 rest)
        if(rest MATCHES "\n  Characteristics \\[ \\((0x[0-9A-F]+)\\)\n([^]]*)\\]")
            set(value "${CMAKE_MATCH_1}")
            string(REGEX MATCHALL "IMAGE_[A-Z0-9_]+" names "${CMAKE_MATCH_2}")
        endif()
    endif()
    if(value STREQUAL "")
        message(FATAL_ERROR "${file}: no Characteristics in ${block}")
    endif()
    set(${out_value} "${value}" PARENT_SCOPE)
    set(${out_names} "${names}" PARENT_SCOPE)
endfunction()

# ---- The checks: each appends the offending items to `problems` --------------

function(check_header_versions file)
    read_file_headers(${file} file_headers)
    set(found "")
    foreach(field MajorOperatingSystemVersion MinorOperatingSystemVersion
                  MajorSubsystemVersion MinorSubsystemVersion)
        set(wanted 0)
        if(field MATCHES "^Major")
            set(wanted 4)
        endif()
        if(NOT file_headers MATCHES "\n *${field}: ([0-9]+)\n")
            list(APPEND found "${field} not found")
        elseif(NOT CMAKE_MATCH_1 EQUAL wanted)
            list(APPEND found "${field} ${CMAKE_MATCH_1}")
        endif()
    endforeach()
    set(problems "${found}" PARENT_SCOPE)
endfunction()

function(check_no_tls_directory file)
    read_file_headers(${file} file_headers)
    set(found "")
    if(NOT file_headers MATCHES "\n *TLSTableRVA: 0x0\n")
        string(REGEX MATCH "TLSTableRVA: [^\n]*" rva "${file_headers}")
        list(APPEND found "${rva}")
    endif()
    run_tool(sections ${READOBJ} --sections ${file})
    if(sections MATCHES "Name: \\.tls")
        list(APPEND found "a .tls section")
    endif()
    set(problems "${found}" PARENT_SCOPE)
endfunction()

function(check_static_imports file)
    read_dll_imports(${file} ${READOBJ} imports)
    set(found "")
    foreach(name IN LISTS imports_STATIC_MODULES)
        string(TOUPPER "${name}" module)
        if(NOT module MATCHES "^(KERNEL32|MSVCRT|USER32)\\.DLL$" AND NOT module STREQUAL host_module)
            list(APPEND found "the module ${name}")
        endif()
        foreach(function IN LISTS imports_STATIC_${name})
            if(module STREQUAL "KERNEL32.DLL" AND NOT function IN_LIST kernel32_functions)
                list(APPEND found "KERNEL32!${function}")
            elseif(module STREQUAL "MSVCRT.DLL" AND NOT function IN_LIST msvcrt_functions)
                list(APPEND found "msvcrt!${function}")
            elseif(module STREQUAL "USER32.DLL" AND NOT function IN_LIST user32_functions)
                list(APPEND found "USER32!${function}")
            endif()
        endforeach()
    endforeach()
    set(problems "${found}" PARENT_SCOPE)
endfunction()

# The map's symbols in .text, in address order: `symbol_starts` (RVAs) and
# `symbol_names`, plus the end of .text, so that a function ends where the
# next symbol begins.
function(read_text_symbols)
    file(STRINGS ${MAP} map_lines)
    set(entries "")
    set(in_text FALSE)
    foreach(line IN LISTS map_lines)
        if(line MATCHES "^([0-9a-f]+) ([0-9a-f]+) +[0-9]+ (\\.[a-z]+)$")
            set(in_text FALSE)
            if(CMAKE_MATCH_3 STREQUAL ".text")
                set(in_text TRUE)
                math(EXPR text_end "0x${CMAKE_MATCH_1} + 0x${CMAKE_MATCH_2}")
            endif()
        elseif(in_text AND line MATCHES "^([0-9a-f]+) 00000000 +0 +([^ ].*)$")
            math(EXPR rva "0x${CMAKE_MATCH_1}")
            list(APPEND entries "${rva}|${CMAKE_MATCH_2}")
        endif()
    endforeach()
    if(NOT DEFINED text_end)
        message(FATAL_ERROR "${MAP}: no .text section")
    endif()
    list(SORT entries COMPARE NATURAL)
    list(REMOVE_DUPLICATES entries)
    set(starts "")
    set(names "")
    foreach(entry IN LISTS entries)
        string(REPLACE "|" ";" parts "${entry}")
        list(GET parts 0 start)
        list(GET parts 1 name)
        list(APPEND starts ${start})
        list(APPEND names "${name}")
    endforeach()
    set(symbol_starts "${starts}" PARENT_SCOPE)
    set(symbol_names "${names}" PARENT_SCOPE)
    set(text_end ${text_end} PARENT_SCOPE)
endfunction()

# The function (last symbol at or below the RVA) that holds an RVA.
function(function_at rva out)
    set(name "(before any symbol)")
    set(index 0)
    foreach(start IN LISTS symbol_starts)
        if(start GREATER rva)
            break()
        endif()
        list(GET symbol_names ${index} name)
        math(EXPR index "${index} + 1")
    endforeach()
    set(${out} "${name}" PARENT_SCOPE)
endfunction()

# The first RVA of a function's name in the map, or "" when it has none.
function(function_start name out)
    list(FIND symbol_names "${name}" index)
    set(start "")
    if(index GREATER -1)
        list(GET symbol_starts ${index} start)
    endif()
    set(${out} "${start}" PARENT_SCOPE)
endfunction()

function(symbol_rva name out)
    file(STRINGS ${MAP} lines REGEX " ${name}$")
    set(rva "")
    foreach(line IN LISTS lines)
        if(line MATCHES "^([0-9a-f]+) ")
            math(EXPR rva "0x${CMAKE_MATCH_1}")
            break()
        endif()
    endforeach()
    set(${out} "${rva}" PARENT_SCOPE)
endfunction()

function(check_pentium_instructions file)
    read_file_headers(${file} file_headers)
    set(found "")
    if(NOT file_headers MATCHES "\n *ImageBase: (0x[0-9A-Fa-f]+)\n")
        message(FATAL_ERROR "${file}: no ImageBase in the headers")
    endif()
    math(EXPR image_base "${CMAKE_MATCH_1}")
    read_text_symbols()

    get_filename_component(name ${file} NAME)
    set(listing ${WORK}/${name}_disassembly.txt)
    run_tool(disassembly ${OBJDUMP} -d --no-show-raw-insn ${file})
    file(WRITE ${listing} "${disassembly}")
    set(operand_regex "%[xy]?mm[0-9]")
    file(STRINGS ${listing} offending REGEX "^ *[0-9a-f]+:[ \t]+(${beyond_pentium})([ \t]|$)|${operand_regex}")
    file(STRINGS ${listing} calls REGEX "^ *[0-9a-f]+:[ \t]+(call|jmp)l?[ \t]+0x[0-9a-f]+")

    set(known_names "")
    foreach(row IN LISTS known_startup_code)
        string(REPLACE "|" ";" parts "${row}")
        list(GET parts 0 name)
        list(APPEND known_names "${name}")
    endforeach()

    foreach(line IN LISTS offending)
        string(REGEX MATCH "^ *([0-9a-f]+):[ \t]+([^\t]*)" _ "${line}")
        math(EXPR rva "0x${CMAKE_MATCH_1} - ${image_base}")
        set(instruction "${CMAKE_MATCH_2}")
        function_at(${rva} holder)
        if(NOT holder IN_LIST known_names)
            list(APPEND found "${instruction} at 0x${CMAKE_MATCH_1} in ${holder}")
        endif()
    endforeach()

    # Why the known code never runs: its only callers, and the empty list.
    foreach(row IN LISTS known_startup_code)
        string(REPLACE "|" ";" parts "${row}")
        list(GET parts 0 name)
        list(GET parts 1 allowed_callers)
        function_start("${name}" start)
        if(start STREQUAL "")
            continue() # not linked at all
        endif()
        math(EXPR target "${start} + ${image_base}" OUTPUT_FORMAT HEXADECIMAL)
        string(TOLOWER "${target}" target)
        foreach(line IN LISTS calls)
            if(line MATCHES "^ *([0-9a-f]+):[ \t]+(call|jmp)l?[ \t]+${target}([ \t]|$)")
                math(EXPR rva "0x${CMAKE_MATCH_1} - ${image_base}")
                function_at(${rva} caller)
                if(NOT caller STREQUAL allowed_callers)
                    list(APPEND found "${name} reached from ${caller} at 0x${CMAKE_MATCH_1}")
                endif()
            endif()
        endforeach()
    endforeach()
    symbol_rva("___RUNTIME_PSEUDO_RELOC_LIST__" list_start)
    symbol_rva("___RUNTIME_PSEUDO_RELOC_LIST_END__" list_end)
    # A binary without the runtime (the check program) has no relocator to
    # walk a list.
    function_start("__pei386_runtime_relocator" relocator)
    if(relocator STREQUAL "")
    elseif(list_start STREQUAL "" OR list_end STREQUAL "")
        list(APPEND found "no pseudo-relocation list in the map")
    else()
        math(EXPR list_size "${list_end} - ${list_start}")
        if(list_size GREATER_EQUAL 8)
            list(APPEND found "a pseudo-relocation list of ${list_size} bytes, which the relocator walks")
        endif()
    endif()
    set(problems "${found}" PARENT_SCOPE)
endfunction()

function(check_dll_characteristics file)
    header_flags(${file} ImageOptionalHeader value found)
    list(REMOVE_ITEM found IMAGE_DLL_CHARACTERISTICS_DYNAMIC_BASE IMAGE_DLL_CHARACTERISTICS_NX_COMPAT)
    # A bit that llvm-readobj has no name for shows in the number alone.
    math(EXPR others "${value} & ~0x140" OUTPUT_FORMAT HEXADECIMAL)
    if(NOT others STREQUAL "0x0")
        list(APPEND found "the bits ${others} of ${value}")
    endif()
    set(problems "${found}" PARENT_SCOPE)
endfunction()

function(check_no_load_config file)
    set(found "")
    foreach(field LoadConfigTableRVA LoadConfigTableSize)
        header_field(${file} ${field} value)
        if(NOT value STREQUAL "0x0")
            list(APPEND found "${field} ${value}")
        endif()
    endforeach()
    set(problems "${found}" PARENT_SCOPE)
endfunction()

function(check_relocations_present file)
    set(found "")
    foreach(field BaseRelocationTableRVA BaseRelocationTableSize)
        header_field(${file} ${field} value)
        if(value STREQUAL "0x0" OR value STREQUAL "")
            list(APPEND found "${field} ${value}")
        endif()
    endforeach()
    header_flags(${file} ImageFileHeader value flags)
    if(IMAGE_FILE_RELOCS_STRIPPED IN_LIST flags)
        list(APPEND found IMAGE_FILE_RELOCS_STRIPPED)
    endif()
    set(problems "${found}" PARENT_SCOPE)
endfunction()

function(check_alignments file)
    set(found "")
    foreach(pair SectionAlignment=4096 FileAlignment=512)
        string(REPLACE "=" ";" pair "${pair}")
        list(GET pair 0 field)
        list(GET pair 1 wanted)
        header_field(${file} ${field} value)
        if(NOT value STREQUAL wanted)
            list(APPEND found "${field} ${value}")
        endif()
    endforeach()
    set(problems "${found}" PARENT_SCOPE)
endfunction()

function(check_no_writable_code file)
    run_tool(sections ${READOBJ} --sections ${file})
    # Each section from its name to the end of its block.
    string(REGEX MATCHALL "Name: [^ \n]+[^}]*" blocks "${sections}")
    set(found "")
    foreach(block IN LISTS blocks)
        if(block MATCHES "IMAGE_SCN_MEM_WRITE" AND block MATCHES "IMAGE_SCN_MEM_EXECUTE"
           AND block MATCHES "^Name: ([^ \n]+)")
            list(APPEND found "the section ${CMAKE_MATCH_1}")
        endif()
    endforeach()
    if(NOT blocks)
        list(APPEND found "no sections read")
    endif()
    set(problems "${found}" PARENT_SCOPE)
endfunction()

# ---- Running the table --------------------------------------------------------

file(MAKE_DIRECTORY ${WORK})
set(reports "")
foreach(binary IN LISTS BINARIES)
    string(REPLACE "|" ";" binary "${binary}")
    list(GET binary 0 DLL)
    list(GET binary 1 MAP)
    set(report "")
    foreach(row IN LISTS rows)
        string(REPLACE "|" ";" parts "${row}")
        list(GET parts 0 check)
        list(GET parts 1 rule)
        list(GET parts 2 source)
        set(problems "")
        cmake_language(CALL ${check} ${DLL})
        if(problems)
            list(JOIN problems "\n      " items)
            string(APPEND report "  FAILED: ${rule}\n    (${source})\n    offending:\n      ${items}\n")
        else()
            message(STATUS "${DLL}: passed: ${rule}")
        endif()
    endforeach()
    if(report)
        string(APPEND reports "${DLL}:\n${report}")
    endif()
endforeach()
if(NOT BINARIES)
    message(FATAL_ERROR "no binaries to check")
elseif(reports)
    message(FATAL_ERROR "${reports}")
endif()
