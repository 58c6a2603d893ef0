# The field host loads a plug-in from a folder whose name the system's ANSI
# code page cannot write: under LANG=C.UTF-8 Wine's is 1252, which has
# neither 'ą' nor Cyrillic letters. It prints the sample invoice as usual.
#   cmake -DWINE_RUN=... -DFIELD=... -DPLUGIN=opakzb.dll -DEXPECTED=faktura.expected
#         -DWORK=<scratch folder> -P this file
cmake_minimum_required(VERSION 3.25)

set(folder "${WORK}/names/Pobrane/Wtyczka ąę Пакет")
file(REMOVE_RECURSE ${WORK}/names)
file(MAKE_DIRECTORY "${folder}")
file(COPY_FILE ${PLUGIN} "${folder}/opakzb.dll")
execute_process(
    COMMAND ${CMAKE_COMMAND} -E env LANG=C.UTF-8 LC_ALL=C.UTF-8
            ${WINE_RUN} ${FIELD} --plugin "${folder}/opakzb.dll" --fpu-mode 0x027F faktura.txt
    WORKING_DIRECTORY ${WORK}/names
    INPUT_FILE /dev/null
    OUTPUT_FILE ${WORK}/names/output.txt
    ERROR_FILE ${WORK}/names/output.txt
    RESULT_VARIABLE code
    TIMEOUT 60)
file(READ ${WORK}/names/output.txt output)
file(READ ${EXPECTED} expected)
if(NOT code EQUAL 0 OR NOT output STREQUAL expected)
    execute_process(COMMAND diff -u ${EXPECTED} ${WORK}/names/output.txt OUTPUT_VARIABLE difference)
    if(difference STREQUAL "")
        set(difference "(the same bytes)")
    endif()
    message(FATAL_ERROR "the field host ended with ${code} for a plug-in in '${folder}'; "
                        "its output (both streams) against ${EXPECTED}:\n${difference}")
endif()
