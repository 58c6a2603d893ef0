#!/usr/bin/env python3
"""Opens the guide's page, as unpacked, in headless Chromium through the
DevTools protocol (over a pipe, so no port is opened): as phones 320 and
390 px wide and a tablet 768 px wide, which read the page's viewport tag,
and as a PC window 1280 px wide. At each width the document is no wider
than the window (its text 16 px on a phone), every box fits or scrolls
within itself and shows each of its lines on one line, no table cell's
content is cut, and no line ends on a one-letter word, on a number whose
unit begins the next, or on "punkt", "nr" or "str." before its number. One
form of the picture shows: on a phone the narrow one, whose caption says
that its names are shortened and whose frame does not scroll and shows
every row's number, name and cell and the "Uwagi:" line,
wider the wide one (with a hint to scroll while its frame scrolls); its text
is at least 12 CSS px high, and its marks cover the quantity column and the
"Uwagi:" line character by character. The lines and boxes are looked at
again as laid out for print at the A4 page's width. Then the page is
printed to A4: the picture with its caption stands on the first page, each
sentence that leads into a table or box on one page with it; no page
starts with a single line of a paragraph begun on the page before, and no
page ends with a heading.

    check_page_in_browser.py PAGE [CHROMIUM]
"""

import base64
import json
import os
import re
import shutil
import subprocess
import sys
import tempfile
import zlib

# width, height, a phone's emulation, the picture's narrow form expected
WIDTHS = ((320, 640, True, True), (390, 844, True, True), (768, 1024, True, False), (1280, 900, False, False))
SMALLEST_PICTURE_FONT = 12  # CSS px
# What the A4 page's text holds across at 96 px to the inch: 210 mm less the
# page's margins of 15 mm either side. The print's lines are looked at as
# laid out at this width for print.
PRINTED_WIDTH = 680

