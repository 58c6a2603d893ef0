# Writes the host binding table (i386 assembly, GNU syntax), the header of
# the plug-in's host ordinals and the module definition of its static import
# from the host, all from the list of host entries. Run by the build:
#   cmake -DENTRIES=host_entries.txt -DOUTPUT=host_binding_table.S
#         -DORDINALS=host_ordinals.h -DIMPORTS=veltra_import.def -P this file
#
# Each entry is written with the assembler macro of frame/host_binding_entry.h,
# which holds the entry's layout and checks it. Beside the code: the slots
# (writable), and per entry its ordinal, the argument bytes its callee removes
# (-1 when the plug-in never calls it, so nobody knows them) and whether its
# result comes back on the FPU stack; the binding needs these to leave a
# caller's stacks as the host function would.

if(NOT ENTRIES OR NOT OUTPUT OR NOT ORDINALS OR NOT IMPORTS)
    message(FATAL_ERROR "host_binding_table.cmake needs ENTRIES, OUTPUT, ORDINALS and IMPORTS")
endif()
include(${CMAKE_CURRENT_LIST_DIR}/../cmake/entry_list.cmake)

# Writes content into file, leaving the file as it is when nothing changed, so
# that what depends on it is not built again.
function(write_if_different file content)
    file(WRITE "${file}.tmp" "${content}")
    file(COPY_FILE "${file}.tmp" "${file}" ONLY_IF_DIFFERENT)
    file(REMOVE "${file}.tmp")
endfunction()

read_entry_list("${ENTRIES}" entry)
set(code "")
set(slots "")
set(ordinals "")
set(argument_bytes "")
set(results_on_fpu "")
set(ordinal_constants "")
set(every_ordinal "")
set(static_imports "")
set(index 0) # in the table
set(at 0)    # in the list
while(at LESS entry_COUNT)
    set(fields "${entry_${at}}")
    set(line "${entry_LINE_${at}}")
    math(EXPR at "${at} + 1")
    list(LENGTH fields nfields)
    list(GET fields 0 ordinal)
    if(nfields EQUAL 3)
        list(GET fields 1 name)
        list(GET fields 2 kind)
        if(kind STREQUAL "static")
            string(APPEND static_imports "    ${name} @${ordinal} NONAME\n")
            string(APPEND ordinal_constants "inline constexpr uint32_t ${name}Ordinal = ${ordinal};\n")
            string(APPEND every_ordinal "    ${name}Ordinal,\n")
            continue()
        endif()
    endif()
    set(bytes_removed -1)
    set(result_on_fpu 0)
    if(nfields EQUAL 3 OR nfields EQUAL 4)
        list(GET fields 1 name)
        list(GET fields 2 bytes)
        if(bytes STREQUAL "cdecl")
            set(symbol "_${name}")
            set(bytes_removed 0)
        elseif(bytes MATCHES "^[0-9]+$")
            math(EXPR misaligned "${bytes} % 4")
            if(misaligned)
                message(FATAL_ERROR "${ENTRIES}: argument bytes not a multiple of 4: '${line}'")
            endif()
            set(symbol "_${name}@${bytes}")
            set(bytes_removed ${bytes})
        else()
            message(FATAL_ERROR "${ENTRIES}: bad argument bytes: '${line}'")
        endif()
        if(nfields EQUAL 4)
            list(GET fields 3 result)
            if(NOT result STREQUAL "double")
                message(FATAL_ERROR "${ENTRIES}: expected 'double' after the argument bytes: '${line}'")
            endif()
            set(result_on_fpu 1)
        endif()
        string(APPEND code "\t.globl\t\"${symbol}\"\n\"${symbol}\":\n")
        string(APPEND ordinal_constants "inline constexpr uint32_t ${name}Ordinal = ${ordinal};\n")
        string(APPEND every_ordinal "    ${name}Ordinal,\n")
    elseif(NOT nfields EQUAL 1)
        message(FATAL_ERROR "${ENTRIES}: expected 'ordinal' or 'ordinal name bytes [double]': '${line}'")
    endif()
    string(APPEND code "\thost_binding_entry ${index}, ${ordinal}\n")
    string(APPEND slots "\t.long\tHostEntry${index}_resolve\n")
    string(APPEND ordinals "\t.long\t${ordinal}\n")
    string(APPEND argument_bytes "\t.long\t${bytes_removed}\n")
    string(APPEND results_on_fpu "\t.byte\t${result_on_fpu}\n")
    math(EXPR index "${index} + 1")
endwhile()

string(CONCAT table
"// Generated from ${ENTRIES} by host_binding_table.cmake; do not edit.\n"
"#include \"frame/host_binding_entry.h\"\n"
"\n"
"\t.text\n"
"\t.p2align 4\n"
"\t.globl\t_HostBindingCode\n"
"_HostBindingCode:\n"
"${code}"
"\n"
"\t.data\n"
"\t.p2align 2\n"
"\t.globl\t_HostEntrySlots\n"
"_HostEntrySlots:\n"
"${slots}"
"\n"
"\t.section .rdata,\"dr\"\n"
"\t.p2align 2\n"
"\t.globl\t_HostBindingOrdinals\n"
"_HostBindingOrdinals:\n"
"${ordinals}"
"\t.globl\t_HostBindingArgumentBytes\n"
"_HostBindingArgumentBytes:\n"
"${argument_bytes}"
"\t.globl\t_HostBindingResultOnFpu\n"
"_HostBindingResultOnFpu:\n"
"${results_on_fpu}"
"\t.p2align 2\n"
"\t.globl\t_HostBindingEntryCount\n"
"_HostBindingEntryCount:\n"
"\t.long\t${index}\n")
write_if_different("${OUTPUT}" "${table}")

string(CONCAT header
"// Generated from ${ENTRIES} by host_binding_table.cmake; do not edit.\n"
"// The host's ordinals of the entry points the plug-in calls.\n"
"#pragma once\n"
"\n"
"#include <cstdint>\n"
"\n"
"${ordinal_constants}"
"\n"
"// Every one of them, the static import's first, in the list's order.\n"
"inline constexpr uint32_t HostEntryOrdinals[] = {\n"
"${every_ordinal}"
"};\n")
write_if_different("${ORDINALS}" "${header}")

string(CONCAT definition
"; Generated from ${ENTRIES} by host_binding_table.cmake; do not edit.\n"
"; What the library imports from the host at load, by ordinal.\n"
"LIBRARY VELTRA.DLL\n"
"EXPORTS\n"
"${static_imports}")
write_if_different("${IMPORTS}" "${definition}")
