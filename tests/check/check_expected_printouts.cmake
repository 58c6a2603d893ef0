# Holds the check's build-time printouts to expectations worked out apart
# from the plug-in and the stand-in: the sample invoice to the README's
# printout as the stand-in test keeps it, every other document to the cells
# and totals written below by hand (packages = the host's rounding of
# quantity / factor, times 0.001, shown by the host's rule of 17 significant
# digits, then half away from zero; the total is the unrounded sum of the
# lines' packages). And cases.txt to the runs the check must make.
#   cmake -DCASES=<folder of cases.txt> -DSAMPLE=tests/standin/faktura.expected
#         -DWORK=<scratch folder> -P this file
cmake_minimum_required(VERSION 3.25)

set(modes 0x027F 0x037F 0x1372 0x007F)
set(problems "")

# What every document shows before its printout (the first-run notice and the
# registration, identical for every document with fresh settings) is the
# sample's, as is the shape after it.
file(READ ${SAMPLE} sample)
string(FIND "${sample}" "\n\n" registered)
math(EXPR registered "${registered} + 2")
string(SUBSTRING "${sample}" 0 ${registered} notice)

# <document stem>|<uwagi1_40x1 before printing>|<the printout, title to total>
set(bez_pozycji [=[
Faktura VAT nr FV/2024/03/0203
=============================================================
Lp. Nazwa towaru lub usługi                       Ilość/Opak.
-------------------------------------------------------------
-------------------------------------------------------------
Uwagi: 0.00
]=])
# 12/6 + 1/1e-38: the total needs 42 characters. 1e41 thousandths times
# 0.001 is the double 9.9999999999999998e37.
set(suma_za_duza [=[
Faktura VAT nr FV/2024/03/0201
=============================================================
Lp. Nazwa towaru lub usługi                       Ilość/Opak.
-------------------------------------------------------------
  1 Woda mineralna niegazowana 1,5 l              12,000/2,00
  2 Próbka (ułamek opakowania)                 1,000/99999999999999998000000000000000000000,00
-------------------------------------------------------------
Uwagi: ########################################
]=])
# Each factor text is read as its leading number ("1,5" as 1, "2e1" as 20);
# without one, or with one that cannot divide, the quantity stands alone.
# 1 + 1 + 0.5 + 8 + 12 + 0.6 - 2 = 21.1
set(przeliczniki [=[
Faktura VAT nr FV/2024/03/0202
=============================================================
Lp. Nazwa towaru lub usługi                       Ilość/Opak.
-------------------------------------------------------------
  1 Sok jabłkowy 1 l                              12,000/1,00
  2 Sok pomarańczowy 1 l                          12,000/1,00
  3 Woda źródlana 0,5 l                           12,000/0,50
  4 Mąka żytnia 1 kg                              12,000/8,00
  5 Śmietana 18% 200 g                           12,000/12,00
  6 Masło ekstra 200 g                            12,000/0,60
  7 Herbata czarna 100 g                               12,000
  8 Kawa mielona 250 g                                 12,000
  9 Zwrot skrzynek                               12,000/-2,00
 10 Ryż biały 1 kg                                     12,000
 11 Kasza gryczana 1 kg                                12,000
 12 Groch łuskany 1 kg                                 12,000
-------------------------------------------------------------
Uwagi: 21.10
]=])
# 175 * 0.001 is just above 0.175, so the cell shows 0,18; the total 7/40 is
# just below, 0.17.
set(zaokraglenie_suma_1 [=[
Faktura VAT nr FV/2024/03/0204
=============================================================
Lp. Nazwa towaru lub usługi                       Ilość/Opak.
-------------------------------------------------------------
  1 Ocet spirytusowy 10% 0,5 l                     7,000/0,18
-------------------------------------------------------------
Uwagi: 0.17
]=])
# 425 * 0.001 is just below 0.425 (0,42); the total 5.1/12 just above (0.43).
set(zaokraglenie_suma_2 [=[
Faktura VAT nr FV/2024/03/0205
=============================================================
Lp. Nazwa towaru lub usługi                       Ilość/Opak.
-------------------------------------------------------------
  1 Jogurt naturalny 150 g                         5,100/0,42
-------------------------------------------------------------
Uwagi: 0.43
]=])
# The doubles of 47.745 and 34.175 lie below the half, those of 136.825 and
# 136.575 above.
set(zaokraglenie_komorki [=[
Faktura VAT nr FV/2024/03/0206
=============================================================
Lp. Nazwa towaru lub usługi                       Ilość/Opak.
-------------------------------------------------------------
  1 Ser twarogowy (kg)                                  47,74
  2 Ser twarogowy (kg)                                 136,83
  3 Ser twarogowy (kg)                                  34,18
  4 Ser twarogowy (kg)                                 136,58
  5 Mleko w proszku 1 kg                          47,74/47,74
-------------------------------------------------------------
Uwagi: 47.74
]=])
# 1000 / 1e-306 overflows to infinity, which no host can round: the cell shows
# the quantity alone, and the total cannot show it either.
set(przepelnienie [=[
Faktura VAT nr FV/2024/03/0207
=============================================================
Lp. Nazwa towaru lub usługi                       Ilość/Opak.
-------------------------------------------------------------
  1 Pył (drobne opakowania)                          1000,000
-------------------------------------------------------------
Uwagi: ########################################
]=])
set(documents
    "bez_pozycji|Anulowano zamówienie"
    "suma_za_duza|Odbiór własny"
    "przeliczniki|Przeliczniki"
    "zaokraglenie_suma_1|Zaokrąglenia"
    "zaokraglenie_suma_2|Zaokrąglenia"
    "zaokraglenie_komorki|Zaokrąglenia"
    "przepelnienie|Przepełnienie")

