# What the field host that the check program carries makes of each faulty
# plug-in, and of a plug-in file that is missing or options it cannot use:
# the exit code and output that the check program tells them apart by
# (host/host_protocol.h). The host writes its printout line by line, so a
# run that ends early leaves the lines printed until then.
#   cmake -DWINE_RUN=... -DHOST=veltra_host.exe -DSAMPLE=faktura.txt
#         -DEXPECTED=faktura.expected -DFAULTY=<folder of the faulty plug-ins' folders>
#         -DWORK=<scratch folder> -P this file
cmake_minimum_required(VERSION 3.25)

# <case>|<plug-in>|<--fpu-mode>|<exit code, or "hangs">[ <system error of a load error>]
set(cases
    "one cell off|${FAULTY}/faulty_cell/opakzb.dll|0x1372|0"
    "access violation in a cell|${FAULTY}/faulty_crash/opakzb.dll|0x027F|6"
    "cell that never comes|${FAULTY}/faulty_hang/opakzb.dll|0x027F|hangs"
    "library without PluginEntry|${FAULTY}/not_a_plugin/opakzb.dll|0x027F|5"
    "no file|${WORK}/missing/opakzb.dll|0x027F|4 126"
    "a file that is no library|${SAMPLE}|0x027F|4 193"
    "control word beyond 16 bits|${FAULTY}/faulty_cell/opakzb.dll|0x10000|1"
    "control word that is no number|${FAULTY}/faulty_cell/opakzb.dll|027Fh|1")

file(READ ${EXPECTED} sample)
# The printout with line 3 one digit off, and nothing else.
string(REPLACE "48,000/4,00\n" "48,000/4,01\n" one_off "${sample}")
string(FIND "${sample}" "\nFaktura" printout_begins)
math(EXPR printout_begins "${printout_begins} + 1")
string(SUBSTRING "${sample}" 0 ${printout_begins} before_printout)

file(MAKE_DIRECTORY ${WORK})
get_filename_component(sample_name ${SAMPLE} NAME)
set(problems "")
foreach(row IN LISTS cases)
    string(REPLACE "|" ";" fields "${row}")
    list(GET fields 0 case)
    list(GET fields 1 plugin)
    list(GET fields 2 mode)
    list(GET fields 3 wanted)
    set(timeout 60)
    if(wanted STREQUAL "hangs")
        set(timeout 5)
    endif()
    # One file for both streams, as the check program reads them.
    execute_process(
        COMMAND ${WINE_RUN} ${HOST} --plugin ${plugin} --fpu-mode ${mode} ${sample_name}
        WORKING_DIRECTORY ${WORK}
        INPUT_FILE /dev/null
        OUTPUT_FILE ${WORK}/output.txt
        ERROR_FILE ${WORK}/output.txt
        RESULT_VARIABLE code
        TIMEOUT ${timeout})
    file(READ ${WORK}/output.txt output)
    string(LENGTH "${before_printout}" length)
    string(LENGTH "${output}" output_length)
    # What was printed before the run ended: the sample's printout up to a
    # line, and after it the last line that the protocol gives.
    set(printed_part "")
    set(last_line "${output}")
    string(FIND "${output}" "\nhost: " last_at REVERSE)
    if(NOT last_at EQUAL -1)
        math(EXPR after "${last_at} + 1")
        string(SUBSTRING "${output}" 0 ${after} printed_part)
        string(SUBSTRING "${output}" ${after} -1 last_line)
    endif()
    string(FIND "${sample}" "${printed_part}" printed_at)
    string(LENGTH "${printed_part}" printed_length)
    string(REGEX REPLACE " .*" "" wanted_code "${wanted}")
    string(REGEX REPLACE "^[0-9]+ ?" "" wanted_error "${wanted}")
    set(fault "")
    if(wanted STREQUAL "hangs")
        string(FIND "${sample}" "${output}" output_at)
        if(code MATCHES "^[0-9]+$")
            set(fault "ended with ${code} instead of hanging")
        elseif(NOT output_at EQUAL 0 OR output_length LESS length)
            set(fault "wrote other than the sample's output up to the line it hangs in")
        endif()
    elseif(NOT code STREQUAL wanted_code)
        set(fault "ended with ${code} instead of ${wanted_code}")
    elseif(wanted EQUAL 0 AND NOT output STREQUAL one_off)
        set(fault "printed other than the sample with line 3 one digit off")
    elseif(wanted EQUAL 6 AND NOT (printed_at EQUAL 0 AND printed_length GREATER_EQUAL length AND last_line MATCHES
           "^host: exception 0xC0000005 at 0x[0-9A-F]+ in opakzb\\.dll\\+0x[0-9A-F][0-9A-F][0-9A-F][0-9A-F][0-9A-F][0-9A-F][0-9A-F][0-9A-F]\n$"))
        set(fault "did not end with the one line that names the exception, its address, module and offset")
    elseif(NOT wanted_error STREQUAL "" AND NOT output STREQUAL "host: load error ${wanted_error}\n")
        set(fault "did not name the system's error ${wanted_error} in its one line")
    elseif(wanted_code GREATER 0 AND wanted_code LESS 6 AND NOT output MATCHES "^veltra_host: |^host: load error ")
        set(fault "did not say what is wrong")
    endif()
    if(fault)
        list(APPEND problems "${case}: the host ${fault}; its output:\n${output}")
    endif()
endforeach()
if(problems)
    list(JOIN problems "\n" report)
    message(FATAL_ERROR "${report}")
endif()
