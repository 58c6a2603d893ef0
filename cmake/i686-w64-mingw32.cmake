# Cross toolchain for the 32-bit Windows target: Debian's clang 19 driving the
# MinGW-w64 i686 runtime, linked by lld 19 (older lld writes an export table
# with ordinal base 0, and GNU ld cannot delay-load).
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR i686)

set(LLVM_BIN /usr/lib/llvm-19/bin)
set(TARGET_TRIPLE i686-w64-mingw32)

set(CMAKE_C_COMPILER ${LLVM_BIN}/clang)
set(CMAKE_CXX_COMPILER ${LLVM_BIN}/clang++)
set(CMAKE_C_COMPILER_TARGET ${TARGET_TRIPLE})
set(CMAKE_CXX_COMPILER_TARGET ${TARGET_TRIPLE})
set(CMAKE_ASM_COMPILER ${LLVM_BIN}/clang)
set(CMAKE_ASM_COMPILER_TARGET ${TARGET_TRIPLE})
set(CMAKE_RC_COMPILER ${LLVM_BIN}/llvm-windres)
set(CMAKE_AR ${LLVM_BIN}/llvm-ar)
set(CMAKE_RANLIB ${LLVM_BIN}/llvm-ranlib)
set(CMAKE_DLLTOOL ${LLVM_BIN}/llvm-dlltool)

set(CMAKE_EXE_LINKER_FLAGS_INIT "-fuse-ld=lld --ld-path=${LLVM_BIN}/ld.lld")
set(CMAKE_SHARED_LINKER_FLAGS_INIT "-fuse-ld=lld --ld-path=${LLVM_BIN}/ld.lld")
set(CMAKE_MODULE_LINKER_FLAGS_INIT "-fuse-ld=lld --ld-path=${LLVM_BIN}/ld.lld")

set(CMAKE_FIND_ROOT_PATH /usr/${TARGET_TRIPLE})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)

# Target programs (tests, the stand-in host) run under Wine; the wrapper knows
# the build tree's own Wine prefix.
set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_BINARY_DIR}/wine-run)