function(compare name expected)
    file(READ ${CASES}/${name} actual)
    if(NOT actual STREQUAL expected)
        file(WRITE ${WORK}/${name}.wanted "${expected}")
        execute_process(COMMAND diff -u ${WORK}/${name}.wanted ${CASES}/${name} OUTPUT_VARIABLE difference)
        list(APPEND problems "${name} is not as expected:\n${difference}")
        set(problems "${problems}" PARENT_SCOPE)
    endif()
endfunction()

file(READ ${SAMPLE} sample_hex HEX)
file(READ ${CASES}/faktura.expected faktura_hex HEX)
if(NOT faktura_hex STREQUAL sample_hex)
    compare(faktura.expected "${sample}")
endif()
set(stems faktura)
foreach(row IN LISTS documents)
    string(REPLACE "|" ";" fields "${row}")
    list(GET fields 0 stem)
    list(GET fields 1 aux)
    list(APPEND stems ${stem})
    compare(${stem}.expected
        "${notice}${${stem}}\nuwagi1_40x1 after printing: \"${aux}\"\nPlug-in detached and unloaded.\n")
endforeach()

# cases.txt: Windows-1250 with LF ends (ASCII and the Polish letters, which
# the check's report quotes); each document under each mode once, with its
# own expected printout.
set(polish_letters a5 b9 c6 e6 ca ea a3 b3 d1 f1 d3 f3 8c 9c 8f 9f af bf)
file(READ ${CASES}/cases.txt cases_hex HEX)
string(REGEX MATCHALL ".." bytes "${cases_hex}")
foreach(byte IN LISTS bytes)
    if(byte STREQUAL "0d" OR (byte MATCHES "^[89a-f]" AND NOT byte IN_LIST polish_letters))
        list(APPEND problems "cases.txt holds the byte 0x${byte}, outside Windows-1250's ASCII and Polish letters with LF line ends")
        break()
    endif()
endforeach()
# file(STRINGS) would cut a line at each letter beyond ASCII.
file(READ ${CASES}/cases.txt cases_text)
string(REGEX REPLACE "\n$" "" cases_text "${cases_text}")
string(REPLACE "\n" ";" lines "${cases_text}")
list(FILTER lines EXCLUDE REGEX "^#")
set(runs "")
foreach(line IN LISTS lines)
    if(NOT line MATCHES "^([a-z0-9_]+)\\.txt (0x[0-9A-F][0-9A-F][0-9A-F][0-9A-F]) ([a-z0-9_]+)\\.expected [^\n]+$")
        list(APPEND problems "cases.txt: a line not of the form <document> <word> <expected> <description>: ${line}")
    elseif(NOT CMAKE_MATCH_1 STREQUAL CMAKE_MATCH_3 OR NOT EXISTS ${CASES}/${CMAKE_MATCH_1}.txt)
        list(APPEND problems "cases.txt: ${line}")
    else()
        list(APPEND runs "${CMAKE_MATCH_1} ${CMAKE_MATCH_2}")
    endif()
endforeach()
set(wanted "")
foreach(stem IN LISTS stems)
    foreach(mode IN LISTS modes)
        list(APPEND wanted "${stem} ${mode}")
    endforeach()
endforeach()
list(SORT runs)
list(SORT wanted)
if(NOT runs STREQUAL wanted)
    list(APPEND problems "cases.txt runs\n  ${runs}\ninstead of\n  ${wanted}")
endif()

if(problems)
    list(JOIN problems "\n" report)
    message(FATAL_ERROR "${report}")
endif()