# Runs in the page. Returns a list of what is wrong, empty when all is well.
MEASURE = r"""
(function () {
  var wrong = [];
  var root = document.documentElement, width = root.clientWidth;
  var viewport = document.querySelector('meta[name=viewport]');
  if (!viewport || !/width=device-width/.test(viewport.content))
    wrong.push('no viewport tag with width=device-width');
  if (root.scrollWidth > width)
    wrong.push('the document is ' + root.scrollWidth + ' px wide in a window of ' + width);

  // A box fits when it stands within the window and its content within it,
  // or when it or a frame around it that stands within the window scrolls.
  function scrolls(e) {
    var overflow = getComputedStyle(e).overflowX;
    return overflow === 'auto' || overflow === 'scroll';
  }
  function within(e) {
    var r = e.getBoundingClientRect();
    return r.left >= -0.5 && r.right <= width + 0.5;
  }
  function fits(box) {
    if (within(box) && (box.scrollWidth <= box.clientWidth + 1 || scrolls(box))) return true;
    for (var e = box.parentElement; e && e !== document.body; e = e.parentElement)
      if (scrolls(e)) return within(e);
    return false;
  }
  var boxes = document.querySelectorAll('pre, table');
  for (var i = 0; i < boxes.length; ++i) {
    var box = boxes[i];
    if (getComputedStyle(box).display === 'none') continue;
    var r = box.getBoundingClientRect();
    if (fits(box)) continue;
    wrong.push(box.tagName.toLowerCase() + ' "' + box.textContent.replace(/\s+/g, ' ').slice(0, 40) +
               '" spans ' + Math.round(r.left) + ' to ' + Math.round(r.right) + ' px');
  }

  // A phone's body text at 16 px.
  var bodyFont = parseFloat(getComputedStyle(document.body).fontSize);
  if (width <= 480 && bodyFont < 16)
    wrong.push('the body text is ' + bodyFont + ' px on a phone');

  // No table cell's content is cut: it fits its cell, and the cell the window.
  var cells = document.querySelectorAll('td, th');
  for (var i = 0; i < cells.length; ++i) {
    var cell = cells[i];
    if (cell.getClientRects().length === 0) continue;
    if (cell.scrollWidth > cell.clientWidth + 1 || !within(cell))
      wrong.push('the cell "' + cell.textContent.replace(/\s+/g, ' ').slice(0, 40) + '" shows ' +
                 cell.clientWidth + ' of its ' + cell.scrollWidth + ' px, at ' +
                 Math.round(cell.getBoundingClientRect().left) + ' to ' +
                 Math.round(cell.getBoundingClientRect().right) + ' px');
  }

  // No line ends on a one-letter word, on a number whose unit begins the
  // next, or on "punkt", "nr" or "str." before its number: the character
  // after the space stands on the line of the word before it.
  var letters = 'A-Za-z\u0104\u0105\u0106\u0107\u0118\u0119\u0141\u0142\u0143\u0144\u00d3\u00f3' +
                '\u015a\u015b\u0179\u017a\u017b\u017c0-9';
  var keptTogether = [
    [new RegExp('(^|[^' + letters + '\u00a0.,/-])([aiouwzAIOUWZ])\\s+(?=\\S)', 'g'), 'a one-letter word'],
    [new RegExp('()(\\d)\\s+(?=(l|kg|g|szt\\.?|%)([^' + letters + '%]|$))', 'g'), 'a number before its unit'],
    [new RegExp('(^|[^' + letters + '])(punkt|punkty|punktu|punkcie|nr|str\\.)\\s+(?=\\d)', 'gi'),
     'a word before its number']];
  var walker = document.createTreeWalker(document.body, NodeFilter.SHOW_TEXT, null);
  var nodes = [], flat = '';
  for (var node = walker.nextNode(); node; node = walker.nextNode()) {
    var e = node.parentElement;
    if (e.closest('svg, pre, style, .kopia') || e.getClientRects().length === 0) continue;
    nodes.push([node, flat.length]);
    flat += node.data;
  }
  function place(at) {
    for (var n = nodes.length - 1; n >= 0; --n)
      if (nodes[n][1] <= at) {
        var range = document.createRange();
        range.setStart(nodes[n][0], at - nodes[n][1]);
        range.setEnd(nodes[n][0], at - nodes[n][1] + 1);
        return range.getBoundingClientRect();
      }
  }
  // Words of one paragraph, item or cell, not of two that follow each other.
  var blocks = 'p, li, td, th, h1, h2, h3, h4, blockquote';
  function block(at) {
    for (var n = nodes.length - 1; n >= 0; --n)
      if (nodes[n][1] <= at) return nodes[n][0].parentElement.closest(blocks);
  }
  for (var k = 0; k < keptTogether.length; ++k) {
    var pattern = keptTogether[k][0], found, lineEnds = 0;
    while ((found = pattern.exec(flat)) !== null) {
      var word = found.index + found[1].length;
      var after = found.index + found[0].length;
      var last = place(word + found[2].length - 1), next = place(after);
      if (block(word) === block(after) && next.top >= last.bottom - 1 && lineEnds++ < 5)
        wrong.push('a line ends on ' + keptTogether[k][1] + ', "' + found[2] + '": "' +
                   flat.slice(Math.max(0, word - 30), word + 30).replace(/\s+/g, ' ') + '"');
    }
  }

  // A box shows each of its lines on one line, as the window shows them: no
  // word of it is broken.
  var shownBoxes = document.querySelectorAll('pre');
  for (var i = 0; i < shownBoxes.length; ++i) {
    var box = shownBoxes[i];
    if (box.getClientRects().length === 0) continue;
    var written = box.textContent.split('\n').filter(function (line) { return line.trim() !== ''; }).length;
    var range = document.createRange();
    range.selectNodeContents(box);
    var tops = {}, rects = range.getClientRects(), shownLines = 0;
    for (var r = 0; r < rects.length; ++r)
      if (rects[r].width > 0 && !tops[Math.round(rects[r].top)]) { tops[Math.round(rects[r].top)] = true; ++shownLines; }
    if (shownLines !== written)
      wrong.push('the box "' + box.textContent.replace(/\s+/g, ' ').slice(0, 40) + '" shows its ' + written +
                 ' lines on ' + shownLines);
  }
  if (window.PRINTED) return wrong;

  // The picture shown: the narrow form on a phone, the wide one on a wider
  // screen, only one of them.
  var frames = document.querySelectorAll('.rysunek'), frame = null, shownFrames = 0;
  for (var i = 0; i < frames.length; ++i)
    if (frames[i].getClientRects().length > 0) { frame = frames[i]; ++shownFrames; }
  if (shownFrames !== 1 || !frame) {
    wrong.push('the page shows ' + shownFrames + ' forms of the picture');
    return wrong;
  }
  var narrowExpected = NARROW_EXPECTED;
  if (/\bwaski\b/.test(frame.className) !== narrowExpected)
    wrong.push('the picture shows its ' + (narrowExpected ? 'wide' : 'narrow') + ' form');
  // The narrow form's caption says that its names are shortened.
  var caption = document.querySelector('.podpis');
  if (narrowExpected && (!caption || !/skr\u00f3con/.test(caption.innerText)))
    wrong.push('the caption of the narrow picture does not say that its names are shortened');

  // The picture's text, as shown, is never smaller than a body text's.
  var smallest = Infinity;
  var texts = frame.querySelectorAll('text');
  for (var i = 0; i < texts.length; ++i) {
    if (!texts[i].textContent) continue;
    var shown = parseFloat(getComputedStyle(texts[i]).fontSize) * texts[i].getScreenCTM().a;
    smallest = Math.min(smallest, shown);
  }
  if (!(smallest >= SMALLEST_PICTURE_FONT))
    wrong.push('the picture\'s smallest text is ' + smallest.toFixed(1) + ' px high');
  var hint = document.querySelector('.przewin');
  var frameScrolls = frame.scrollWidth > frame.clientWidth + 1;
  if (frameScrolls && (!hint || hint.getClientRects().length === 0 || !scrolls(frame)))
    wrong.push('the picture is ' + frame.scrollWidth + ' px wide in a frame of ' + frame.clientWidth +
               ' that does not scroll or has no visible hint to scroll');
  if (frameScrolls && narrowExpected && width >= 320)
    wrong.push('on a phone the picture is ' + frame.scrollWidth + ' px wide in a frame of ' +
               frame.clientWidth + ': it scrolls');
  window.smallestPictureText = smallest;

  // The picture: every character of the column's cells (the last word of the
  // header and of each row as long as the header) and of the "Uwagi:" line
  // lies inside its mark as drawn, and every row, its number, name and cell,
  // within the frame as it stands on the screen.
  var lines = frame.querySelectorAll('.wydruk text');
  var header = -1, footer = -1;
  for (var n = 0; n < lines.length; ++n) {
    if (header < 0 && lines[n].textContent.indexOf('Ilo\u015b\u0107/Opak.') >= 0) header = n;
    if (footer < 0 && /^Uwagi:/.test(lines[n].textContent)) footer = n;
  }
  if (header < 0 || footer < header) {
    wrong.push('the picture has no header line or no "Uwagi:" line below it');
    return wrong;
  }
  var seen = frame.getBoundingClientRect();
  function inside(line, first, last, mark, what) {
    var box = frame.querySelector('.' + mark).getBoundingClientRect();
    var matrix = line.getScreenCTM();
    for (var c = first; c < last; ++c) {
      var e = line.getExtentOfChar(c);
      var corners = [[e.x, e.y], [e.x + e.width, e.y + e.height]].map(function (p) {
        return new DOMPoint(p[0], p[1]).matrixTransform(matrix);
      });
      if (corners[0].x < box.left - 0.5 || corners[1].x > box.right + 0.5 ||
          corners[0].y < box.top - 0.5 || corners[1].y > box.bottom + 0.5) {
        wrong.push(what + ': "' + line.textContent.charAt(c) + '" (character ' + c + ' of "' +
                   line.textContent + '") lies outside the mark ' + mark);
        return;
      }
    }
  }
  function visible(line) {
    var r = line.getBoundingClientRect();
    if (r.left < seen.left - 0.5 || r.right > seen.right + 0.5 || r.left < -0.5 || r.right > width + 0.5)
      wrong.push('the line "' + line.textContent + '" spans ' + Math.round(r.left) + ' to ' +
                 Math.round(r.right) + ' px, outside the picture\'s frame as shown (' + Math.round(seen.left) +
                 ' to ' + Math.round(seen.right) + ' px)');
  }
  var length = lines[header].textContent.length, cells = 0;
  for (var n = header; n < footer; ++n) {
    var text = lines[n].textContent;
    if (text.length !== length || /^[-= ]*$/.test(text)) continue;
    inside(lines[n], text.lastIndexOf(' ') + 1, text.length, 'znacznik-rubryka', 'the column');
    if (narrowExpected) visible(lines[n]);
    ++cells;
  }
  if (cells < 2) wrong.push('the picture shows ' + cells + ' cells of the column');
  inside(lines[footer], 0, lines[footer].textContent.length, 'znacznik-uwagi', 'the "Uwagi:" line');
  if (narrowExpected) visible(lines[footer]);
  return wrong;
})()
"""

