#!/usr/bin/env bash
# Installs what is missing, builds everything, and runs the print benchmark
# under Wine: documents of 100 to 100,000 lines printed through the
# plug-in in the stand-in host. It reports figures; it passes or fails nothing.
set -euo pipefail
source "$(dirname "$0")/common.sh"

prepare_and_start_wine
cd "$build/bench"
wine ./print_benchmark.exe </dev/null
