# Checks the release package as unpacked (unpack_package.cmake):
#   cmake -DWORK=<unpacked> -DNAME=opakzb-<version> -DDLL=... -DNOTEPAD_TEXT=...
#         -DREADME=... -P this file
#
# It holds exactly one folder NAME with the DLL as built, the texts, and
# SHA256SUMS. Every text opens in Notepad as it should: UTF-8 with a byte-order
# mark and CRLF line ends, and the texts kept in the source say there what they
# say in the source. SHA256SUMS is plain ASCII with CRLF, lists every other
# file once, and `sha256sum -c` verifies them all.
cmake_minimum_required(VERSION 3.25)

set(failures "")
macro(fail text)
    string(APPEND failures "  ${text}\n")
endmacro()

file(GLOB_RECURSE unpacked LIST_DIRECTORIES false RELATIVE "${WORK}" "${WORK}/*")
list(SORT unpacked)
set(files CZYTAJ.txt README.md SHA256SUMS instrukcja.html opakzb.dll)
list(TRANSFORM files PREPEND "${NAME}/" OUTPUT_VARIABLE expected)
if(NOT unpacked STREQUAL expected)
    fail("contents: expected '${expected}', found '${unpacked}'")
endif()
set(folder "${WORK}/${NAME}")

if(EXISTS "${folder}/opakzb.dll")
    file(SHA256 "${folder}/opakzb.dll" packed)
    file(SHA256 "${DLL}" built)
    if(NOT packed STREQUAL built)
        fail("opakzb.dll differs from ${DLL}")
    endif()
endif()

# Line ends: CRLF on every line, the last one too, and no CR alone. Read as
# bytes, since file(READ) as text takes CRLF for a line end.
macro(check_line_ends name)
    file(READ "${folder}/${name}" hex HEX)
    string(REGEX REPLACE "(..)" " \\1" pairs "${hex}")
    string(REPLACE " 0d 0a" "" bare "${pairs}")
    if(bare MATCHES " 0[ad]")
        fail("${name}: a line end that is not CRLF")
    endif()
    if(NOT pairs MATCHES " 0d 0a$")
        fail("${name}: the last line has no CRLF")
    endif()
endmacro()

string(ASCII 239 187 191 byte_order_mark)
foreach(pair "CZYTAJ.txt|${NOTEPAD_TEXT}" "README.md|${README}" "instrukcja.html|")
    string(REPLACE "|" ";" pair "${pair}")
    list(GET pair 0 name)
    list(GET pair 1 source)
    if(NOT EXISTS "${folder}/${name}")
        continue()
    endif()
    file(READ "${folder}/${name}" mark LIMIT 3 HEX)
    if(NOT mark STREQUAL "efbbbf")
        fail("${name}: does not begin with the UTF-8 byte-order mark")
    endif()
    file(READ "${folder}/${name}" text)
    check_line_ends(${name})
    if(source)
        file(READ "${source}" original)
        string(REPLACE "\r\n" "\n" shown "${text}")
        if(NOT shown STREQUAL "${byte_order_mark}${original}")
            fail("${name}: says other than ${source}")
        endif()
    endif()
endforeach()

if(EXISTS "${folder}/SHA256SUMS")
    check_line_ends(SHA256SUMS)
    file(STRINGS "${folder}/SHA256SUMS" sums)
    set(listed "")
    foreach(line IN LISTS sums)
        if(line MATCHES "^[0-9a-f]+  ([A-Za-z0-9._-]+)\r?$")
            list(APPEND listed "${CMAKE_MATCH_1}")
        else()
            fail("SHA256SUMS: not a plain-ASCII checksum line: '${line}'")
        endif()
    endforeach()
    list(SORT listed)
    list(REMOVE_ITEM files SHA256SUMS)
    if(NOT listed STREQUAL files)
        fail("SHA256SUMS lists '${listed}', not every other file once")
    endif()
    execute_process(COMMAND sha256sum -c --strict SHA256SUMS WORKING_DIRECTORY "${folder}"
        RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE error)
    if(NOT result EQUAL 0)
        fail("sha256sum -c SHA256SUMS failed:\n${output}${error}")
    endif()
endif()

if(failures)
    message(FATAL_ERROR "${WORK}:\n${failures}")
endif()
message(STATUS "${WORK}: ${unpacked}; texts marked with CRLF, checksums verify")
