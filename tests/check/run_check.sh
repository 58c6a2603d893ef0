#!/usr/bin/env bash
# Runs the check program of the release package under Wine, as the IT person
# would from a command prompt (`sprawdz /raport`), in one situation, and holds
# its exit code, its report and what it left behind to what that situation
# must give:
#   run_check.sh CASE WINE_RUN WINEPREFIX CMAKE ZIP PACKAGE_NAME WORK [PROGRAM_DIR]
# PROGRAM_DIR holds a faulty plug-in as opakzb.dll and the check program
# built to know it as its package's own; both replace the package's, with
# their lines of SHA256SUMS made anew. The cases are listed at the end.
#
# The report is Windows-1250; the texts below are written in UTF-8 and
# converted before they are sought, so they are compared as bytes. The report
# wraps its lines, so texts are sought with every run of spaces and line
# ends taken as one space.
set -Eeuo pipefail
trap 'echo "run_check.sh: line $LINENO ended the test with $?" >&2' ERR
case_name=$1 run=$2 prefix=$3 cmake=$4 zip=$5 package_name=$6 work=$7 program_dir=${8:-}

# The exit codes of the check program, one per verdict.
passed=0 misbehaves=1 package_wrong=2 not_possible_here=3 interrupted=4
run_limit=20 # seconds before a printout counts as a hang
# The x87 modes that every document runs under, in their order, from their
# one list; a run that ends the rest is the first mode's.
host_fpu_modes=$(awk '/^0x/ { print $1 }' "$(dirname "$0")/../../cmake/host_fpu_modes.txt")
first_mode=${host_fpu_modes%%$'\n'*}
# The sample invoice, a document of the check's, for hosts that a test starts itself.
sample=$(dirname "$0")/../../examples/faktura.txt

failures=()
fail() { failures+=("$*"); }

