# The functions that build a stand-in VELTRA.dll and put one beside a
# program. Read by the top CMakeLists.txt before any folder, so that every
# folder may use them, whatever the order in which the folders are read.
include(${CMAKE_CURRENT_LIST_DIR}/../cmake/entry_list.cmake)

# add_standin_veltra(<target> <output-dir> [WITHOUT <ordinal>...]
#                    [OBJECTS <object library> TEXT <code page library>])
# Builds a VELTRA.dll (and its import library) into <output-dir>, exporting
# what every host module does (host_module_exports()) and the control API of
# veltra_exports.txt, except the ordinals after WITHOUT: a host that lacks
# those entry points. OBJECTS and TEXT name the stand-in's code
# compiled otherwise than veltra_objects and standin_text. Programs that
# load it must find it first, for example by standing in the same folder.
function(add_standin_veltra target outputDir)
    cmake_parse_arguments(ARG "" "OBJECTS;TEXT" "WITHOUT" ${ARGN})
    if(NOT ARG_OBJECTS)
        set(ARG_OBJECTS veltra_objects)
        set(ARG_TEXT standin_text)
    endif()
    host_module_exports(ordinals lines)
    read_export_list(${CMAKE_CURRENT_FUNCTION_LIST_DIR}/veltra_exports.txt ordinals lines)
    set(def "LIBRARY VELTRA.dll\nEXPORTS\n")
    set(left_out "")
    foreach(ordinal line IN ZIP_LISTS ordinals lines)
        if(ordinal IN_LIST ARG_WITHOUT)
            list(APPEND left_out ${ordinal})
        else()
            string(APPEND def "    ${line}\n")
        endif()
    endforeach()
    foreach(ordinal IN LISTS ARG_WITHOUT)
        if(NOT ordinal IN_LIST left_out)
            message(FATAL_ERROR "add_standin_veltra(${target}): VELTRA.dll has no export ${ordinal}")
        endif()
    endforeach()
    set(def_file ${CMAKE_CURRENT_BINARY_DIR}/${target}.def)
    file(GENERATE OUTPUT ${def_file} CONTENT "${def}")
    add_library(${target} SHARED ${def_file} $<TARGET_OBJECTS:${ARG_OBJECTS}> $<TARGET_OBJECTS:host_core>)
    target_link_libraries(${target} PRIVATE ${ARG_TEXT})
    target_include_directories(${target} INTERFACE ${PROJECT_SOURCE_DIR})
    set_target_properties(${target} PROPERTIES
        PREFIX "" OUTPUT_NAME VELTRA
        RUNTIME_OUTPUT_DIRECTORY ${outputDir}
        ARCHIVE_OUTPUT_DIRECTORY ${outputDir})
endfunction()

# copy_beside(<target> <file target>): keeps a copy of a DLL target next to a
# program, so that the loader finds it there. The copy follows the DLL whenever
# it is built anew, not only when the program is relinked. The DLL's name is
# read when the build is generated, so that its folder may come later; the
# stamp beside the folder's own build files stands for the copy.
function(copy_beside target dll)
    get_target_property(dir ${target} RUNTIME_OUTPUT_DIRECTORY)
    if(NOT dir)
        set(dir ${CMAKE_CURRENT_BINARY_DIR})
    endif()
    string(MD5 id "${dir}/${dll}")
    if(NOT TARGET beside_${id})
        set(stamp ${CMAKE_CURRENT_BINARY_DIR}/CMakeFiles/beside_${id}.stamp)
        add_custom_command(OUTPUT ${stamp}
            COMMAND ${CMAKE_COMMAND} -E copy $<TARGET_FILE:${dll}> ${dir}/$<TARGET_FILE_NAME:${dll}>
            COMMAND ${CMAKE_COMMAND} -E touch ${stamp}
            DEPENDS ${dll} VERBATIM)
        add_custom_target(beside_${id} DEPENDS ${stamp})
    endif()
    add_dependencies(${target} beside_${id})
endfunction()

# standin_beside(<target>): the normal VELTRA.dll next to a program that links it.
function(standin_beside target)
    copy_beside(${target} veltra)
endfunction()
