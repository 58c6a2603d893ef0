#!/usr/bin/env python3
"""Makes the package's texts and the version resources of the DLL and the
check program as a build with a support contact makes them, and as one
without: with a contact, the guide's page, CZYTAJ.txt, the check program's
texts and both resources' CompanyName each name it, character for character,
and no text sends the reader to support without it; without one, the texts
send the reader to the firm or person from whom the plug-in came, and the
resources have no CompanyName.

    check_support_contact.py --source <source tree> --work <scratch folder> --cmake cmake
        --python python3 --windres llvm-windres --cmark cmark-gfm --run <wine wrapper>
        --host veltra_host.exe --dll opakzb.dll
        --document examples/faktura.txt --version 1.0.0 --title <the plug-in's title>
"""

import argparse
import html
import os
import re
import shutil
import struct
import subprocess
import sys

# A contact that a Markdown converter, HTML, a resource script or Windows-1250
# would each change if it were not written as text: quotes, a backslash,
# Markdown's and HTML's marks, Polish letters, a semicolon (a CMake list).
CONTACT = 'Serwis "Żółć" & Syn <serwis_1@przyklad.invalid>; *tel.* 22 100 00 00, C:\\pomoc'
# Long enough that CZYTAJ.txt must break the lines that hold it.
LONG_CONTACT = "Jan Przykładowy, ul. Długa 1, 00-001 Miasto, tel. 22 100 00 00, " \
               "e-mail: jan@przyklad.invalid, od poniedziałku do piątku"
NEUTRAL = "firmie lub osobie, od której otrzymano wtyczkę"
SUPPORT = re.compile(r"pomoc\w* techniczn\w*", re.I)

failures = []


def run(command, cwd=None):
    done = subprocess.run(command, cwd=cwd, stdin=subprocess.DEVNULL, capture_output=True, timeout=180)
    if done.returncode != 0:
        raise SystemExit("FAILED: %s\n%s%s" % (" ".join(command), done.stdout.decode("utf-8", "replace"),
                                               done.stderr.decode("utf-8", "replace")))


def squeezed(text):
    return " ".join(text.split())


def company_name(resource):
    """CompanyName from a compiled resource, or None: the value that follows
    its key, as UTF-16 up to its terminating zero, in a 32-bit aligned block."""
    key = "CompanyName\0".encode("utf-16-le")
    at = resource.find(key)
    if at < 0:
        return None
    at += len(key)
    at += (-at) % 4
    end = at
    while resource[end:end + 2] != b"\0\0":
        end += 2
    return resource[at:end].decode("utf-16-le")


def c_strings(source):
    """The contents of the C string literals in a source, with their quote
    and backslash escapes undone."""
    return [re.sub(r"\\(.)", r"\1", literal) for literal in re.findall(r'"((?:[^"\\]|\\.)*)"', source)]