# Before printing: one block (the picture with its caption, or a lead-in with
# its table or box) drawn in a colour that nothing else on the page has, so
# that the printout shows on which pages it stands. Colours change no layout.
# Returns the number of such blocks and what the one marked is, or nothing
# when it is missing.
MARK_BLOCK = r"""
(function (n) {
  var blocks = document.querySelectorAll('.obraz, .wstep');
  var block = blocks[n];
  if (!block) return null;
  if (block.className === 'obraz') {
    var caption = block.querySelector('.podpis');
    if (!caption) return null;
    block.querySelector('svg rect').setAttribute('stroke', '#ff00ff');
    caption.style.color = '#ff00ff';
  } else {
    block.style.color = '#ff00ff';
  }
  var start = block.textContent.replace(/\s+/g, ' ').slice(0, 30);
  return [blocks.length, block.className === 'obraz' ? 'the picture and its caption'
                                                    : 'the lead-in "' + start + '" and its table or box'];
})(%d)
"""
MAGENTA = re.compile(rb"(^|\s)1 0 1 (RG|rg)(\s|$)")

# Before printing: every block of text (a heading, a paragraph, an item, a
# box, a table's row) drawn in a colour of its own, rgb(1, n / 256, n % 256)
# for block n from 1, so that the printout shows which lines of which block
# stand on each page. Returns the blocks' tag names, block 1 first.
MARK_EVERY_BLOCK = r"""
(function () {
  var style = document.createElement('style');
  style.textContent = 'body * { color: inherit !important; }';
  document.head.appendChild(style);
  var all = document.querySelectorAll('h1, h2, h3, h4, p, li, pre, tr'), names = [];
  for (var i = 0; i < all.length; ++i) {
    var e = all[i];
    if (e.querySelector('h1, h2, h3, h4, p, li, pre, tr') || e.closest('.obraz')) continue;
    names.push(e.tagName.toLowerCase());
    e.style.setProperty('color', 'rgb(1, ' + (names.length >> 8) + ', ' + (names.length & 255) + ')',
                        'important');
  }
  return names;
})()
"""


