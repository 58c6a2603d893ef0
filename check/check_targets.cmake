# The functions that build the check program and its field host, and the
# table of the check's documents (cases/check_cases.cmake). Read by the top
# CMakeLists.txt before any folder, so that every folder may use them,
# whatever the order in which the folders are read.
include(${CMAKE_CURRENT_LIST_DIR}/cases/check_cases.cmake)

# freestanding_code(<target>)
# The check program and its field host run before anything is known of the
# computer, with neither C nor C++ runtime: C++ without what needs the
# runtime (no exceptions, no RTTI, no guarded statics, no unwind tables, no
# library headers), and no static constructors or destructors, which nothing
# would run (they fail the compile).
function(freestanding_code target)
    target_compile_options(${target} PRIVATE
        "$<$<COMPILE_LANGUAGE:CXX>:-ffreestanding;-fno-stack-protector;-fno-exceptions;-fno-rtti;-fno-threadsafe-statics;-fno-asynchronous-unwind-tables;-fno-unwind-tables;-nostdinc++;-Werror=global-constructors;-Werror=exit-time-destructors;-g0>")
endfunction()

# add_check_program(<target> <plug-in file> <plug-in target> <output folder>)
# A check program that knows the package of that plug-in: sprawdz.exe for
# the package's own, and for the tests one per faulty plug-in, each as the
# package it would come in. Its code is check_objects (check/). The calling
# folder must set CMAKE_CXX_STANDARD_LIBRARIES empty, as check/ does.
function(add_check_program target plugin plugin_target folder)
    # The files of the release package, which its SHA256SUMS lists (beside
    # itself), each but the program itself with the file whose checksum it
    # carries: the plug-in and the package's texts as the zip holds them
    # (package_documents, cmake/release.cmake). The check refuses a list that
    # names others or lacks one, and a file that is not the one carried.
    set(package_files "opakzb.dll=${plugin};sprawdz.exe;$<TARGET_PROPERTY:package_documents,NAMED_PACKAGE_FILES>")
    set(identity_dir ${CMAKE_CURRENT_BINARY_DIR}/${target}_identity)
    set(identity ${identity_dir}/check/package_identity.h)
    add_custom_command(OUTPUT ${identity}
        COMMAND ${CMAKE_COMMAND} -DVERSION=${PROJECT_VERSION}
                "-DFILES=${package_files}" -DOUTPUT=${identity}
                -P ${PROJECT_SOURCE_DIR}/check/package_identity.cmake
        # The file as well as its target: a target made by a custom command
        # (a copy) gives no file-level dependency of its own.
        DEPENDS ${plugin_target} ${plugin} package_documents
                $<TARGET_PROPERTY:package_documents,PACKAGE_FILES>
                ${PROJECT_SOURCE_DIR}/check/package_identity.cmake
        VERBATIM)
    add_executable(${target} ${PROJECT_SOURCE_DIR}/check/package_identity.cpp ${identity}
        $<TARGET_OBJECTS:check_objects>)
    set_target_properties(${target} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${folder} OUTPUT_NAME sprawdz)
    target_include_directories(${target} PRIVATE ${PROJECT_SOURCE_DIR} ${identity_dir})
    freestanding_code(${target})
    # A console program: from a command prompt, `sprawdz /raport` writes to
    # it and the prompt waits for the exit code; double-clicked, the console
    # shows the report as it grows, and the verdict comes in a window.
    target_link_options(${target} PRIVATE -nostdlib -s -Wl,-e,_CheckStart -Wl,--subsystem,console)
    link_for_old_windows(${target})
    target_link_libraries(${target} PRIVATE kernel32 user32)
endfunction()
