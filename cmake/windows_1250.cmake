# Polish text for Windows programs and Notepad: Windows-1250, the code page of
# a Polish Windows. Sources hold the text in UTF-8; this turns it into bytes
# by the one table of the project's code pages (cmake/code_pages.txt).
#
# windows_1250(<text> <out-var> [C_ESCAPES])
#   Writes each character beyond ASCII as its Windows-1250 byte, or, with
#   C_ESCAPES, as the octal escape of that byte for a C string. Stops the
#   build on a character that Windows-1250 lacks.
include(${CMAKE_CURRENT_LIST_DIR}/code_pages.cmake)

function(windows_1250 text out)
    code_page_text(WINDOWS_1250 "${text}" converted ${ARGN})
    set(${out} "${converted}" PARENT_SCOPE)
endfunction()
