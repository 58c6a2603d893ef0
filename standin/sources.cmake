# The stand-in's code page conversions, plain C++: built for the tests and
# the host program, and natively for the fuzz build (which includes this
# file). Their tables are made from the one table of both code pages.
set(STANDIN_TEXT_SOURCES ${CMAKE_CURRENT_LIST_DIR}/mazovia.cpp)
include(${CMAKE_CURRENT_LIST_DIR}/../cmake/code_pages.cmake)
code_page_tables_header(${CMAKE_BINARY_DIR}/generated/standin/code_page_tables.h)
