# Shared by the project's scripts: where the build tree is, how it is built,
# and the Wine session the programs run in.
top=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${BUILD_DIR:-$top/build}

wine_prefix=$build/wineprefix
source "$top/scripts/wine_settings.sh"

# build_project [TREE [-DNAME=VALUE...]]: the build tree (by default the
# project's), configured with those settings on top of what its cache holds.
build_project() {
    local tree=${1:-$build}
    shift || true
    mkdir -p "$tree"
    cmake -S "$top" -B "$tree" -G Ninja -DCMAKE_BUILD_TYPE=Release \
        -DCMAKE_TOOLCHAIN_FILE="$top/cmake/i686-w64-mingw32.cmake" "$@" >"$tree/configure.log" 2>&1 ||
        { cat "$tree/configure.log" >&2; return 1; }
    # lld warns about relocations in GCC's static libraries; they are harmless.
    cmake --build "$tree" >"$tree/build.log" 2>&1 ||
        { grep -v 'IMAGE_REL_I386_REL32' "$tree/build.log" >&2; return 1; }
}

# A fresh prefix takes seconds to create; one per build tree, made once.
ensure_wine_prefix() {
    if [ ! -f "$WINEPREFIX/system.reg" ]; then
        mkdir -p "$WINEPREFIX"
        wineboot -i </dev/null >/dev/null 2>&1
        wineserver -w </dev/null >/dev/null 2>&1 || true
    fi
}

# A persistent server makes each Wine process start in milliseconds. The server
# and the first process after it keep whatever their output is attached to
# open for as long as they live, so neither may ever see a pipe. A server that
# already runs in the prefix (exit status 2) serves as well.
start_wineserver() {
    wineserver -p </dev/null >/dev/null 2>&1 || [ $? -eq 2 ]
    wine cmd /c exit </dev/null >/dev/null 2>&1 || true
}

stop_wineserver() {
    wineserver -k </dev/null >/dev/null 2>&1 || true
}

# What every command does first: install what is missing (the arguments go
# to the set-up), start the Wine session that lasts until the calling script
# ends, and build. The prefix comes before the build, whose steps run
# programs under Wine: in a prefix made on the fly, Wine's own notes about
# making it would stand in their output.
prepare_and_start_wine() {
    "$top/scripts/setup.sh" "$@"
    ensure_wine_prefix
    start_wineserver
    trap stop_wineserver EXIT
    build_project
}
