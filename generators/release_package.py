#!/usr/bin/env python3
"""Writes the release zip: one folder holding the DLL, the check program, its texts for the shop's
staff and their IT person, and SHA256SUMS in the form that `sha256sum -c
SHA256SUMS` checks inside that folder.

    release_package.py --name opakzb-1.0.0 --dll opakzb.dll --check-program sprawdz.exe
        --notepad-text docs/CZYTAJ.txt --page instrukcja.html
        --version 1.0.0 --support-text <whom a report goes to>
        --source <the source tree> [--time SECONDS] --output opakzb-1.0.0.zip

CZYTAJ.txt gets its fields filled (package_texts.py), and then its
paragraphs wrapped again, so that a filled field leaves no line too long or
ended short.

The same inputs give the same zip, byte for byte: the entries stand in a fixed
order, each with the time of the source's last commit (or --time, seconds
since 1970, UTC), and hold nothing of the machine that made them.
"""

import argparse
import hashlib
import io
import subprocess
import sys
import time
import zipfile

import package_texts

# Notepad's window at its usual size, and a printout, hold this many.
NOTEPAD_LINE_LENGTH = 78

# Before the first commit, or outside a git checkout, the zip's own epoch.
NO_COMMIT_TIME = (1980, 1, 1, 0, 0, 0)


def notepad_text(path, given):
    """The plain text as the Notepad of every Polish Windows opens it: the code
    page Windows-1250 without a byte-order mark, which Notepad before Windows
    2000 cannot read and which would be a stray character to it, and CRLF line
    ends, without which Notepad before Windows 10 shows one long line.
    Windows 10 and later try UTF-8 first; Polish text in Windows-1250 is not
    valid UTF-8, so they take the system's code page."""
    with open(path, encoding="utf-8-sig", newline="") as f:
        text = f.read().replace("\r\n", "\n")
    if not text.endswith("\n"):
        text += "\n"
    try:
        text = package_texts.reflowed(package_texts.filled(text, given), NOTEPAD_LINE_LENGTH)
    except package_texts.MissingCheckText as failure:
        raise SystemExit("release_package.py: %s" % failure)
    try:
        return text.replace("\n", "\r\n").encode("cp1250")
    except UnicodeEncodeError as failure:
        raise SystemExit("release_package.py: %s: %r has no Windows-1250 byte"
                         % (path, failure.object[failure.start:failure.end]))


def page_text(path):
    """The web page as UTF-8 with a byte-order mark, which old browsers opened
    from a disk take for the encoding before any meta element, and CRLF."""
    with open(path, encoding="utf-8-sig", newline="") as f:
        text = f.read().replace("\r\n", "\n")
    if not text.endswith("\n"):
        text += "\n"
    return b"\xef\xbb\xbf" + text.replace("\n", "\r\n").encode("utf-8")


def entry_time(source, given):
    if given:
        seconds = int(given)
    else:
        try:
            seconds = int(subprocess.run(
                ["git", "-C", source, "log", "-1", "--format=%ct"], stdin=subprocess.DEVNULL,
                capture_output=True, check=True, timeout=60).stdout.strip() or "x")
        except (OSError, ValueError, subprocess.SubprocessError):
            return NO_COMMIT_TIME
    # A zip time counts in two-second steps, from 1980 on.
    return max(time.gmtime(seconds - seconds % 2)[:6], NO_COMMIT_TIME)


def main():
    options = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    for name in ("name", "dll", "check-program", "notepad-text", "page", "source", "output"):
        options.add_argument("--" + name, required=True)
    options.add_argument("--time", help="empty for the last commit's time")
    package_texts.add_options(options)
    given = options.parse_args()

    with open(given.dll, "rb") as f:
        dll = f.read()
    with open(given.check_program, "rb") as f:
        check_program = f.read()
    files = [("opakzb.dll", dll),
             ("sprawdz.exe", check_program),
             ("CZYTAJ.txt", notepad_text(given.notepad_text, given)),
             ("instrukcja.html", page_text(given.page))]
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
