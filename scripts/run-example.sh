#!/usr/bin/env bash
# Installs what is missing, builds everything, and prints the sample sales
# document through the plug-in in the stand-in host. Extra arguments go to the
# host (for example --help, --info-flag 1, --reset-settings).
set -euo pipefail
source "$(dirname "$0")/common.sh"

prepare_and_start_wine
document=${DOCUMENT:-$top/examples/faktura.txt}
wine "$build/standin/veltra_host.exe" --plugin "$build/opakzb.dll" \
    --settings "$build/veltra.ini" "$@" "$document"
