# What the stand-in host program makes of each faulty plug-in, and of a
# plug-in file that is missing or options it cannot use: the exit code and
# output that the check program tells them apart by.
#   cmake -DWINE_RUN=... -DHOST=veltra_host.exe -DSAMPLE=faktura.txt
#         -DEXPECTED=faktura.expected -DFAULTY=<folder of the faulty plug-ins' folders>
#         -DWORK=<scratch folder> -P this file
cmake_minimum_required(VERSION 3.25)

# <case>|<plug-in>|<--fpu-mode>|<exit code, or "hangs">[|<LoadLibrary's error>]
set(cases
    "one cell off|${FAULTY}/faulty_cell/opakzb.dll|0x1372|0"
    "access violation in a cell|${FAULTY}/faulty_crash/opakzb.dll|0x027F|6"
    "cell that never comes|${FAULTY}/faulty_hang/opakzb.dll|0x027F|hangs"
    "library without PluginEntry|${FAULTY}/not_a_plugin/opakzb.dll|0x027F|5"
    "no file|${WORK}/missing/opakzb.dll|0x027F|4|126"
    "a file that is no library|${SAMPLE}|0x027F|4|193"
    "control word beyond 16 bits|${FAULTY}/faulty_cell/opakzb.dll|0x10000|1"
    "control word that is no number|${FAULTY}/faulty_cell/opakzb.dll|027Fh|1")

file(READ ${EXPECTED} sample)
# The printout with line 3 one digit off, and nothing else.
string(REPLACE "48,000/4,00\n" "48,000/4,01\n" one_off "${sample}")
string(FIND "${sample}" "\nFaktura" printout_begins)
math(EXPR printout_begins "${printout_begins} + 1")
string(SUBSTRING "${sample}" 0 ${printout_begins} before_printout)

file(MAKE_DIRECTORY ${WORK})
set(problems "")
foreach(row IN LISTS cases)
    string(REPLACE "|" ";" fields "${row}")
    list(GET fields 0 case)
    list(GET fields 1 plugin)
    list(GET fields 2 mode)
    list(GET fields 3 wanted)
    set(load_error "")
    list(LENGTH fields field_count)
    if(field_count GREATER 4)
        list(GET fields 4 load_error)
    endif()
    set(timeout 60)
    if(wanted STREQUAL "hangs")
        set(timeout 5)
    endif()
    # One file for both streams, as the check program reads them.
    execute_process(
        COMMAND ${WINE_RUN} ${HOST} --plugin ${plugin} --fpu-mode ${mode} ${SAMPLE}
        WORKING_DIRECTORY ${WORK}
        INPUT_FILE /dev/null
        OUTPUT_FILE ${WORK}/output.txt
        ERROR_FILE ${WORK}/output.txt
        RESULT_VARIABLE code
        TIMEOUT ${timeout})
    file(READ ${WORK}/output.txt output)
    string(LENGTH "${before_printout}" length)
    string(LENGTH "${output}" output_length)
    set(head "")
    set(tail "")
    if(output_length GREATER_EQUAL length)
        string(SUBSTRING "${output}" 0 ${length} head)
        string(SUBSTRING "${output}" ${length} -1 tail)
    endif()
    set(fault "")
    if(wanted STREQUAL "hangs")
        if(code MATCHES "^[0-9]+$")
            set(fault "ended with ${code} instead of hanging")
        elseif(NOT output STREQUAL before_printout)
            set(fault "wrote more or less than what comes before the printout")
        endif()
    elseif(NOT code STREQUAL wanted)
        set(fault "ended with ${code} instead of ${wanted}")
    elseif(wanted EQUAL 0 AND NOT output STREQUAL one_off)
        set(fault "printed other than the sample with line 3 one digit off")
    elseif(wanted EQUAL 6 AND NOT (head STREQUAL before_printout AND tail MATCHES
           "^host: exception 0xC0000005 at 0x[0-9A-F]+ in opakzb.dll\\+0x[0-9A-F]+\n$"))
        set(fault "did not end with the one line that names the exception and its address")
    elseif(wanted GREATER 0 AND wanted LESS 6 AND NOT output MATCHES "^veltra_host: ")
        set(fault "did not say what is wrong")
    elseif(load_error AND NOT output MATCHES "\nhost: load error ${load_error}\n$")
        set(fault "did not end with the line that names LoadLibrary's error ${load_error}")
    endif()
    if(fault)
        list(APPEND problems "${case}: the host ${fault}; its output:\n${output}")
    endif()
endforeach()
if(problems)
    list(JOIN problems "\n" report)
    message(FATAL_ERROR "${report}")
endif()