def texts_for(given, contact, work):
    """The page's text, CZYTAJ.txt as Notepad reads it, and CompanyName, as
    a build with this contact makes them."""
    os.makedirs(work)
    text_path, rc_path = os.path.join(work, "support_text"), os.path.join(work, "version.rc")
    check_texts_path, check_rc_path = os.path.join(work, "check_texts.h"), os.path.join(work, "check_version.rc")
    run([given.cmake, "-DSUPPORT_CONTACT=" + contact, "-DTEXT_OUT=" + text_path, "-DRC_OUT=" + rc_path,
         "-DCHECK_TEXTS_OUT=" + check_texts_path, "-DCHECK_RC_OUT=" + check_rc_path,
         "-DPROJECT_VERSION=" + given.version, "-DPLUGIN_TITLE=" + given.title,
         "-P", os.path.join(given.source, "tests", "release", "support_texts.cmake")])
    with open(text_path, encoding="utf-8") as f:
        support_text = f.read()
    companies = {}
    # The check program's script is UTF-8, which its build tells the resource compiler.
    for name, script, options in (("the DLL's version resource", rc_path, []),
                                  ("the check program's version resource", check_rc_path, ["--codepage=65001"])):
        resource = script + ".res"
        run([given.windres, "--target=pe-i386"] + options + ["-O", "res", script, "-o", resource])
        with open(resource, "rb") as f:
            companies[name] = company_name(f.read())
    with open(check_texts_path, encoding="utf-8") as f:
        check_texts = " ".join(c_strings(f.read()))

    generators = os.path.join(given.source, "generators")
    fields = ["--version", given.version, "--support-text=" + support_text,
              "--check-texts", os.path.join(given.source, "check", "check_texts.h.in")]
    page = os.path.join(work, "instrukcja.html")
    run([given.python, os.path.join(generators, "user_guide_page.py"),
         "--guide", os.path.join(given.source, "docs", "instrukcja.md"), "--cmark", given.cmark,
         "--run", given.run, "--host", given.host, "--plugin", given.dll, "--document", given.document,
         "--settings", os.path.join(work, "printout.ini"), "--output", page] + fields)
    package = os.path.join(work, "package")
    run([given.python, os.path.join(generators, "package_documents.py"),
         "--notepad-text", os.path.join(given.source, "docs", "CZYTAJ.txt"), "--page", page,
         "--output-folder", package] + fields)
    with open(os.path.join(package, "CZYTAJ.txt"), "rb") as f:
        notepad = f.read().decode("cp1250")
    with open(os.path.join(package, "instrukcja.html"), "rb") as f:
        page_html = f.read().decode("utf-8-sig")
    body = page_html[page_html.find("<body>"):]
    shown_page = html.unescape(re.sub(r"<[^>]*>", "", body)).replace("\u00a0", " ")
    return ({"the guide's page": squeezed(shown_page), "CZYTAJ.txt": squeezed(notepad),
             "the check program's texts": squeezed(check_texts)}, companies)


def main():
    options = argparse.ArgumentParser()
    for option in ("source", "work", "cmake", "python", "windres", "cmark", "run", "host", "dll",
                   "document", "version", "title"):
        options.add_argument("--" + option, required=True)
    given = options.parse_args()
    shutil.rmtree(given.work, ignore_errors=True)

    with open(os.path.join(given.source, "docs", "CZYTAJ.txt"), encoding="utf-8") as f:
        fields = {"CZYTAJ.txt": f.read().count("@SUPPORT_TEXT@")}
    with open(os.path.join(given.source, "docs", "instrukcja.md"), encoding="utf-8") as f:
        fields["the guide's page"] = f.read().count("@SUPPORT_TEXT@")
    with open(os.path.join(given.source, "check", "check_texts.h.in"), encoding="utf-8") as f:
        fields["the check program's texts"] = " ".join(c_strings(f.read())).count("@SUPPORT_TEXT@")

    for n, contact in enumerate((CONTACT, LONG_CONTACT, "")):
        texts, companies = texts_for(given, contact, os.path.join(given.work, str(n)))
        case = "with the contact %r" % contact if contact else "without a contact"
        for name, text in texts.items():
            if fields[name] == 0:
                failures.append("%s never names whom a report goes to" % name)
            if given.version not in text and name != "the check program's texts":
                failures.append("%s, %s: does not name the version %s" % (name, case, given.version))
            named = squeezed(contact) if contact else NEUTRAL
            if text.count(named) != fields[name]:
                failures.append("%s, %s: names %r %d times, not at each of its %d places"
                                % (name, case, named, text.count(named), fields[name]))
            # Support is named only with the contact after it.
            for found in SUPPORT.finditer(text):
                if not contact or not text.startswith(squeezed(contact), text.find(":", found.end()) + 2):
                    failures.append("%s, %s: speaks of %r without the contact: %r"
                                    % (name, case, found.group(0), text[found.start():found.end() + 60]))
        for name, company in companies.items():
            if company != (contact or None):
                failures.append("%s, %s: CompanyName is %r" % (name, case, company))

    for failure in failures:
        print("FAILED: " + failure)
    if not failures:
        print("the contact stands, character for character, in the guide's page, CZYTAJ.txt, the check "
              "program's texts and both CompanyNames; without one, the texts name the firm or person the plug-in came from")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
