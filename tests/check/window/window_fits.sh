#!/usr/bin/env bash
# The verdict window of the release package's check program on screens of
# 640 by 480 and 800 by 600 (a virtual desktop of Wine's, on a display of
# Xvfb's own), with its report beside it and in a folder of 280 characters
# made of long folder names: window_fits.exe holds the window to the screen
# and its text to its place.
#   window_fits.sh WINE_RUN CMAKE ZIP PACKAGE_NAME WORK WINDOW_FITS_EXE
set -Eeuo pipefail
trap 'echo "window_fits.sh: line $LINENO ended the test with $?" >&2' ERR
run=$1 cmake=$2 zip=$3 package_name=$4 work=$5 helper=$6
title="Sprawdzenie wtyczki Opakowania zbiorcze na wydruku faktury"
winepath() { printf 'Z:%s' "${1//\//\\}"; }

rm -rf "$work"
mkdir -p "$work"
Xvfb -displayfd 5 -screen 0 1024x768x24 -nolisten tcp 5>"$work/display" 2>/dev/null &
xvfb=$!
trap 'kill $xvfb 2>/dev/null || true' EXIT
for _ in $(seq 1 100); do [ -s "$work/display" ] && break; sleep 0.1; done
[ -s "$work/display" ] || { echo "Xvfb gave no display" >&2; exit 1; }
export DISPLAY=:$(cat "$work/display")

# A folder of reports of 280 characters, made of long folder names: the
# window names the report's path, one word.
long=$work
for name in Dokumenty_uzytkownika_z_bardzo_dluga_nazwa Pobrane_z_internetu_w_grudniu_roku_2026 \
    Wtyczki_do_programu_sprzedazy_nowe_wersje opakowania_zbiorcze_na_wydruku_faktury_x \
    kolejna_wersja_pakietu_do_sprawdzenia_xyz; do
    long=$long/$name
done
while [ ${#long} -lt $((280 - 2 - 40)) ]; do long=${long}x; done
mkdir -p "$long"
(cd "$work" && "$cmake" -E tar xf "$zip")
program=$(winepath "$work/$package_name/sprawdz.exe")
failures=0
for options in "" "/raport-do $(winepath "$long")"; do
    for size in 640x480 800x600; do
        echo "--- $size, options: ${options:-none}"
        desktop="/desktop=sprawdz$size,$size"
        (cd "$work" && exec timeout 120 "$run" explorer "$desktop" "$program" $options </dev/null >/dev/null 2>&1) &
        check=$!
        out=$(cd "$work" && timeout 120 "$run" explorer "$desktop" "$(winepath "$helper")" "$title" \
            </dev/null 2>/dev/null) || true
        wait $check || true
        echo "$out"
        [ "$(echo "$out" | tr -d '\r' | tail -1)" = fits ] || failures=$((failures + 1))
    done
done
[ $failures -eq 0 ]
