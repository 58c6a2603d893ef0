#!/usr/bin/env python3
"""Checks the release package, as zipped and as unpacked.

    check_package.py --zip opakzb-<version>.zip --unpacked <folder> --name opakzb-<version>
        --dll opakzb.dll --check-program sprawdz.exe --notepad-text docs/CZYTAJ.txt
        --guide docs/instrukcja.md --check-texts <the check program's built texts>
        --version <the plug-in's> --support-text <whom a report goes to> [--signed]

It holds one folder NAME with the DLL and the check program as built, CZYTAJ.txt, the guide's page
and SHA256SUMS, in that order and all with one time (the texts may name the
zip itself, which the package comes in). CZYTAJ.txt opens in the
Notepad of every Polish Windows: Windows-1250 without a byte-order mark, CRLF,
lines of at most 78 characters, none ending on a one-letter word nor on a
number whose unit begins the next, no line of a paragraph ended short of
the word after it, saying what its source says with the version, whom a
report goes to and the check's results in place of their fields (and what a
signed package or an unsigned one says of its signature), its lined-up rows
and commands as they are, and not valid UTF-8 (so that Windows 10 and later
do not take it for UTF-8). The page is UTF-8 with its mark and CRLF. Each of
the check's results that a text quotes stands in CZYTAJ.txt and in the page
as the check program holds it, converted to Windows-1250 (its built texts,
CHECK_TEXTS), only white space apart. The staff's part about messages, the
IT part of the page and CZYTAJ.txt stay under their numbers of words.
SHA256SUMS is plain ASCII with CRLF, lists every other file once, and
`sha256sum -c` verifies them all. No text names a file that the package does
not hold or a tool of the developers'.
"""

import argparse
import hashlib
import html
import os
import re
import subprocess
import sys
import zipfile

# What Notepad's window at its usual size, and a printout, hold in a line.
NOTEPAD_LINE_LENGTH = 78

# The check's results that both texts quote, by their names in its texts.
VERDICTS = ("TEXT_VERDICT_GOOD", "TEXT_FILES_FAILED", "TEXT_HERE_FAILED", "TEXT_RUNS_FAILED")
QUOTED_CHECK_TEXT = re.compile(r"@(TEXT_[A-Z0-9_]+)@")

# Words at most, a word being what stands between spaces and holds a letter
# or a digit, and whom a report goes to one word: the staff's section about
# messages, the page's part for the IT person, CZYTAJ.txt.
MESSAGES_SECTION_WORDS = 500
IT_PART_WORDS = 400
NOTEPAD_TEXT_WORDS = 1000
UNITS = ("l", "kg", "g", "szt.", "szt", "%")

FILES = ["opakzb.dll", "sprawdz.exe", "CZYTAJ.txt", "instrukcja.html", "SHA256SUMS"]

# Files that the texts may name although the package does not hold them,
# each with why.
NAMED_ELSEWHERE = {
    "msvcrt.dll": "Windows' own C library, which the IT person is told to look for",
    "sprawdz-raport.txt": "the report that the check program writes",
    "telvi.dll": "named in a message of the plug-in; the guide says it exists nowhere",
    "program.exe": "the sample path in the quoted report of a missing host entry",
}
FILE_NAME = re.compile(r"[\w.-]+\.(?:dll|exe|txt|html?|md|zip|ini|sh|cmake|cpp|h|py|def|rc)\b", re.I)
DEVELOPERS = re.compile(r"\b(?:bash|cmake|wine|debian|git|python|llvm|clang|ctest|readme|sha256sum)\b"
                        r"|(?:scripts|build|docs|standin|examples|tests)/", re.I)

failures = []


def fail(text):
    failures.append(text)


def line_ends_are_crlf(name, data):
    if re.search(rb"\r(?!\n)|(?<!\r)\n", data):
        fail("%s: a line end that is not CRLF" % name)
    if not data.endswith(b"\r\n"):
        fail("%s: the last line has no CRLF" % name)


def check_references(name, text, archive):
    for found in FILE_NAME.finditer(text):
        named = re.split(r"[\\/]", found.group(0))[-1]
        if named not in FILES and named.lower() not in NAMED_ELSEWHERE and named != archive:
            fail("%s names %s, which the package does not hold" % (name, found.group(0)))
    for found in DEVELOPERS.finditer(text):
        fail("%s speaks of the developers' '%s': '%s'" % (
            name, found.group(0), text[max(0, found.start() - 30):found.end() + 30].replace("\n", " ")))


def built_check_texts(path):
    """The check program's texts as it holds them: each C string of its
    built header, as Windows-1250 bytes, its escapes (octal for a letter
    beyond ASCII) undone, by name."""
    with open(path, "rb") as f:
        header = f.read()
    texts = {}
    for found in re.finditer(rb'^#define (TEXT_[A-Z0-9_]+)((?: "(?:[^"\\]|\\.)*")+)', header, re.M):
        literals = re.findall(rb'"((?:[^"\\]|\\.)*)"', found.group(2))
        texts[found.group(1).decode()] = b"".join(
            re.sub(rb"\\([0-7]{1,3})|\\(.)", lambda m: bytes([int(m.group(1), 8)]) if m.group(1)
                   else m.group(2), literal) for literal in literals)
    return texts


