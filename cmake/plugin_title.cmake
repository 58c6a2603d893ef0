# The plug-in's title has its one home in frame/plugin_title.txt, a single
# line of plain ASCII. The version resource and the C++ code read it from
# there, in every build that needs it.
#
# read_plugin_title()
# Sets PLUGIN_TITLE in the calling scope to the title, for each folder that
# puts it into a file. Editing the title configures the build again.
#
# plugin_title(<generated folder>)
# Sets PLUGIN_TITLE as read_plugin_title() does and writes <generated
# folder>/frame/plugin_title.h, which gives the code frame_texts::PluginTitle.
include_guard(GLOBAL)

function(read_plugin_title)
    set(source ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/../frame/plugin_title.txt)
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${source})
    file(STRINGS ${source} title)
    # Plain ASCII stands the same in the host's character set, in the code
    # and in the resource script; quotes and backslashes would end or escape
    # the strings it goes into.
    string(FIND "${title}" "\\" backslash)
    string(FIND "${title}" "\"" quote)
    if(NOT title MATCHES "^[ -~]+$" OR NOT backslash EQUAL -1 OR NOT quote EQUAL -1)
        message(FATAL_ERROR "${source}: the title must be one line of plain ASCII without quotes or backslashes")
    endif()
    set(PLUGIN_TITLE "${title}" PARENT_SCOPE)
endfunction()

function(plugin_title generated)
    read_plugin_title()
    set(title "${PLUGIN_TITLE}")
    file(CONFIGURE OUTPUT ${generated}/frame/plugin_title.h CONTENT
"// Generated from frame/plugin_title.txt by cmake/plugin_title.cmake; do not edit.
#pragma once

namespace frame_texts {

inline constexpr char PluginTitle[] = \"@title@\";

} // namespace frame_texts
" @ONLY)
    set(PLUGIN_TITLE "${title}" PARENT_SCOPE)
endfunction()
