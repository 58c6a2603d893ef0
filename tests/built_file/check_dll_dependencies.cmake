# Checks what the installation guide promises of the built DLL beyond the
# host contract and the delay imports (the other checks here): at load
# it needs nothing but system DLLs and the host's VELTRA.DLL, so no runtime DLL
# (libstdc++, libgcc, winpthread) has to stand beside it.
#   cmake -DDLL=opakzb.dll -DREADOBJ=llvm-readobj -P this file
cmake_minimum_required(VERSION 3.25)
include(${CMAKE_CURRENT_LIST_DIR}/dll_imports.cmake)

set(failures "")
macro(fail text)
    string(APPEND failures "  ${text}\n")
endmacro()

# The modules imported at load; DelayImport blocks are bound on first call.
read_dll_imports(${DLL} ${READOBJ} imports)
set(static_modules "")
foreach(module IN LISTS imports_STATIC_MODULES)
    string(TOUPPER "${module}" upper)
    list(APPEND static_modules ${upper})
endforeach()

set(system_modules KERNEL32.DLL MSVCRT.DLL USER32.DLL GDI32.DLL ADVAPI32.DLL NTDLL.DLL)
foreach(module IN LISTS static_modules)
    if(NOT module STREQUAL "VELTRA.DLL" AND NOT module IN_LIST system_modules)
        fail("imported at load from ${module}, which is not a system DLL")
    endif()
endforeach()

if(failures)
    message(FATAL_ERROR "${DLL}:\n${failures}")
endif()
message(STATUS "${DLL}: load-time imports: ${static_modules}")
