#!/usr/bin/env bash
# Installs what is missing, builds everything, and prints the sample sales
# document through the plug-in in the stand-in host. Extra arguments go to the
# host (for example --help).
set -euo pipefail
source "$(dirname "$0")/common.sh"

"$top/scripts/setup.sh"
build_project
ensure_wine_prefix
document=${DOCUMENT:-$top/examples/faktura.txt}
exec wine "$build/standin/veltra_host.exe" --plugin "$build/opakzb.dll" "$@" "$document"
