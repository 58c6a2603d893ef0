#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test.
set -euo pipefail
source "$(dirname "$0")/common.sh"

prepare_and_start_wine --for-tests
# A failing test fails the run, unless its failure is Wine's own; the tests
# that were run again for that are listed, with their failed run's output, at
# the very end, where no one can miss them (scripts/run_tests.py).
reruns=$build/test-reruns.txt
vendor_reruns=$build/test-reruns-with-contact.txt
rm -f "$reruns" "$vendor_reruns"
list_reruns() {
    if [ -s "$reruns" ] || [ -s "$vendor_reruns" ]; then
        echo
        echo "Tests run again after Wine failed them once they had passed:"
        cat "$reruns" "$vendor_reruns" 2>/dev/null || true
    fi
}
trap 'list_reruns; stop_wineserver' EXIT
python3 "$top/scripts/run_tests.py" "$build" "$(nproc)" "$reruns"
# A vendor's build, tested as it ships: the release tests, and the check of
# a good and of a misbehaving plug-in, whose advice names the contact, once
# more in a tree of their own configured with a support contact (in the
# same Wine prefix).
vendor_build=$build/with-contact
vendor_contact="Serwis Przykład sp. z o.o., tel. 22 100 00 00, serwis@przyklad.invalid"
build_project "$vendor_build" "-DSUPPORT_CONTACT=$vendor_contact" "-DWINE_PREFIX=$WINEPREFIX"
python3 "$top/scripts/run_tests.py" "$vendor_build" "$(nproc)" "$vendor_reruns" \
    '^(Release\.|VersionResource\.|UserGuide\.|Check\.PackageAsBuiltPasses$|Check\.DifferentCellShowsItsLine$)'
# The input routines, built natively and fuzzed for a bounded time.
bash "$top/fuzz/run.sh"
