# Texts written in UTF-8 in the sources, turned into the bytes of a code page
# by the one table, cmake/code_pages.txt. Works in a build and in a script
# (cmake -P); the code pages are MAZOVIA (the host's) and WINDOWS_1250 (a
# Polish Windows').
include_guard(GLOBAL)

# configure_depends_on(<file>)
# In a build, an edit of the file configures the build again, so that what
# was made of it is made anew; a script (cmake -P) has no build to configure.
# (CMAKE_SCRIPT_MODE_FILE is unset in a build, not empty.)
function(configure_depends_on file)
    if(NOT CMAKE_SCRIPT_MODE_FILE)
        set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${file})
    endif()
endfunction()

# code_page_rows(<bytes> <mazovia> <windows_1250>)
# The table's three columns, in its order, held to name each byte from 0x80
# to 0xFF once, in order, with a character (U+NNNN) or "-" in each code page.
function(code_page_rows bytes mazovia windows_1250)
    set(table ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/code_pages.txt)
    configure_depends_on(${table})
    file(STRINGS ${table} rows REGEX "^[^#]")
    set(next 128)
    foreach(column IN ITEMS found_bytes found_mazovia found_windows_1250)
        set(${column} "")
    endforeach()
    foreach(row IN LISTS rows)
        math(EXPR expected "${next}" OUTPUT_FORMAT HEXADECIMAL)
        string(TOUPPER "${expected}" expected)
        string(REPLACE "0X" "0x" expected "${expected}")
        string(REPLACE " " ";" fields "${row}")
        list(LENGTH fields count)
        if(count EQUAL 3)
            list(GET fields 0 byte)
            list(GET fields 1 in_mazovia)
            list(GET fields 2 in_windows_1250)
        endif()
        if(NOT count EQUAL 3 OR NOT byte STREQUAL expected
           OR NOT "${in_mazovia};${in_windows_1250}" MATCHES "^(U\\+[0-9A-F]+|-);(U\\+[0-9A-F]+|-)$")
            message(FATAL_ERROR "${table}: expected '${expected} U+NNNN|- U+NNNN|-', found '${row}'")
        endif()
        list(APPEND found_bytes ${next})
        list(APPEND found_mazovia ${in_mazovia})
        list(APPEND found_windows_1250 ${in_windows_1250})
        math(EXPR next "${next} + 1")
    endforeach()
    if(NOT next EQUAL 256)
        message(FATAL_ERROR "${table}: the rows end before 0xFF")
    endif()
    set(${bytes} ${found_bytes} PARENT_SCOPE)
    set(${mazovia} ${found_mazovia} PARENT_SCOPE)
    set(${windows_1250} ${found_windows_1250} PARENT_SCOPE)
endfunction()

# read_code_page(<code page> <bytes> <characters>)
# Sets <bytes> to the upper half's bytes that the code page defines, as
# numbers, and <characters> to the UTF-8 of the character each stands for.
function(read_code_page code_page bytes characters)
    if(NOT code_page MATCHES "^(MAZOVIA|WINDOWS_1250)$")
        message(FATAL_ERROR "read_code_page: no code page ${code_page} (MAZOVIA or WINDOWS_1250)")
    endif()
    code_page_rows(all_bytes MAZOVIA WINDOWS_1250)
    set(found_bytes "")
    set(found_characters "")
    foreach(byte character IN ZIP_LISTS all_bytes ${code_page})
        if(character STREQUAL "-")
            continue()
        endif()
        string(SUBSTRING "${character}" 2 -1 hex)
        math(EXPR code "0x${hex}")
        # UTF-8 of a character of the Basic Multilingual Plane, where both
        # code pages stay.
        if(code LESS 0x800)
            math(EXPR lead "0xC0 | (${code} >> 6)")
            math(EXPR last "0x80 | (${code} & 0x3F)")
            string(ASCII ${lead} ${last} utf8)
        else()
            math(EXPR lead "0xE0 | (${code} >> 12)")
            math(EXPR middle "0x80 | ((${code} >> 6) & 0x3F)")
            math(EXPR last "0x80 | (${code} & 0x3F)")
            string(ASCII ${lead} ${middle} ${last} utf8)
        endif()
        list(APPEND found_bytes ${byte})
        list(APPEND found_characters "${utf8}")
    endforeach()
    set(${bytes} ${found_bytes} PARENT_SCOPE)
    set(${characters} "${found_characters}" PARENT_SCOPE)
