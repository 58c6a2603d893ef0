# Checks that the README shows what the main job prints: the stand-in host's
# output for the sample invoice, with the host settings fresh, must equal the
# block between the README's SAMPLE PRINTOUT marks.
#   cmake -DRUN=<wine wrapper> -DHOST=veltra_host.exe -DPLUGIN=opakzb.dll
#         -DDOCUMENT=faktura.txt -DSETTINGS=<scratch file> -DREADME=README.md -P this file
cmake_minimum_required(VERSION 3.25)
include(${CMAKE_CURRENT_LIST_DIR}/../../cmake/standin_output.cmake)

standin_output(printed)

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