rm -rf "$work"
mkdir -p "$work"
(cd "$work" && "$cmake" -E tar xf "$zip")
temp_root=$(echo "$prefix"/drive_c/users/*/Temp)
report_name=sprawdz-raport.txt

# Where the package is unpacked: some cases move it into a folder whose
# name the system's ANSI code page cannot spell, or a long one.
place=$work
case $case_name in
polish_folder) place="$work/Pobrane/Wtyczka ąęłśŻ" ;;
cyrillic_folder) place="$work/Загрузки/Плагин" ;;
long_folder) place="$work/$(printf 'd%.0s' {1..250})" ;;
unc_share) place="$work/udzial" ;;
esac
if [ "$place" != "$work" ]; then
    mkdir -p "$place"
    mv "$work/$package_name" "$place/"
fi
package=$place/$package_name

replace_sums_line() { # name: its line of SHA256SUMS made anew for the file now there
    local name=$1 sum
    sum=$(cd "$package" && sha256sum "$name" | cut -d' ' -f1)
    sed -i "s/^[0-9a-f]*  $(printf '%s' "$name" | sed 's/\./\\./g')\r\$/$sum  $name\r/" "$package/SHA256SUMS"
}
if [ -n "$program_dir" ]; then
    cp "$program_dir/opakzb.dll" "$program_dir/sprawdz.exe" "$package/"
    replace_sums_line opakzb.dll
    replace_sums_line sprawdz.exe
fi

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
errors=$work/stderr.bin
elapsed=0
# The option that asks for the report on standard output, in any case and
# with either sign; options after it; the program as it is started, when
# not by its path on drive Z:.
report_option=/raport
extra_options=()
program_path=
# Programs under Wine as $run starts them, with Wine telling on standard
# error of every dialog box made: the verdict's window, which neither
# /raport nor /cicho may show.
# Run in the subshell that then starts wine.
watch_dialogs() {
    wine_prefix=$prefix
    . "$(dirname "$0")/../../scripts/wine_settings.sh"
    export WINEDEBUG=-all,trace+dialog
}
no_window() { # the standard error of a run
    ! grep -qa ':trace:dialog:' "$1" || fail "a window was made: $(grep -a -m1 ':trace:dialog:' "$1")"
}
run_once() { # [command before the program...]: exit code in $status, seconds taken in $elapsed
    status=0
    local start=$SECONDS
    (cd "$work" && watch_dialogs && exec timeout 110 wine "$@" "${program_path:-$(winepath "$package/sprawdz.exe")}" \
        $report_option "${extra_options[@]}" </dev/null >"$report" 2>"$errors") &
    local check=$!
    while kill -0 $check 2>/dev/null; do
        found=$(stray_veltra)
        [ -z "$found" ] || fail "during the run, a VELTRA.dll outside the temporary folder: $found"
        sleep 0.2
    done
    wait $check || status=$?
    elapsed=$((SECONDS - start))
}
winepath() { # a Unix path as the check sees it, on drive Z:
    printf 'Z:%s' "${1//\//\\}"
}
# \\serwer\SHARE reaches the Unix folder FOLDER, through Wine's folder of
# shared folders; the link goes when the test ends.
share_as() { # SHARE FOLDER
    share_link=$prefix/dosdevices/unc/serwer/$1
    mkdir -p "$(dirname "$share_link")"
    ln -sfn "$2" "$share_link"
    trap 'rm -f "$share_link"' EXIT
}

# A letter that Windows-1250 lacks shows as '?' in the report.
in_1250() { printf '%s' "$1" | iconv -f UTF-8 -t CP1250//TRANSLIT | tr -s ' '; }
flat() { tr '\r\n' '  ' <"$1" | tr -s ' '; }
has() { flat "$report" | grep -qaF -- "$(in_1250 "$1")" || fail "the report lacks: $1"; }
# A path may be cut anywhere to fit the line: sought without any spaces.
has_path() {
    tr -d ' \r\n' <"$report" | grep -qaF -- "$(in_1250 "$1" | tr -d ' ')" || fail "the report lacks: $1"
}
lacks() { ! flat "$report" | grep -qaF -- "$(in_1250 "$1")" || fail "the report has: $1"; }
exit_code() { [ "$status" -eq "$1" ] || fail "exit code $status, not $1"; }
verdict_good() {
    exit_code $passed
    has "Wtyczka działa na tym komputerze: można ją zainstalować."
    has "po zainstalowaniu wtyczki wydrukuj w nim ponownie zapisaną fakturę albo obejrzyj jej podgląd wydruku"
}
verdict_package() {
    exit_code $package_wrong
    has "Pakiet jest niekompletny albo zawiera pliki spoza tego pakietu."
    has "Rozpakuj pakiet jeszcze raz z oryginalnego archiwum zip"
    not_run
}
verdict_misbehaves() {
    exit_code $misbehaves
    has "Wtyczka nie działa na tym komputerze tak, jak powinna."
    has "Wyślij plik raportu"
    has "3. Wtyczka opakzb.dll uruchomiona na tym komputerze"
}
verdict_not_here() {
    exit_code $not_possible_here
    has "Sprawdzenia nie dało się przeprowadzić na tym komputerze: o wtyczce nic nie wiadomo."
    lacks "Pakiet jest niekompletny"
}
# A plug-in that does not load fails every run alike: the first one tells it.
stopped_at_the_load_error() {
    has "   Pozostałe uruchomienia pominięto."
    local told
    told=$(flat "$report" | grep -aoF -- "$(in_1250 "Windows nie może załadować pliku")" | wc -l)
    [ "$told" -eq 1 ] || fail "the load error was told $told times"
}
not_run() {
    has "3. Wtyczki opakzb.dll nie uruchomiono"
    lacks "uruchomiona na tym komputerze"
}

# What every run leaves: its own temporary folder gone, the report the only
# new file, byte for byte what standard output showed, its path on standard
# error, no line longer than Notepad shows, no VELTRA.dll astray.
after_the_run() { # [folder of the saved report, "" for none [, that folder as the check names it]]
    local saved_in=${1-$package} shown_in=${2:-}
    local unix_temp
    unix_temp=$(run_folder)
    [ -z "$unix_temp" ] || [ ! -e "$unix_temp" ] || fail "the temporary folder $unix_temp is still there"
    local now new
    now=$(cd "$package" && ls)
    new=$(comm -13 <(echo "$before") <(echo "$now"))
    if [ "$saved_in" = "$package" ]; then
        [ "$new" = "$report_name" ] || fail "new files beside the program: '$new'"
    else
        [ -z "$new" ] || fail "new files beside the program: '$new'"
    fi
    local long
    long=$(LC_ALL=C awk '{ sub(/\r$/, "") } length($0) > 78 { print length($0) ": " $0 }' "$report")
    [ -z "$long" ] || fail "lines longer than 78 characters:"$'\n'"$long"
    if [ -n "$saved_in" ]; then
        local saved=$saved_in/$report_name
        cmp -s "$saved" "$report" || fail "the report file $saved is not what stdout showed"
        local shown=${shown_in:-$(winepath "$saved_in")}\\$report_name
        grep -qaF -- "$(in_1250 "$shown")" "$errors" || fail "standard error does not name $shown"
        rm -f "$saved"
    fi
    found=$(stray_veltra)
    [ -z "$found" ] || fail "after the run, a VELTRA.dll outside the temporary folder: $found"
    no_window "$errors"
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

documents_and_modes() { # every line of cases.txt reported equal: one line per document, its modes in order
    local document mode description last="" modes="" last_description=""
    while read -r document mode _ description; do
        case $document in '#'* | '') continue ;; esac
        if [ "$document" != "$last" ] && [ -n "$last" ]; then
            has "   $last ($last_description): wydruk zgodny w trybach koprocesora $modes"
            modes=""
        fi
        modes=${modes:+$modes, }$mode last=$document last_description=$description
    done < <(iconv -f CP1250 -t UTF-8 "$CHECK_CASES")
    has "   $last ($last_description): wydruk zgodny w trybach koprocesora $modes"
}

passes() {
    verdict_good
    for name in opakzb.dll sprawdz.exe CZYTAJ.txt instrukcja.html; do
        has "   poprawny    $name"
    done
    # What the check carries: the checksum of every other file of the
    # package, as sha256sum gives it for the file unpacked.
    has "Program sprawdzający zna sumy SHA-256 plików tego pakietu, z wtyczką w wersji ${package_name#opakzb-}"
    has "siebie samego (sprawdz.exe) sprawdza tylko z plikiem SHA256SUMS"
    for name in opakzb.dll CZYTAJ.txt instrukcja.html; do
        has "      $name $(cd "$package" && sha256sum "$name" | cut -d' ' -f1)"
    done
    documents_and_modes
    lacks "RÓŻNICA"
}

# Every report name beside the program, or in the temporary folder, taken.
take_report_names() { # folder
    local folder=$1 number
    : >"$folder/sprawdz-raport.txt"
    for number in $(seq 2 999); do : >"$folder/sprawdz-raport-$number.txt"; done
}
free_report_names() { # folder
    rm -f "$1"/sprawdz-raport.txt "$1"/sprawdz-raport-{2..999}.txt
}

# The hosts that this run started: Wine starts them apart from the check's
# own process, so they are known by a mark in the environment that they
# inherit, or by their current folder, the run's temporary one.
hosts_of_run() {
    local folder=${1:-} entry pid first
    for entry in /proc/[0-9]*; do
        pid=${entry#/proc/}
        IFS= read -r -d '' first 2>/dev/null <"$entry/cmdline" || continue
        [[ $first == *veltra_host* ]] || continue
        if grep -qzx "CHECK_RUN_MARK=$work" "$entry/environ" 2>/dev/null ||
            { [ -n "$folder" ] && [ "$(readlink "$entry/cwd" 2>/dev/null)" = "$folder" ]; }; then
            echo "$pid"
        fi
    done
    return 0
}
# The processes of program (a name that their program's path ends in) whose
# environment holds CHECK_RUN_MARK=mark, found without a process per entry:
# a run may be looked for while it lasts a second.
marked() { # program mark
    local entry first
    for entry in /proc/[0-9]*; do
        IFS= read -r -d '' first 2>/dev/null <"$entry/cmdline" || continue
        [[ $first == *"$1" ]] || continue
        ! grep -qzx "CHECK_RUN_MARK=$2" "$entry/environ" 2>/dev/null || echo "${entry#/proc/}"
    done
    return 0
}
marked_hosts() { marked veltra_host.exe "$1"; }
run_folder() { # the run's temporary folder, as a Unix path, once the report names it whole
    local line
    # A path wrapped over lines ends on the one that ends with its backslash.
    line=$(awk '/^   Folder tymczasowy: / {
            path = $0; sub(/\r$/, "", path); sub(/^   Folder tymczasowy: /, "", path)
            while (path !~ /\\$/ && (getline more) > 0) { sub(/\r$/, "", more); sub(/^ +/, "", more); path = path more }
            if (path ~ /\\$/) print path
            exit
        }' "$report" 2>/dev/null | tr '\\' / || true)
    [ -z "$line" ] || echo "$temp_root/$(basename "$line")"
}
# Holds every host given to have ended within a while: an ended process that
# nothing has reaped yet counts as ended, and so does one whose number has
# gone to a process of another run.
hosts_ended() {
    local host state
    for host in $(echo "$*" | tr ' ' '\n' | sort -u); do
        for _ in $(seq 1 100); do
            state=$(ps -o stat= -p "$host" 2>/dev/null || true)
            hosts_of_run "$folder" | grep -qx "$host" || state=""
            [ -z "$state" ] || [ "${state:0:1}" = Z ] && break
            sleep 0.1
        done
        [ -z "$state" ] || [ "${state:0:1}" = Z ] || { fail "the host $host still runs"; kill -KILL "$host" || true; }
    done
}

# Starts the check in the background, marked for hosts_of_run; its process
# in $check.
start_marked() {
    cd "$work"
    CHECK_RUN_MARK=$work "$run" "$(winepath "$package/sprawdz.exe")" /raport </dev/null >"$report" 2>"$errors" &
    check=$!
}
# The lines of the hang plug-in's printout before the cell that never comes
# (the first item's, as in the case truncated): once the host has written
# them, it hangs until it is ended.
lines_before_hang=12
hangs() { # folder: its host has reached the hang
    [ "$({ tr -cd '\n' <"$1/wydruk.txt"; } 2>/dev/null | wc -c)" -ge $lines_before_hang ]
}
# Waits, while the check runs, until it holds: runs (a printout done) or hang
# (its host in the hang); the hosts seen in $hosts, the run's folder in
# $folder.
wait_for() {
    hosts="" folder=""
    local start=$SECONDS
    while [ $((SECONDS - start)) -lt 60 ] && kill -0 $check 2>/dev/null; do
        if [ "$1" = runs ]; then
            grep -qa 'wydruk zgodny' "$report" && break
        else
            folder=$(run_folder)
            if [ -n "$folder" ] && hangs "$folder"; then
                hosts=$(hosts_of_run "$folder")
                break
            fi
        fi
        sleep 0.05
    done
    folder=$(run_folder)
    [ -n "$folder" ] || fail "the run made no temporary folder"
    [ -n "$hosts" ] || [ "$1" = runs ] || fail "no host ever ran"
}

# Interrupts a run with Ctrl+C once wait_for holds, and holds the check to
# leaving nothing: its host ended, its temporary folder gone.
interrupt_run() { # runs or hang, as wait_for takes them
    # Wine 8 now and then ends a process that a signal reaches in its own
    # code, with exit code 1, before any handler of the program runs or as
    # the process ends ("wine client error: ... Bad file descriptor"): an
    # interruption that ended so, and only so, is tried again, three times
    # in all, each time said on standard error. A check without its handler
    # ends so every time.
    local attempt
    for attempt in 1 2 3; do
        interrupt_once "$1"
        if [ "$status" = 1 ] && [ $attempt -lt 3 ] && { ! grep -qaF -- "$(in_1250 "Sprawdzenie przerwano")" "$errors" ||
            grep -qa '^wine client error:.*Bad file descriptor' "$errors"; }; then
            echo "interrupted run $attempt ended by Wine before the check's handler; run again" >&2
            for host in $hosts; do kill -KILL "$host" 2>/dev/null || true; done
            [ -z "$folder" ] || rm -rf "$folder"
            (cd "$package" && comm -13 <(echo "$before") <(ls) | xargs -r rm -f)
            failures=()
            continue
        fi
        break
    done
}
interrupt_once() {
    status=0
    start_marked
    wait_for "$1"
    # Once a printout is done, Ctrl+C goes at once: looking through the
    # processes for the hosts first gives a fast check the time to finish.
    # A host that outlives the check is found by its mark afterwards.
    [ "$1" = runs ] || hosts="$hosts $(hosts_of_run "$folder")"
    kill -INT $check || fail "the check had ended before Ctrl+C"
    local ended=0
    for _ in $(seq 1 300); do
        kill -0 $check 2>/dev/null || { ended=1; break; }
        sleep 0.1
    done
    if [ $ended = 0 ]; then
        fail "the check did not end within 30 s of Ctrl+C"
        kill -KILL $check 2>/dev/null || true
    fi
    wait $check || status=$?
    exit_code $interrupted
    hosts_ended $hosts $(hosts_of_run "$folder")
    [ -z "$folder" ] || [ ! -e "$folder" ] || fail "the temporary folder $folder is still there: $(ls "$folder")"
    local now
    now=$(cd "$package" && ls)
    [ "$now" = "$before" ] || fail "files left beside the program: $(comm -13 <(echo "$before") <(echo "$now"))"
    grep -qaF -- "$(in_1250 "Sprawdzenie przerwano")" "$errors" || fail "standard error does not say it was interrupted"
}

# Ten computers check at once from one shared folder, silently, each saving
# its report into one shared folder of reports; one of them has no
# temporary folder. Then the summary of that folder: a line a computer, its
# latest report's, failures first.
many_computers() {
    share_as wspolny "$work"
    local reports=$work/raporty n status_of
    mkdir "$reports"
    local program="\\\\serwer\\wspolny\\$package_name\\sprawdz.exe" to="\\\\serwer\\wspolny\\raporty"
    computer_check() { # N [settings before the program]: its exit code in status-N
        local code=0
        (cd "$work" && watch_dialogs && timeout 110 wine cmd /c "set COMPUTERNAME=PC-$1&& ${2:-}$program /CICHO -raport-do $to" \
            </dev/null >"$work/out-$1" 2>"$work/err-$1") || code=$?
        echo $code >"$work/status-$1"
    }
    # An earlier report of PC-01, which the summary leaves out.
    computer_check 01
    for n in 01 02 03 04 05 06 07 08 09 10; do
        if [ $n = 07 ]; then
            computer_check $n "set TEMP=C:\\brak&& set TMP=C:\\brak&& " &
        else
            computer_check $n &
        fi
    done
    wait
    for n in 01 02 03 04 05 06 07 08 09 10; do
        status_of=$(cat "$work/status-$n")
        [ "$status_of" = "$([ $n = 07 ] && echo $not_possible_here || echo $passed)" ] ||
            fail "PC-$n: exit code $status_of"
        [ ! -s "$work/out-$n" ] && [ ! -s "$work/err-$n" ] || fail "PC-$n said something though silent: $(cat "$work/out-$n" "$work/err-$n")"
        local saved
        saved=$(cd "$reports" && ls | grep -c "^sprawdz-PC-$n-[0-9]\{8\}-[0-9]\{6\}\(-[0-9]*\)\?\.txt\$" || true)
        [ "$saved" = "$([ $n = 01 ] && echo 2 || echo 1)" ] || fail "PC-$n: $saved reports in $(ls "$reports")"
        grep -qaxF "Komputer: PC-$n"$'\r' "$reports"/sprawdz-PC-$n-*.txt || fail "PC-$n's report does not name it"
    done
    [ "$(cd "$reports" && ls | grep -cv '^sprawdz-PC-[0-9]*-.*\.txt$')" = 0 ] || fail "other files in the folder of reports: $(ls "$reports")"
    [ "$(cd "$package" && ls)" = "$before" ] || fail "the checks left files beside the program"

    # Reports of computers on which the plug-in misbehaved and the package
    # was wrong, made from a real one; one that is no report; one file of
    # another name, which is not read.
    local model
    model=$(ls "$reports"/sprawdz-PC-02-*.txt)
    local code_line
    code_line=$(in_1250 "Kod wyjścia: ")
    LC_ALL=C sed "s/^Komputer: PC-02/Komputer: PC-ZLY/; s/^${code_line}0/${code_line}1/" "$model" \
        >"$reports/sprawdz-PC-ZLY-20240101-000000.txt"
    LC_ALL=C sed "s/^Komputer: PC-02/Komputer: PC-PAKIET/; s/^${code_line}0/${code_line}2/" "$model" \
        >"$reports/sprawdz-PC-PAKIET-20240101-000000.txt"
    printf 'nie raport\r\n' >"$reports/sprawdz-uszkodzony.txt"
    cp "$model" "$reports/notatki.txt"
    local windows minute
    program_path=$program report_option=/zestawienie extra_options=("$to")
    run_once
    exit_code $misbehaves
    long=$(LC_ALL=C awk '{ sub(/\r$/, "") } length($0) > 78 { print length($0) ": " $0 }' "$report")
    [ -z "$long" ] || fail "summary lines longer than 78 characters:"$'\n'"$long"
    has "Komputery: 13; wtyczka działa: 9, nie działa: 1, zły pakiet: 1, bez sprawdzenia: 1, przerwane: 0, raporty nieczytelne: 1."
    has "Pominięto starsze raporty tych samych komputerów: 1."
    # The rows: computer, verdict, and for a report that says it, its
    # minute and its Windows.
    local expected="PC-ZLY|NIE DZIAŁA
PC-PAKIET|ZŁY PAKIET
?|NIECZYTELNY
PC-07|BEZ SPRAWDZENIA"
    for n in 01 02 03 04 05 06 08 09 10; do expected+=$'\n'"PC-$n|działa"; done
    local rows
    rows=$(iconv -f CP1250 -t UTF-8 "$report" | tr -d '\r' | sed -n '/^Komputer  *Wynik/,/^$/p' | tail -n +2 |
        sed 's/^\(\S*\)  *\(NIE DZIAŁA\|ZŁY PAKIET\|NIECZYTELNY\|BEZ SPRAWDZENIA\|działa\) .*/\1|\2/')
    [ "$rows" = "$expected" ] || fail "the summary's rows are:"$'\n'"$rows"$'\n'"not:"$'\n'"$expected"
    # Each report's own Windows: a test that runs sprawdz.exe as another
    # Windows may do so while these run.
    for n in 02 07 10; do
        minute=$(grep -a '^Data sprawdzenia: ' "$reports"/sprawdz-PC-$n-*.txt | cut -c19-34)
        windows=$(flat "$reports"/sprawdz-PC-$n-*.txt | grep -ao 'rodzina \(NT\|9x\) (Windows [^)]*)' |
            sed 's/.*(Windows //; s/)//')
        iconv -f CP1250 -t UTF-8 "$report" | tr -d '\r' | grep -qx "PC-$n  *[A-Za-złŁęĘ ]* $minute  $windows" ||
            fail "PC-$n's row lacks its time $minute and Windows $windows"
    done
    grep -qa '^?  *NIECZYTELNY  *sprawdz-uszkodzony\.txt' "$report" || fail "the unreadable report is not named"
    local summary
    summary=$(ls "$reports"/zestawienie-*.txt)
    cmp -s "$summary" "$report" || fail "the saved summary $summary is not what stdout showed"
    grep -qaF "$to\\$(basename "$summary")" "$errors" || fail "standard error does not name the summary's file"
}

