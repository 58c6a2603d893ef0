# Writes the host binding table (i386 assembly, GNU syntax) from the list of
# host entries. Run by the build:
#   cmake -DENTRIES=host_entries.txt -DOUTPUT=host_binding_table.S -P this file
#
# Each entry is 29 bytes of code and one slot:
#
#   jump part (6 bytes), the address callers call:
#       FF 25 <slot>          jmp  *slot
#   resolver part (23 bytes), where the slot leads until the entry is bound:
#       68 <jump part>        push $jump_part        ; ret below lands there
#       60                    pushal                 ; every general register
#       68 <slot>             push $slot             ; ResolveHostEntry(ordinal,
#       68 <ordinal>          push $ordinal          ;   slot), stdcall
#       E8 <rel32>            call ResolveHostEntry
#       61                    popal
#       C3                    ret                    ; into the jump part
#
# The bytes are spelled out so that no assembler can pick a shorter encoding
# and break the fixed entry size.
#
# Beside the code: the slots (writable), and per entry its ordinal, the
# argument bytes its callee removes (-1 when the plug-in never calls it, so
# nobody knows them) and whether its result comes back on the FPU stack; the
# binding needs these to leave a caller's stacks as the host function would.

if(NOT ENTRIES OR NOT OUTPUT)
    message(FATAL_ERROR "host_binding_table.cmake needs ENTRIES and OUTPUT")
endif()

file(STRINGS "${ENTRIES}" lines)
set(code "")
set(slots "")
set(ordinals "")
set(argument_bytes "")
set(results_on_fpu "")
set(index 0)
foreach(line IN LISTS lines)
    string(STRIP "${line}" line)
    if(line STREQUAL "" OR line MATCHES "^#")
        continue()
    endif()
    string(REGEX REPLACE "[ \t]+" ";" fields "${line}")
    list(LENGTH fields nfields)
    list(GET fields 0 ordinal)
    if(NOT ordinal MATCHES "^[0-9]+$" OR ordinal GREATER 65535)
        message(FATAL_ERROR "${ENTRIES}: not an ordinal: '${line}'")
    endif()
    set(entry "HostEntry${index}")
    set(slot "_HostEntrySlots+${index}*4")
    set(names "")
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
        string(APPEND names "\t.globl\t\"${symbol}\"\n\"${symbol}\":\n")
    elseif(NOT nfields EQUAL 1)
        message(FATAL_ERROR "${ENTRIES}: expected 'ordinal' or 'ordinal name bytes [double]': '${line}'")
    endif()
    string(APPEND code
        "${names}"
        "${entry}:\t\t\t\t\t# ordinal ${ordinal}\n"
        "\t.byte\t0xFF, 0x25\n\t.long\t${slot}\t\t# jmp *slot\n"
        "${entry}_resolve:\n"
        "\t.byte\t0x68\n\t.long\t${entry}\t\t# push $jump part\n"
        "\t.byte\t0x60\t\t\t\t# pushal\n"
        "\t.byte\t0x68\n\t.long\t${slot}\t\t# push $slot\n"
        "\t.byte\t0x68\n\t.long\t${ordinal}\t\t\t# push $ordinal\n"
        "\tcall\t\"_ResolveHostEntry@8\"\n"
        "\t.byte\t0x61\t\t\t\t# popal\n"
        "\t.byte\t0xC3\t\t\t\t# ret, into the jump part\n"
        "\t.if\t(. - ${entry}) - 29\n"
        "\t.error\t\"host binding entry ${index} is not 29 bytes\"\n"
        "\t.endif\n\n")
    string(APPEND slots "\t.long\t${entry}_resolve\n")
    string(APPEND ordinals "\t.long\t${ordinal}\n")
    string(APPEND argument_bytes "\t.long\t${bytes_removed}\n")
    string(APPEND results_on_fpu "\t.byte\t${result_on_fpu}\n")
    math(EXPR index "${index} + 1")
endforeach()

file(WRITE "${OUTPUT}.tmp"
"# Generated from ${ENTRIES} by host_binding_table.cmake; do not edit.\n"
"\n"
"\t.text\n"
"\t.p2align 4\n"
"\t.globl\t_HostBindingCode\n"
"_HostBindingCode:\n"
"${code}"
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
file(COPY_FILE "${OUTPUT}.tmp" "${OUTPUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${OUTPUT}.tmp")
