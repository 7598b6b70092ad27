#!/usr/bin/env python3
"""Converts the manual from its UTF-8 source (see manual_source.py) to an RTF
document in Windows-1250.

    make_rtf.py [--title TITLE] SOURCE OUTPUT.RTF

The output is plain 7-bit RTF: every character outside ASCII is written as
its Windows-1250 byte (\\'xx), so the file reads the same in any editor. A
character that Windows-1250 lacks, a control character or a malformed block
is refused with "SOURCE:LINE: message" and exit status 1, and then no output
is left. With --title the title must be exactly TITLE: a build for another
year refuses a manual written for this one.
"""
import sys

from manual_source import SourceError, convert, spans

# Fonts: the serif text face, the sans-serif heading face and the fixed face,
# all marked as Central European (charset 238) so that \'xx reads as
# Windows-1250 in every reader.
HEADER = (
    r"{\rtf1\ansi\ansicpg1250\deff0\deflang1029"
    r"{\fonttbl{\f0\froman\fprq2\fcharset238 Times New Roman;}"
    r"{\f1\fswiss\fprq2\fcharset238 Arial;}"
    r"{\f2\fmodern\fprq1\fcharset238 Courier New;}}"
    "\n"
    r"{\stylesheet{\s0\f0\fs22\lang1029 Normal;}"
    r"{\s1\sbasedon0\snext0\qc\sa240\keepn\outlinelevel0\f1\fs36\b Title;}"
    r"{\s2\sbasedon0\snext0\sb360\sa120\keepn\outlinelevel1\f1\fs28\b heading 1;}"
    r"{\s3\sbasedon0\snext0\sb240\sa80\keepn\outlinelevel2\f1\fs24\b heading 2;}"
    r"{\s4\sbasedon0\snext4\li567\f2\fs20 Example;}}"
    "\n"
)
# A4 with margins of 2.5 cm, in twips.
PAGE = r"\paperw11906\paperh16838\margl1417\margr1417\margt1417\margb1417\viewkind4\uc1" "\n"

PARAGRAPH_FORMATS = {
    "title": r"\pard\plain\s1\qc\sa240\keepn\outlinelevel0\f1\fs36\b\lang1029 ",
    "heading": r"\pard\plain\s2\sb360\sa120\keepn\outlinelevel1\f1\fs28\b\lang1029 ",
    "subheading": r"\pard\plain\s3\sb240\sa80\keepn\outlinelevel2\f1\fs24\b\lang1029 ",
    "paragraph": r"\pard\plain\s0\sa120\f0\fs22\lang1029 ",
    # A paragraph that leads to an example stays with it.
    "lead": r"\pard\plain\s0\sa120\keepn\f0\fs22\lang1029 ",
    # The bullet hangs in front of the text, which starts at the tab stop; the
    # last item keeps the paragraph distance to what follows.
    "item": r"\pard\plain\s0\fi-284\li567\tx567\sa80\f0\fs22\lang1029 \'95\tab ",
    "item_last": r"\pard\plain\s0\fi-284\li567\tx567\sa120\f0\fs22\lang1029 \'95\tab ",
    # A numbered step hangs its number as an item its bullet.
    "step": r"\pard\plain\s0\fi-284\li567\tx567\sa80\f0\fs22\lang1029 %d.\tab ",
    "step_last": r"\pard\plain\s0\fi-284\li567\tx567\sa120\f0\fs22\lang1029 %d.\tab ",
    # The lines of an example stay on one page.
    "example": r"\pard\plain\s4\li567\keepn\f2\fs20\lang1029 ",
    "example_last": r"\pard\plain\s4\li567\sa120\f2\fs20\lang1029 ",
}


def escape(text, number):
    """Plain text as RTF: ASCII as it is, the rest as Windows-1250 bytes."""
    out = []
    for character in text:
        if character in "\\{}":
            out.append("\\" + character)
        elif " " <= character <= "~":
            out.append(character)
        else:
            try:
                byte = character.encode("cp1250")
            except UnicodeEncodeError:
                raise SourceError(number, "U+%04X %r is not in Windows-1250" % (ord(character), character))
            if byte[0] < 0x20 or byte[0] == 0x7F:
                raise SourceError(number, "control character U+%04X" % ord(character))
            out.append("\\'%02x" % byte[0])
    return "".join(out)


def inline(text, number):
    """Text with `fixed` and **bold** parts as RTF."""
    forms = {"plain": "%s", "fixed": r"{\f2\fs20 %s}", "bold": r"{\b %s}"}
    return "".join(forms[kind] % escape(part, number) for kind, part in spans(text, number))


def render(blocks):
    body = []
    for position, block in enumerate(blocks):
        following = blocks[position + 1].kind if position + 1 < len(blocks) else None
        if block.kind == "example":
            for index, part in enumerate(block.parts):
                last = index == len(block.parts) - 1
                body.append(PARAGRAPH_FORMATS["example_last" if last else "example"] + escape(part, block.line + index)
                            + r"\par")
            continue
        form = PARAGRAPH_FORMATS[block.kind]
        if block.kind == "item" and following != "item":
            form = PARAGRAPH_FORMATS["item_last"]
        elif block.kind == "step":
            last = following != "step" or blocks[position + 1].number == 1
            form = PARAGRAPH_FORMATS["step_last" if last else "step"] % block.number
        elif block.kind == "paragraph" and following == "example":
            form = PARAGRAPH_FORMATS["lead"]
        body.append(form + inline(block.text(), block.line) + r"\par")
    return HEADER + PAGE + "\n".join(body) + "\n}\n"


if __name__ == "__main__":
    sys.exit(convert("Converts the manual source to RTF.", render, "ascii"))
