# Prints every check document under every host mode through the plug-in.
#   WHICH=standin  in the Wine stand-in: its output must be the document's
#                  hand-worked printout, byte for byte;
#   WHICH=field    in the field host as well: its output must be the Wine
#                  stand-in's, byte for byte (and so the printout).
#   cmake -DWHICH=... -DWINE_RUN=... -DSTANDIN=<its veltra_host.exe>
#         -DFIELD=<the field host's veltra_host.exe> -DPLUGIN=opakzb.dll
#         "-DMODES=0x027F;..." "-DROWS=<document>|<expected>|<description>;..."
#         -DWORK=<scratch folder> -P this file
# Output goes to files, never pipes: a Wine server that a run starts holds
# them open for as long as it lives.
cmake_minimum_required(VERSION 3.25)
include(${CMAKE_CURRENT_LIST_DIR}/../../support/stored_expected.cmake)

set(work ${WORK}/${WHICH})
file(REMOVE_RECURSE ${work})
file(MAKE_DIRECTORY ${work})
set(problems "")

# run(<output file> <command>...): the exit code in `code`, stderr's text in `error`.
function(run output)
    execute_process(COMMAND ${WINE_RUN} ${ARGN}
        WORKING_DIRECTORY ${work}
        INPUT_FILE /dev/null
        OUTPUT_FILE ${output}
        ERROR_FILE ${output}.err
        RESULT_VARIABLE result
        TIMEOUT 60)
    file(READ ${output}.err error)
    set(code "${result}" PARENT_SCOPE)
    set(error "${error}" PARENT_SCOPE)
endfunction()

foreach(row IN LISTS ROWS)
    string(REPLACE "|" ";" fields "${row}")
    list(GET fields 0 document)
    list(GET fields 1 expected)
    get_filename_component(name ${document} NAME)
    get_filename_component(stem ${document} NAME_WE)
    file(COPY_FILE ${document} ${work}/${name})
    foreach(mode IN LISTS MODES)
        set(printed ${work}/${stem}.${mode}.standin)
        run(${printed} ${STANDIN} --plugin ${PLUGIN} --settings veltra.ini --reset-settings --info-flag 0
            --fpu-mode ${mode} ${name})
        if(NOT code EQUAL 0 OR NOT error STREQUAL "")
            list(APPEND problems "${name} under ${mode}: the Wine stand-in ended with ${code}\n${error}")
            continue()
        endif()
        if(WHICH STREQUAL "standin")
            # Updating, the first mode's printout is taken in; every other
            # mode must print it too.
            list(GET MODES 0 first_mode)
            if(mode STREQUAL first_mode)
                compare_with_expected(${expected} ${printed} difference)
            else()
                compare_with_expected(${expected} ${printed} difference READ_ONLY)
            endif()
            if(difference)
                list(APPEND problems "${name} under ${mode}: the plug-in printed otherwise than ${expected}:\n${difference}")
            endif()
            continue()
        endif()
        set(field_printed ${work}/${stem}.${mode}.field)
        run(${field_printed} ${FIELD} --plugin ${PLUGIN} --fpu-mode ${mode} ${name})
        compare_with_expected(${printed} ${field_printed} difference READ_ONLY)
        if(NOT code EQUAL 0 OR NOT error STREQUAL "" OR difference)
            list(APPEND problems "${name} under ${mode}: the field host ended with ${code} and wrote otherwise than the Wine stand-in:\n${difference}${error}")
        endif()
    endforeach()
endforeach()

if(problems)
    list(JOIN problems "\n" report)
    if(WHICH STREQUAL "standin")
        string(APPEND report "\n${UPDATE_EXPECTED_ADVICE}")
    endif()
    message(FATAL_ERROR "${report}")
endif()