case $case_name in
passes)
    registry_export "$work/registry_before.reg"
    run_once
    registry_export "$work/registry_after.reg"
    [ "$(registry_lines "$work/registry_before.reg" | wc -l)" -gt 1000 ] || fail "the registry did not export"
    passes
    # The version resource, as its UTF-16 strings.
    python3 - "$package/sprawdz.exe" "${package_name#opakzb-}" <<'PYTHON' || fail "sprawdz.exe lacks its version resource"
import sys
data = open(sys.argv[1], "rb").read()
for text in ("VS_VERSION_INFO", "041504B0", "OriginalFilename", "sprawdz.exe", sys.argv[2]):
    if text.encode("utf-16-le") not in data:
        sys.exit("missing: " + text)
PYTHON
    written=$(comm -13 <(registry_lines "$work/registry_before.reg") <(registry_lines "$work/registry_after.reg"))
    [ -z "$written" ] || fail "registry values written during the run:"$'\n'"$written"
    after_the_run ;;
as_windows_98)
    # The 9x family's ANSI functions, end to end.
    key='HKCU\Software\Wine\AppDefaults\sprawdz.exe'
    trap '"$run" reg delete "$key" /f </dev/null >/dev/null 2>&1 || true' EXIT
    "$run" reg add "$key" /v Version /d win98 /f </dev/null >/dev/null 2>&1
    run_once
    has "rodzina 9x (Windows 98)"
    passes
    after_the_run ;;
