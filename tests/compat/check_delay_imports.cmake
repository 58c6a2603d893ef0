# Checks the plug-in DLL's delay-import and import tables: the functions of the
# pseudo-modules TELVI.dll and QAMOR.dll and USER32's MessageBoxA are bound on
# first call through the delay-load hook, and nothing of them is imported at
# load, not even the static runtime's own uses of those names.
#   cmake -DDLL=opakzb.dll -DREADOBJ=llvm-readobj -P this file

cmake_minimum_required(VERSION 3.25)

set(expected_TELVI.dll
    GetConsoleWindow MultiByteToWideChar IsProcessorFeaturePresent FindFirstFileExA
    EncodePointer DecodePointer lstrcatW lstrcpyW lstrlenW GlobalMemoryStatusEx
    InitializeCriticalSectionAndSpinCount IsDebuggerPresent GetLargestConsoleWindowSize
    CreateProcessA WideCharToMultiByte)
set(expected_QAMOR.dll
    LCMapStringW GetStringTypeW GetModuleHandleW CompareStringW SetEnvironmentVariableW
    GetEnvironmentStringsW FreeEnvironmentStringsW LoadLibraryW GetModuleFileNameW
    GetDriveTypeW GetStartupInfoW GetCurrentDirectoryW CreateFileW WriteConsoleW
    GetLocaleInfoW)
set(expected_USER32.dll MessageBoxA)
set(delay_modules TELVI.dll QAMOR.dll USER32.dll)

function(fail what)
    message(FATAL_ERROR "${DLL}: ${what}")
endfunction()

execute_process(COMMAND ${READOBJ} --coff-imports ${DLL} OUTPUT_VARIABLE listing RESULT_VARIABLE rc)
if(rc)
    fail("llvm-readobj could not read the imports")
endif()

# Top-level "Import {" blocks are static imports, "DelayImport {" blocks delay
# imports; each names its module, then lists its symbols.
string(REPLACE ";" "," listing "${listing}")
string(REPLACE "\n" ";" lines "${listing}")
set(kind "")
set(static_modules "")
set(found_delay_modules "")
set(static_symbols "")
foreach(line IN LISTS lines)
    if(line MATCHES "^Import {")
        set(kind static)
        set(module "")
    elseif(line MATCHES "^DelayImport {")
        set(kind delay)
        set(module "")
    elseif(line MATCHES "^  Name: (.*)$" AND kind)
        set(module "${CMAKE_MATCH_1}")
        if(kind STREQUAL static)
            list(APPEND static_modules "${module}")
        else()
            list(APPEND found_delay_modules "${module}")
            set(delay_symbols_${module} "")
        endif()
    elseif(line MATCHES "^  Attributes: (.*)$" AND kind STREQUAL delay)
        # The helper refuses descriptors that do not hold RVAs.
        if(NOT CMAKE_MATCH_1 STREQUAL "0x1")
            fail("the delay-import descriptor of ${module} has attributes ${CMAKE_MATCH_1}, not 0x1")
        endif()
    elseif(line MATCHES "Symbol: ([^ ]*) \\(")
        if(kind STREQUAL static)
            list(APPEND static_symbols "${module}!${CMAKE_MATCH_1}")
        elseif(kind STREQUAL delay)
            list(APPEND delay_symbols_${module} "${CMAKE_MATCH_1}")
        endif()
    endif()
endforeach()

list(SORT found_delay_modules)
set(wanted_modules ${delay_modules})
list(SORT wanted_modules)
if(NOT found_delay_modules STREQUAL wanted_modules)
    fail("delay-loads from [${found_delay_modules}], expected [${wanted_modules}]")
endif()

set(declared "")
foreach(module IN LISTS delay_modules)
    set(found ${delay_symbols_${module}})
    set(wanted ${expected_${module}})
    list(SORT found)
    list(SORT wanted)
    if(NOT found STREQUAL wanted)
        fail("delay-loads from ${module}\n  [${found}]\nexpected\n  [${wanted}]")
    endif()
    list(APPEND declared ${wanted})
endforeach()

foreach(module IN LISTS static_modules)
    string(TOUPPER "${module}" upper)
    if(upper MATCHES "^(TELVI|QAMOR|USER32)\\.DLL$")
        fail("imports ${module} at load")
    endif()
endforeach()
foreach(entry IN LISTS static_symbols)
    string(REGEX REPLACE "^.*!" "" name "${entry}")
    if(name IN_LIST declared)
        fail("imports ${entry} at load, which is declared delay-loaded")
    endif()
endforeach()
