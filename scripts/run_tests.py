#!/usr/bin/env python3
"""Runs every test of a build tree once, and again only what Wine failed.

Wine 8 now and then crashes a process in its own exit path after every test
in it has passed (about one process in several hundred, under parallel
load). Such a failure, and only such, is run again, up to three runs in all:
the test printed GoogleTest's passing summary and no failure of its own, and
was not ended for its time limit. Any other failure fails the run at once,
because a rerun would hide a real flake of the plug-in (uninitialised memory,
an order-dependent fault). Tests labelled never_rerun are never run again:
their failure is a finding.

    run_tests.py <build tree> <jobs> <report file> [<regular expression of the tests to run>]

The report file lists each test that was run again, with the output of the
run that failed; test.sh prints it at the end of its output.
"""

import json
import os
import re
import subprocess
import sys
import xml.etree.ElementTree as ElementTree

RUNS_IN_ALL = 3
NEVER_RERUN_LABEL = "never_rerun"
PASSING_SUMMARY = re.compile(r"^\[  PASSED  \] \d+ tests?\.", re.MULTILINE)
OWN_FAILURE = re.compile(r"^\[  FAILED  \]", re.MULTILINE)
# ctest's line for a finished test: "  5/177 Test  #5: Name .....***Timeout  1.01 sec"
RESULT_LINE = re.compile(r"^\s*\d+/\d+ Test\s+#\d+: (\S+) \.*\s*(\S.*?)\s+[\d.]+ sec$")


def run_ctest(build, jobs, junit, names=None, selection=None):
    """Runs ctest, passing its output through; returns each failed test's
    result word and output."""
    command = ["ctest", "--test-dir", build, "--output-on-failure", "-j", str(jobs),
               "--output-junit", junit]
    if selection:
        command += ["-R", selection]
    if names:
        command += ["-R", "^(" + "|".join(re.escape(name) for name in names) + ")$"]
    results = {}
    with subprocess.Popen(command, stdout=subprocess.PIPE, stderr=subprocess.STDOUT,
                          stdin=subprocess.DEVNULL, text=True, errors="replace") as ctest:
        for line in ctest.stdout:
            sys.stdout.write(line)
            sys.stdout.flush()
            match = RESULT_LINE.match(line.rstrip("\n"))
            if match:
                results[match.group(1)] = match.group(2)
    if not os.path.exists(junit):
        return ctest.returncode or 1, {}  # ctest stopped before running the tests
    outputs = {}
    for case in ElementTree.parse(junit).getroot().iter("testcase"):
        if case.get("status") == "fail":
            outputs[case.get("name")] = case.findtext("system-out") or ""
    failed = {name: (results.get(name, "***Failed"), output) for name, output in outputs.items()}
    return ctest.returncode, failed


def listed_tests(build, selection):
    """Each test of the build tree (of those selected), by name, with its
    properties by name."""
    listing = subprocess.run(["ctest", "--test-dir", build, "--show-only=json-v1"]
                             + (["-R", selection] if selection else []),
                             capture_output=True, text=True, check=True, stdin=subprocess.DEVNULL)
    return {test["name"]: {item["name"]: item["value"] for item in test.get("properties", [])}
            for test in json.loads(listing.stdout)["tests"]}


def failed_in_wine_only(result, output):
    return (not result.startswith("***Timeout") and PASSING_SUMMARY.search(output) is not None
            and OWN_FAILURE.search(output) is None)


def main():
    build, jobs, report_file = os.path.abspath(sys.argv[1]), int(sys.argv[2]), sys.argv[3]
    selection = sys.argv[4] if len(sys.argv) > 4 else None
    rerun_report = []
    tests = listed_tests(build, selection)
    unlimited = sorted(name for name, properties in tests.items() if "TIMEOUT" not in properties)
    if unlimited:
        print("These tests have no time limit (TIMEOUT), so a hang would stall the run: " + ", ".join(unlimited))
        return 1
    status, failed = run_ctest(build, jobs, f"{build}/test-results.xml", selection=selection)
    if status != 0 and not failed:
        return status  # ctest itself failed (a test list that could not be read)
    kept = {name for name, properties in tests.items() if NEVER_RERUN_LABEL in properties.get("LABELS", [])}
    for attempt in range(2, RUNS_IN_ALL + 1):
        if not failed:
            break
        findings = [f"{name} ({result})" for name, (result, output) in sorted(failed.items())
                    if name in kept or not failed_in_wine_only(result, output)]
        if findings:
            print("\nFailed, and not in a way that is Wine's own, so not run again: " + ", ".join(findings))
            write_report(report_file, rerun_report)
            return 1
        for name, (result, output) in sorted(failed.items()):
            rerun_report.append((name, attempt, output))
        print(f"\nRun {attempt} of {RUNS_IN_ALL} of the tests that Wine failed after they passed: "
              + ", ".join(sorted(failed)))
        status, failed = run_ctest(build, jobs, f"{build}/test-results-{attempt}.xml", sorted(failed))
    write_report(report_file, rerun_report)
    return 1 if failed else 0


def write_report(report_file, rerun_report):
    with open(report_file, "w", encoding="utf-8") as report:
        for name, attempt, output in rerun_report:
            report.write(f"=== {name}: run {attempt} after this failed run ===\n{output.rstrip()}\n")


if __name__ == "__main__":
    sys.exit(main())
