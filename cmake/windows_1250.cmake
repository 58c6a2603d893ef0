# Polish text for Windows programs and Notepad: Windows-1250, the code page of
# a Polish Windows. Sources hold the text in UTF-8; this turns it into bytes.
#
# windows_1250(<text> <out-var> [C_ESCAPES])
#   Writes each Polish letter of text as its Windows-1250 byte, or, with
#   C_ESCAPES, as the octal escape of that byte for a C string (an octal
#   escape takes no more than three digits, so the next character stays
#   itself). Stops the build on any other character beyond ASCII.
function(windows_1250 text out)
    cmake_parse_arguments(ARG "C_ESCAPES" "" "" ${ARGN})
    set(unknown "${text}")
    foreach(pair Ą=165 ą=185 Ć=198 ć=230 Ę=202 ę=234 Ł=163 ł=179 Ń=209 ń=241
                 Ó=211 ó=243 Ś=140 ś=156 Ź=143 ź=159 Ż=175 ż=191)
        string(REPLACE "=" ";" pair "${pair}")
        list(GET pair 0 letter)
        list(GET pair 1 byte)
        if(ARG_C_ESCAPES)
            math(EXPR high "${byte} / 64")
            math(EXPR middle "${byte} / 8 % 8")
            math(EXPR low "${byte} % 8")
            set(written "\\${high}${middle}${low}")
        else()
            string(ASCII ${byte} written)
        endif()
        string(REPLACE "${letter}" "${written}" text "${text}")
        string(REPLACE "${letter}" "" unknown "${unknown}")
    endforeach()
    string(HEX "${unknown}" unknown_hex)
    if(unknown_hex MATCHES "^(..)*[89a-f].")
        message(FATAL_ERROR "a character other than ASCII and the Polish letters in: ${unknown}")
    endif()
    set(${out} "${text}" PARENT_SCOPE)
endfunction()
