#!/usr/bin/env python3
"""Writes the user guide as the one web page of the release package.

The Markdown guide goes through cmark-gfm (with GFM tables) into a page that
holds its own style and needs no other file, with a picture of the sample
printout where the guide has its OBRAZ WYDRUKU mark. The picture is drawn
from what the stand-in host prints now, so it shows what the DLL prints.

    user_guide_page.py --guide docs/instrukcja.md --cmark cmark-gfm
        --run <wine wrapper> --host veltra_host.exe --plugin opakzb.dll
        --document examples/faktura.txt --settings <scratch file>
        --version 1.0.0 --support-text <whom a report goes to>
        --output instrukcja.html

The page is UTF-8 with LF line ends; the package step gives it CRLF, as every
text file of the package. Python's standard library alone: the build runs it
with whatever python3 the machine has.
"""

import argparse
import os
import re
import subprocess
import sys

import package_texts

PICTURE_SLOT = "XOBRAZWYDRUKUX"
MARK_LINE = re.compile(r"\n<!-- OBRAZ WYDRUKU[^\n]*-->\n")


class Failure(Exception):
    pass


# ------------------------------------------------------------------ the guide

def guide_body(guide_path, cmark, scratch, signed):
    """The guide as HTML, with the picture's slot as a paragraph of its own,
    holding the lines for a signed package or for one without signatures."""
    with open(guide_path, encoding="utf-8", newline="") as f:
        guide = "\n" + f.read().replace("\r\n", "\n")
    guide = "\n".join(package_texts.chosen(guide.split("\n"), signed))
    marks = MARK_LINE.findall(guide)
    if len(marks) != 1:
        raise Failure("%s: needs one line '<!-- OBRAZ WYDRUKU ... -->' where the printout's "
                      "picture goes, has %d" % (guide_path, len(marks)))
    # The mark becomes a paragraph that the converter passes through, so that
    # raw HTML stays off in the guide: whatever else the guide holds, the
    # converter's safe mode keeps scripts and dangerous links out of the page.
    guide = MARK_LINE.sub("\n\n%s\n\n" % PICTURE_SLOT, guide)
    with open(scratch, "w", encoding="utf-8", newline="") as f:
        f.write(guide)
    try:
        converted = subprocess.run(
            [cmark, "--extension", "table", "--validate-utf8", "--to", "html", scratch],
            stdin=subprocess.DEVNULL, capture_output=True, timeout=60)
    finally:
        os.remove(scratch)
    if converted.returncode != 0:
        raise Failure("cmark-gfm could not convert %s: %s"
                      % (guide_path, converted.stderr.decode("utf-8", "replace")))
    body = converted.stdout.decode("utf-8")
    if "<p>%s</p>" % PICTURE_SLOT not in body:
        raise Failure("%s: the OBRAZ WYDRUKU mark must stand between paragraphs" % guide_path)
    return body


POLISH_LOWER = str.maketrans("ĄĆĘŁŃÓŚŹŻ", "ąćęłńóśźż")
POLISH_PLAIN = str.maketrans("ąćęłńóśźż", "acelnoszz")
QUOTES_AND_DASHES = str.maketrans("", "", "„”“‘’«»—–…")
ASCII_LOWER = str.maketrans("ABCDEFGHIJKLMNOPQRSTUVWXYZ", "abcdefghijklmnopqrstuvwxyz")


def numbered(name, taken):
    """name, or name-1, name-2 ... when it is taken already."""
    candidate, repeat = name, 0
    while candidate in taken:
        repeat += 1
        candidate = "%s-%d" % (name, repeat)
    taken.append(candidate)
    return candidate


def viewer_slug(text):
    """A heading's name as the Markdown viewers make it: lower case,
    punctuation dropped, spaces as hyphens. Letters beyond ASCII stay."""
    slug = re.sub(r"&[#a-zA-Z0-9]+;", "", text)  # & < > " ' are punctuation
    slug = slug.translate(ASCII_LOWER).translate(POLISH_LOWER).translate(QUOTES_AND_DASHES)
    slug = "".join(c for c in slug if ord(c) > 127 or c in "abcdefghijklmnopqrstuvwxyz0123456789 _-")
    return slug.replace(" ", "-")


