# Checks the release zip as whoever installs it receives it:
#   cmake -DZIP=... -DNAME=opakzb-<version> -DDLL=... -DREADME=... -DUSER_GUIDE=...
#         -DWORK=<scratch folder> -P this file
#
# It unpacks to exactly one folder NAME holding the DLL, the two guides and
# SHA256SUMS; each file is the one the build made or the source holds; and
# `sha256sum -c` verifies every file there against SHA256SUMS.
cmake_minimum_required(VERSION 3.25)

set(failures "")
macro(fail text)
    string(APPEND failures "  ${text}\n")
endmacro()

file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")
execute_process(COMMAND ${CMAKE_COMMAND} -E tar xf "${ZIP}" WORKING_DIRECTORY "${WORK}"
    RESULT_VARIABLE result ERROR_VARIABLE error)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "${ZIP} does not unpack: ${error}")
endif()

file(GLOB_RECURSE unpacked LIST_DIRECTORIES false RELATIVE "${WORK}" "${WORK}/*")
list(SORT unpacked)
set(expected ${NAME}/README.md ${NAME}/SHA256SUMS ${NAME}/instrukcja.md ${NAME}/opakzb.dll)
if(NOT unpacked STREQUAL expected)
    fail("contents: expected '${expected}', found '${unpacked}'")
endif()

set(folder "${WORK}/${NAME}")
foreach(pair "opakzb.dll|${DLL}" "README.md|${README}" "instrukcja.md|${USER_GUIDE}")
    string(REPLACE "|" ";" pair "${pair}")
    list(GET pair 0 name)
    list(GET pair 1 source)
    if(EXISTS "${folder}/${name}")
        file(SHA256 "${folder}/${name}" packed)
        file(SHA256 "${source}" original)
        if(NOT packed STREQUAL original)
            fail("${name} differs from ${source}")
        endif()
    endif()
endforeach()

if(EXISTS "${folder}/SHA256SUMS")
    file(STRINGS "${folder}/SHA256SUMS" sums)
    set(listed "")
    foreach(line IN LISTS sums)
        if(line MATCHES "^[0-9a-f]+  (.+)$")
            list(APPEND listed "${CMAKE_MATCH_1}")
        else()
            fail("SHA256SUMS: not a checksum line: '${line}'")
        endif()
    endforeach()
    list(SORT listed)
    if(NOT listed STREQUAL "README.md;instrukcja.md;opakzb.dll")
        fail("SHA256SUMS lists '${listed}', not every other file once")
    endif()
    execute_process(COMMAND sha256sum -c --strict SHA256SUMS WORKING_DIRECTORY "${folder}"
        RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE error)
    if(NOT result EQUAL 0)
        fail("sha256sum -c SHA256SUMS failed:\n${output}${error}")
    endif()
endif()

if(failures)
    message(FATAL_ERROR "${ZIP}:\n${failures}")
endif()
message(STATUS "${ZIP}: ${unpacked}, checksums verify")
