#!/usr/bin/env bash
# After an intended change of what the plug-in prints: builds, rewrites every
# stored expected output from the build (the printouts in check/cases and
# tests/standin, the README's sample printout), and shows the diff of what
# it rewrote. Read that diff before committing it: the stored files are
# hand-checked, and this command takes in whatever the build prints.
set -euo pipefail
source "$(dirname "$0")/common.sh"

prepare_and_start_wine --for-tests
# The working tree as it stands before, as a commit of no branch, to show
# what the update alone changed.
before=$(git -C "$top" stash create 2>/dev/null) || before=""
before=${before:-HEAD}
# One at a time: the sample invoice's printout is the expected file of more
# than one of these tests.
UPDATE_EXPECTED=1 ctest --test-dir "$build" -L stored_expected -j1 --output-on-failure ||
    echo "Some outputs could not be taken in (above): a run that failed, or x87 modes that print otherwise." >&2
# The package carries the expected printouts: built again with them.
build_project
cd "$top"
git --no-pager diff --stat "$before"
git --no-pager diff "$before"
echo
echo "The diff above is what the build prints now: read it line by line before committing it."
