#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test.
set -euo pipefail
source "$(dirname "$0")/common.sh"

prepare_and_start_wine --for-tests
# Wine 8 now and then crashes a process in its own exit path after every test
# in it has passed (about one process in several hundred, under parallel
# load): a test that fails is run again, up to three times in all, so that
# only failures that repeat count.
ctest --test-dir "$build" --output-on-failure -j "$(nproc)" --repeat until-pass:3 </dev/null
# The input routines, built natively and fuzzed for a bounded time.
bash "$top/fuzz/run.sh"
