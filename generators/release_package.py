#!/usr/bin/env python3
"""Writes the release zip: one folder holding the DLL, the check program, its texts for the shop's
staff and their IT person, and SHA256SUMS in the form that `sha256sum -c
SHA256SUMS` checks inside that folder.

    release_package.py --name opakzb-1.0.0 --dll opakzb.dll --check-program sprawdz.exe
        --notepad-text package/CZYTAJ.txt --page package/instrukcja.html
        --source <the source tree> [--time SECONDS] --output opakzb-1.0.0.zip

Each file goes in as it is given: the texts as package_documents.py made
them, before the check program, which carries their checksums.

The same inputs give the same zip, byte for byte: the entries stand in a fixed
order, each with the time of the source's last commit (or --time, seconds
since 1970, UTC), and hold nothing of the machine that made them.
"""

import argparse
import calendar
import hashlib
import io
import subprocess
import sys
import time
import zipfile


# Before the first commit, or outside a git checkout, the zip's own epoch.
NO_COMMIT_TIME = (1980, 1, 1, 0, 0, 0)


def package_seconds(source, given):
    """The package's time in seconds since 1970: the time of the source's
    last commit (or given, when given), before the first commit or outside a
    git checkout the zip's own epoch. A zip time counts in two-second steps,
    from 1980 on; the signatures take the same time, so that a rebuild given
    the zip's time signs to the same bytes."""
    seconds = None
    if given:
        seconds = int(given)
    else:
        try:
            seconds = int(subprocess.run(
                ["git", "-C", source, "log", "-1", "--format=%ct"], stdin=subprocess.DEVNULL,
                capture_output=True, check=True, timeout=60).stdout.strip() or "x")
        except (OSError, ValueError, subprocess.SubprocessError):
            pass
    epoch = calendar.timegm(NO_COMMIT_TIME + (0, 0, 0))
    return epoch if seconds is None else max(seconds - seconds % 2, epoch)


def entry_time(source, given):
    return time.gmtime(package_seconds(source, given))[:6]


def main():
    options = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    for name in ("name", "dll", "check-program", "notepad-text", "page", "source", "output"):
        options.add_argument("--" + name, required=True)
    options.add_argument("--time", help="empty for the last commit's time")
    given = options.parse_args()

    def read(path):
        with open(path, "rb") as f:
            return f.read()
    files = [("opakzb.dll", read(given.dll)),
             ("sprawdz.exe", read(given.check_program)),
             ("CZYTAJ.txt", read(given.notepad_text)),
             ("instrukcja.html", read(given.page))]
    # Plain ASCII, which needs no mark (sha256sum would read one as part of
    # its first checksum), with CRLF, which sha256sum accepts.
    sums = "".join("%s  %s\r\n" % (hashlib.sha256(data).hexdigest(), name) for name, data in files)
    files.append(("SHA256SUMS", sums.encode("ascii")))

    stamp = entry_time(given.source, given.time)
    packed = io.BytesIO()
    with zipfile.ZipFile(packed, "w") as package:
        folder = zipfile.ZipInfo(given.name + "/", stamp)
        folder.create_system = 0          # MS-DOS attributes, as Windows reads them
        folder.external_attr = 0x10       # a directory
        package.writestr(folder, b"")
        for name, data in files:
            entry = zipfile.ZipInfo("%s/%s" % (given.name, name), stamp)
            entry.create_system = 0
            entry.external_attr = 0x20    # archive, no other attribute
            entry.compress_type = zipfile.ZIP_DEFLATED
            package.writestr(entry, data, compresslevel=9)
    # Left alone when it holds these bytes already, so that nothing after it
    # runs again for nothing.
    try:
        with open(given.output, "rb") as f:
            if f.read() == packed.getvalue():
                return 0
    except OSError:
        pass
    with open(given.output, "wb") as f:
        f.write(packed.getvalue())
    return 0


if __name__ == "__main__":
    sys.exit(main())