polish_folder | cyrillic_folder | long_folder)
    # Code page 1252, which spells neither Polish nor Cyrillic letters.
    LANG=C.UTF-8 run_once
    passes
    case $case_name in
    polish_folder | cyrillic_folder) has_path "Program sprawdzający: $(winepath "$package/sprawdz.exe")" ;;
    esac
    LANG=C.UTF-8 after_the_run ;;
damaged_dll)
    # The last byte of the file, in no code: only the checksum tells.
    size=$(stat -c %s "$package/opakzb.dll")
    printf '\x5a' | dd of="$package/opakzb.dll" bs=1 seek=$((size - 1)) conv=notrunc status=none
    report_option=/RAPORT
    run_once
    verdict_package
    has "   USZKODZONY  opakzb.dll"
    has "   poprawny    sprawdz.exe"
    after_the_run ;;
last_digits_changed)
    # Only the last two digits of a checksum: every digit is compared.
    sum=$(cd "$package" && sha256sum CZYTAJ.txt | cut -c1-62)
    last=$(cd "$package" && sha256sum CZYTAJ.txt | cut -c63-64)
    other=$(printf '%02x' $(((16#$last + 1) % 256)))
    sed -i "s/^${sum}${last}  CZYTAJ/${sum}${other}  CZYTAJ/" "$package/SHA256SUMS"
    grep -qa "^${sum}${other}  CZYTAJ" "$package/SHA256SUMS" || fail "the checksum line was not changed"
    run_once
    verdict_package
    has "   USZKODZONY  CZYTAJ.txt"
    has "   poprawny    opakzb.dll"
    after_the_run ;;
unlisted_files)
    for name in opakzb.dll sprawdz.exe instrukcja.html; do
        cp "$package/SHA256SUMS" "$work/SHA256SUMS.original"
        sed -i "/  ${name//./\\.}\r\$/d" "$package/SHA256SUMS"
        run_once
        verdict_package
        lacks "   poprawny    $name"
        has "   Plik SHA256SUMS nie wymienia pliku $name: to nie jest lista tego pakietu."
        after_the_run
        cp "$work/SHA256SUMS.original" "$package/SHA256SUMS"
    done ;;
foreign_file_listed)
    printf 'inny plik\r\n' >"$package/inny.txt"
    before=$(cd "$package" && ls)
    printf '%s  inny.txt\r\n' "$(sha256sum "$package/inny.txt" | cut -d' ' -f1)" >>"$package/SHA256SUMS"
    run_once
    verdict_package
    has "   Plik SHA256SUMS wymienia plik inny.txt, którego w tym pakiecie nie ma"
    after_the_run ;;
nameless_sums_lines)
    # A checksum with no name after it, in each form that a line of
    # sha256sum's could be cut to, is no line of checksums.
    digest=$(cd "$package" && sha256sum CZYTAJ.txt | cut -d' ' -f1)
    cp "$package/SHA256SUMS" "$work/SHA256SUMS.original"
    line=$(($(wc -l <"$package/SHA256SUMS") + 1))
    for ending in "" " " "  " " *"; do
        cp "$work/SHA256SUMS.original" "$package/SHA256SUMS"
        printf '%s%s\r\n' "$digest" "$ending" >>"$package/SHA256SUMS"
        run_once
        verdict_package
        has "   Wiersz $line pliku SHA256SUMS nie jest sumą kontrolną."
        lacks "wymienia plik , którego"
        after_the_run
    done ;;
swapped_dll)
    # Another plug-in, with its checksum in SHA256SUMS made anew: the check
    # knows its own.
    cp "$FAULTY_CELL_DLL" "$package/opakzb.dll"
    replace_sums_line opakzb.dll
    run_once
    verdict_package
    has "   ZMIENIONY   opakzb.dll"
    lacks "   poprawny    opakzb.dll"
    has "   Plik opakzb.dll nie pochodzi z tego pakietu"
    has "$(sha256sum "$FAULTY_CELL_DLL" | cut -d' ' -f1)"
    has "pakiet oczekuje wersji"
    after_the_run ;;
