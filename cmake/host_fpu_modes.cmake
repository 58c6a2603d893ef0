# read_host_fpu_modes(<words> [<descriptions>])
# Sets <words> to the control words of cmake/host_fpu_modes.txt, in its
# order, and <descriptions> to what each one means.
function(read_host_fpu_modes words)
    set(list_file ${PROJECT_SOURCE_DIR}/cmake/host_fpu_modes.txt)
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${list_file})
    file(STRINGS ${list_file} lines REGEX "^0x")
    set(found_words "")
    set(found_texts "")
    foreach(line IN LISTS lines)
        if(NOT line MATCHES "^(0x[0-9A-F][0-9A-F][0-9A-F][0-9A-F]) (.+)$")
            message(FATAL_ERROR "cmake/host_fpu_modes.txt: not '0xNNNN meaning': ${line}")
        endif()
        list(APPEND found_words ${CMAKE_MATCH_1})
        string(REPLACE ";" "," text "${CMAKE_MATCH_2}")
        list(APPEND found_texts "${text}")
    endforeach()
    set(${words} ${found_words} PARENT_SCOPE)
    if(ARGC GREATER 1)
        set(${ARGV1} "${found_texts}" PARENT_SCOPE)
    endif()
endfunction()

# host_fpu_modes_header(<generated folder>)
# Writes <generated folder>/host_fpu_modes.h, which gives C++ the same list
# as HostFpuModes, an array of {control word, meaning}.
function(host_fpu_modes_header generated)
    read_host_fpu_modes(words texts)
    set(rows "")
    foreach(word text IN ZIP_LISTS words texts)
        string(APPEND rows "    {${word}, \"${text}\"},\n")
    endforeach()
    file(CONFIGURE OUTPUT ${generated}/host_fpu_modes.h CONTENT
"// Generated from cmake/host_fpu_modes.txt by cmake/host_fpu_modes.cmake; do not edit.
#pragma once

#include <stdint.h>

struct HostFpuMode {
    uint16_t control_word;
    const char *meaning;
};

inline constexpr HostFpuMode HostFpuModes[] = {
@rows@};
" @ONLY)
endfunction()
