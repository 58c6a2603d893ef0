"""What the tests that build a second time share (the release tests, and
tests/build/): a copy of the source, the configure line that gives the
second tree the settings of the build under test, and a step that keeps its
output in a log and shows its end when it fails."""

import os
import shutil
import subprocess
import sys


def copy_source(source, copy):
    """Copies the files git knows or would add, as they stand in the working
    tree, without their history."""
    listed = subprocess.run(["git", "-C", source, "ls-files", "-z", "--cached", "--others", "--exclude-standard"],
                            stdin=subprocess.DEVNULL, capture_output=True, check=True, timeout=60).stdout
    for name in sorted(set(listed.decode().split("\0")) - {""}):
        origin = os.path.join(source, name)
        if os.path.isfile(origin):
            os.makedirs(os.path.dirname(os.path.join(copy, name)), exist_ok=True)
            shutil.copy2(origin, os.path.join(copy, name))


def settings_option(options):
    options.add_argument("--setting", action="append", default=[], metavar="NAME=VALUE",
                         help="a cache setting of the build under test, which the second build gets too")


def configure(cmake, source, tree, build_type, wine_prefix, settings, extra=()):
    return ([cmake, "-S", source, "-B", tree, "-G", "Ninja", "-DCMAKE_BUILD_TYPE=" + build_type,
             "-DCMAKE_TOOLCHAIN_FILE=" + os.path.join(source, "cmake", "i686-w64-mingw32.cmake"),
             "-DWINE_PREFIX=" + wine_prefix]
            + ["-D" + setting for setting in settings] + list(extra))


def run(command, log, timeout, env=None):
    with open(log, "ab") as out:
        done = subprocess.run(command, stdin=subprocess.DEVNULL, stdout=out, stderr=subprocess.STDOUT,
                              timeout=timeout, env=env)
    if done.returncode != 0:
        with open(log, "rb") as f:
            sys.stdout.write(f.read()[-4000:].decode("utf-8", "replace"))
        raise SystemExit("FAILED: %s (exit %d)" % (" ".join(command), done.returncode))