def percent_decoded(target):
    raw = target.encode("utf-8")
    while True:
        found = re.search(rb"%([0-9A-Fa-f]{2})", raw)
        if not found:
            return raw.decode("utf-8", "surrogateescape")
        raw = raw.replace(b"%" + found.group(1), bytes([int(found.group(1), 16)]))


def name_headings(body):
    """Gives each heading a plain-ASCII id, which old browsers also find, and
    rewrites the guide's links to it. The guide links to its sections as the
    Markdown viewers name headings; the converter gives headings no names.
    Returns the body and the text of the first level-1 heading."""
    slugs, ids = [], []
    title = None
    parts = []
    rest = body
    while True:
        opening = re.search(r"<h[1-6]>", rest)
        if not opening:
            break
        tag = opening.group(0)
        parts.append(rest[:opening.start()])
        rest = rest[opening.end():]
        inner = rest[:rest.find("</h")]
        text = re.sub(r"<[^>]*>", "", inner)
        if tag == "<h1>" and title is None:
            title = text
        slug = numbered(viewer_slug(text), slugs)
        plain = "".join(c for c in slug.translate(POLISH_PLAIN) if ord(c) < 128) or "r"
        parts.append(tag.replace(">", ' id="%s">' % numbered(plain, ids)))
    parts.append(rest)
    page_body = "".join(parts)

    links = []
    for link in re.findall(r'href="#[^"]*"', page_body):
        if link not in links:
            links.append(link)
    for link in links:
        target = percent_decoded(link[len('href="#'):-1])
        if target in slugs:
            page_body = page_body.replace(link, 'href="#%s"' % ids[slugs.index(target)])
    return page_body, title or ""


# --------------------------------------------------------------- the printout

def standin_output(run, host, plugin, document, settings):
    """What the stand-in host prints for the document through the plug-in,
    with the host's settings fresh (so with the first-run notice) and no
    terminal to ask at, line ends as LF. The output goes through a file, not a
    pipe: a Wine server that this run starts would hold a pipe open for as
    long as it lives."""
    out_path, err_path = settings + ".out", settings + ".err"
    with open(out_path, "wb") as out, open(err_path, "wb") as err:
        result = subprocess.run(
            [run, host, "--plugin", plugin, "--settings", settings, "--reset-settings", document],
            stdin=subprocess.DEVNULL, stdout=out, stderr=err, timeout=120)
    with open(out_path, "rb") as f:
        printed = f.read().decode("utf-8", "surrogateescape")
    with open(err_path, "rb") as f:
        error = f.read().decode("utf-8", "replace")
    os.remove(out_path)
    os.remove(err_path)
    if result.returncode != 0:
        raise Failure("the stand-in host failed (%d):\n%s" % (result.returncode, error))
    return printed.replace("\r\n", "\n")


def escaped(text):
    """Text as it stands in HTML and SVG content, where a printout line goes as
    it is: nothing in it may open markup or an entity."""
    return text.replace("&", "&amp;").replace("<", "&lt;").replace(">", "&gt;")


def printout_layout(printed):
    """The printout's paragraph of the stand-in's output, from its title to
    the template's "Uwagi:" line, as (lines, header, footer, last_row,
    column_start, column_end): the indices of the column headers, of the
    "Uwagi:" line and of the last row, and where the quantity column stands."""
    lines = printed.split("\n")
    if printed.endswith("\n"):
        lines.pop()

    # The printout is the paragraph of the output that ends with the
    # template's "Uwagi:" line; above it its title, the rule, the column
    # headers and the rows.
    footer = next((n for n, line in enumerate(lines) if line.startswith("Uwagi:")), None)
    if footer is None:
        raise Failure("the stand-in's output has no line 'Uwagi:':\n" + printed)
    first = footer
    while first > 0 and lines[first - 1] != "":
        first -= 1
    last = footer
    while last < len(lines) - 1 and lines[last + 1] != "":
        last += 1

    # The column headers follow the first rule of '='; the quantity column is
    # the last one, right-aligned, as wide as its header or its widest cell.
    header = next((n + 1 for n in range(first, last + 1) if re.fullmatch(r"=+", lines[n])), None)
    headers = header is not None and header < footer and re.fullmatch(r"(.* )[^ ]+", lines[header])
    if not headers:
        raise Failure("the stand-in's printout has no column headers under a rule of '=':\n" + printed)
    column_start = len(headers.group(1))
    column_end = len(lines[header])
    last_row = header
    for n in range(header + 1, footer):
        if is_row(lines[n], column_end):
            column_start = min(column_start, len(re.fullmatch(r"(.* )?[^ ]+", lines[n]).group(1) or ""))
            last_row = n

    shown_lines = lines[first:last + 1]
    for line in shown_lines:
        if re.search(r"[\x01-\x1f\x7f]", line):
            raise Failure("the stand-in's printout line '%s' holds a control character" % line)
    return shown_lines, header - first, footer - first, last_row - first, column_start, column_end


