#!/usr/bin/env python3
"""The rule for a failure that is Wine's own (tests/run_gtest_under_wine.py),
against stand-in programs: only a run that printed the passing summary, no
failure of its own, and then died of a signal is run once more, and recorded."""

import json
import os
import subprocess
import sys
import tempfile

WRAPPER = sys.argv[1]
SUMMARY = "[==========] 1 test from 1 test suite ran. (0 ms total)\n[  PASSED  ] 1 test.\n"
OWN_FAILURE = "[  FAILED  ] Suite.Case\n"

# (case, what the first run prints, how it ends, runs expected, status expected)
CASES = [
    ("passes", SUMMARY, "exit 0", 1, 0),
    ("dies after passing", SUMMARY, "kill -SEGV $$", 2, 0),
    ("dies after passing, and again", SUMMARY, "kill -SEGV $$", 2, 139),
    ("dies after its own failure", SUMMARY + OWN_FAILURE, "kill -SEGV $$", 1, 139),
    ("dies before the summary", "[ RUN      ] Suite.Case\n", "kill -SEGV $$", 1, 139),
    ("fails by status after passing", SUMMARY, "exit 1", 1, 1),
]

failures = []
for case, printed, ending, runs_expected, status_expected in CASES:
    with tempfile.TemporaryDirectory() as folder:
        counter, reruns = os.path.join(folder, "runs"), os.path.join(folder, "reruns.jsonl")
        # Ends as told on the first run; the second run of "dies after
        # passing" passes, the others end alike.
        again = "exit 0" if case == "dies after passing" else ending
        program = os.path.join(folder, "program.sh")
        with open(program, "w") as script:
            script.write(f'echo run >> "{counter}"\nprintf "%s" "{printed}"\n'
                         f'if [ "$(wc -l < "{counter}")" -eq 1 ]; then {ending}; else {again}; fi\n')
        finished = subprocess.run([sys.executable, WRAPPER, reruns, "sh", program, "--gtest_filter=Suite.Case"],
                                  capture_output=True, text=True)
        with open(counter) as runs_file:
            runs = len(runs_file.readlines())
        recorded = []
        if os.path.exists(reruns):
            with open(reruns) as records:
                recorded = [json.loads(line) for line in records]
        if runs != runs_expected or finished.returncode != status_expected:
            failures.append(f"{case}: {runs} runs, status {finished.returncode}; "
                            f"expected {runs_expected} runs, status {status_expected}")
        if len(recorded) != runs_expected - 1:
            failures.append(f"{case}: {len(recorded)} reruns recorded, expected {runs_expected - 1}")
        for entry in recorded:
            if entry["output"] != printed or entry["signal"] != 11 or entry["arguments"][-1] != "--gtest_filter=Suite.Case":
                failures.append(f"{case}: the record does not hold the failed run: {entry}")
        if printed not in finished.stdout:
            failures.append(f"{case}: the program's output was not passed through:\n{finished.stdout}")

print("\n".join(failures) or "every case as expected")
sys.exit(1 if failures else 0)
