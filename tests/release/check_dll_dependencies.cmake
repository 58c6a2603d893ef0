# Checks what the installation guide promises of the built DLL's imports
# beyond the host contract (tests/contract checks the export and the host
# import):
#   cmake -DDLL=opakzb.dll -DREADOBJ=llvm-readobj -P this file
#
# - at load it needs nothing but system DLLs and the host's VELTRA.DLL, so no
#   runtime DLL has to stand beside it;
# - delay-loaded are only the two pseudo-modules and USER32.
cmake_minimum_required(VERSION 3.25)

set(failures "")
macro(fail text)
    string(APPEND failures "  ${text}\n")
endmacro()

execute_process(COMMAND ${READOBJ} --coff-imports ${DLL}
    OUTPUT_VARIABLE imports ERROR_VARIABLE error RESULT_VARIABLE result)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "llvm-readobj could not read the imports of ${DLL}: ${error}")
endif()

# The modules imported at load and the delay-loaded ones.
string(REPLACE "\n" ";" lines "${imports}")
set(kind "")
set(static_modules "")
set(delayed_modules "")
foreach(line IN LISTS lines)
    if(line MATCHES "^(Import|DelayImport) {")
        set(kind ${CMAKE_MATCH_1})
    elseif(line MATCHES "^  Name: (.+)$" AND kind)
        string(TOUPPER "${CMAKE_MATCH_1}" module)
        if(kind STREQUAL "Import")
            list(APPEND static_modules ${module})
        else()
            list(APPEND delayed_modules ${module})
        endif()
    endif()
endforeach()

set(system_modules KERNEL32.DLL MSVCRT.DLL USER32.DLL GDI32.DLL ADVAPI32.DLL NTDLL.DLL)
foreach(module IN LISTS static_modules)
    if(NOT module STREQUAL "VELTRA.DLL" AND NOT module IN_LIST system_modules)
        fail("imported at load from ${module}, which is not a system DLL")
    endif()
endforeach()
foreach(module IN LISTS delayed_modules)
    if(NOT module MATCHES "^(TELVI|QAMOR|USER32)\\.DLL$")
        fail("delay-loaded from ${module}")
    endif()
endforeach()

if(failures)
    message(FATAL_ERROR "${DLL}:\n${failures}")
endif()
message(STATUS "${DLL}: load-time imports: ${static_modules}; delay-loaded: ${delayed_modules}")