def text_words(text, support_text):
    """The words of a text; whom a report goes to counts as one, whatever a
    vendor's build gives."""
    text = " ".join(text.split()).replace(" ".join(support_text.split()), "KONTAKT")
    return [word for word in text.split() if re.search(r"\w", word)]


def ended_short(line, following):
    """Whether the line, of a paragraph that the next line goes on, has room
    for the next line's first word (with the word after it, when the first is
    a one-letter word, which goes along with it). Rows and commands that line
    up with runs of spaces, rules and list items are no paragraph's lines."""
    if not line.strip() or not following.strip() or re.search(r"\S  +\S", line + " " + following):
        return False
    text_indent = len(re.match(r" *(- |\d+\. )?", line).group(0))
    if len(following) - len(following.lstrip(" ")) != text_indent or re.match(r" *(- |\d+\. )", following) \
            or re.fullmatch(r"[-= ]+", following):
        return False
    words = following.split()
    first = " ".join(words[:2]) if len(words[0]) == 1 and len(words) > 1 else words[0]
    return len(line) + 1 + len(first) <= NOTEPAD_LINE_LENGTH


def main():
    options = argparse.ArgumentParser()
    for option in ("zip", "unpacked", "name", "dll", "check-program", "notepad-text", "guide", "check-texts",
                   "version", "support-text"):
        options.add_argument("--" + option, required=True)
    options.add_argument("--signed", action="store_true", help="the package is signed")
    given = options.parse_args()

    with zipfile.ZipFile(given.zip) as package:
        entries = package.infolist()
    listed = [entry.filename for entry in entries]
    expected = [given.name + "/"] + ["%s/%s" % (given.name, name) for name in FILES]
    if listed != expected:
        fail("the zip lists %s, not %s" % (listed, expected))
    if len({entry.date_time for entry in entries}) != 1:
        fail("the zip's entries have different times: %s" % [entry.date_time for entry in entries])

    unpacked = sorted(os.path.relpath(os.path.join(folder, name), given.unpacked)
                      for folder, _, names in os.walk(given.unpacked) for name in names)
    if unpacked != sorted(expected[1:]):
        fail("unpacked: %s" % unpacked)
    folder = os.path.join(given.unpacked, given.name)
    read = {}
    for name in FILES:
        path = os.path.join(folder, name)
        if os.path.isfile(path):
            with open(path, "rb") as f:
                read[name] = f.read()

    with open(given.dll, "rb") as f:
        if read.get("opakzb.dll") != f.read():
            fail("opakzb.dll differs from %s" % given.dll)
    with open(given.check_program, "rb") as f:
        if read.get("sprawdz.exe") != f.read():
            fail("sprawdz.exe differs from %s" % given.check_program)

    notepad = read.get("CZYTAJ.txt", b"")
    line_ends_are_crlf("CZYTAJ.txt", notepad)
    if notepad.startswith(b"\xef\xbb\xbf"):
        fail("CZYTAJ.txt begins with a UTF-8 byte-order mark")
    try:
        notepad.decode("utf-8")
        fail("CZYTAJ.txt is valid UTF-8: Windows 10 and later would read it as such")
    except UnicodeDecodeError:
        pass
    check_texts = built_check_texts(given.check_texts)
    with open(given.notepad_text, encoding="utf-8") as f:
        source = f.read()
    with open(given.guide, encoding="utf-8") as f:
        guide_source = f.read()
    for name, text in (("CZYTAJ.txt", source), ("the guide", guide_source)):
        for verdict in VERDICTS:
            if "@%s@" % verdict not in text:
                fail("%s does not quote the check's result %s" % (name, verdict))
    quoted = sorted(set(QUOTED_CHECK_TEXT.findall(source + guide_source)))
    shown = notepad.decode("cp1250", "replace").replace("\r\n", "\n")
    # A line marked for a signed package only, or for one without signatures
    # only, stands in the one kind; the publisher is the certificate's, which
    # the signing test holds to the one it made.
    kept, dropped = ("@IF_SIGNED@", "@IF_UNSIGNED@") if given.signed else ("@IF_UNSIGNED@", "@IF_SIGNED@")
    source = "\n".join(line[len(kept):] if line.startswith(kept) else line
                       for line in source.split("\n") if not line.startswith(dropped))
    publisher = re.search(r"podpis cyfrowy wydawcy:\n    (.*)\n", shown)
    if given.signed and not publisher:
        fail("CZYTAJ.txt of a signed package names no publisher")
    source = source.replace("@PLUGIN_VERSION@", given.version).replace("@SUPPORT_TEXT@", given.support_text)
    source = source.replace("@SIGNING_PUBLISHER@", publisher.group(1) if publisher else "")
    source = QUOTED_CHECK_TEXT.sub(lambda found: check_texts.get(found.group(1), found.group(0))
                                   .decode("cp1250"), source)
    # The paragraphs are wrapped again once the fields are in: the words and
    # their order count, and what lines up in columns stays as it is.
    if shown.split() != source.split():
        fail("CZYTAJ.txt, read as Windows-1250, has other words than %s" % given.notepad_text)
    for line in source.split("\n"):
        if re.search(r"\S  +\S", line) and line not in shown.split("\n"):
            fail("CZYTAJ.txt does not keep the line '%s' as it is" % line)
    lines = shown.split("\n")
    for number, line in enumerate(lines, 1):
        if len(line) > NOTEPAD_LINE_LENGTH:
            fail("CZYTAJ.txt: line %d has %d characters, more than %d: %s"
                 % (number, len(line), NOTEPAD_LINE_LENGTH, line))
        if re.search(r"(^| )[aiouwzAIOUWZ]$", line):
            fail("CZYTAJ.txt: line %d ends on a one-letter word: %s" % (number, line))
        following = lines[number] if number < len(lines) else ""
        unit = following.split()[0].rstrip(",;:)") if following.strip() else ""
        if re.search(r"\d$", line) and unit in UNITS:
            fail("CZYTAJ.txt: line %d ends on a number whose unit begins the next: %s" % (number, line))
        if ended_short(line, following):
            fail("CZYTAJ.txt: line %d ends short of the word that begins the next: %s" % (number, line))
    check_references("CZYTAJ.txt", shown, given.name + ".zip")
    flat_notepad = b" ".join(notepad.split())
    for name in quoted:
        if name not in check_texts:
            fail("the texts quote %s, which the check program does not hold" % name)
        elif b" ".join(check_texts[name].split()) not in flat_notepad:
            fail("CZYTAJ.txt does not quote %s as the check program holds it: %r"
                 % (name, check_texts[name].decode("cp1250")))
    words = len(text_words(shown, given.support_text))
    print("CZYTAJ.txt: %d words" % words)
    if words >= NOTEPAD_TEXT_WORDS:
        fail("CZYTAJ.txt has %d words, not fewer than %d" % (words, NOTEPAD_TEXT_WORDS))

    page = read.get("instrukcja.html", b"")
    line_ends_are_crlf("instrukcja.html", page)
    if not page.startswith(b"\xef\xbb\xbf"):
        fail("instrukcja.html does not begin with the UTF-8 byte-order mark")
    page_text = page.decode("utf-8", "replace")
    body = page_text[page_text.find("<body>"):]
    page_words = html.unescape(re.sub(r"<[^>]*>", " ", body))
    check_references("instrukcja.html", page_words, given.name + ".zip")
    flat_page = " ".join(page_words.replace("\u00a0", " ").split())
    for name in quoted:
        if name in check_texts and " ".join(check_texts[name].decode("cp1250").split()) not in flat_page:
            fail("instrukcja.html does not quote %s as the check program holds it: %r"
                 % (name, check_texts[name].decode("cp1250")))
    for heading, limit in (("5", MESSAGES_SECTION_WORDS), ("6", IT_PART_WORDS)):
        section = re.search(r'<h2 id="%s-[^"]*">(.*?)(?=<h2 |</body>)' % heading, body, re.S)
        words = len(text_words(html.unescape(re.sub(r"<[^>]*>", " ", section.group(1))).replace("\u00a0", " "),
                               given.support_text)) if section else 0
        print("instrukcja.html, section %s: %d words" % (heading, words))
        if not section or words >= limit:
            fail("instrukcja.html: section %s has %d words, not fewer than %d" % (heading, words, limit))

    sums = read.get("SHA256SUMS", b"")
    line_ends_are_crlf("SHA256SUMS", sums)
    summed = []
    for line in sums.decode("ascii", "replace").split("\r\n")[:-1]:
        found = re.fullmatch(r"([0-9a-f]{64})  ([A-Za-z0-9._-]+)", line)
        if not found:
            fail("SHA256SUMS: not a plain-ASCII checksum line: %r" % line)
            continue
        summed.append(found.group(2))
        if hashlib.sha256(read.get(found.group(2), b"")).hexdigest() != found.group(1):
            fail("SHA256SUMS: the sum of %s is wrong" % found.group(2))
    if sorted(summed) != sorted(FILES[:-1]):
        fail("SHA256SUMS lists %s, not every other file once" % summed)
    checked = subprocess.run(["sha256sum", "-c", "--strict", "SHA256SUMS"], cwd=folder,
                             capture_output=True, text=True, timeout=60)
    if checked.returncode != 0:
        fail("sha256sum -c SHA256SUMS failed:\n" + checked.stdout + checked.stderr)

    for text in failures:
        print("FAILED: " + text)
    if not failures:
        print("%s: %s; the texts as Notepad and browsers read them, the checksums verify"
              % (given.zip, ", ".join(FILES)))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
