#!/usr/bin/env bash
# Installs the Debian packages the project builds with, when any is missing;
# with --for-tests also those that only the tests need (a real browser for
# the guide's page, a display for the check program's window). Quiet when everything is there; uses sudo when not run
# as root.
set -euo pipefail

packages=(
    clang-19 lld-19 llvm-19 libclang-rt-19-dev
    gcc-mingw-w64-i686-posix g++-mingw-w64-i686-posix mingw-w64-i686-dev
    wine wine32:i386
    cmake ninja-build googletest cmark-gfm python3 git
    osslsigncode openssl
)
if [ "${1:-}" = --for-tests ]; then
    packages+=(chromium xvfb)
fi

missing=()
for p in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
        missing+=("$p")
    fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

if [ "$(id -u)" -eq 0 ]; then
    as_root=()
elif command -v sudo >/dev/null 2>&1; then
    as_root=(sudo)
else
    echo "setup: missing packages (${missing[*]}) and neither root nor sudo to install them" >&2
    exit 1
fi

echo "setup: installing ${missing[*]}" >&2
log=$(mktemp)
if ! {
    if ! dpkg --print-foreign-architectures | grep -qx i386; then
        "${as_root[@]}" dpkg --add-architecture i386
    fi
    "${as_root[@]}" apt-get update -qq
    "${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "${missing[@]}"
} >"$log" 2>&1; then
    echo "setup: could not install the packages ${missing[*]}; apt said:" >&2
    tail -n 20 "$log" >&2
    rm -f "$log"
    exit 1
fi
rm -f "$log"