def is_row(line, column_end):
    """A line of the printout's table: as long as its header, not a rule."""
    return not re.fullmatch(r"[-= ]*", line) and len(line) == column_end and re.fullmatch(r"(.* )?[^ ]+", line)


# The narrow form's names, shortened to whole words: as many characters.
NARROW_NAME = 19


def shortened(name):
    if len(name) <= NARROW_NAME:
        return name
    kept = ""
    for word in name.split(" "):
        if len(kept + " " + word + "…") > NARROW_NAME:
            break
        kept = (kept + " " + word).strip()
    return (kept or name[:NARROW_NAME - 1]).rstrip(",;:") + "…"


def narrow_printout(lines, header, footer, column_start, column_end):
    """The printout as a phone shows it: each row its number, its name
    shortened and its cell; a rule as wide as the rows, the other lines as
    they are. Returns the lines and where the quantity column now starts."""
    number = len(lines[header].split(" ")[0]) + 1  # the column "Lp." and its space
    cell_start = number + NARROW_NAME + 1
    width = cell_start + column_end - column_start
    narrow = []
    for n, line in enumerate(lines):
        if header <= n < footer and is_row(line, column_end):
            line = line[:number] + shortened(line[number:column_start].rstrip()).ljust(NARROW_NAME) + " " \
                + line[column_start:]
        elif re.fullmatch(r"[-=]+", line):
            line = line[:width]
        elif len(line) > width:
            line = line[:width - 1] + "…"
        narrow.append(line)
    return narrow, cell_start


