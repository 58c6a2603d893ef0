# Runs veltra_host.exe under Wine and compares what it writes with what is
# expected, byte for byte.
#
#   -DWINE_RUN=... -DHOST=... -DPLUGIN=... -DDOCUMENT=... -DSETTINGS=...
#   -DEXPECTED=<file>    stdout must equal the file, and the exit code be 0
#   -DMALFORMED=1        instead: stdout empty, exit code 2, stderr naming
#                        DOCUMENT and a line
#
# scripts/update-expected.sh rewrites the expected file from what the host
# wrote (tests/support/stored_expected.cmake).
include(${CMAKE_CURRENT_LIST_DIR}/../support/stored_expected.cmake)

execute_process(
    COMMAND ${WINE_RUN} ${HOST} --plugin ${PLUGIN} --settings ${SETTINGS} --reset-settings ${DOCUMENT}
    INPUT_FILE /dev/null
    OUTPUT_VARIABLE out
    ERROR_VARIABLE err
    RESULT_VARIABLE code)

if(MALFORMED)
    if(NOT code EQUAL 2 OR NOT out STREQUAL "" OR NOT err MATCHES "${DOCUMENT}:[0-9]+: ")
        message(FATAL_ERROR "expected exit 2, no output and an error naming the file and line; "
                            "got exit ${code}\nstdout:\n${out}\nstderr:\n${err}")
    endif()
    return()
endif()

get_filename_component(name ${EXPECTED} NAME)
set(actual ${CMAKE_CURRENT_BINARY_DIR}/${name}.actual)
file(WRITE ${actual} "${out}")
if(NOT code EQUAL 0)
    message(FATAL_ERROR "veltra_host exited with ${code}; stdout (${actual}):\n${out}\nstderr:\n${err}")
endif()
compare_with_expected(${EXPECTED} ${actual} difference)
if(difference)
    message(FATAL_ERROR "veltra_host's output (${actual}) differs from ${EXPECTED}:\n"
                        "${difference}\nstderr:\n${err}\n${UPDATE_EXPECTED_ADVICE}")
endif()
