"""What the release tests that build the package a second time share: the
configure line that gives the second tree the settings of the build under
test, and a step that keeps its output in a log and shows its end when it
fails."""

import os
import subprocess
import sys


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
