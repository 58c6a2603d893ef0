#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test.
set -euo pipefail
source "$(dirname "$0")/common.sh"

prepare_and_start_wine --for-tests
# A failing test fails the run, unless its failure is Wine's own; the tests
# that were run again for that are listed, with their failed run's output, at
# the very end, where no one can miss them (scripts/run_tests.py).
reruns=$build/test-reruns.txt
rm -f "$reruns"
list_reruns() {
    if [ -s "$reruns" ]; then
        echo
        echo "Tests run again after Wine failed them once they had passed:"
        cat "$reruns"
    fi
}
trap 'list_reruns; stop_wineserver' EXIT
python3 "$top/scripts/run_tests.py" "$build" "$(nproc)" "$reruns"
# The input routines, built natively and fuzzed for a bounded time.
bash "$top/fuzz/run.sh"
