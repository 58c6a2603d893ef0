# Polish text for Windows programs and Notepad: Windows-1250, the code page of
# a Polish Windows. Sources hold the text in UTF-8; this turns it into bytes.
#
# windows_1250(<text> <out-var> [C_ESCAPES])
#   Writes each Polish letter of text as its Windows-1250 byte, or, with
#   C_ESCAPES, as the octal escape of that byte for a C string (an octal
#   escape takes no more than three digits, so the next character stays
#   itself). Stops the build on any other character beyond ASCII.
#
# windows_1250_utf16_pairs(<out-var>)
#   The same table for a C array: "{0xUUUU, 0xBB}," per letter, its UTF-16
#   code and its Windows-1250 byte, for programs that turn their texts into
#   UTF-16 at run time.
set(WINDOWS_1250_LETTERS Ą=165 ą=185 Ć=198 ć=230 Ę=202 ę=234 Ł=163 ł=179 Ń=209 ń=241
                         Ó=211 ó=243 Ś=140 ś=156 Ź=143 ź=159 Ż=175 ż=191 „=132 ”=148)
function(windows_1250 text out)
    cmake_parse_arguments(ARG "C_ESCAPES" "" "" ${ARGN})
    set(unknown "${text}")
    foreach(pair IN LISTS WINDOWS_1250_LETTERS)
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

function(windows_1250_utf16_pairs out)
    set(pairs "")
    foreach(pair IN LISTS WINDOWS_1250_LETTERS)
        string(REPLACE "=" ";" pair "${pair}")
        list(GET pair 0 letter)
        list(GET pair 1 byte)
        # The letter's UTF-8 bytes decoded: two of them below U+0800, three above.
        string(HEX "${letter}" hex)
        string(LENGTH "${hex}" digits)
        string(SUBSTRING "${hex}" 0 2 first)
        string(SUBSTRING "${hex}" 2 2 second)
        if(digits EQUAL 4)
            math(EXPR code "((0x${first} & 0x1F) << 6) | (0x${second} & 0x3F)" OUTPUT_FORMAT HEXADECIMAL)
        else()
            string(SUBSTRING "${hex}" 4 2 third)
            math(EXPR code "((0x${first} & 0x0F) << 12) | ((0x${second} & 0x3F) << 6) | (0x${third} & 0x3F)"
                 OUTPUT_FORMAT HEXADECIMAL)
        endif()
        string(APPEND pairs "{${code}, ${byte}}, ")
    endforeach()
    set(${out} "${pairs}" PARENT_SCOPE)
endfunction()
