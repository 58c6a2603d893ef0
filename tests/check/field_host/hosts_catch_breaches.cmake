# Runs the rule breaker (rule_breaker.cpp) once for each rule in both hosts:
# each must end with its fault exit code and name the fault. The field host
# and the Wine stand-in both write "host: fault <code> <detail>"
# (host/host_protocol.h), each with its own detail.
#   cmake -DWINE_RUN=... -DSTANDIN=... -DFIELD=... -DPLUGIN=rule_breaker.dll
#         -DDOCUMENT=faktura.txt -DWORK=<scratch folder> -P this file
cmake_minimum_required(VERSION 3.25)

# <breach>|<the field host's fault line>|<the Wine stand-in's fault line, or
# nothing where it has no such check>
set(cases
    "aux_past_field|host: fault 4 damaged: table 62's record buffer at \\+104|host: fault 4 damaged: table 62's record buffer at \\+104"
    "column_byte|host: fault 4 damaged: the print column at \\+29|host: fault 4 damaged: the print column at \\+29"
    "control_word|host: fault 1 the plug-in returned with the x87 control word 0x37f instead of the host's 0x27f|host: fault 1 the plug-in returned with the x87 control word 0x37f"
    "sticky_flag|host: fault 2 the plug-in returned with the x87 exception flags 0x20 set|host: fault 2 the plug-in returned with the x87 status flags 0x20"
    "fpu_stack|host: fault 3 the plug-in left the x87 stack unbalanced|host: fault 3 the plug-in left the x87 stack unbalanced"
    "render_overrun|host: fault 5 the render callback wrote past its 1024-byte buffer|host: fault 5 the render callback wrote past its 1024-byte buffer"
    "title_overrun|host: fault 4 damaged: the bytes after PluginEntry's 64-byte title buffer|")

set(work ${WORK}/breaches)
file(REMOVE_RECURSE ${work})
file(MAKE_DIRECTORY ${work})
get_filename_component(name ${DOCUMENT} NAME)
file(COPY_FILE ${DOCUMENT} ${work}/${name})
set(problems "")
foreach(row IN LISTS cases)
    string(REPLACE "|" ";" fields "${row}")
    list(GET fields 0 breach)
    list(GET fields 1 field_line)
    list(GET fields 2 standin_line)
    foreach(host field standin)
        if(host STREQUAL "field")
            set(command ${FIELD} --plugin ${PLUGIN} --fpu-mode 0x027F ${name})
            set(wanted "${field_line}")
        else()
            set(command ${STANDIN} --plugin ${PLUGIN} --settings veltra.ini --reset-settings --info-flag 0
                        --fpu-mode 0x027F ${name})
            set(wanted "${standin_line}")
        endif()
        if(wanted STREQUAL "")
            continue()
        endif()
        execute_process(COMMAND ${CMAKE_COMMAND} -E env FIELD_HOST_BREACH=${breach} ${WINE_RUN} ${command}
            WORKING_DIRECTORY ${work}
            INPUT_FILE /dev/null
            OUTPUT_FILE ${work}/${breach}.${host}
            ERROR_FILE ${work}/${breach}.${host}
            RESULT_VARIABLE code
            TIMEOUT 60)
        file(READ ${work}/${breach}.${host} output)
        if(NOT code EQUAL 3 OR NOT output MATCHES "\n${wanted}")
            list(APPEND problems "${breach}: the ${host} host ended with ${code}, and its output has no line '${wanted}':\n${output}")
        endif()
    endforeach()
endforeach()
if(problems)
    list(JOIN problems "\n" report)
    message(FATAL_ERROR "${report}")
endif()