def block_lines(page):
    """The blocks whose text a printed page shows, in the order drawn, each
    with the set of heights of its lines."""
    blocks, colour = [], None
    for found in re.finditer(rb"(-?[\d.]+) (-?[\d.]+) (-?[\d.]+) rg|1 0 0 -1 \S+ (\S+) Tm", page):
        if found.group(1) is not None:
            red, green, blue = (float(found.group(n)) for n in (1, 2, 3))
            colour = round(green * 255) * 256 + round(blue * 255) if round(red * 255) == 1 else None
        elif colour is not None:
            if not blocks or blocks[-1][0] != colour:
                blocks.append((colour, set()))
            blocks[-1][1].add(round(float(found.group(4))))
    return blocks


def page_breaks_wrong(pages, names):
    """Pages that start with a single line of a block begun on the page
    before, or end with a heading."""
    wrong = []
    shown = [block_lines(page) for page in pages]
    for number, blocks in enumerate(shown, 1):
        if not blocks:
            continue
        first, lines = blocks[0]
        before = {block for block, _ in shown[number - 2]} if number > 1 else set()
        if first in before and len(lines) == 1 and names[first - 1] != "tr":
            wrong.append("printed on A4, page %d starts with the last line alone of a %s begun on page %d"
                         % (number, names[first - 1], number - 1))
        last = blocks[-1][0]
        if number < len(shown) and re.fullmatch(r"h\d", names[last - 1]):
            wrong.append("printed on A4, page %d ends with a heading (%s)" % (number, names[last - 1]))
    return wrong


