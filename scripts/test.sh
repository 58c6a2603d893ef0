#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test.
set -euo pipefail
source "$(dirname "$0")/common.sh"

prepare_and_start_wine
ctest --test-dir "$build" --output-on-failure -j "$(nproc)" </dev/null
