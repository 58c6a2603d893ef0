#!/usr/bin/env python3
"""Holds the README and the reference in docs/ to the tree they describe.

    check_docs.py paths <source tree> <build tree> <markdown file>...
    check_docs.py entries <source tree>
    check_docs.py options <source tree>
    check_docs.py checks <source tree>
    check_docs.py package <source tree>
    check_docs.py counts <source tree>

paths: every path a file names exists: each relative link, and each
`quoted` name with a folder in it, in the source tree (or, under build/, in
the build tree); in README.md also each quoted file name without a folder,
somewhere in either tree (the README names built files by their names).
entries: the table of the host's entry points in docs/host_contract.md is
the list of frame/host_entries.txt, ordinal for ordinal.
options: docs/standin_host.md names each option that the stand-in's host
program takes, and none that it does not.
checks: the table of the plug-in's checks of the host in
docs/host_contract.md quotes the texts, date, table and version that the
frame's sources hold.
package: the table of the release package's files in docs/release.md names
the files that generators/release_package.py puts in it, in its order.
counts: every number that the README, docs/ or a shipped text states of a
list of the tree's (the hosts' x87 modes, the check's documents, the files
that SHA256SUMS lists) is that list's length, written out as its sentence
needs it (Polish numerals in the case their noun takes).
"""

import os
import re
import sys

FILE_NAME = re.compile(r"^[\w.-]+\.(md|txt|sh|py|cpp|h|S|def|cmake|in|dll|exe|html|zip)$")
QUOTED = re.compile(r"`([^`\s]+)`")
LINK = re.compile(r"\]\(([^)\s#]+)(#[^)]*)?\)")


def read(source, path):
    with open(os.path.join(source, path), encoding="utf-8") as file:
        return file.read()


def named_paths(text):
    for link in LINK.findall(text):
        if "://" not in link[0]:
            yield link[0], True
    for quoted in QUOTED.findall(text):
        if "<" in quoted or "*" in quoted or "\\" in quoted or quoted.startswith("-"):
            continue  # a placeholder, a pattern, a Windows path or an option
        yield quoted, False


def file_names_in(*trees):
    names = set()
    for tree in trees:
        for folder, subfolders, files in os.walk(tree):
            subfolders[:] = [name for name in subfolders if name not in (".git", "wineprefix")]
            names.update(files)
    return names


def check_paths(source, build, documents):
    missing = []
    every_name = None
    for document in documents:
        with open(document, encoding="utf-8") as file:
            text = file.read()
        here = os.path.dirname(os.path.abspath(document))
        readme = os.path.basename(document) == "README.md"
        for path, is_link in named_paths(text):
            stripped = path.rstrip("/")
            if is_link:
                found = os.path.exists(os.path.join(here, stripped))
            elif stripped == "build" or stripped.startswith("build/"):
                found = os.path.exists(os.path.join(build, stripped[len("build"):].lstrip("/")))
            elif "/" in stripped:
                found = os.path.exists(os.path.join(source, stripped))
            elif readme and FILE_NAME.match(stripped):
                if every_name is None:
                    every_name = file_names_in(source, build)
                found = stripped in every_name
            else:
                continue
            if not found:
                missing.append(f"{os.path.relpath(document, source)}: {path}")
    return missing


def check_entries(source):
    entries = []
    for line in read(source, "frame/host_entries.txt").splitlines():
        fields = line.split()
        if len(fields) >= 3 and not line.startswith("#") and fields[2] != "static":
            entries.append((int(fields[0]), fields[1]))
    text = read(source, "docs/host_contract.md")
    table = [(int(ordinal), name) for ordinal, name in re.findall(r"\| (\d+) \| `(\w+)` \|", text)]
    if sorted(table) == sorted(entries):
        return []
    return [f"docs/host_contract.md lists {sorted(set(table) - set(entries))} that frame/host_entries.txt "
            f"does not, and lacks {sorted(set(entries) - set(table))}"]


def check_options(source):
    folder = os.path.join(source, "standin/host_program")
    taken = set()
    for name in os.listdir(folder):
        if name.endswith(".cpp"):
            taken.update(re.findall(r'option == "(--[a-z-]+)"', read(folder, name)))
    named = set(re.findall(r"`(--[a-z-]+)", read(source, "docs/standin_host.md")))
    problems = [f"docs/standin_host.md names {option}, which the host program does not take"
                for option in sorted(named - taken)]
    problems += [f"docs/standin_host.md does not name the host program's option {option}"
                 for option in sorted(taken - named)]
    return problems


def check_host_checks(source):
    text = read(source, "docs/host_contract.md")
    table = text[text.index("| Check |"):]
    table = table[:table.index("\n\n")]
    texts = read(source, "frame/frame_texts.h.in")
    problems = [f"docs/host_contract.md quotes \"{quoted}\", which frame/frame_texts.h.in does not hold"
                for quoted in re.findall(r'"([^"]+)"', table) if f'"{quoted}"' not in texts]
    facts = [
        (r'DateCode\("([^"]+)"\)', r'EarliestHostBuildDate\[\] = "([^"]+)"', "frame/frame_texts.h.in"),
        (r"table (\d+) opens", r"SalesDocumentTable = (\d+)", "frame/host_api.h"),
        (r"structure version (\d+)", r"SalesTableStructureVersion = (\d+)", "frame/frame.h"),
        (r"table `(\w+)`", r'SalesTableDisplayName\[\] = "(\w+)"', "frame/frame_texts.h.in"),
    ]
    for in_table, in_source, path in facts:
        shown = re.search(in_table, table)
        held = re.search(in_source, read(source, path))
        if not shown or not held or shown.group(1) != held.group(1):
            problems.append(f"docs/host_contract.md shows {shown and shown.group(1)}, "
                            f"{path} holds {held and held.group(1)}")
    return problems


