#!/usr/bin/env python3
"""Runs a GoogleTest program under Wine, and once more only when Wine failed it.

    run_gtest_under_wine.py <reruns file> <command...>

Wine 8 now and then dies of a signal in its own exit path after every test
in the process has passed (about one process in two hundred under parallel
load): it tears the process down while another thread, GoogleTest's watcher
of its per-thread values, is still blocked in a call to the Wine server.
Such a run, and only such, is run once more: the program printed
GoogleTest's passing summary and no failure of its own, and then was ended by
a signal. Any other failure stands, because a second run would hide a real
flake of the plug-in (uninitialised memory, an order-dependent fault); a run
ended for its time limit is ended by ctest, with this script.

The failed run is appended to the reruns file, with the arguments of this
script, so that whoever runs the tests sees it (scripts/run_tests.py lists
each at the end of its output).
"""

import fcntl
import json
import re
import subprocess
import sys

PASSING_SUMMARY = re.compile(r"^\[  PASSED  \] \d+ tests?\.", re.MULTILINE)
OWN_FAILURE = re.compile(r"^\[  FAILED  \]", re.MULTILINE)


def run(command):
    finished = subprocess.run(command, stdout=subprocess.PIPE, stderr=subprocess.STDOUT)
    sys.stdout.buffer.write(finished.stdout)
    sys.stdout.buffer.flush()
    return finished.returncode, finished.stdout.decode("utf-8", errors="replace")


def failed_in_wine_only(status, output):
    return status < 0 and PASSING_SUMMARY.search(output) is not None and OWN_FAILURE.search(output) is None


def record(reruns_file, status, output):
    entry = json.dumps({"arguments": sys.argv, "signal": -status, "output": output}, ensure_ascii=False)
    with open(reruns_file, "a", encoding="utf-8") as reruns:
        fcntl.flock(reruns, fcntl.LOCK_EX)
        reruns.write(entry + "\n")


def main():
    reruns_file, command = sys.argv[1], sys.argv[2:]
    status, output = run(command)
    if failed_in_wine_only(status, output):
        record(reruns_file, status, output)
        print(f"\n(the run above died of signal {-status} after passing: Wine's own failure; run once more)",
              flush=True)
        status, output = run(command)
    return 128 - status if status < 0 else status


if __name__ == "__main__":
    sys.exit(main())