changed_documents)
    # Another support phone number in CZYTAJ.txt, a line put into the page:
    # each with its line of SHA256SUMS made anew, the check knows its own.
    cp "$package/CZYTAJ.txt" "$package/instrukcja.html" "$package/SHA256SUMS" "$work/"
    for name in CZYTAJ.txt instrukcja.html; do
        case $name in
        CZYTAJ.txt) printf 'Pomoc: tel. 22 000 00 00\r\n' >>"$package/$name" ;;
        instrukcja.html) sed -i 's|<body>|<body><p>Zadzwoń pod 22 000 00 00</p>|' "$package/$name" ;;
        esac
        cmp -s "$package/$name" "$work/$name" && fail "$name was not changed"
        replace_sums_line "$name"
        run_once
        verdict_package
        has "   ZMIENIONY   $name"
        lacks "   poprawny    $name"
        has "   Plik $name nie pochodzi z tego pakietu"
        has "$(cd "$package" && sha256sum "$name" | cut -d' ' -f1)"
        has "   poprawny    opakzb.dll"
        after_the_run
        cp "$work/$name" "$work/SHA256SUMS" "$package/"
    done ;;
missing_dll)
    rm "$package/opakzb.dll"
    # A report of an earlier check stays as it is: the new one takes a new name.
    printf 'earlier report\r\n' >"$package/sprawdz-raport.txt"
    before=$(cd "$package" && ls)
    report_name=sprawdz-raport-2.txt
    report_option=-raport
    run_once
    verdict_package
    has "   BRAK        opakzb.dll"
    lacks "Folder tymczasowy"
    after_the_run
    [ "$(cat "$package/sprawdz-raport.txt")" = $'earlier report\r' ] || fail "the earlier report was overwritten" ;;
alone)
    # Double-clicked inside the zip: the program in a folder of its own.
    mkdir "$work/alone"
    mv "$package/sprawdz.exe" "$work/alone/"
    package=$work/alone
    before=$(cd "$package" && ls)
    run_once
    verdict_package
    has "   Brak pliku SHA256SUMS obok programu"
    after_the_run ;;
not_a_plugin)
    run_once
    verdict_misbehaves
    has "   Plik opakzb.dll nie jest tą wtyczką: nie udostępnia funkcji PluginEntry (numer 30001)."
    has "   Pozostałe uruchomienia pominięto."
    after_the_run ;;
not_a_library)
    run_once
    verdict_misbehaves
    has "   Windows nie może załadować pliku opakzb.dll: to nie jest 32-bitowa biblioteka Windows (błąd systemu 193)."
    stopped_at_the_load_error
    after_the_run ;;
missing_library)
    run_once
    verdict_misbehaves
    has "   Windows nie może załadować pliku opakzb.dll: brakuje biblioteki, której ta wtyczka potrzebuje (błąd systemu 126)."
    stopped_at_the_load_error
    after_the_run ;;
faulty_cell)
    run_once
    verdict_misbehaves
    # The README's sample printout, line 3: the fifteenth line of the host's
    # output, after the notice and the heading.
    for mode in $host_fpu_modes; do
        has "   faktura.txt (przykładowa faktura), tryb koprocesora $mode: RÓŻNICA w wierszu 15 wydruku"
    done
    has '      oczekiwano: "  3 Mleko UHT 3,2% 1 l                            48,000/4,00"'
    has '      otrzymano: "  3 Mleko UHT 3,2% 1 l                            48,000/4,01"'
    after_the_run ;;
truncated)
    # The host ends, as if all were well, before the printout's first cell.
    run_once
    verdict_misbehaves
    # The host writes its printout line by line: the thirteenth line of its
    # output, the first cell's, is the one that never comes.
    for mode in $host_fpu_modes; do
        has "   faktura.txt (przykładowa faktura), tryb koprocesora $mode: RÓŻNICA w wierszu 13 wydruku"
    done
    has '      oczekiwano: "  1 Woda mineralna niegazowana 1,5 l              24,000/4,00" otrzymano: (brak wiersza)'
    after_the_run ;;
crash)
    run_once
    verdict_misbehaves
    has "tryb koprocesora $first_mode: wyjątek 0xC0000005 pod adresem 0x"
    flat "$report" | grep -qa 'pod adresem 0x[0-9A-F]\{8\} w opakzb\.dll+0x[0-9A-F]\{8\}' ||
        fail "the crash is not named by module and offset"
    after_the_run ;;
hang)
    run_once
    verdict_misbehaves
    has "tryb koprocesora $first_mode: brak odpowiedzi przez $run_limit s, przerwano"
    has "   Pozostałe uruchomienia pominięto."
    [ "$elapsed" -ge $run_limit ] || fail "a hang was given up after $elapsed s, before the limit of $run_limit s"
    after_the_run ;;
no_temp_folder)
    run_once cmd /c "set TEMP=C:\\missing&& set TMP=C:\\missing&&"
    verdict_not_here
    has "   Nie można utworzyć folderu tymczasowego w C:\\missing\\"
    has "3. Wtyczki opakzb.dll nie uruchomiono"
    has "Ustaw zmienne TEMP i TMP"
    after_the_run ;;
