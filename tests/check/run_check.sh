#!/usr/bin/env bash
# Runs the check program of the release package under Wine, as the IT person
# would from a command prompt (`sprawdz /raport`), in one situation, and holds
# its report and what it left behind to what that situation must give:
#   run_check.sh CASE WINE_RUN WINEPREFIX CMAKE ZIP PACKAGE_NAME WORK [DLL]
# CASE: passes, damaged_dll, unlisted_dll, missing_dll, not_a_plugin, faulty_cell, crash,
# hang, windows_versions. DLL is the faulty plug-in that replaces opakzb.dll.
#
# The report is Windows-1250; the texts below are written in UTF-8 and
# converted before they are sought, so they are compared as bytes.
set -euo pipefail
case_name=$1 run=$2 prefix=$3 cmake=$4 zip=$5 package_name=$6 work=$7 faulty_dll=${8:-}

failures=()
fail() { failures+=("$*"); }

rm -rf "$work"
mkdir -p "$work"
(cd "$work" && "$cmake" -E tar xf "$zip")
package=$work/$package_name
temp_root=$(echo "$prefix"/drive_c/users/*/Temp)
report_name=sprawdz-raport.txt

case $case_name in
damaged_dll)
    # The last byte of the file, in no code: the runs still pass and only the
    # checksum tells.
    size=$(stat -c %s "$package/opakzb.dll")
    printf '\x5a' | dd of="$package/opakzb.dll" bs=1 seek=$((size - 1)) conv=notrunc status=none ;;
missing_dll)
    rm "$package/opakzb.dll"
    # A report of an earlier check stays as it is: the new one takes a new name.
    printf 'earlier report\r\n' >"$package/sprawdz-raport.txt"
    report_name=sprawdz-raport-2.txt ;;
unlisted_dll) sed -i '/  opakzb\.dll\r$/d' "$package/SHA256SUMS" ;;
not_a_plugin | faulty_cell | crash | hang) cp "$faulty_dll" "$package/opakzb.dll" ;;
esac

before=$(cd "$package" && ls)
registry_export() { "$run" regedit /E "$1" </dev/null >/dev/null 2>&1; }

# A VELTRA.dll anywhere in the prefix outside the check's temporary folders,
# or beside the package, would stand in for the host's own module.
# find fails when a folder goes while it reads it, as the check's own
# temporary folder does: that is no finding, and must not end this script.
stray_veltra() {
    find "$prefix/drive_c" "$package" -iname veltra.dll -not -path "$temp_root/sprawdz-*" 2>/dev/null || true
}

report=$work/stdout.bin
run_once() { # exit code in $status
    status=0
    (cd "$work" && timeout 110 "$run" "$package/sprawdz.exe" /raport </dev/null >"$report" 2>"$work/stderr.txt") &
    local check=$!
    while kill -0 $check 2>/dev/null; do
        found=$(stray_veltra)
        [ -z "$found" ] || fail "during the run, a VELTRA.dll outside the temporary folder: $found"
        sleep 0.2
    done
    wait $check || status=$?
}

in_1250() { printf '%s' "$1" | iconv -f UTF-8 -t CP1250; }
has() { grep -qaF -- "$(in_1250 "$1")" "$report" || fail "the report lacks: $1"; }
lacks() { ! grep -qaF -- "$(in_1250 "$1")" "$report" || fail "the report has: $1"; }
verdict_good() {
    [ "$status" -eq 0 ] || fail "exit code $status, not 0"
    has "Wtyczka działa na tym komputerze: można ją zainstalować."
}
verdict_bad() {
    [ "$status" -ne 0 ] || fail "exit code 0 for a failed check"
    has "Sprawdzenie nie powiodło się: nie instaluj wtyczki na tym komputerze."
}

# What every run leaves: its own temporary folder gone, the report the only
# new file (the same bytes as stdout up to the line naming it), nothing of
# it still running, no VELTRA.dll astray.
after_the_run() {
    local temp_line unix_temp
    temp_line=$(grep -a '^   Folder tymczasowy: ' "$report" | head -1 | tr -d '\r' | tr '\\' / || true)
    if [ -n "$temp_line" ]; then
        unix_temp=$temp_root/$(basename "$temp_line")
        [ ! -e "$unix_temp" ] || fail "the temporary folder $unix_temp is still there"
        if ps -eo args | grep -v grep | grep -qF "$(basename "$unix_temp")"; then
            fail "a process of $(basename "$unix_temp") still runs"
        fi
    fi
    local now new
    now=$(cd "$package" && ls)
    new=$(comm -13 <(echo "$before") <(echo "$now"))
    [ "$new" = "$report_name" ] || fail "new files beside the program: '$new'"
    if [ -f "$package/$report_name" ]; then
        local length
        length=$(stat -c %s "$package/$report_name")
        cmp -s -n "$length" "$package/$report_name" "$report" ||
            fail "the report file is not what stdout showed"
        rm "$package/$report_name"
    fi
    has "Raport zapisano w pliku: Z:${package//\//\\}\\$report_name"
    found=$(stray_veltra)
    [ -z "$found" ] || fail "after the run, a VELTRA.dll outside the temporary folder: $found"
}

# The registry as exported, one "key|value line" each, so that a value
# written anywhere shows with its key. (Runs in this prefix have left it
# byte-identical; a key that Wine itself comes to rewrite would be left out
# here, by name.)
registry_lines() {
    iconv -f UTF-16LE -t UTF-8 "$1" | tr -d '\r' | awk '
        /^\[/ { key = $0; next }
        /^$/ { next }
        { print key "|" $0 }' | sort
}

documents_and_modes() { # every line of cases.txt reported equal
    local cases=$1
    local line document mode description
    while read -r document mode _ description; do
        case $document in '#'* | '') continue ;; esac
        line="   $document ($description), tryb FPU $mode: "
        if [ "$2" = equal ]; then
            has "${line}wydruk zgodny"
        else
            has "$line"
        fi
    done < <(iconv -f CP1250 -t UTF-8 "$cases")
}

case $case_name in
passes)
    registry_export "$work/registry_before.reg"
    run_once
    registry_export "$work/registry_after.reg"
    [ "$(registry_lines "$work/registry_before.reg" | wc -l)" -gt 1000 ] || fail "the registry did not export"
    verdict_good
    for name in opakzb.dll sprawdz.exe CZYTAJ.txt instrukcja.html; do
        has "   poprawny    $name"
    done
    documents_and_modes "$CHECK_CASES" equal
    lacks "RÓŻNICA"
    written=$(comm -13 <(registry_lines "$work/registry_before.reg") <(registry_lines "$work/registry_after.reg"))
    [ -z "$written" ] || fail "registry values written during the run:"$'\n'"$written"
    after_the_run ;;
damaged_dll)
    run_once
    verdict_bad
    has "   USZKODZONY  opakzb.dll"
    has "   poprawny    sprawdz.exe"
    has "Pliki pakietu są uszkodzone albo ich brakuje."
    after_the_run ;;
unlisted_dll)
    run_once
    verdict_bad
    lacks "   poprawny    opakzb.dll"
    has "   Plik SHA256SUMS nie wymienia pliku opakzb.dll: to nie jest lista tego pakietu."
    after_the_run ;;
missing_dll)
    run_once
    verdict_bad
    has "   BRAK        opakzb.dll"
    has "   Brak pliku opakzb.dll obok programu: wtyczki nie uruchomiono."
    lacks "Folder tymczasowy"
    after_the_run
    [ "$(cat "$package/sprawdz-raport.txt")" = $'earlier report\r' ] || fail "the earlier report was overwritten" ;;
not_a_plugin)
    run_once
    verdict_bad
    has "   Plik opakzb.dll nie jest tą wtyczką: nie udostępnia funkcji PluginEntry (numer 30001)."
    has "   Pozostałe uruchomienia pominięto."
    after_the_run ;;
faulty_cell)
    run_once
    verdict_bad
    # The README's sample printout, line 3: the fifteenth line of the host's
    # output, after the notice and the heading.
    for mode in 0x027F 0x037F 0x1372 0x007F; do
        has "   faktura.txt (przykładowa faktura), tryb FPU $mode: RÓŻNICA w wierszu 15 wydruku"
    done
    has '      oczekiwano: "  3 Mleko UHT 3,2% 1 l                            48,000/4,00"'
    has '      otrzymano:  "  3 Mleko UHT 3,2% 1 l                            48,000/4,01"'
    has "Wtyczka nie drukuje na tym komputerze tak, jak powinna."
    after_the_run ;;
crash)
    run_once
    verdict_bad
    has "tryb FPU 0x027F: wyjątek 0xC0000005 pod adresem 0x"
    after_the_run ;;
hang)
    run_once
    verdict_bad
    has "tryb FPU 0x027F: brak odpowiedzi w 20 s, przerwano"
    has "   Pozostałe uruchomienia pominięto."
    after_the_run ;;
windows_versions)
    key='HKCU\Software\Wine\AppDefaults\sprawdz.exe'
    trap '"$run" reg delete "$key" /f </dev/null >/dev/null 2>&1 || true' EXIT
    rm "$package/opakzb.dll" # the facts alone: no runs needed
    while read -r version seen; do
        "$run" reg add "$key" /v Version /d "$version" /f </dev/null >/dev/null 2>&1
        run_once
        has "   Windows: $seen"
        after_the_run
    done <<'EOF'
win95 wersja 4.0, rodzina 9x (Windows 95); GetVersion 0xC0000004
win98 wersja 4.10, rodzina 9x (Windows 98); GetVersion 0xC0000A04
nt40 wersja 4.0, kompilacja 1381, rodzina NT (Windows NT 4.0); GetVersion 0x05650004
winxp wersja 5.1, kompilacja 2600, rodzina NT (Windows XP); GetVersion 0x0A280105
win10 wersja 10.0, kompilacja 18362, rodzina NT (Windows 10 albo 11); GetVersion 0x47BA000A
EOF
    ;;
*) echo "unknown case $case_name" >&2; exit 2 ;;
esac

if [ ${#failures[@]} -gt 0 ]; then
    printf '%s\n' "${failures[@]}" >&2
    echo "--- the report (as UTF-8) ---" >&2
    iconv -f CP1250 -t UTF-8 "$report" >&2 || true
    exit 1
fi
