"""The fields that the package's texts (docs/CZYTAJ.txt, docs/instrukcja.md)
leave for the build to fill: the plug-in's version, from project() in the
top CMakeLists.txt, whom the reader sends a report to, SUPPORT_TEXT from
cmake/support_contact.cmake, and the publisher that a signed package's
certificate names (generators/code_signing.py). Both generators of those
texts fill them here.

A line may begin with a mark that keeps it in one kind of package only:
IF_SIGNED in a signed one, IF_UNSIGNED in one without signatures."""

FIELDS = ("@PLUGIN_VERSION@", "@SUPPORT_TEXT@", "@SIGNING_PUBLISHER@")
IF_SIGNED, IF_UNSIGNED = "@IF_SIGNED@", "@IF_UNSIGNED@"


def add_options(options):
    options.add_argument("--version", required=True, help="the plug-in's version")
    options.add_argument("--support-text", required=True,
                         help="whom the texts send a report to, in the dative (UTF-8)")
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


def filled(text, given, escape=lambda value: value):
    """text with each field replaced by its value, passed through escape."""
    values = (given.version, given.support_text, given.signing_publisher)
    for field, value in zip(FIELDS, values):
        text = text.replace(field, escape(value))
    return text


def chosen(lines, signed):
    """The lines that a package signed or not holds, their marks dropped."""
    kept, dropped = (IF_SIGNED, IF_UNSIGNED) if signed else (IF_UNSIGNED, IF_SIGNED)
    return [line[len(kept):] if line.startswith(kept) else line
            for line in lines if not line.startswith(dropped)]


def wrapped(line, width):
    """A line of prose that a field made longer than width, broken at spaces
    into lines no longer (a word longer than width stands alone), each
    indented as the first, none ending on a one-letter word."""
    indent = line[:len(line) - len(line.lstrip(" "))]
    words = line.split()
    # A one-letter word goes to the next line with the word after it, as
    # Polish typesetting wants.
    for n in range(len(words) - 2, -1, -1):
        if len(words[n]) == 1 and words[n].isalpha():
            words[n:n + 2] = [words[n] + "\0" + words[n + 1]]
    lines, current = [], ""
    for word in words:
        candidate = (current + " " + word) if current else indent + word
        if current and len(candidate) > width:
            lines.append(current)
            candidate = indent + word
        current = candidate
    lines.append(current)
    return [line.replace("\0", " ") for line in lines]
