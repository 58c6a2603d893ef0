# The first-run notice's sources, named once for the plug-in's build.
set(NOTICE_SOURCES ${CMAKE_CURRENT_LIST_DIR}/install_notice.cpp)
