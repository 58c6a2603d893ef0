# The stand-in's code page conversions, plain C++: built for the tests and
# the host program, and natively for the fuzz build (which includes this file).
set(STANDIN_TEXT_SOURCES ${CMAKE_CURRENT_LIST_DIR}/mazovia.cpp)
