# The frame's sources, named once for the plug-in's build, its tests, the
# benchmark and the native fuzz build (which includes this file too).
set(frame_dir ${CMAKE_CURRENT_LIST_DIR})
# The message texts' composer, plain C++.
set(FRAME_MESSAGE_FORMAT_SOURCES ${frame_dir}/message_format.cpp)
# The report of an entry point that the host lacks, plain C++.
set(FRAME_MISSING_ENTRY_TEXT_SOURCES ${frame_dir}/missing_entry_text.cpp)
# The x87 mode switch.
set(FRAME_FPU_MODE_SOURCES ${frame_dir}/fpu_mode.cpp)
# The registration and the lazy binding of the host's entry points (with the
# binding table the build generates).
set(FRAME_HOST_SOURCES ${frame_dir}/plugin_entry.cpp ${frame_dir}/host_binding.cpp ${frame_dir}/fallback_stubs.S)
# The redirection of delay-loaded system functions: the hook and the platform
# layer it asks.
set(FRAME_COMPAT_SOURCES ${frame_dir}/compat_hook.cpp ${frame_dir}/compat_platform.cpp)
# The guard against a TLS directory, which a module that old Windows load
# must not have.
set(FRAME_NO_TLS_SOURCES ${frame_dir}/no_tls_directory.cpp)
# The DLL's entry routine and that guard: what makes a library start as the
# plug-in does.
set(FRAME_DLL_START_SOURCES ${frame_dir}/dll_start.cpp ${FRAME_NO_TLS_SOURCES})
# The frame's texts, written in UTF-8, in the host's code page.
include(${frame_dir}/../cmake/code_pages.cmake)
code_page_header(MAZOVIA ${frame_dir}/frame_texts.h.in ${CMAKE_BINARY_DIR}/generated/frame/frame_texts.h)