temp_too_long)
    # A temporary folder that the system gives, whose path leaves the host's
    # files no room, and one beyond MAX_PATH, which it does not give: both
    # too long, neither "not given". The limit: MAX_PATH less its end, less
    # the folder's backslash and the 57 characters of the longest name that
    # the check writes there with its own folder's name.
    limit=$((260 - 1 - 1 - 57))
    for length in 230 280; do
        long_temp="C:\\$(printf 't%.0s' $(seq 1 $((length - 3))))"
        run_once cmd /c "set TEMP=$long_temp&& set TMP=$long_temp&&"
        verdict_not_here
        not_run
        has "   Ścieżka folderu tymczasowego ma $((length + 1)) znaków"
        has_path "$long_temp\\"
        has "Ustaw zmienne TEMP i TMP na istniejący folder, w którym można zapisywać pliki, o ścieżce nie dłuższej niż $limit znaków"
        lacks "Przenieś folder pakietu"
        lacks "System nie podaje folderu tymczasowego"
        after_the_run
    done ;;
report_in_temp)
    take_report_names "$package"
    trap 'free_report_names "$package"' EXIT
    before=$(cd "$package" && ls)
    run_once
    passes
    has "Raport zapisano w folderze tymczasowym, bo w folderze programu nie można utworzyć pliku raportu (wszystkie nazwy sprawdz-raport*.txt są zajęte)."
    saved=$(grep -a 'sprawdz-raport' "$errors" | tr -d '\r' | sed 's/.*\\//')
    report_name=$saved
    after_the_run "$temp_root" "C:\\users\\$(basename "$(dirname "$temp_root")")\\Temp" ;;
report_nowhere)
    take_report_names "$package"
    # Names already in the temporary folder stay; only the ones made here go.
    made=$(cd "$temp_root" && for n in sprawdz-raport.txt sprawdz-raport-{2..999}.txt; do [ -e "$n" ] || echo "$n"; done)
    trap 'free_report_names "$package"; (cd "$temp_root" && echo "$made" | xargs rm -f)' EXIT
    (cd "$temp_root" && echo "$made" | xargs touch)
    before=$(cd "$package" && ls)
    run_once
    verdict_not_here
    has "Nie udało się zapisać pliku raportu ani obok programu, ani w folderze tymczasowym."
    has "Skopiuj folder pakietu na dysk, na którym można zapisywać pliki"
    documents_and_modes
    after_the_run "" ;;
leftovers)
    # Folders that earlier checks left, as a check ended at any moment leaves
    # them, each beside one that only looks like it; in a temporary folder of
    # this test's own, which no check of another test sweeps meanwhile.
    marker_text=$(grep -ao 'Folder tymczasowy programu sprawdz.exe: usuwa go ten program.' "$package/sprawdz.exe" | head -1)
    [ -n "$marker_text" ] || fail "the marker's text is not in the program"
    own_temp=$work/temp
    temp_shown=$(winepath "$own_temp")
    in_own_temp=(cmd /c "set TEMP=$temp_shown&& set TMP=$temp_shown&&")
    elsewhere=$work/elsewhere
    marked=(LEFT A001 B002) unmarked=(C003 E005 F006) not_mine=(KEEP D004)
    for name in "${marked[@]}" "${unmarked[@]}" "${not_mine[@]}"; do mkdir -p "$own_temp/sprawdz-0000$name"; done
    mkdir -p "$elsewhere"
    for name in "${marked[@]}"; do printf '%s\r\n' "$marker_text" >"$own_temp/sprawdz-0000$name/sprawdz.znacznik"; done
    (cd "$own_temp" && touch sprawdz-0000LEFT/VELTRA.dll sprawdz-0000LEFT/veltra_host.exe \
        sprawdz-0000C003/veltra_host.exe sprawdz-0000C003/wydruk.txt sprawdz-0000C003/cases.txt \
        sprawdz-0000E005/VELTRA.dll sprawdz-0000KEEP/VELTRA.dll sprawdz-0000D004/veltra_host.exe \
        sprawdz-0000D004/notatki.txt)
    # Killed before its marker was written whole, and ended before its folder went.
    printf '%s' "${marker_text:0:20}" >"$own_temp/sprawdz-0000E005/sprawdz.znacznik"
    printf '%s\r\n' "a look-alike" >"$own_temp/sprawdz-0000KEEP/sprawdz.znacznik"
    # A host left running in its folder, and another program that holds a
    # leftover folder's printout open.
    hosted=$own_temp/sprawdz-0000A001 held=$own_temp/sprawdz-0000B002
    cp "$FIELD_HOST" "$FIELD_VELTRA" "$sample" "$hosted/"
    cp "$HANG_PLUGIN" "$hosted/opakzb.dll"
    (cd "$hosted" && CHECK_RUN_MARK=$work/hosted exec "$run" veltra_host.exe --plugin '.\opakzb.dll' \
        --fpu-mode "$first_mode" "$(basename "$sample")" </dev/null >wydruk.txt 2>&1) &
    (cd "$elsewhere" && exec "$run" "$FILE_HOLDER" "$(winepath "$held")\\wydruk.txt" </dev/null >held.txt 2>&1) &
    holder=$!
    trap 'kill -KILL $(marked_hosts "$work/hosted") $holder 2>/dev/null || true' EXIT
    for _ in $(seq 1 600); do
        hangs "$hosted" && grep -q held "$elsewhere/held.txt" && break
        sleep 0.1
    done
    hangs "$hosted" || fail "the leftover folder's host did not come to hang"
    grep -q held "$elsewhere/held.txt" || fail "the printout was not held: $(cat "$elsewhere/held.txt")"
    rm "$package/opakzb.dll" # no runs needed
    before=$(cd "$package" && ls)
    run_once "${in_own_temp[@]}"
    for name in "${marked[@]}" "${unmarked[@]}"; do
        [ "$name" = B002 ] || [ ! -e "$own_temp/sprawdz-0000$name" ] || fail "the leftover folder sprawdz-0000$name is still there"
    done
    for name in "${not_mine[@]}"; do
        [ "$(ls "$own_temp/sprawdz-0000$name" | wc -l)" -eq 2 ] || fail "sprawdz-0000$name, not the check's, was touched"
    done
    [ -e "$held/sprawdz.znacznik" ] || fail "the folder whose printout stays held lost its marker"
    has_path "Usunięto folder tymczasowy przerwanego wcześniej sprawdzenia: $temp_shown\\sprawdz-0000A001\\"
    has "Najpierw zakończono uruchomione z tego folderu programy próbne: 1."
    has_path "Nie udało się usunąć folderu tymczasowego przerwanego wcześniej sprawdzenia: $temp_shown\\sprawdz-0000B002\\"
    has "Nie można usunąć pliku wydruk.txt (błąd systemu 32)."
    folder=""
    for _ in $(seq 1 100); do [ -z "$(marked_hosts "$work/hosted")" ] && break; sleep 0.1; done
    [ -z "$(marked_hosts "$work/hosted")" ] || fail "the host left in a leftover folder still runs"
    kill -0 $holder 2>/dev/null || fail "a program not in a leftover folder was ended"
    after_the_run
    # Once nothing holds it, the next check removes it.
    kill -KILL $holder
    { wait $holder; } 2>/dev/null || true
    run_once "${in_own_temp[@]}"
    [ ! -e "$held" ] || fail "the folder whose printout was held is still there"
    has_path "Usunięto folder tymczasowy przerwanego wcześniej sprawdzenia: $temp_shown\\sprawdz-0000B002\\"
    after_the_run ;;
