# The documents that the check program prints, each with its expected
# printout and what it holds, in Polish:
#   <document>|<its expected printout>|<what it holds>
# Read by the top CMakeLists.txt before any folder: check/cases makes the
# list of runs and the records of them, check/ carries the expected
# printouts, and the tests print every document.

# check_case_rows(<var>)
function(check_case_rows var)
    set(here ${CMAKE_CURRENT_FUNCTION_LIST_DIR})
    set(${var}
        "${PROJECT_SOURCE_DIR}/examples/faktura.txt|${PROJECT_SOURCE_DIR}/tests/standin/faktura.expected|przykładowa faktura"
        "${here}/suma_za_duza.txt|${here}/suma_za_duza.expected|suma opakowań nie mieści się w polu uwag"
        "${here}/suma_na_cale_pole.txt|${here}/suma_na_cale_pole.expected|suma opakowań wypełnia całe pole uwag"
        "${here}/liczby_jednostek.txt|${here}/liczby_jednostek.expected|liczby jednostek w opakowaniu poprawne i błędne"
        "${here}/bez_wierszy.txt|${here}/bez_wierszy.expected|dokument bez wierszy"
        "${here}/polowki.txt|${here}/polowki.expected|liczby opakowań dokładnie w połowie ostatniego miejsca"
        "${here}/zaokraglenie_suma_1.txt|${here}/zaokraglenie_suma_1.expected|suma, którą precyzja rozszerzona zaokrągla inaczej"
        "${here}/zaokraglenie_suma_2.txt|${here}/zaokraglenie_suma_2.expected|suma, którą precyzja rozszerzona i pojedyncza zaokrąglają inaczej"
        "${here}/zaokraglenie_komorki.txt|${here}/zaokraglenie_komorki.expected|ilości, które precyzja rozszerzona zaokrągla inaczej"
        "${here}/przepelnienie.txt|${here}/przepelnienie.expected|iloraz większy niż największa liczba podwójnej precyzji"
        PARENT_SCOPE)
endfunction()
