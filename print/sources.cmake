# The print augmentation's sources, named once for the plug-in's build, its
# tests, the benchmark and the native fuzz build (which includes this file too).
set(print_dir ${CMAKE_CURRENT_LIST_DIR})
# The number texts: reading a factor, writing fixed decimals and a cell, and
# the double arithmetic of whole-number factors in integers; plain C++.
set(PRINT_NUMBER_TEXT_SOURCES ${print_dir}/number_text.cpp ${print_dir}/cell_text.cpp
    ${print_dir}/double_arithmetic.cpp)
# The package arithmetic under the plug-in's x87 mode.
set(PRINT_ARITHMETIC_SOURCES ${print_dir}/package_arithmetic.cpp)
# The hook of the sales-document table and what it does with the host's records.
set(PRINT_HOST_SOURCES
    ${print_dir}/sales_event_hook.cpp
    ${print_dir}/package_computation.cpp
    ${print_dir}/factor_table.cpp
    ${print_dir}/factor_index.cpp
    ${print_dir}/aux_field.cpp
    ${print_dir}/quantity_column.cpp
    ${print_dir}/print_cleanup.cpp
    ${print_dir}/text_copy.cpp)
# The print augmentation's texts, written in UTF-8, in the host's code page.
include(${print_dir}/../cmake/code_pages.cmake)
code_page_header(MAZOVIA ${print_dir}/print_texts.h.in ${CMAKE_BINARY_DIR}/generated/print/print_texts.h)
