# How the plug-in declares its delay-loaded system functions.
#
# The functions of TELVI.dll and QAMOR.dll come from import libraries made
# from compat_telvi.def and compat_qamor.def (-k: undecorated import names).
# These libraries come before -lkernel32 on the link line, so the static
# runtime's own references to any of those names bind to the pseudo-modules
# too, not to a static KERNEL32 import. MessageBoxA likewise comes from an
# import library of its own ahead of -luser32, because lld's --delayload
# applies only to import libraries in the short format that llvm-dlltool
# writes, not to the runtime's GNU-style ones; so nothing of USER32 is
# imported at load. Every declared name is forced into the link, whether or
# not code calls it, so the delay-import table lists all of them.
#
# The delay-load helper, __delayLoadHelper2, is mingw-w64's, in libmingwex;
# the hook cell it reads is defined in compat_hook.cpp.

add_library(compat_redirection OBJECT ${FRAME_COMPAT_SOURCES})
target_include_directories(compat_redirection PUBLIC ${PROJECT_SOURCE_DIR})
target_link_libraries(compat_redirection PUBLIC message_format)
plugin_code(compat_redirection)

# compat_import_library(<target name> <module name> <.def file>)
# An import library target for a module that the plug-in delay-loads; its
# forced names go with it.
function(compat_import_library name module def)
    set(library ${CMAKE_CURRENT_BINARY_DIR}/lib${name}.a)
    add_custom_command(
        OUTPUT ${library}
        COMMAND ${CMAKE_DLLTOOL} -m i386 -k -d ${def} -l ${library} -D ${module}
        DEPENDS ${def}
        COMMENT "Making the delay-load import library for ${module}")
    add_custom_target(${name}_file DEPENDS ${library})
    add_library(${name} INTERFACE)
    add_dependencies(${name} ${name}_file)
    target_link_libraries(${name} INTERFACE ${library})
    # Force every declared function in: its thunk symbol is _Name@bytes.
    file(STRINGS ${def} lines REGEX "^[ \t]+[A-Za-z_][A-Za-z0-9_]*@[0-9]+")
    foreach(line IN LISTS lines)
        string(STRIP "${line}" symbol)
        target_link_options(${name} INTERFACE "LINKER:-u,_${symbol}")
    endforeach()
    target_link_options(${name} INTERFACE "LINKER:--delayload=${module}")
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${def})
endfunction()

compat_import_library(compat_telvi TELVI.dll ${CMAKE_CURRENT_LIST_DIR}/compat_telvi.def)
compat_import_library(compat_qamor QAMOR.dll ${CMAKE_CURRENT_LIST_DIR}/compat_qamor.def)
compat_import_library(compat_user32 USER32.dll ${CMAKE_CURRENT_LIST_DIR}/compat_user32.def)

# compat_arrange_link(<target>)
# Links a library as the plug-in is linked: the hook, the pseudo-modules
# ahead of KERNEL32, USER32 delay-loaded.
function(compat_arrange_link target)
    target_link_libraries(${target} PRIVATE
        compat_redirection compat_telvi compat_qamor compat_user32 mingwex)
endfunction()
