# Checks that the README shows what the main job prints: the stand-in host's
# output for the sample invoice, with the host settings fresh, must equal the
# block between the README's SAMPLE PRINTOUT marks.
#   cmake -DRUN=<wine wrapper> -DHOST=veltra_host.exe -DPLUGIN=opakzb.dll
#         -DDOCUMENT=faktura.txt -DSETTINGS=<scratch file> -DREADME=README.md -P this file
cmake_minimum_required(VERSION 3.25)

execute_process(
    COMMAND ${RUN} ${HOST} --plugin ${PLUGIN} --settings ${SETTINGS} --reset-settings ${DOCUMENT}
    INPUT_FILE /dev/null
    OUTPUT_VARIABLE printed ERROR_VARIABLE error RESULT_VARIABLE result)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "the stand-in host failed (${result}):\n${error}")
endif()
string(REPLACE "\r\n" "\n" printed "${printed}")

file(READ ${README} readme)
if(NOT readme MATCHES "<!-- SAMPLE PRINTOUT[^\n]*\n```\n(.*)```\n<!-- END SAMPLE PRINTOUT -->")
    message(FATAL_ERROR "${README}: no block between the SAMPLE PRINTOUT marks")
endif()
set(shown "${CMAKE_MATCH_1}")

if(NOT shown STREQUAL printed)
    file(WRITE ${SETTINGS}.printed "${printed}")
    message(FATAL_ERROR "the README's sample printout is not what the stand-in prints now; "
                        "its output is in ${SETTINGS}.printed")
endif()