class Browser:
    """Chromium driven through the DevTools protocol on the pipe that
    --remote-debugging-pipe opens: commands on its descriptor 3, answers and
    events on 4, each message JSON ended by a NUL byte."""

    def __init__(self, program, profile):
        to_browser_read, self.to_browser = os.pipe()
        self.from_browser, from_browser_write = os.pipe()
        options = ["--headless", "--disable-gpu", "--disable-quic", "--no-first-run",
                   "--disable-background-networking", "--disable-component-update", "--disable-sync",
                   "--user-data-dir=" + profile, "--remote-debugging-pipe"]
        if os.geteuid() == 0:
            options.append("--no-sandbox")  # Chromium's sandbox refuses to run as root
        self.process = subprocess.Popen(
            [program] + options + ["about:blank"], stdin=subprocess.DEVNULL,
            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
            pass_fds=(3, 4), preexec_fn=lambda: (os.dup2(to_browser_read, 3), os.dup2(from_browser_write, 4)))
        os.close(to_browser_read)
        os.close(from_browser_write)
        self.pending = b""
        self.next_id = 0
        self.events = []

    def _message(self):
        while b"\0" not in self.pending:
            chunk = os.read(self.from_browser, 1 << 16)
            if not chunk:
                raise RuntimeError("Chromium closed its pipe")
            self.pending += chunk
        message, self.pending = self.pending.split(b"\0", 1)
        return json.loads(message)

    def call(self, method, session=None, **params):
        self.next_id += 1
        command = {"id": self.next_id, "method": method, "params": params}
        if session:
            command["sessionId"] = session
        os.write(self.to_browser, json.dumps(command).encode() + b"\0")
        while True:
            message = self._message()
            if message.get("id") == self.next_id:
                if "error" in message:
                    raise RuntimeError("%s: %s" % (method, message["error"]))
                return message.get("result", {})
            self.events.append(message)

    def wait_for(self, method, session):
        while True:
            for event in self.events:
                if event.get("method") == method and event.get("sessionId") == session:
                    self.events.remove(event)
                    return
            self.events.append(self._message())

    def close(self):
        try:
            self.call("Browser.close")
        except (RuntimeError, OSError):
            pass
        try:
            self.process.wait(timeout=10)
        except subprocess.TimeoutExpired:
            self.process.kill()
            self.process.wait()


def pdf_pages(pdf):
    """The content of each page of a PDF from Chromium, in page order (the
    page tree's), its streams inflated. A stream is read by its /Length,
    since its bytes may hold anything, "endobj" too."""
    objects, streams = {}, {}
    at = 0
    while True:
        found = re.compile(rb"(\d+) 0 obj").search(pdf, at)
        if not found:
            break
        number, at = int(found.group(1)), found.end()
        stream = re.compile(rb"stream\r?\n|endobj").search(pdf, at)
        if stream and stream.group(0) != b"endobj":
            head = pdf[at:stream.start()]
            length = re.search(rb"/Length (\d+)(?! \d+ R)", head)
            data = pdf[stream.end():stream.end() + int(length.group(1))] if length else b""
            if b"/FlateDecode" in head:
                data = zlib.decompressobj().decompress(data)
            objects[number], streams[number] = head, data
            at = stream.end() + (int(length.group(1)) if length else 0)
        else:
            objects[number] = pdf[at:stream.start() if stream else len(pdf)]
            at = stream.end() if stream else len(pdf)

    def kids(number):
        body = objects.get(number, b"")
        if re.search(rb"/Type\s*/Pages", body):
            listed = re.search(rb"/Kids\s*\[([^\]]*)\]", body)
            return [page for kid in re.findall(rb"(\d+) 0 R", listed.group(1)) for page in kids(int(kid))]
        return [number]

    root = next(number for number, body in sorted(objects.items())
                if re.search(rb"/Type\s*/Pages", body) and not re.search(rb"/Parent", body))
    pages = []
    for number in kids(root):
        named = re.search(rb"/Contents\s*(\[[^\]]*\]|\d+ 0 R)", objects[number])
        parts = [int(n) for n in re.findall(rb"(\d+) 0 R", named.group(1))] if named else []
        pages.append(b"\n".join(streams.get(n, b"") for n in parts))
    return pages


