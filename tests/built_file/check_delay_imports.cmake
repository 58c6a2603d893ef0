# Checks the plug-in DLL's delay-import and import tables: the functions of the
# pseudo-modules TELVI.dll and QAMOR.dll and USER32's MessageBoxA are bound on
# first call through the delay-load hook, and nothing of them is imported at
# load, not even the static runtime's own uses of those names.
#   cmake -DDLL=opakzb.dll -DREADOBJ=llvm-readobj -P this file

cmake_minimum_required(VERSION 3.25)
include(${CMAKE_CURRENT_LIST_DIR}/dll_imports.cmake)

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

read_dll_imports(${DLL} ${READOBJ} imports)
set(found_delay_modules ${imports_DELAY_MODULES})
foreach(module IN LISTS found_delay_modules)
    # The helper refuses descriptors that do not hold RVAs.
    if(NOT imports_DELAY_ATTRIBUTES_${module} STREQUAL "0x1")
        fail("the delay-import descriptor of ${module} has attributes "
             "${imports_DELAY_ATTRIBUTES_${module}}, not 0x1")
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
    set(found ${imports_DELAY_${module}})
    set(wanted ${expected_${module}})
    list(SORT found)
    list(SORT wanted)
    if(NOT found STREQUAL wanted)
        fail("delay-loads from ${module}\n  [${found}]\nexpected\n  [${wanted}]")
    endif()
    list(APPEND declared ${wanted})
endforeach()

foreach(module IN LISTS imports_STATIC_MODULES)
    string(TOUPPER "${module}" upper)
    if(upper MATCHES "^(TELVI|QAMOR|USER32)\\.DLL$")
        fail("imports ${module} at load")
    endif()
    foreach(name IN LISTS imports_STATIC_${module})
        if(name IN_LIST declared)
            fail("imports ${module}!${name} at load, which is declared delay-loaded")
        endif()
    endforeach()
endforeach()
