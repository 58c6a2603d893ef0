# Checks that the README shows what the main job prints: the stand-in host's
# output for the sample invoice, with the host settings fresh, must equal the
# block between the README's SAMPLE PRINTOUT marks.
#   cmake -DRUN=<wine wrapper> -DHOST=veltra_host.exe -DPLUGIN=opakzb.dll
#         -DDOCUMENT=faktura.txt -DSETTINGS=<scratch file> -DREADME=README.md -P this file
cmake_minimum_required(VERSION 3.25)
include(${CMAKE_CURRENT_LIST_DIR}/../../cmake/standin_output.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/../support/stored_expected.cmake)

standin_output(printed)

file(READ ${README} readme)
set(block "<!-- SAMPLE PRINTOUT[^\n]*\n```\n(.*)```\n<!-- END SAMPLE PRINTOUT -->")
if(NOT readme MATCHES "${block}")
    message(FATAL_ERROR "${README}: no block between the SAMPLE PRINTOUT marks")
endif()
# The block as a file of its own, compared as every stored output is; when
# updating, the block in the README is rewritten.
set(shown ${SETTINGS}.shown)
set(printed_file ${SETTINGS}.printed)
file(WRITE ${shown} "${CMAKE_MATCH_1}")
file(WRITE ${printed_file} "${printed}")
compare_with_expected(${shown} ${printed_file} difference READ_ONLY)
updating_expected(updating)
if(updating AND difference)
    set(difference "")
    string(FIND "${readme}" "${CMAKE_MATCH_1}" at)
    string(LENGTH "${CMAKE_MATCH_1}" length)
    string(SUBSTRING "${readme}" 0 ${at} before)
    math(EXPR after "${at} + ${length}")
    string(SUBSTRING "${readme}" ${after} -1 rest)
    file(WRITE ${README} "${before}${printed}${rest}")
endif()
if(difference)
    message(FATAL_ERROR "the README's sample printout is not what the stand-in prints now:\n${difference}\n"
                        "${UPDATE_EXPECTED_ADVICE}")
endif()
