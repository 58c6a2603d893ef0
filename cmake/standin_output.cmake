# standin_output(<variable>): what the stand-in host prints for the sales
# document DOCUMENT through the plug-in PLUGIN, with the host's settings fresh
# (so with the first-run notice) and no terminal to ask at, line ends as LF.
# Reads RUN (the Wine wrapper), HOST, PLUGIN, DOCUMENT and SETTINGS (a scratch
# settings file) from the calling script.
#
# The output goes through a file, not a pipe: a Wine server that this run
# starts would hold a pipe open for as long as it lives.
function(standin_output variable)
    foreach(input RUN HOST PLUGIN DOCUMENT SETTINGS)
        if(NOT ${input})
            message(FATAL_ERROR "standin_output needs ${input}")
        endif()
    endforeach()
    execute_process(
        COMMAND ${RUN} ${HOST} --plugin ${PLUGIN} --settings ${SETTINGS} --reset-settings ${DOCUMENT}
        INPUT_FILE /dev/null
        OUTPUT_FILE ${SETTINGS}.out
        ERROR_FILE ${SETTINGS}.err
        RESULT_VARIABLE result
        TIMEOUT 120)
    file(READ ${SETTINGS}.out printed)
    file(READ ${SETTINGS}.err error)
    file(REMOVE ${SETTINGS}.out ${SETTINGS}.err)
    if(NOT result EQUAL 0)
        message(FATAL_ERROR "the stand-in host failed (${result}):\n${error}")
    endif()
    string(REPLACE "\r\n" "\n" printed "${printed}")
    set(${variable} "${printed}" PARENT_SCOPE)
endfunction()
