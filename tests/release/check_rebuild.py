#!/usr/bin/env python3
"""Builds the release package a second time, from a copy of the source in
another folder into another build tree, later than the first, and holds
the DLL and the zip to the first build's bytes. Neither build's package may
carry a path of the folders it was built in.

    check_rebuild.py --source <source tree> --build <first build tree> --work <scratch folder>
        --zip opakzb-<version>.zip --build-type Release --wine-prefix <prefix> --cmake cmake
        [--setting NAME=VALUE]...

The second build gets the settings of the first (its support contact, its
signing certificate), each given as --setting: a build made with settings
compares only with one made with the same.

The copy holds the files git knows or would add, as they stand in the working
tree, and no history: it is given the time of the first zip's entries, which
a clone would read from its last commit. The second build shares the first
one's Wine prefix, which saves making a new one.
"""

import argparse
import calendar
import os
import shutil
import subprocess
import sys
import zipfile

from second_build import configure, run, settings_option


def path_forms(path):
    """A folder as it may stand in a file: as it is, as Wine shows it to a
    Windows program, and either of them in UTF-16."""
    windows = "Z:" + path.replace("/", "\\")
    forms = []
    for text in (path, windows):
        forms += [text.encode("utf-8"), text.encode("utf-16-le")]
    return forms


def main():
    options = argparse.ArgumentParser()
    for option in ("cmake", "source", "build", "work", "zip", "build-type", "wine-prefix"):
        options.add_argument("--" + option, required=True)
    settings_option(options)
    given = options.parse_args()
    source, first = os.path.realpath(given.source), os.path.realpath(given.build)
    work = os.path.realpath(given.work)
    copy, second = os.path.join(work, "source-copy"), os.path.join(work, "second-build")
    log = os.path.join(work, "rebuild.log")

    shutil.rmtree(work, ignore_errors=True)
    os.makedirs(copy)
    listed = subprocess.run(["git", "-C", source, "ls-files", "-z", "--cached", "--others", "--exclude-standard"],
                            stdin=subprocess.DEVNULL, capture_output=True, check=True, timeout=60).stdout
    for name in sorted(set(listed.decode().split("\0")) - {""}):
        origin = os.path.join(source, name)
        if os.path.isfile(origin):
            os.makedirs(os.path.dirname(os.path.join(copy, name)), exist_ok=True)
            shutil.copy2(origin, os.path.join(copy, name))

    first_zip = os.path.join(first, given.zip)
    with zipfile.ZipFile(first_zip) as package:
        stamp = calendar.timegm(package.infolist()[0].date_time + (0, 0, 0))
    run(configure(given.cmake, copy, second, given.build_type, given.wine_prefix, given.setting,
                  ["-DRELEASE_TIME=%d" % stamp]), log, 240)
    run([given.cmake, "--build", second, "--target", "release"], log, 400)

    failures = []
    for name in ("opakzb.dll", given.zip):
        with open(os.path.join(first, name), "rb") as a, open(os.path.join(second, name), "rb") as b:
            if a.read() != b.read():
                failures.append("%s differs between %s and %s" % (name, first, second))
    folders = [source, first, copy, second]
    for tree in (first, second):
        with zipfile.ZipFile(os.path.join(tree, given.zip)) as package:
            for entry in package.infolist():
                data = package.read(entry)
                for folder in folders:
                    if any(form in data for form in path_forms(folder)):
                        failures.append("%s in %s names the folder %s" % (entry.filename, tree, folder))
    for text in failures:
        print("FAILED: " + text)
    if failures:
        return 1
    print("%s and opakzb.dll built again in %s: the same bytes, no build folder in them" % (given.zip, second))
    shutil.rmtree(work, ignore_errors=True)
    return 0


if __name__ == "__main__":
    sys.exit(main())