def main():
    page = os.path.abspath(sys.argv[1])
    program = sys.argv[2] if len(sys.argv) > 2 else (shutil.which("chromium") or "chromium")
    if not shutil.which(program):
        print("no %s: the test command's set-up installs it (scripts/setup.sh --for-tests)" % program)
        return 1
    wrong = []
    with tempfile.TemporaryDirectory() as profile:
        browser = Browser(program, profile)
        try:
            target = browser.call("Target.createTarget", url="about:blank")["targetId"]
            session = browser.call("Target.attachToTarget", targetId=target, flatten=True)["sessionId"]
            browser.call("Page.enable", session)
            for width, height, phone, narrow in WIDTHS:
                browser.call("Emulation.setDeviceMetricsOverride", session, width=width, height=height,
                             deviceScaleFactor=1, mobile=phone)
                browser.call("Page.navigate", session, url="file://" + page)
                browser.wait_for("Page.loadEventFired", session)
                measure = MEASURE.replace("SMALLEST_PICTURE_FONT", str(SMALLEST_PICTURE_FONT)) \
                    .replace("NARROW_EXPECTED", "true" if narrow else "false")
                found = browser.call("Runtime.evaluate", session, expression=measure,
                                     returnByValue=True)["result"].get("value")
                if found is None:
                    found = ["the measuring script failed"]
                smallest = browser.call("Runtime.evaluate", session, expression="window.smallestPictureText",
                                        returnByValue=True)["result"].get("value")
                wrong += ["at %d px: %s" % (width, item) for item in found]
                print("at %d px: the picture's %s form, its smallest text %s px; %s"
                      % (width, "narrow" if narrow else "wide", smallest,
                         "well" if not found else "%d faults" % len(found)))

            # The lines of the print, laid out for print at the A4 page's width.
            browser.call("Emulation.setDeviceMetricsOverride", session, width=PRINTED_WIDTH, height=1000,
                         deviceScaleFactor=1, mobile=False)
            browser.call("Emulation.setEmulatedMedia", session, media="print")
            browser.call("Page.navigate", session, url="file://" + page)
            browser.wait_for("Page.loadEventFired", session)
            found = browser.call("Runtime.evaluate", session, expression="window.PRINTED = true;\n" + measure,
                                 returnByValue=True)["result"].get("value")
            if found is None:
                found = ["the measuring script failed"]
            wrong += ["printed on A4: %s" % item for item in found]
            print("printed on A4, its lines: %s" % ("well" if not found else "%d faults" % len(found)))
            browser.call("Emulation.setEmulatedMedia", session, media="")

            browser.call("Emulation.clearDeviceMetricsOverride", session)
            browser.call("Page.navigate", session, url="file://" + page)
            browser.wait_for("Page.loadEventFired", session)
            names = browser.call("Runtime.evaluate", session, expression=MARK_EVERY_BLOCK,
                                 returnByValue=True)["result"].get("value") or []
            pdf = browser.call("Page.printToPDF", session, paperWidth=8.27, paperHeight=11.69,
                               preferCSSPageSize=True, printBackground=True)["data"]
            pages = pdf_pages(base64.b64decode(pdf))
            breaks = page_breaks_wrong(pages, names)
            print("printed on A4: %d pages, %d blocks of text; %s" % (
                len(pages), len(names), "well broken" if not breaks else "%d faults" % len(breaks)))
            wrong += breaks
            printed = []
            block, blocks = 0, 1
            while block < blocks:
                browser.call("Page.navigate", session, url="file://" + page)
                browser.wait_for("Page.loadEventFired", session)
                marked = browser.call("Runtime.evaluate", session, expression=MARK_BLOCK % block,
                                      returnByValue=True)["result"].get("value")
                if not marked:
                    break
                blocks, what = marked
                pdf = browser.call("Page.printToPDF", session, paperWidth=8.27, paperHeight=11.69,
                                   preferCSSPageSize=True, printBackground=True)["data"]
                printed.append((what, pdf_pages(base64.b64decode(pdf))))
                block += 1
        finally:
            browser.close()
    if not any(what.startswith("the picture") for what, _ in printed):
        wrong.append("no picture with a caption to print")
    for what, pages in printed:
        holding = [n + 1 for n, content in enumerate(pages) if MAGENTA.search(content)]
        print("printed on A4: %d pages, %s on page(s) %s" % (len(pages), what, holding))
        if len(holding) != 1:
            wrong.append("printed on A4, %s stand on pages %s of %d, not on one" % (what, holding, len(pages)))
        elif what.startswith("the picture") and holding != [1]:
            wrong.append("printed on A4, the picture and its caption stand on page %d, not on the first"
                         % holding[0])
    for item in wrong:
        print("FAILED: " + item)
    return 1 if wrong else 0


if __name__ == "__main__":
    sys.exit(main())
