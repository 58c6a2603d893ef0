#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test.
set -euo pipefail
source "$(dirname "$0")/common.sh"

"$top/scripts/setup.sh"
build_project
ensure_wine_prefix
start_wineserver
trap stop_wineserver EXIT
ctest --test-dir "$build" --output-on-failure -j "$(nproc)" </dev/null
