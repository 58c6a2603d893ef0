#!/usr/bin/env python3
"""Runs every test of a build tree once, and lists what Wine failed.

A failing test fails the run. The one exception is Wine's own failure of a
GoogleTest program, which tests/run_gtest_under_wine.py (the programs'
command, for ctest too) runs once more and records in the build tree's
wine-test-reruns.jsonl. This lists each such test, with the output of its
failed run, in the report file; test.sh prints that at the end of its output.

    run_tests.py <build tree> <jobs> <report file> [<regular expression of the tests to run>]
"""

import json
import os
import subprocess
import sys

RERUNS_FILE = "wine-test-reruns.jsonl"  # tests/CMakeLists.txt names it


def run_ctest(build, jobs, selection=None):
    command = ["ctest", "--test-dir", build, "--output-on-failure", "-j", str(jobs)]
    if selection:
        command += ["-R", selection]
    return subprocess.run(command, stdin=subprocess.DEVNULL).returncode


def listed_tests(build, selection):
    """Each test of the build tree (of those selected), by name, with its
    command and its properties by name."""
    listing = subprocess.run(["ctest", "--test-dir", build, "--show-only=json-v1"]
                             + (["-R", selection] if selection else []),
                             capture_output=True, text=True, check=True, stdin=subprocess.DEVNULL)
    return {test["name"]: (test.get("command", []),
                           {item["name"]: item["value"] for item in test.get("properties", [])})
            for test in json.loads(listing.stdout)["tests"]}


def rerun_report(reruns_file, tests):
    """Each recorded rerun, under the name of the test whose command it was."""
    names = {tuple(command[1:]): name for name, (command, _) in tests.items()}
    report = []
    if os.path.exists(reruns_file):
        with open(reruns_file, encoding="utf-8") as reruns:
            for line in reruns:
                entry = json.loads(line)
                name = names.get(tuple(entry["arguments"]), " ".join(entry["arguments"][2:]))
                report.append(f"=== {name}: run again after this run died of signal {entry['signal']} ===\n"
                              f"{entry['output'].rstrip()}\n")
    return "".join(report)


def main():
    build, jobs, report_file = os.path.abspath(sys.argv[1]), int(sys.argv[2]), sys.argv[3]
    selection = sys.argv[4] if len(sys.argv) > 4 else None
    tests = listed_tests(build, selection)
    unlimited = sorted(name for name, (_, properties) in tests.items() if "TIMEOUT" not in properties)
    if unlimited:
        print("These tests have no time limit (TIMEOUT), so a hang would stall the run: " + ", ".join(unlimited))
        return 1
    reruns_file = os.path.join(build, RERUNS_FILE)
    if os.path.exists(reruns_file):
        os.remove(reruns_file)
    status = run_ctest(build, jobs, selection)
    with open(report_file, "w", encoding="utf-8") as report:
        report.write(rerun_report(reruns_file, tests))
    return status


if __name__ == "__main__":
    sys.exit(main())
