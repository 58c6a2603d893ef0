#!/usr/bin/env bash
# Builds the plug-in's pure routines and the stand-in's code page conversions
# natively with libFuzzer, ASan and UBSan, writes the seed corpus, and fuzzes
# every target for a bounded time, as many at once as there are cores. Each
# run starts from the seeds, the regression inputs in fuzz/regressions/<target>/
# and what earlier runs in this build tree found worth keeping. Quiet on
# success; fails on any finding.
#
#   bash fuzz/run.sh [--stats] [seconds per target, default 20]
#
# --stats prints, per target, the inputs tried and executions per second.
# A finding is kept as build/fuzz/findings/<target>-crash-<hash>; once it is
# mended, copy it into fuzz/regressions/<target>/ so that every run tries it.
set -euo pipefail
source "$(dirname "$0")/../scripts/common.sh"

stats=0
if [ "${1:-}" = "--stats" ]; then
    stats=1
    shift
fi
seconds=${1:-20}

"$top/scripts/setup.sh"
out=$build/fuzz
mkdir -p "$out"
cmake -S "$top/fuzz" -B "$out" -G Ninja -DCMAKE_BUILD_TYPE=None \
    -DCMAKE_CXX_COMPILER=/usr/lib/llvm-19/bin/clang++ >"$out/configure.log" 2>&1 ||
    { cat "$out/configure.log" >&2; exit 1; }
cmake --build "$out" >"$out/build.log" 2>&1 || { cat "$out/build.log" >&2; exit 1; }

rm -rf "$out/seeds"
"$out/fuzz_seeds" "$out/seeds"

# Each target with the longest input worth trying, as fuzz/targets.txt lists them.
targets=()
while read -r name max_len; do
    targets+=("$name $max_len")
done < <(grep '^[a-z]' "$top/fuzz/targets.txt")
mkdir -p "$out/logs" "$out/findings"
rm -f "$out/logs/"*.log

run_target() {
    local name=$1 max_len=$2
    local corpus=$out/corpus/$name
    local inputs=("$corpus" "$out/seeds/$name")
    mkdir -p "$corpus"
    [ -d "$top/fuzz/regressions/$name" ] && inputs+=("$top/fuzz/regressions/$name")
    local dictionary=()
    [ -f "$top/fuzz/${name%_fuzz}.dict" ] && dictionary=(-dict="$top/fuzz/${name%_fuzz}.dict")
    "$out/$name" -max_total_time="$seconds" -max_len="$max_len" -timeout=10 -rss_limit_mb=2048 \
        -print_final_stats=1 -artifact_prefix="$out/findings/$name-" \
        "${dictionary[@]}" "${inputs[@]}" </dev/null >"$out/logs/$name.log" 2>&1
}

jobs=$(nproc)
failed=()
declare -A pid_of
for entry in "${targets[@]}"; do
    read -r name max_len <<<"$entry"
    while [ "$(jobs -rp | wc -l)" -ge "$jobs" ]; do
        wait -n || true
    done
    run_target "$name" "$max_len" &
    pid_of[$name]=$!
done
for entry in "${targets[@]}"; do
    read -r name _ <<<"$entry"
    wait "${pid_of[$name]}" || failed+=("$name")
done

for entry in "${targets[@]}"; do
    read -r name _ <<<"$entry"
    log=$out/logs/$name.log
    runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -n 1)
    speed=$(sed -n 's/^stat::average_exec_per_sec: *//p' "$log" | tail -n 1)
    corpus=$(find "$out/corpus/$name" -type f | wc -l)
    printf '%-18s %12s inputs %9s/s  corpus %5s\n' "$name" "${runs:-?}" "${speed:-?}" "$corpus"
done >"$out/summary.txt"
[ "$stats" -eq 1 ] && cat "$out/summary.txt"

if [ ${#failed[@]} -gt 0 ]; then
    for name in "${failed[@]}"; do
        echo "fuzz: $name found a fault; the end of $out/logs/$name.log:" >&2
        tail -n 40 "$out/logs/$name.log" >&2
    done
    echo "fuzz: the inputs are in $out/findings/; once mended, copy each into fuzz/regressions/<target>/" >&2
    exit 1
fi
