# The first-run notice's sources, named once for the plug-in's build.
set(NOTICE_SOURCES ${CMAKE_CURRENT_LIST_DIR}/install_notice.cpp)
# The notice's texts, written in UTF-8, in the host's code page.
include(${CMAKE_CURRENT_LIST_DIR}/../cmake/code_pages.cmake)
code_page_header(MAZOVIA ${CMAKE_CURRENT_LIST_DIR}/notice_texts.h.in ${CMAKE_BINARY_DIR}/generated/notice/notice_texts.h)