def packed_files(source):
    """The files of the release package, in the order it packs them."""
    program = read(source, "generators/release_package.py")
    packing = program[program.index("files = ["):program.index("package.writestr")]
    return re.findall(r'\("([\w.]+)", ', packing)


def check_package(source):
    packed = packed_files(source)
    text = read(source, "docs/release.md")
    table = text[text.index("| File | What it is |"):]
    table = table[:table.index("\n\n")]
    listed = re.findall(r"^\| `([\w.]+)` \|", table, re.MULTILINE)
    if listed == packed:
        return []
    return [f"docs/release.md lists {listed}; generators/release_package.py packs {packed}"]


# Numbers as words: English, and Polish in the genitive and locative (the
# same from two on: "przy czterech ustawieniach", "dla pięciu trybów").
ENGLISH = ["zero", "one", "two", "three", "four", "five", "six", "seven", "eight", "nine", "ten", "eleven",
           "twelve"]
POLISH_LOCATIVE = [None, None, "dwóch", "trzech", "czterech", "pięciu", "sześciu", "siedmiu", "ośmiu", "dziewięciu",
                   "dziesięciu", "jedenastu", "dwunastu"]
# Polish numerals in their other forms, to know a number written in the wrong one.
POLISH_OTHER = {"dwa": 2, "dwie": 2, "dwu": 2, "trzy": 3, "cztery": 4, "pięć": 5, "sześć": 6, "siedem": 7, "osiem": 8,
                "dziewięć": 9, "dziesięć": 10, "jedenaście": 11, "dwanaście": 12}

# Where a text states the length of a list: the pattern, whose group is the
# number, and the word list that its sentence takes the number from. A
# space in a pattern stands for any white space, a line end among it.
COUNTED_PHRASES = [
    ("the hosts' x87 modes", r"\b(\w+) (?:host )?x87 modes\b", ENGLISH),
    ("the hosts' x87 modes", r"\bx87 modes, the (\w+) of\b", ENGLISH),
    ("the hosts' x87 modes", r"\b(\w+) (?:ustawieniach|ustawień|trybach|trybów) (?:koprocesora|FPU)\b", POLISH_LOCATIVE),
    ("the check's documents", r"\b(\w+) (?:check |sample )?documents\b", ENGLISH),
    ("the check's documents", r"\b(\w+) (?:dokumentach|dokumentów) próbnych\b", POLISH_LOCATIVE),
    ("the files that SHA256SUMS lists", r"\bSHA-256 of the (\w+) files\b", ENGLISH),
]


def counted_lists(source):
    """Each counted list's length, and where it is kept."""
    modes = re.findall(r"^0x", read(source, "cmake/host_fpu_modes.txt"), re.MULTILINE)
    documents = re.findall(r'^\s*"[^"|]+\|[^"|]+\|[^"]+"', read(source, "check/cases/check_cases.cmake"), re.MULTILINE)
    files = [name for name in packed_files(source) if name != "SHA256SUMS"]
    return {
        "the hosts' x87 modes": (len(modes), "cmake/host_fpu_modes.txt"),
        "the check's documents": (len(documents), "check/cases/check_cases.cmake"),
        "the files that SHA256SUMS lists": (len(files), "generators/release_package.py"),
    }


def number_of(word):
    if word.isdigit():
        return int(word)
    lowered = word.lower()
    for words in (ENGLISH, POLISH_LOCATIVE):
        if lowered in words:
            return words.index(lowered)
    return POLISH_OTHER.get(lowered)


def check_counts(source):
    lists = counted_lists(source)
    texts = ["README.md", "docs/CZYTAJ.txt"] + sorted(
        os.path.join(folder, name)[len(source) + 1:]
        for top in ("docs", "frame", "print", "notice", "check")
        for folder, _, names in os.walk(os.path.join(source, top))
        for name in names if name.endswith(".md") or name.endswith("_texts.h.in"))
    problems = []
    for path in texts:
        text = read(source, path)
        for what, pattern, words in COUNTED_PHRASES:
            for match in re.finditer(pattern.replace(" ", r"\s+"), text):
                stated = number_of(match.group(1))
                length, home = lists[what]
                if stated is None:
                    continue  # not a number: "the documents", "kilku"
                wanted = words[length] if length < len(words) and words[length] else str(length)
                if stated != length or (not match.group(1).isdigit() and match.group(1).lower() != wanted):
                    line = text.count("\n", 0, match.start()) + 1
                    phrase = " ".join(match.group(0).split())
                    problems.append(f"{path}:{line}: \"{phrase}\" states {stated} of {what}, "
                                    f"which {home} has {length} of: write \"{wanted}\"")
    return problems


def main():
    if sys.argv[1] == "paths":
        problems = check_paths(sys.argv[2], sys.argv[3], sys.argv[4:])
    elif sys.argv[1] == "entries":
        problems = check_entries(sys.argv[2])
    elif sys.argv[1] == "options":
        problems = check_options(sys.argv[2])
    elif sys.argv[1] == "checks":
        problems = check_host_checks(sys.argv[2])
    elif sys.argv[1] == "counts":
        problems = check_counts(sys.argv[2])
    else:
        problems = check_package(sys.argv[2])
    for problem in problems:
        print(problem)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
