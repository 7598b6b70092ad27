#!/usr/bin/env python3
"""Converts the manual from its source (see manual_source.py) to one HTML
page, which every browser opens: no word processor is needed.

    make_html.py [--title TITLE] SOURCE OUTPUT.HTM

The page is self-contained (its style inside it, no script, nothing fetched
from elsewhere), in UTF-8, with a table of contents that links to the
sections. It is written as well-formed XML, and checked so before it is
written: a page that a strict reader could not read is never left. A
malformed source is refused with "SOURCE:LINE: message" and exit status 1,
and then no output is left; with --title the title must be exactly TITLE.
"""
import html
import sys
import xml.dom.minidom
import xml.parsers.expat

from manual_source import SourceError, convert, spans

# Readable type at any width, the headings in a sans-serif face, and the
# examples in a fixed one; colours that keep their contrast when printed.
STYLE = """
body { margin: 0; background: #f6f6f4; color: #1d1d1b;
       font: 1.0625rem/1.6 "Segoe UI", system-ui, -apple-system, "Noto Sans", "Liberation Sans", sans-serif; }
main { max-width: 46rem; margin: 0 auto; padding: 2rem 1.5rem 4rem; background: #fff; }
h1 { font-size: 2rem; line-height: 1.2; margin: 0 0 1.5rem; }
h2 { font-size: 1.4rem; line-height: 1.3; margin: 2.5rem 0 0.75rem; padding-top: 0.5rem; border-top: 1px solid #ddd; }
h3 { font-size: 1.15rem; margin: 1.75rem 0 0.5rem; }
p, ul, ol { margin: 0 0 0.9rem; }
li { margin: 0 0 0.35rem; }
code, pre { font-family: Consolas, "Cascadia Mono", "Liberation Mono", monospace; font-size: 0.95em; }
code { background: #f0f0ec; padding: 0 0.2em; border-radius: 3px; }
pre { background: #f0f0ec; padding: 0.75rem 1rem; border-radius: 4px; overflow-x: auto; white-space: pre-wrap; }
nav { background: #f6f6f4; padding: 0.75rem 1.25rem; border-radius: 4px; }
nav h2 { border: 0; margin: 0 0 0.5rem; padding: 0; font-size: 1.1rem; }
nav ol { margin: 0; }
a { color: #0b57a4; }
@media print { body { background: #fff; } main { max-width: none; padding: 0; } nav { display: none; } }
""".strip()


def text(value):
    return html.escape(value, quote=False)


def inline(value, number):
    """Text with `fixed` and **bold** parts as HTML."""
    forms = {"plain": "%s", "fixed": "<code>%s</code>", "bold": "<strong>%s</strong>"}
    return "".join(forms[kind] % text(part) for kind, part in spans(value, number))


def render(blocks):
    title = blocks[0].text()
    sections = [block for block in blocks if block.kind == "heading"]
    anchors = {id(block): "k%d" % number for number, block in enumerate(sections, 1)}
    body = ["<h1>%s</h1>" % inline(title, blocks[0].line)]
    # The contents stand after the opening text, before the first section.
    contents = ['<nav aria-label="Obsah"><h2>Obsah</h2><ol>']
    contents += ['<li><a href="#%s">%s</a></li>' % (anchors[id(block)], inline(block.text(), block.line))
                 for block in sections]
    contents.append("</ol></nav>")
    open_list = None
    for block in blocks[1:]:
        if sections and block is sections[0]:
            if open_list:
                body.append("</%s>" % open_list)
                open_list = None
            body += contents
        wanted = {"item": "ul", "step": "ol"}.get(block.kind)
        if open_list and (wanted != open_list or (block.kind == "step" and block.number == 1)):
            body.append("</%s>" % open_list)
            open_list = None
        if wanted and not open_list:
            body.append("<%s>" % wanted)
            open_list = wanted
        if block.kind == "heading":
            body.append('<h2 id="%s">%s</h2>' % (anchors[id(block)], inline(block.text(), block.line)))
        elif block.kind == "subheading":
            body.append("<h3>%s</h3>" % inline(block.text(), block.line))
        elif block.kind == "example":
            body.append("<pre>%s</pre>" % text("\n".join(block.parts)))
        elif wanted:
            body.append("<li>%s</li>" % inline(block.text(), block.line))
        else:
            body.append("<p>%s</p>" % inline(block.text(), block.line))
    if open_list:
        body.append("</%s>" % open_list)
    return ('<!DOCTYPE html>\n<html lang="cs">\n<head>\n'
            '<meta charset="utf-8"/>\n<meta name="viewport" content="width=device-width, initial-scale=1"/>\n'
            "<title>%s</title>\n<style>\n%s\n</style>\n</head>\n<body>\n<main>\n%s\n</main>\n</body>\n</html>\n"
            % (text(title), STYLE, "\n".join(body)))


def checked(blocks):
    """The page, parsed back as XML: a tag left open, or a stray "<" or "&",
    refuses it."""
    page = render(blocks)
    try:
        xml.dom.minidom.parseString(page.split("\n", 1)[1].encode("utf-8"))
    except xml.parsers.expat.ExpatError as error:
        raise SourceError(blocks[0].line, "the page is not well-formed: %s" % error)
    return page


if __name__ == "__main__":
    sys.exit(convert("Converts the manual source to one HTML page.", checked, "utf-8"))
