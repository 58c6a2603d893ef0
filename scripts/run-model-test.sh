#!/usr/bin/env bash
# Runs the model-based test of the real plug-in in the stand-in host for as
# long as asked: the kept regression cases, then random sequences.
#   bash scripts/run-model-test.sh SECONDS [SEED]
# A failure is reported with its seed and shrunk; the shrunk sequence is
# printed in the form of tests/model/regressions.txt, where it is to be kept.
set -euo pipefail
source "$(dirname "$0")/common.sh"

seconds=${1:?usage: run-model-test.sh SECONDS [SEED]}
seed_option=()
if [ $# -ge 2 ]; then
    seed_option=(--seed "$2")
fi

prepare_and_start_wine
cd "$build/tests/model"
"$build/wine-run" ./print_model_test.exe --seconds "$seconds" "${seed_option[@]}" \
    --regressions "$top/tests/model/regressions.txt" \
    --found "$build/tests/model/found-regressions.txt" </dev/null
