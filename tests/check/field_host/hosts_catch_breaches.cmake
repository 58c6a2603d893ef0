# Runs the rule breaker (rule_breaker.cpp) once for each rule in both hosts:
# each must end with its fault exit code and give the rule's fault, the same
# line in both, for both take it from the host core (host/host_core.cpp) and
# write it as "host: fault <code> <sentence>" (host/host_protocol.h). Then
# both must refuse a document that they cannot print with the exit code of
# an unreadable document.
#   cmake -DWINE_RUN=... -DSTANDIN=... -DFIELD=... -DPLUGIN=rule_breaker.dll
#         -DDOCUMENT=faktura.txt -DWORK=<scratch folder> -P this file
cmake_minimum_required(VERSION 3.25)

# <breach>|<the fault line, a regular expression, "." standing for a semicolon,
# which would split the row>
set(cases
    "aux_past_field|host: fault 4 damaged: table 62's record buffer at \\+104"
    "column_byte|host: fault 4 damaged: the print column at \\+29"
    "sales_record|host: fault 4 damaged: table 45's record buffer at \\+17"
    "line_put_back|host: fault 4 damaged: the document lines at \\+144"
    "key_low_wide|host: fault 4 damaged: the item key cells' neighbours at \\+2"
    "key_high_wide|host: fault 4 damaged: the item key cells' neighbours at \\+6"
    "item_buffer_hidden|host: fault 4 damaged: the stock item buffer at \\+1"
    "title_overrun|host: fault 4 damaged: the bytes after PluginEntry's 64-byte title buffer"
    "entry_bytes|host: fault 6 PluginEntry removed 0 argument bytes instead of 8"
    "control_word|host: fault 1 the plug-in returned with the x87 control word 0x37f instead of the host's 0x27f"
    "sticky_flag|host: fault 2 the plug-in returned with the x87 exception flags 0x20 set, which were clear when it was called"
    "stack_fault_flag|host: fault 2 the plug-in returned with the x87 exception flags 0x40 set, which were clear when it was called"
    "fpu_stack|host: fault 3 the plug-in left the x87 stack unbalanced \\(top 7, tags 0x3fff. before the call top 0, tags 0xffff\\)"
    "tags_changed|host: fault 3 the plug-in left the x87 stack unbalanced \\(top 0, tags 0x3fff. before the call top 0, tags 0xffff\\)"
    "render_overrun|host: fault 5 the render callback wrote past its 1024-byte buffer"
    "round_plus_infinity|host: fault 6 RoundValue of a value that is no finite number"
    "round_minus_infinity|host: fault 6 RoundValue of a value that is no finite number"
    "round_nan|host: fault 6 RoundValue of a value that is no finite number"
    "round_two_to_63|host: fault 6 RoundValue of a value of 2\\^63 or more, past a 64-bit integer"
    "round_minus_1e19|host: fault 6 RoundValue of a value of 2\\^63 or more, past a 64-bit integer")

set(work ${WORK}/breaches)
file(REMOVE_RECURSE ${work})
file(MAKE_DIRECTORY ${work})
get_filename_component(name ${DOCUMENT} NAME)
file(COPY_FILE ${DOCUMENT} ${work}/${name})
set(problems "")

# host_command(<host> <document> <variable>): how each host is started.
function(host_command host document out)
    if(host STREQUAL "field")
        set(${out} ${FIELD} --plugin ${PLUGIN} --fpu-mode 0x027F ${document} PARENT_SCOPE)
    else()
        set(${out} ${STANDIN} --plugin ${PLUGIN} --settings veltra.ini --reset-settings --info-flag 0
                   --fpu-mode 0x027F ${document} PARENT_SCOPE)
    endif()
endfunction()

foreach(row IN LISTS cases)
    string(REPLACE "|" ";" fields "${row}")
    list(GET fields 0 breach)
    list(GET fields 1 wanted)
    foreach(host field standin)
        host_command(${host} ${name} command)
        execute_process(COMMAND ${CMAKE_COMMAND} -E env FIELD_HOST_BREACH=${breach} ${WINE_RUN} ${command}
            WORKING_DIRECTORY ${work}
            INPUT_FILE /dev/null
            OUTPUT_FILE ${work}/${breach}.${host}
            ERROR_FILE ${work}/${breach}.${host}
            RESULT_VARIABLE code
            TIMEOUT 60)
        file(READ ${work}/${breach}.${host} output)
        if(NOT code EQUAL 3 OR NOT output MATCHES "\n${wanted}\n")
            list(APPEND problems "${breach}: the ${host} host ended with ${code}, and its output has no line '${wanted}':\n${output}")
        endif()
    endforeach()
endforeach()

foreach(host field standin)
    host_command(${host} no_such_document.txt command)
    execute_process(COMMAND ${WINE_RUN} ${command}
        WORKING_DIRECTORY ${work}
        INPUT_FILE /dev/null
        OUTPUT_FILE ${work}/unknown_document.${host}
        ERROR_FILE ${work}/unknown_document.${host}
        RESULT_VARIABLE code
        TIMEOUT 60)
    if(NOT code EQUAL 2)
        list(APPEND problems "a document the ${host} host cannot print: it ended with ${code} instead of 2")
    endif()
endforeach()

if(problems)
    list(JOIN problems "\n" report)
    message(FATAL_ERROR "${report}")
endif()
