"""The fields that the package's texts (docs/CZYTAJ.txt, docs/instrukcja.md)
leave for the build to fill: the plug-in's version, from project() in the
top CMakeLists.txt, whom the reader sends a report to, SUPPORT_TEXT from
cmake/support_contact.cmake, the publisher that a signed package's
certificate names (generators/code_signing.py), and the check program's
texts that they quote, each @TEXT_NAME@ the text that check/check_texts.h.in
defines as TEXT_NAME, so that what a text quotes is what the check's window
says. Both generators of those texts fill them here.

A line may begin with a mark that keeps it in one kind of package only:
IF_SIGNED in a signed one, IF_UNSIGNED in one without signatures."""

import re

FIELDS = ("@PLUGIN_VERSION@", "@SUPPORT_TEXT@", "@SIGNING_PUBLISHER@")
IF_SIGNED, IF_UNSIGNED = "@IF_SIGNED@", "@IF_UNSIGNED@"
CHECK_TEXT_FIELD = re.compile(r"@(TEXT_[A-Z0-9_]+)@")
C_LITERAL = r'"((?:[^"\\]|\\.)*)"'
CHECK_TEXT_DEFINE = re.compile(r'^#define (TEXT_[A-Z0-9_]+)((?: %s)+)\s*$' % C_LITERAL, re.M)


class MissingCheckText(Exception):
    pass


def add_options(options):
    options.add_argument("--version", required=True, help="the plug-in's version")
    options.add_argument("--support-text", required=True,
                         help="whom the texts send a report to, in the dative (UTF-8)")
    options.add_argument("--check-texts", required=True,
                         help="check/check_texts.h.in, whose texts the package's texts quote")
    options.add_argument("--certificate", default="", help="the signing certificate, when the package is signed")
    options.add_argument("--password-file", default="", help="the file that holds the certificate's password")


def parsed(options):
    """The options given, with the publisher that the texts name (empty for a
    package without signatures)."""
    given = options.parse_args()
    given.signing_publisher = ""
    if given.certificate:
        import code_signing
        given.signing_publisher = code_signing.publisher(given)
    return given


def check_texts(path, support_text):
    """Each text of the check program by its name, in UTF-8 as the source
    writes it, its C escapes undone and the support text in place."""
    with open(path, encoding="utf-8") as f:
        source = f.read()
    texts = {}
    for found in CHECK_TEXT_DEFINE.finditer(source):
        name, literals = found.group(1), found.group(2)
        text = "".join(re.sub(r"\\(.)", r"\1", literal) for literal in re.findall(C_LITERAL, literals))
        texts[name] = text.replace("@SUPPORT_TEXT@", support_text)
    return texts


def filled(text, given, escape=lambda value: value):
    """text with each field replaced by its value, passed through escape.
    The check's texts go first, so that a contact that happens to look like
    a field stays as it is typed."""
    quoted = check_texts(given.check_texts, given.support_text) if CHECK_TEXT_FIELD.search(text) else {}

    def check_text(found):
        if found.group(1) not in quoted:
            raise MissingCheckText("%s defines no %s, which a text quotes"
                                   % (given.check_texts, found.group(1)))
        return escape(quoted[found.group(1)])
    parts = re.split(r"(@TEXT_[A-Z0-9_]+@)", text)
    for n, part in enumerate(parts):
        if n % 2:
            parts[n] = CHECK_TEXT_FIELD.sub(check_text, part)
        else:
            for field, value in zip(FIELDS, (given.version, given.support_text, given.signing_publisher)):
                part = part.replace(field, escape(value))
            parts[n] = part
    return "".join(parts)


def chosen(lines, signed):
    """The lines that a package signed or not holds, their marks dropped."""
    kept, dropped = (IF_SIGNED, IF_UNSIGNED) if signed else (IF_UNSIGNED, IF_SIGNED)
    return [line[len(kept):] if line.startswith(kept) else line
            for line in lines if not line.startswith(dropped)]


ITEM = re.compile(r"( *)(- |\d+\. )?")
RULE = re.compile(r"[-=]+")
# Polish typesetting keeps a number on the line of its unit, and "punkt",
# "nr" and "str." on the line of the number after them. The guide's page
# (user_guide_page.py) and CZYTAJ.txt (reflowed) read these.
UNITS = ("l", "kg", "g", "szt.", "szt", "%")
BEFORE_NUMBER = ("punkt", "punkty", "punktu", "punkcie", "nr", "str.")
NUMBER = re.compile(r"[(-]?\d+([,.]\d+)?")


def words_wrapped(words, first_indent, indent, width):
    """Words into lines no longer than width (a word longer than width stands
    alone), the first line after first_indent, the others after indent, none
    ending on a one-letter word."""
    words = list(words)
    # A one-letter word goes to the next line with the word after it, and so
    # do the words that a number holds to, and a number to the dash after it.
    for n in range(len(words) - 2, -1, -1):
        word, after = words[n], words[n + 1]
        if ((len(word) == 1 and word.isalpha())
                or word.lower().lstrip("(") in BEFORE_NUMBER and NUMBER.match(after)
                or NUMBER.fullmatch(word) and (after.rstrip(",;:)") in UNITS or after in "–—")):
            words[n:n + 2] = [word + "\0" + after]
    lines, current = [], ""
    for word in words:
        candidate = (current + " " + word) if current else (indent if lines else first_indent) + word
        if current and len(candidate) > width:
            lines.append(current)
            candidate = indent + word
        current = candidate
    lines.append(current)
    return [line.replace("\0", " ") for line in lines]


def kept_as_it_is(lines, n):
    """A rule, the heading above one, or a line that lines up columns."""
    rule = lambda line: RULE.fullmatch(line.strip()) is not None
    return rule(lines[n]) or n + 1 < len(lines) and rule(lines[n + 1]) or "  " in lines[n].strip()


def reflowed(text, width):
    """A plain text whose fields are filled, each paragraph and list item
    wrapped again as if its lines had been broken by hand for these words:
    a filled field leaves no line short or long. A paragraph runs on while
    its lines stand at its text's indent; what is indented further (a
    command to type), a rule under a heading and the heading above it, and a
    line that lines up columns with runs of spaces stay as they are."""
    lines = text.split("\n")
    out, n = [], 0
    while n < len(lines):
        line = lines[n]
        item = ITEM.match(line)
        indent, marker = item.group(1), item.group(2) or ""
        # A field may have made even such a line too long: then it is wrapped.
        if not line.strip() or kept_as_it_is(lines, n) and len(line) <= width:
            out.append(line)
            n += 1
            continue
        text_indent = " " * (len(indent) + len(marker))
        words = line.split()
        n += 1
        while n < len(lines):
            following = lines[n]
            found = ITEM.match(following)
            if not following.strip() or found.group(2) or found.group(1) != text_indent \
                    or kept_as_it_is(lines, n):
                break
            words += following.split()
            n += 1
        out += words_wrapped(words, indent, text_indent, width)
    return "\n".join(out)