endfunction()

# code_page_text(<code page> <text> <out-var> [C_ESCAPES])
# Writes each character of text beyond ASCII as its byte in the code page, or,
# with C_ESCAPES, as the octal escape of that byte for a C string (an octal
# escape takes no more than three digits, so the next character stays
# itself). Stops on a character that the code page lacks.
function(code_page_text code_page text out)
    cmake_parse_arguments(ARG "C_ESCAPES" "" "" ${ARGN})
    read_code_page(${code_page} bytes characters)
    # Each character becomes an ASCII mark first and its byte only at the
    # end: a byte written at once could pair with the next one into the
    # UTF-8 of a character further down the table.
    set(marked "")
    foreach(byte character IN ZIP_LISTS bytes characters)
        string(FIND "${text}" "${character}" at)
        if(NOT at EQUAL -1)
            string(REPLACE "${character}" "<code page byte ${byte}>" text "${text}")
            list(APPEND marked ${byte})
        endif()
    endforeach()
    string(HEX "${text}" text_hex)
    if(text_hex MATCHES "^(..)*[89a-f].")
        string(REGEX REPLACE "<code page byte [0-9]+>" "" unknown "${text}")
        message(FATAL_ERROR "a character that ${code_page} lacks in: ${unknown}")
    endif()
    foreach(byte IN LISTS marked)
        if(ARG_C_ESCAPES)
            math(EXPR high "${byte} / 64")
            math(EXPR middle "${byte} / 8 % 8")
            math(EXPR low "${byte} % 8")
            set(written "\\${high}${middle}${low}")
        else()
            string(ASCII ${byte} written)
        endif()
        string(REPLACE "<code page byte ${byte}>" "${written}" text "${text}")
    endforeach()
    set(${out} "${text}" PARENT_SCOPE)
endfunction()

# code_page_header(<code page> <source> <header>)
# Writes <header> from <source>, a C++ header written in UTF-8, with its
# texts in the code page's bytes (as octal escapes).
function(code_page_header code_page source header)
    configure_depends_on(${source})
    file(READ ${source} text)
    code_page_text(${code_page} "${text}" text C_ESCAPES)
    cmake_path(RELATIVE_PATH source BASE_DIRECTORY ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/.. OUTPUT_VARIABLE named)
    file(CONFIGURE OUTPUT ${header} CONTENT
        "// Generated from ${named} by cmake/code_pages.cmake; do not edit.\n${text}" @ONLY)
endfunction()

# code_page_tables_header(<header>)
# Writes the table as C++: MazoviaUpperHalf and Windows1250UpperHalf, the
# character of each byte from 0x80 on, U+FFFD where the code page has none.
function(code_page_tables_header header)
    code_page_rows(bytes in_mazovia in_windows_1250)
    set(mazovia "")
    set(windows_1250 "")
    foreach(byte character_in_mazovia character_in_windows_1250 IN ZIP_LISTS bytes in_mazovia in_windows_1250)
        math(EXPR byte "${byte}" OUTPUT_FORMAT HEXADECIMAL)
        foreach(code_page IN ITEMS mazovia windows_1250)
            string(REPLACE "U+" "0x" character "${character_in_${code_page}}")
            string(REPLACE "-" "NoCharacter" character "${character}")
            string(APPEND ${code_page} "    ${character}, // ${byte}\n")
        endforeach()
    endforeach()
    file(CONFIGURE OUTPUT ${header} CONTENT
"// Generated from cmake/code_pages.txt by cmake/code_pages.cmake; do not edit.
#pragma once

inline constexpr char16_t NoCharacter = 0xFFFD;

inline constexpr char16_t MazoviaUpperHalf[128] = {
@mazovia@};

inline constexpr char16_t Windows1250UpperHalf[128] = {
@windows_1250@};
" @ONLY)
endfunction()