def printout_drawing(lines, header, footer, last_row, column_start, column_end, narrow):
    """One form of the picture: the printout's lines on a monospaced grid,
    the quantity column and the "Uwagi:" line marked, and what each mark
    shows beside the printout or, narrow, under it."""
    widest = max(len(line) for line in lines)
    # The picture, in its own units: a character is 6 wide and 10 high, a
    # line 13; shown a quarter larger, the printout's characters and the
    # labels at 12.5 pixels. The frame's stroke stands half a unit either
    # side of its edge: one unit less keeps its right and bottom sides
    # inside the picture.
    pad, char_width, line_height = (6 if narrow else 10), 6, 13
    label_space, legend_space = (0, 2 * 16 + 4) if narrow else (160, 0)
    # Whole multiples of 4, so that the shown size is exactly a quarter larger.
    picture_width = -(-(2 * pad + widest * char_width + (0 if narrow else 12 + label_space)) // 4) * 4
    picture_height = -(-(2 * pad + len(lines) * line_height + legend_space) // 4) * 4

    def line_top(n):
        return pad + n * line_height

    keep_spaces = 'xml:space="preserve" style="white-space: pre"'
    lines_svg = ""
    for n, line in enumerate(lines):
        baseline = line_top(n) + 10
        # textLength holds each line to the grid of the marks in any
        # monospaced font. Every line keeps its own spaces: some browsers do
        # not take that from the enclosing group, and then collapse the runs
        # and stretch what is left.
        if line:
            lines_svg += ('<text %s x="%d" y="%d" textLength="%d" lengthAdjust="spacing">%s</text>\n'
                          % (keep_spaces, pad, baseline, len(line) * char_width, escaped(line)))
        else:
            lines_svg += '<text %s x="%d" y="%d"></text>\n' % (keep_spaces, pad, baseline)

    column_top = line_top(header)
    column_x = pad + column_start * char_width - 2
    column_right = pad + column_end * char_width + 2
    footer_top = line_top(footer)
    footer_width = len(lines[footer])
    if narrow:
        legend_top = line_top(len(lines)) + 4
        labels = ('<rect x="{pad}" y="{y1}" width="14" height="10" {mark_style}/>\n'
                  '<rect x="{pad}" y="{y2}" width="14" height="10" {mark_style}/>\n'
                  '<g {label_style}>\n'
                  '<text x="{text_x}" y="{b1}">{column_label}</text>\n'
                  '<text x="{text_x}" y="{b2}">{total_label}</text>\n'
                  '</g>').format(pad=pad, y1=legend_top, y2=legend_top + 16, b1=legend_top + 9,
                                 b2=legend_top + 25, text_x=pad + 20, mark_style=MARK_STYLE,
                                 label_style=LABEL_STYLE, column_label=" ".join(COLUMN_LABEL),
                                 total_label=TOTAL_LABEL)
    else:
        label_x = pad + widest * char_width + 14
        labels = ('<line x1="{column_right}" y1="{pointer_y}" x2="{label_x}" y2="{pointer_y}" stroke="#b88a00"/>\n'
                  '<g {label_style}>\n'
                  '<text x="{label_x}" y="{label_y1}" dx="3">{column_label[0]}</text>\n'
                  '<text x="{label_x}" y="{label_y2}" dx="3">{column_label[1]}</text>\n'
                  '<text x="{footer_label_x}" y="{footer_label_y}">{total_label}</text>\n'
                  '</g>').format(column_right=column_right, pointer_y=column_top + 6, label_x=label_x,
                                 column_label=COLUMN_LABEL, total_label=TOTAL_LABEL,
                                 label_y1=column_top + 9, label_y2=column_top + 21,
                                 footer_label_x=pad + footer_width * char_width + 10,
                                 footer_label_y=footer_top + 9, label_style=LABEL_STYLE)
    return picture_width * 5 // 4, DRAWING.format(
        form="waski" if narrow else "szeroki", suffix="-waski" if narrow else "",
        shown_width=picture_width * 5 // 4, shown_height=picture_height * 5 // 4,
        picture_width=picture_width, picture_height=picture_height,
        frame_width=picture_width - 1, frame_height=picture_height - 1,
        column_x=column_x, column_y=column_top - 1, column_w=column_right - column_x,
        column_h=(last_row - header + 1) * line_height + 2,
        footer_x=pad - 2, footer_y=footer_top - 1, footer_w=footer_width * char_width + 4,
        mark_style=MARK_STYLE, labels=labels, lines_svg=lines_svg)


def marked_copy(lines, header, footer, last_row, column_start, column_end):
    """The printout as text, for browsers without inline SVG, marked as the
    picture is: the column's header and cells, and the "Uwagi:" line."""
    copy = ""
    for n, line in enumerate(lines):
        if n == footer:
            line = '<span class="zaznaczenie">%s</span>' % escaped(line)
        elif header <= n <= last_row and (n == header or is_row(line, column_end)):
            line = '%s<span class="zaznaczenie">%s</span>' % (escaped(line[:column_start]),
                                                               escaped(line[column_start:]))
        else:
            line = escaped(line)
        copy += line + "\n"
    return copy


def printout_picture(printed):
    """The picture's two forms and its text copy, with the widths in px at
    which the wide form and the narrow one are shown."""
    layout = printout_layout(printed)
    lines, header, footer, last_row, column_start, column_end = layout
    narrow, narrow_start = narrow_printout(lines, header, footer, column_start, column_end)
    narrow_end = narrow_start + column_end - column_start
    wide_width, wide = printout_drawing(*layout, narrow=False)
    narrow_width, narrow = printout_drawing(narrow, header, footer, last_row, narrow_start, narrow_end,
                                            narrow=True)
    return PICTURE.format(wide=wide, narrow=narrow, copy=marked_copy(*layout)), wide_width, narrow_width


# What the marks show: the column, in two lines beside the wide form and in
# one under the narrow form, and the total.
COLUMN_LABEL = ("ilość /", "liczba opakowań zbiorczych")
TOTAL_LABEL = "suma opakowań (pole uwagi1_40x1)"
MARK_STYLE = 'fill="#fff0a0" stroke="#b88a00" stroke-width="1"'
LABEL_STYLE = 'font-family="Arial, Helvetica, sans-serif" font-size="10" fill="#5c4000"'
DRAWING = """\
<div class="rysunek {form}">
<svg width="{shown_width}" height="{shown_height}" viewBox="0 0 {picture_width} {picture_height}" \
role="img" aria-label="Przykładowa faktura wydrukowana z wtyczką">
<rect x="0.5" y="0.5" width="{frame_width}" height="{frame_height}" fill="#ffffff" stroke="#999999"/>
<rect id="znacznik-rubryka{suffix}" class="znacznik-rubryka" x="{column_x}" y="{column_y}" \
width="{column_w}" height="{column_h}" {mark_style}/>
<rect id="znacznik-uwagi{suffix}" class="znacznik-uwagi" x="{footer_x}" y="{footer_y}" \
width="{footer_w}" height="15" {mark_style}/>
{labels}
<g id="wydruk{suffix}" class="wydruk" font-family="'Courier New', Courier, monospace" font-size="10" fill="#000000">
{lines_svg}</g>
</svg>
</div>"""
PICTURE = """\
<p class="przewin">Obraz jest szerszy niż ekran: przesuń go palcem w bok.</p>
{wide}
{narrow}
<pre class="kopia">{copy}</pre>
<p class="podpis">Przykładowa faktura wydrukowana z wtyczką. Zaznaczone są rubryka „Ilość/Opak.”
i suma opakowań, którą wzór tego wydruku pokazuje po „Uwagi:” z pola uwagi1_40x1.
<span class="tylko-waski">Nazwy towarów są tu skrócone. </span>Wiersze 5, 8 i 12
pokazują samą ilość: mąka nie ma wpisanej liczby jednostek w opakowaniu, przy kiełbasie
wpisano „0,5” z przecinkiem, co wtyczka odczytuje jako 0, a transport nie jest towarem
z magazynu.</p>"""


# -------------------------------------------------------------------- the page

# Plain CSS 2 that old browsers read too, and media queries, which those
# pass over. Sizes of text beside the body's are in em, so that they grow
# with it on a phone, where the body's text is 16 px. Boxes keep their lines
# as the window shows them and scroll sideways when a line is wider than the
# screen. Below the width that the printout's picture needs at its readable
# scale, the picture's narrow form takes its place: its names shortened, what
# its marks show under it, so that a phone shows each line's name beside its
# cell without scrolling; a hint to scroll shows only where even that one is
# wider than the screen. A table turns into one card per row, each value
# under its column's name (data-label, framed_tables), so that no value is
# ever cut. The page itself never scrolls sideways. Browsers before inline
# SVG (Internet Explorer 8 and older, which also read conditional comments)
# show the printout's text copy in place of the picture, marked as the
# picture is. Printed, the part for the IT person starts a page, and no
# heading or lone line of a paragraph is left at a page's foot or head.
STYLE = """\
@page { size: A4; margin: 15mm 15mm 18mm 15mm; }
body { font-family: Arial, Helvetica, sans-serif; font-size: 11pt; line-height: 1.4;
       color: #000000; background: #ffffff; margin: 1em auto; padding: 0 1em; max-width: 48em; }
h1 { font-size: 1.55em; line-height: 1.2; }
h2 { font-size: 1.27em; margin-top: 1.6em; border-bottom: 1px solid #999999; }
h3 { font-size: 1.14em; margin-top: 1.4em; }
h4 { font-size: 1em; margin-top: 1.2em; }
p, li, td, blockquote { orphans: 2; widows: 2; }
code, pre { font-family: "Courier New", Courier, monospace; font-size: 0.9em; }
code { white-space: nowrap; background: #eeeeee; }
pre code { white-space: inherit; background: transparent; font-size: 1em; }
pre { background: #f4f4f4; border: 1px solid #cccccc; padding: 0.4em 0.6em; white-space: pre; overflow-x: auto; }
.tabela { margin: 0.6em 0; }
table { border-collapse: collapse; }
th, td { border: 1px solid #999999; padding: 0.2em 0.5em; text-align: left; vertical-align: top; }
th { background: #eeeeee; }
blockquote { margin: 0.6em 0 0.6em 1em; padding-left: 0.8em; border-left: 3px solid #cccccc; }
.obraz { margin: 1em 0; }
.rysunek { overflow-x: auto; }
.waski, .tylko-waski { display: none; }
.przewin { display: none; font-size: 0.9em; color: #5c4000; margin: 0 0 0.3em 0; }
.kopia { display: none; }
.zaznaczenie { background: #fff0a0; border: 1px solid #b88a00; }
.podpis { font-size: 0.9em; color: #333333; }
@media screen and (max-width: 40em) {
  body { font-size: 16px; }
  table, thead, tbody, tr, th, td { display: block; }
  thead { display: none; }
  tr { border: 1px solid #999999; margin: 0 0 0.6em 0; padding: 0.3em 0.5em; }
  td { border: none; padding: 0.15em 0; }
  td:before { content: attr(data-label); display: block; font-size: 0.85em; font-weight: bold; color: #444444; }
  td.puste { display: none; }
}
@media screen and (max-width: %(narrow_below)dpx) {
  .szeroki { display: none; }
  .waski { display: block; }
  .tylko-waski { display: inline; }
}
@media screen and (max-width: %(hint_below)dpx) {
  .przewin { display: block; }
}
@media print {
  body { margin: 0; padding: 0; max-width: none; font-size: 10pt; }
  a { color: #000000; text-decoration: none; }
  h1, h2, h3, h4 { page-break-after: avoid; }
  h2[id$="dla-informatyka"] { page-break-before: always; }
  pre, blockquote, tr, .obraz, .wstep { page-break-inside: avoid; }
  .rysunek, pre { overflow: visible; }
  .rysunek svg { max-width: 100%%; height: auto; }
}
"""
# The page's margins on a screen, either side, in px, at the phone's 16 px.
PAGE_MARGINS = 2 * 16
OLD_BROWSER_STYLE = ('<!--[if lt IE 9]><style type="text/css">.rysunek { display: none; } '
                     '.kopia { display: block; }</style><![endif]-->')

PAGE = """\
<!DOCTYPE html>
<html lang="pl">
<head>
<meta http-equiv="Content-Type" content="text/html; charset=utf-8">
<meta http-equiv="X-UA-Compatible" content="IE=edge">
<meta name="viewport" content="width=device-width, initial-scale=1">
<title>{title}</title>
<style type="text/css">{style}</style>
{old_browser_style}
</head>
<body>
{body}</body>
</html>
"""


LEAD_IN = r"(?:<p>(?:(?!</p>).)*</p>\n)"
TABLE_OR_BOX = re.compile(r"(%s?)(<table>.*?</table>\n)|(%s)(<pre>.*?</pre>\n)" % (LEAD_IN, LEAD_IN), re.S)


def labelled_cells(table):
    """Each cell of a table's body with data-label, its column's name as text,
    which a narrow screen shows above the value; an empty cell with the class
    puste, which it leaves out."""
    names = [re.sub(r"<[^>]*>", "", name) for name in re.findall(r"<th[^>]*>(.*?)</th>", table, re.S)]

    def row(found):
        cells = iter(names)

        def cell(cell_found):
            name = next(cells, "").replace('"', "&quot;")
            empty = cell_found.group(2).strip() == ""
            return '<td%s data-label="%s"%s>%s</td>' % (
                cell_found.group(1), name, ' class="puste"' if empty else "", cell_found.group(2))
        return re.sub(r"<td([^>]*)>(.*?)</td>", cell, found.group(0), flags=re.S)
    return re.sub(r"<tr>.*?</tr>", row, table, flags=re.S)


def framed_tables(body):
    """Each table in a frame of its own, its cells labelled, and each table or
    box with the paragraph that leads into it kept on one printed page."""
    def frame(found):
        lead_in, table, box_lead_in, box = found.groups()
        if table is not None:
            table = labelled_cells(table)
            block = '<div class="tabela">\n%s</div>\n' % table
            return '<div class="wstep">\n%s%s</div>\n' % (lead_in, block) if lead_in else block
        return '<div class="wstep">\n%s%s</div>\n' % (box_lead_in, box)
    return TABLE_OR_BOX.sub(frame, body)


NO_BREAK = "\u00a0"
# Polish typesetting keeps a one-letter word on the line of the word after
# it, a number on the line of its unit, and "punkt", "nr" and "str." on the
# line of the number after them (package_texts.py lists both).
ONE_LETTER_WORD = re.compile(r"(?<![\w\u00a0.,/-])([aiouwzAIOUWZ])[ \n]+")
NUMBER_AND_UNIT = re.compile(r"(\d)[ \n]+(%s)(?![\w%%])" % "|".join(
    re.escape(unit) for unit in sorted(package_texts.UNITS, key=len, reverse=True)))
WORD_AND_NUMBER = re.compile(r"\b(%s)[ \n]+(?=\d)" % "|".join(
    re.escape(word) for word in package_texts.BEFORE_NUMBER), re.I)
KEPT_AS_WRITTEN = re.compile(r"(<(pre|svg|code|style|title)\b.*?</\2>|<[^>]*>)", re.S)


def typeset(body):
    """The body's text with a no-break space after each one-letter word,
    between a number and its unit and between "punkt" and its number, and
    the leading spaces of a code span, which belong to the cell's exact text,
    as no-break spaces, so that they neither break the line nor vanish.
    Markup and the content of boxes, the picture and code stay as they are."""
    parts = KEPT_AS_WRITTEN.split(body)
    out = []
    for n, part in enumerate(parts):
        if n % 3 == 2:
            continue  # the tag name captured for the back-reference
        if n % 3 == 1:
            if part.startswith("<code>"):
                inner = part[len("<code>"):-len("</code>")]
                lead = len(inner) - len(inner.lstrip(" "))
                part = "<code>" + NO_BREAK * lead + inner[lead:] + "</code>"
            out.append(part)
        else:
            part = ONE_LETTER_WORD.sub(lambda found: found.group(1) + NO_BREAK, part)
            part = NUMBER_AND_UNIT.sub(lambda found: found.group(1) + NO_BREAK + found.group(2), part)
            out.append(WORD_AND_NUMBER.sub(lambda found: found.group(1) + NO_BREAK, part))
    return "".join(out)


def main():
    options = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    for name in ("guide", "cmark", "run", "host", "plugin", "document", "settings", "output"):
        options.add_argument("--" + name, required=True)
    package_texts.add_options(options)
    given = package_texts.parsed(options)
    try:
        body = guide_body(given.guide, given.cmark, given.output + ".md", bool(given.certificate))
        body, title = name_headings(body)
        # The fields pass the converter as plain words; their values go in as
        # text, so that nothing in a contact is read as Markdown or markup.
        body = package_texts.filled(body, given, escaped)
        title = package_texts.filled(title, given, escaped)
        printed = standin_output(given.run, given.host, given.plugin, given.document, given.settings)
        picture, wide_width, narrow_width = printout_picture(printed)
        picture = '<div class="obraz">\n%s\n</div>' % picture
        body = framed_tables(typeset(body.replace("<p>%s</p>" % PICTURE_SLOT, picture)))
    except (Failure, package_texts.MissingCheckText, OSError, subprocess.SubprocessError) as failure:
        sys.stderr.write("user_guide_page.py: %s\n" % failure)
        return 1
    style = STYLE % dict(narrow_below=wide_width + PAGE_MARGINS - 1, hint_below=narrow_width + PAGE_MARGINS - 1)
    page = PAGE.format(title=title, style=style, old_browser_style=OLD_BROWSER_STYLE, body=body)
    with open(given.output, "w", encoding="utf-8", errors="surrogateescape", newline="") as f:
        f.write(page)
    return 0


if __name__ == "__main__":
    sys.exit(main())
