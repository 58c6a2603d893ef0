# check_texts(<out-var>)
# The check program's texts, check/check_texts.h.in, still in UTF-8, with the
# support text (SUPPORT_TEXT, cmake/support_contact.cmake) and the plug-in's
# title (PLUGIN_TITLE, cmake/plugin_title.cmake) in place. The
# contact goes into C strings, so its quotes and backslashes are escaped: a
# contact such as 'Serwis "Pomoc", C:\pomoc' must reach the report as it is
# typed, not end the string or start an escape.
function(check_texts out)
    set(source ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/check_texts.h.in)
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${source})
    file(READ ${source} texts)
    string(REPLACE "\\" "\\\\" SUPPORT_TEXT "${SUPPORT_TEXT}")
    string(REPLACE "\"" "\\\"" SUPPORT_TEXT "${SUPPORT_TEXT}")
    string(CONFIGURE "${texts}" texts @ONLY)
    set(${out} "${texts}" PARENT_SCOPE)
endfunction()
