#!/usr/bin/env python3
"""Writes the release package's two texts as they go into the zip, before
the check program is built, which carries their checksums:

    package_documents.py --notepad-text docs/CZYTAJ.txt --page instrukcja.html
        --version 1.0.0 --support-text <whom a report goes to>
        --check-texts check/check_texts.h.in
        [--certificate vendor.p12 [--password-file FILE]] --output-folder package

CZYTAJ.txt gets its fields filled (package_texts.py), and then its
paragraphs wrapped again, so that a filled field leaves no line too long or
ended short; with a certificate, the package is signed, and the text says so
and names the certificate's publisher.
"""

import argparse
import os
import sys

import package_texts

# Notepad's window at its usual size, and a printout, hold this many.
NOTEPAD_LINE_LENGTH = 78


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
    text = "\n".join(package_texts.chosen(text.split("\n"), bool(given.certificate)))
    try:
        text = package_texts.reflowed(package_texts.filled(text, given), NOTEPAD_LINE_LENGTH)
    except package_texts.MissingCheckText as failure:
        raise SystemExit("package_documents.py: %s" % failure)
    try:
        return text.replace("\n", "\r\n").encode("cp1250")
    except UnicodeEncodeError as failure:
        raise SystemExit("package_documents.py: %s: %r has no Windows-1250 byte"
                         % (path, failure.object[failure.start:failure.end]))


def page_text(path):
    """The web page as UTF-8 with a byte-order mark, which old browsers opened
    from a disk take for the encoding before any meta element, and CRLF."""
    with open(path, encoding="utf-8-sig", newline="") as f:
        text = f.read().replace("\r\n", "\n")
    if not text.endswith("\n"):
        text += "\n"
    return b"\xef\xbb\xbf" + text.replace("\n", "\r\n").encode("utf-8")


def write(folder, name, data):
    """Rewritten only when its bytes change, so that nothing after it is
    built again for nothing."""
    path = os.path.join(folder, name)
    try:
        with open(path, "rb") as f:
            if f.read() == data:
                return
    except OSError:
        pass
    with open(path + ".part", "wb") as f:
        f.write(data)
    os.replace(path + ".part", path)


def main():
    options = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    for name in ("notepad-text", "page", "output-folder"):
        options.add_argument("--" + name, required=True)
    package_texts.add_options(options)
    given = package_texts.parsed(options)

    os.makedirs(given.output_folder, exist_ok=True)
    write(given.output_folder, "CZYTAJ.txt", notepad_text(given.notepad_text, given))
    write(given.output_folder, "instrukcja.html", page_text(given.page))
    return 0


if __name__ == "__main__":
    sys.exit(main())
