# Runs veltra_host.exe under Wine and compares what it writes with what is
# expected, byte for byte.
#
#   -DWINE_RUN=... -DHOST=... -DPLUGIN=... -DDOCUMENT=... -DSETTINGS=...
#   -DEXPECTED=<file>    stdout must equal the file, and the exit code be 0
#   -DMALFORMED=1        instead: stdout empty, exit code 2, stderr naming
#                        DOCUMENT and a line
#
# When the printout changes on purpose, run the test with
# STANDIN_UPDATE_EXPECTED=1 in the environment: the expected file is then
# rewritten from what the host wrote (review the diff before committing it).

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
if(DEFINED ENV{STANDIN_UPDATE_EXPECTED})
    file(COPY_FILE ${actual} ${EXPECTED})
    message(STATUS "rewrote ${EXPECTED}")
endif()
file(READ ${actual} actual_hex HEX)
file(READ ${EXPECTED} expected_hex HEX)
if(NOT code EQUAL 0 OR NOT actual_hex STREQUAL expected_hex)
    execute_process(COMMAND diff -u ${EXPECTED} ${actual} OUTPUT_VARIABLE difference)
    message(FATAL_ERROR "veltra_host exited with ${code}; its output (${actual}) differs from ${EXPECTED}:\n"
                        "${difference}\nstderr:\n${err}\n"
                        "If the change is intended, rerun with STANDIN_UPDATE_EXPECTED=1.")
endif()