interrupt_runs)
    interrupt_run runs ;;
interrupt_hang)
    interrupt_run hang ;;
killed_hang)
    # Killed outright, the check runs no handler: the job ends its host, and
    # the next check removes the folder it left. Once its host hangs, the
    # check is stopped, so that it is killed while its host certainly runs.
    start_marked
    wait_for hang
    kill -STOP $check || fail "the check had ended before it was killed"
    [ -n "$(hosts_of_run "$folder")" ] || fail "no host ran when the check was killed"
    kill -KILL $check
    wait $check || true
    hosts_ended $hosts
    # Unless a check of another test has removed it already, as it may.
    [ ! -e "$folder" ] || [ -e "$folder/sprawdz.znacznik" ] || fail "the killed check's folder $folder lacks its marker"
    [ "$(cd "$package" && ls)" = "$before" ] || fail "the killed check left files beside the program"
    rm "$package/opakzb.dll" # no runs needed for the next check
    before=$(cd "$package" && ls)
    run_once
    [ ! -e "$folder" ] || fail "the next check left the killed one's folder $folder"
    after_the_run ;;
marker_race)
    # A second check looks for leftovers while the first one's host hangs:
    # the first one's marker, held all the while, keeps it from taking that
    # folder for a leftover, and the first check tells the hang as ever.
    start_marked
    wait_for hang
    second=$work/second
    mkdir "$second"
    (cd "$second" && "$cmake" -E tar xf "$zip")
    rm "$second/$package_name/opakzb.dll" # its sweep alone
    (cd "$second" && timeout 110 "$run" "$(winepath "$second/$package_name/sprawdz.exe")" /raport \
        </dev/null >"$second/stdout.bin" 2>&1) || true
    ! grep -qaF "$(basename "$folder")" "$second/stdout.bin" || fail "the second check took the first one's folder"
    [ -e "$folder/sprawdz.znacznik" ] || fail "the first check's folder lost its marker"
    [ -n "$(hosts_of_run "$folder")" ] || fail "the first check's host ended while it hung"
    wait $check || status=$?
    verdict_misbehaves
    has "tryb koprocesora $first_mode: brak odpowiedzi przez $run_limit s, przerwano"
    after_the_run ;;
storm)
    # Whole checks killed outright, and interrupted with Ctrl+C, each at a
    # moment drawn at random from a whole check's length: CHECK_STORM_REPEATS
    # of each (5 unless set; CHECK_STORM_SEED draws the moments again). None
    # leaves a host, one interrupted leaves nothing, and after the next
    # whole check no temporary folder of theirs is left. They run with a
    # temporary folder of their own, so that every folder in it is theirs;
    # the figures go to standard output.
    repeats=${CHECK_STORM_REPEATS:-5}
    RANDOM=${CHECK_STORM_SEED:-$$}
    echo "storm: seed ${CHECK_STORM_SEED:-$$}, $repeats of each"
    storm_temp=$work/temp
    mkdir -p "$storm_temp"
    shown_temp=$(winepath "$storm_temp")
    storm_check() { # a whole check in the background, its launcher in $launcher
        (cd "$work" && CHECK_RUN_MARK=$work exec "$run" cmd /c "set TEMP=$shown_temp&& set TMP=$shown_temp&& \
$(winepath "$package/sprawdz.exe") /raport" </dev/null >"$report" 2>"$errors") &
        launcher=$!
    }
    marked_checks() { marked sprawdz.exe "$work"; }
    now_ms() { date +%s%3N; }
    started=$(now_ms) status=0
    storm_check
    wait $launcher || status=$?
    length_ms=$(($(now_ms) - started))
    exit_code $passed
    rm -f "$package"/sprawdz-raport*.txt
    declare -A hit=([KILL]=0 [INT]=0)
    interrupted_told=0 hosts_left=0
    for round in $(seq 1 "$repeats"); do
        for signal in KILL INT; do
            delay_ms=$((RANDOM * length_ms / 32768))
            folders_before=$(ls "$storm_temp")
            storm_check
            sleep "$((delay_ms / 1000)).$(printf '%03d' $((delay_ms % 1000)))"
            # Not started yet at that moment: as soon as it is.
            pid=""
            for _ in $(seq 1 600); do
                pid=$(marked_checks | head -1)
                [ -z "$pid" ] && kill -0 $launcher 2>/dev/null || break
            done
            if [ -n "$pid" ] && kill -$signal "$pid" 2>/dev/null; then
                hit[$signal]=$((hit[$signal] + 1))
            fi
            for _ in $(seq 1 300); do
                kill -0 $launcher 2>/dev/null || break
                sleep 0.1
            done
            if kill -0 $launcher 2>/dev/null; then
                fail "round $round: a check did not end within 30 s of SIG$signal at $delay_ms ms"
                kill -KILL $(marked_checks) $launcher 2>/dev/null || true
            fi
            wait $launcher || true
            if [ $signal = INT ] && grep -qaF -- "$(in_1250 "Sprawdzenie przerwano")" "$errors"; then
                interrupted_told=$((interrupted_told + 1))
                now=$(cd "$package" && ls)
                [ "$now" = "$before" ] || fail "round $round: an interrupted check left beside the program: $(comm -13 <(echo "$before") <(echo "$now"))"
                made=$(comm -13 <(echo "$folders_before") <(ls "$storm_temp"))
                [ -z "$made" ] || fail "round $round: Ctrl+C at $delay_ms ms left its folder: $made: $(ls "$storm_temp/$made")"
            fi
            for _ in $(seq 1 100); do
                [ -z "$(marked_hosts "$work")" ] && break
                sleep 0.1
            done
            left=$(marked_hosts "$work")
            if [ -n "$left" ]; then
                fail "round $round: SIG$signal at $delay_ms ms left a host running"
                hosts_left=$((hosts_left + 1))
                kill -KILL $left 2>/dev/null || true
            fi
            # A check ended before the signal, or killed as it saved its
            # report, leaves its report: the next one takes the name again.
            rm -f "$package"/sprawdz-raport*.txt
        done
    done
    status=0
    storm_check
    wait $launcher || status=$?
    exit_code $passed
    rm -f "$package"/sprawdz-raport*.txt
    # A check killed inside Wine's CreateProcess, after Wine's server has
    # made the host and before Wine starts its program, leaves that host as
    # an object of the server alone, holding the handles it inherited (the
    # printout among them) until the server ends: no Windows program can list
    # or end it, and no process of this test's runs. On Windows a process is
    # made whole or not at all, and one in the job ends with the check. A
    # folder left so is Wine's own, said on standard error; any other fails.
    held_by_wine_alone() { # folder
        [ -z "$(marked '' "$work")" ] || return 1
        local entry first
        for entry in /proc/[0-9]*; do
            IFS= read -r -d '' first 2>/dev/null <"$entry/cmdline" || continue
            [[ $first == *wineserver* ]] || continue
            ! ls -l "$entry/fd" 2>/dev/null | grep -qF -- "$1/" || return 0
        done
        return 1
    }
    folders_left=0 wine_own=0
    for left in $(find "$storm_temp" -mindepth 1 -maxdepth 1 -name "sprawdz-*"); do
        if held_by_wine_alone "$left"; then
            wine_own=$((wine_own + 1))
            echo "storm: $(basename "$left") is held open by Wine's server for a host it never started: Wine's own" >&2
            rm -rf "$left"
        else
            folders_left=$((folders_left + 1))
            fail "a folder left after the next whole check: $(basename "$left"): $(ls "$left")"
        fi
    done
    echo "storm: a whole check takes $length_ms ms; $repeats kills, ${hit[KILL]} of a running check;" \
        "$repeats Ctrl+C, ${hit[INT]} of a running check, $interrupted_told told as interrupted;" \
        "hosts left $hosts_left, folders left after the next check $folders_left," \
        "and $wine_own held by Wine's server for a host it never started" ;;
