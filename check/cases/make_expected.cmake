# Prints each check document through the plug-in in the stand-in host, the
# way the check program runs it, and writes what the host wrote as the
# document's expected printout, with cases.txt listing every run (in
# Windows-1250, as the check program's report that quotes it):
#   cmake "-DDOCUMENTS=<path>|<description>;..." "-DMODES=0x027F;..."
#         -DRUN=<wine wrapper> -DHOST=veltra_host.exe -DPLUGIN=opakzb.dll
#         -DOUTPUT=<folder> -P make_expected.cmake
# The plug-in prints the same under every mode; a document that prints
# otherwise under one of them stops the build, since no single printout could
# then be expected of it. Output goes to files, never pipes: a Wine server
# that a run starts holds them open for as long as it lives.
cmake_minimum_required(VERSION 3.25)
include(${CMAKE_CURRENT_LIST_DIR}/../../cmake/windows_1250.cmake)

set(work ${OUTPUT}/run)
file(REMOVE_RECURSE ${work})
file(MAKE_DIRECTORY ${work})

set(cases "# Przebiegi sprawdzenia: dokument, słowo sterujące koprocesora,\n")
string(APPEND cases "# oczekiwany wydruk, opis dokumentu.\n")
foreach(row IN LISTS DOCUMENTS)
    string(REPLACE "|" ";" fields "${row}")
    list(GET fields 0 document)
    list(GET fields 1 description)
    get_filename_component(name ${document} NAME)
    get_filename_component(stem ${document} NAME_WE)
    file(COPY_FILE ${document} ${OUTPUT}/${name})
    file(COPY_FILE ${document} ${work}/${name})
    set(first "")
    foreach(mode IN LISTS MODES)
        # The check's own command line, in a folder of its own.
        execute_process(
            COMMAND ${RUN} ${HOST} --plugin ${PLUGIN} --settings veltra.ini --reset-settings
                    --info-flag 0 --fpu-mode ${mode} ${name}
            WORKING_DIRECTORY ${work}
            INPUT_FILE /dev/null
            OUTPUT_FILE ${work}/${stem}.${mode}
            ERROR_FILE ${work}/${stem}.${mode}.err
            RESULT_VARIABLE result
            TIMEOUT 60)
        file(READ ${work}/${stem}.${mode}.err error)
        if(NOT result EQUAL 0 OR NOT error STREQUAL "")
            message(FATAL_ERROR "${name} under ${mode}: the stand-in host ended with ${result}\n${error}")
        endif()
        file(READ ${work}/${stem}.${mode} printed HEX)
        if(first STREQUAL "")
            set(first ${mode})
            set(first_printed "${printed}")
            file(COPY_FILE ${work}/${stem}.${mode} ${OUTPUT}/${stem}.expected)
        elseif(NOT printed STREQUAL first_printed)
            execute_process(COMMAND diff ${work}/${stem}.${first} ${work}/${stem}.${mode} OUTPUT_VARIABLE difference)
            message(FATAL_ERROR "${name} prints otherwise under ${mode} than under ${first}:\n${difference}")
        endif()
        string(APPEND cases "${name} ${mode} ${stem}.expected ${description}\n")
    endforeach()
endforeach()
windows_1250("${cases}" cases)
file(WRITE ${OUTPUT}/cases.txt "${cases}")
file(REMOVE_RECURSE ${work})
