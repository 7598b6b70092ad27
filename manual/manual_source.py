#!/usr/bin/env python3
"""The manual's source: its small markup, read into blocks, which make_rtf.py
and make_html.py turn into the two forms of the manual.

The source is UTF-8, one block a group of lines:

    = Title                  the document's title (the first block, once)
    == Heading               a section heading
    === Heading              a subsection heading
    Text lines ...           a paragraph; its lines are joined with blanks
    - Item ...               a list item; lines that follow, indented by two
                             blanks, continue it
    1. Step ...              a numbered step, continued in the same way; the
                             steps of a list count 1, 2, 3 ... (a line that
                             continues a paragraph is never a step)
    | example line           a line in a fixed font, kept exactly as written
                             after "| " (blanks included); "|" alone is an
                             empty example line
    % remark                 a remark for the editor, left out

Blocks are separated by empty lines; a change of kind also starts a new
block. Inside text: `fixed` for a fixed font, **bold** for bold. Blanks
come one at a time: readers differ in how they show a run of them. A
malformed source is refused with SourceError(line, message).
"""
import argparse
import os
import re
import sys


class SourceError(Exception):
    pass


class Block:
    def __init__(self, kind, line):
        self.kind = kind  # title, heading, subheading, paragraph, item, step, example
        self.number = None  # a step's number
        self.line = line  # where it starts in the source
        self.parts = []  # text lines (joined) or example lines (kept)

    def text(self):
        return " ".join(self.parts)


def parse(lines):
    """The blocks of a source given as (line number, text) pairs."""
    blocks = []
    current = None

    def start(kind, number, first):
        nonlocal current
        current = Block(kind, number)
        current.parts.append(first)
        blocks.append(current)

    for number, line in lines:
        if line.startswith("%"):
            continue
        if not line.strip():
            current = None
            continue
        heading = re.match(r"(=+) (\S.*)$", line)
        if line.startswith("="):
            if not heading or len(heading.group(1)) > 3:
                raise SourceError(number, "a heading is '=', '==' or '===', a blank and its text")
            kind = ("title", "heading", "subheading")[len(heading.group(1)) - 1]
            start(kind, number, heading.group(2).rstrip())
            current = None  # a heading is one line
        elif line.startswith("|"):
            if line != "|" and not line.startswith("| "):
                raise SourceError(number, "an example line is '| ' and its text, or '|' alone")
            if current is None or current.kind != "example":
                start("example", number, line[2:])
            else:
                current.parts.append(line[2:])
        elif line.startswith("- "):
            start("item", number, line[2:].strip())
        elif re.match(r"\d+\. \S", line) and (current is None or current.kind in ("item", "step")):
            step, text = line.split(". ", 1)
            expected = current.number + 1 if current is not None and current.kind == "step" else 1
            if int(step) != expected:
                raise SourceError(number, "step %s. where step %d. belongs" % (step, expected))
            start("step", number, text.strip())
            current.number = expected
        elif line.startswith("  ") and current is not None and current.kind in ("item", "step"):
            current.parts.append(line.strip())
        elif line.startswith(" "):
            raise SourceError(number, "an indented line continues a list item or step only")
        else:
            if current is None or current.kind != "paragraph":
                start("paragraph", number, line.strip())
            else:
                current.parts.append(line.strip())
    if not blocks or blocks[0].kind != "title":
        raise SourceError(1, "the manual begins with its title ('= Title')")
    for block in blocks[1:]:
        if block.kind == "title":
            raise SourceError(block.line, "a second title")
    return blocks


INLINE = re.compile(r"`([^`]+)`|\*\*([^*]+)\*\*")


def spans(text, number):
    """The parts of a block's text as (kind, text): "plain", "fixed" for
    `fixed` and "bold" for **bold**."""
    parts = []
    position = 0
    for match in INLINE.finditer(text):
        parts.append(("plain", text[position:match.start()]))
        parts.append(("fixed", match.group(1)) if match.group(1) is not None else ("bold", match.group(2)))
        position = match.end()
    rest = text[position:]
    if "`" in rest or "**" in rest:
        raise SourceError(number, "an unclosed ` or **")
    parts.append(("plain", rest))
    return parts



def read(path, title=None):
    """The blocks of the source file; with `title`, its title must be that."""
    blocks = parse(read_source(path))
    if title is not None and blocks[0].text() != title:
        raise SourceError(blocks[0].line, "the title is %r, not %r" % (blocks[0].text(), title))
    return blocks


def read_source(path):
    with open(path, "rb") as f:
        data = f.read()
    try:
        text = data.decode("utf-8")
    except UnicodeDecodeError as error:
        line = data[: error.start].count(b"\n") + 1
        raise SourceError(line, "not UTF-8")
    lines = text.split("\n")
    if lines and lines[-1] == "":
        lines.pop()
    for number, line in enumerate(lines, 1):
        if line.endswith("\r"):
            raise SourceError(number, "a CR LF line end: the source uses LF")
        bad = [c for c in line if ord(c) < 0x20 or 0x7F <= ord(c) < 0xA0]
        if bad:
            raise SourceError(number, "control character U+%04X" % ord(bad[0]))
        if line != line.rstrip():
            raise SourceError(number, "blanks at the end of the line")
        # Word processors differ in how they show a run of blanks (one turns
        # it into other space characters), so the manual has none.
        content = line[2:] if line.startswith("| ") else line.lstrip(" ")
        if "  " in content:
            raise SourceError(number, "two blanks in a row")
    return list(enumerate(lines, 1))


def convert(description, render, encoding):
    """The command line of a converter: SOURCE and OUTPUT, and --title. The
    output, `render` of the source's blocks, is written whole with CR LF
    line ends and then renamed, so that a failed run leaves no half file; a
    faulty source ("SOURCE:LINE: message") leaves none at all. Returns the
    exit status."""
    parser = argparse.ArgumentParser(description=description)
    parser.add_argument("--title", help="the title the manual must have")
    parser.add_argument("source")
    parser.add_argument("output")
    args = parser.parse_args()
    try:
        document = render(read(args.source, args.title))
    except SourceError as error:
        number, message = error.args
        print("%s:%d: %s" % (args.source, number, message), file=sys.stderr)
        if os.path.exists(args.output):
            os.remove(args.output)
        return 1
    temporary = args.output + ".tmp"
    with open(temporary, "w", encoding=encoding, newline="\r\n") as f:
        f.write(document)
    os.replace(temporary, args.output)
    return 0
