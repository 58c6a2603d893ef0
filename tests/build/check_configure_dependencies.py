#!/usr/bin/env python3
"""Holds a plain `cmake --build` to making the DLL anew after an edit of what
its texts are made from: a text written in UTF-8 (print/print_texts.h.in)
and the table of code pages (cmake/code_pages.txt), both read when the build
is configured. In a copy of the source, built into a scratch tree, each edit
is followed by `cmake --build` alone, as a developer runs it, and the DLL
must then carry the text's new bytes.

    check_configure_dependencies.py --cmake cmake --source <source tree> --work <scratch folder>
        --build-type Release --wine-prefix <prefix> --jobs <compilers at a time>
"""

import argparse
import os
import re
import shutil
import sys

# The release tests' second build, shared.
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "release"))
from second_build import configure, copy_source, run  # noqa: E402

# A text of the test's own in place of the column header, and its bytes in
# the host's code page, Mazovia: 0x92 is 'ł', 0xA2 'ó'.
TRIAL_TEXT = "Nagłówek próbny"
TRIAL_BYTES = b"Nag\x92\xa2wek pr\xa2bny"
# The same text once the table gives 'ł' the byte of 'ą' (0x86) and 'ą' that of 'ł'.
SWAPPED_BYTES = b"Nag\x86\xa2wek pr\xa2bny"
HEADER_LINE = re.compile(r'(QuantityPackHeader\[\] = ")[^"]*(")')


def edit(path, change):
    with open(path, encoding="utf-8") as f:
        before = f.read()
    after = change(before)
    if after == before:
        raise SystemExit("FAILED: the edit of %s changed nothing: the test no longer matches the file" % path)
    with open(path, "w", encoding="utf-8") as f:
        f.write(after)


def swap_mazovia(table, first, second):
    """The table with the Mazovia characters of two bytes swapped."""
    row = re.compile(r"^(0x[0-9A-F]{2}) (\S+) ", re.MULTILINE)
    mazovia = dict(row.findall(table))
    other = {first: second, second: first}
    return row.sub(lambda m: "%s %s " % (m[1], mazovia[other.get(m[1], m[1])]), table)


def main():
    options = argparse.ArgumentParser()
    for option in ("cmake", "source", "work", "build-type", "wine-prefix", "jobs"):
        options.add_argument("--" + option, required=True)
    given = options.parse_args()
    work = os.path.realpath(given.work)
    copy, build = os.path.join(work, "source-copy"), os.path.join(work, "build")
    log = os.path.join(work, "build.log")
    shutil.rmtree(work, ignore_errors=True)
    os.makedirs(copy)
    copy_source(given.source, copy)
    run(configure(given.cmake, copy, build, given.build_type, given.wine_prefix, []), log, 240)
    dll = os.path.join(build, "opakzb.dll")
    failures = []
    steps = [
        ("print/print_texts.h.in", lambda text: HEADER_LINE.sub(r"\g<1>%s\g<2>" % TRIAL_TEXT, text), TRIAL_BYTES),
        ("cmake/code_pages.txt", lambda table: swap_mazovia(table, "0x86", "0x92"), SWAPPED_BYTES),
    ]
    # As many compilers at a time as the test was given: it runs beside the others.
    build_dll = [given.cmake, "--build", build, "--target", "opakzb", "--parallel", given.jobs]
    run(build_dll, log, 400)
    for name, change, expected in steps:
        edit(os.path.join(copy, name), change)
        run(build_dll, log, 400)
        with open(dll, "rb") as f:
            if expected not in f.read():
                failures.append("after an edit of %s, `cmake --build` left opakzb.dll without the bytes %r"
                                % (name, expected))
    for text in failures:
        print("FAILED: " + text)
    if failures:
        print("(the build's log: %s)" % log)
        return 1
    print("each edit made opakzb.dll anew with its bytes, through `cmake --build` alone")
    shutil.rmtree(work, ignore_errors=True)
    return 0


if __name__ == "__main__":
    sys.exit(main())