windows_versions)
    key='HKCU\Software\Wine\AppDefaults\sprawdz.exe'
    trap '"$run" reg delete "$key" /f </dev/null >/dev/null 2>&1 || true' EXIT
    rm "$package/opakzb.dll" # the facts alone: no runs needed
    before=$(cd "$package" && ls)
    # Every Windows that the report names, each as Wine presents it.
    while read -r version seen; do
        "$run" reg add "$key" /v Version /d "$version" /f </dev/null >/dev/null 2>&1
        run_once
        has "   Windows: $seen"
        after_the_run
    done <<'EOF'
win95 wersja 4.0, rodzina 9x (Windows 95); GetVersion 0xC0000004
win98 wersja 4.10, rodzina 9x (Windows 98); GetVersion 0xC0000A04
winme wersja 4.90, rodzina 9x (Windows Me)
nt40 wersja 4.0, kompilacja 1381, rodzina NT (Windows NT 4.0); GetVersion 0x05650004
win2k wersja 5.0, kompilacja 2195, rodzina NT (Windows 2000)
winxp wersja 5.1, kompilacja 2600, rodzina NT (Windows XP); GetVersion 0x0A280105
win2003 wersja 5.2, kompilacja 3790, rodzina NT (Windows XP x64 albo Server 2003)
vista wersja 6.0, kompilacja 6002, rodzina NT (Windows Vista)
win7 wersja 6.1, kompilacja 7601, rodzina NT (Windows 7)
win8 wersja 6.2, kompilacja 9200, rodzina NT (Windows 8)
win81 wersja 6.3, kompilacja 9600, rodzina NT (Windows 8.1)
win10 wersja 10.0, kompilacja 18362, rodzina NT (Windows 10 albo 11); GetVersion 0x47BA000A
EOF
    ;;
unc_share)
    # Started from a shared folder: every path of the package stays one of
    # that folder, and the report goes beside the program there.
    share_as udzial "$place"
    program_path="\\\\serwer\\udzial\\$package_name\\sprawdz.exe"
    run_once
    passes
    has_path "Program sprawdzający: $program_path"
    after_the_run "$package" "\\\\serwer\\udzial\\$package_name" ;;
report_lost_at_end)
    # The report's folder, given after /raport-do, takes a report when the
    # check starts, and is gone when the check ends: the plug-in printed
    # right, but no report stands anywhere, and that is no pass.
    reports=$work/raporty
    mkdir "$reports"
    TAKEN_REPORT_FOLDER=$(winepath "$reports")
    export TAKEN_REPORT_FOLDER
    extra_options=(/raport-do "$TAKEN_REPORT_FOLDER")
    run_once
    exit_code $not_possible_here
    documents_and_modes
    [ ! -e "$reports" ] || fail "the plug-in did not take the report's folder away"
    has "Nie udało się zapisać pliku raportu ani w folderze podanym po /raport-do, ani w folderze tymczasowym."
    [ "$(tail -1 "$report" | tr -d '\r')" = "$(in_1250 "Kod wyjścia: 3")" ] || fail "the report does not end with exit code 3"
    after_the_run "" ;;
unc_as_windows_98)
    # The 9x family's ANSI functions with a shared folder: the program there,
    # its report into a shared folder of reports, and their summary.
    share_as udzial98 "$work"
    key='HKCU\Software\Wine\AppDefaults\sprawdz.exe'
    trap '"$run" reg delete "$key" /f </dev/null >/dev/null 2>&1 || true; rm -f "$share_link"' EXIT
    "$run" reg add "$key" /v Version /d win98 /f </dev/null >/dev/null 2>&1
    mkdir "$work/raporty"
    reports="\\\\serwer\\udzial98\\raporty"
    program_path="\\\\serwer\\udzial98\\$package_name\\sprawdz.exe"
    extra_options=(/raport-do "$reports")
    run_once
    has "rodzina 9x (Windows 98)"
    passes
    has_path "Program sprawdzający: $program_path"
    report_name=$(cd "$work/raporty" && ls)
    [[ $report_name =~ ^sprawdz-[^-]+-[0-9]{8}-[0-9]{6}\.txt$ ]] || fail "the report is named '$report_name'"
    cp "$work/raporty/$report_name" "$work/saved_report"
    after_the_run "$work/raporty" "$reports"
    cp "$work/saved_report" "$work/raporty/$report_name"
    report_option=/zestawienie extra_options=("$reports")
    run_once
    exit_code $passed
    [ "$(grep -ac '  działa  ' <(iconv -f CP1250 -t UTF-8 "$report"))" = 1 ] || fail "the summary has no one line of a pass"
    has "  98"
    no_window "$errors" ;;
many_computers)
    many_computers ;;
*) echo "unknown case $case_name" >&2; exit 2 ;;
esac

if [ ${#failures[@]} -gt 0 ]; then
    printf '%s\n' "${failures[@]}" >&2
    echo "--- exit code $status; the report (as UTF-8) ---" >&2
    iconv -f CP1250 -t UTF-8 "$report" >&2 || true
    echo "--- standard error ---" >&2
    iconv -f CP1250 -t UTF-8 "$errors" >&2 || true
    exit 1
fi
