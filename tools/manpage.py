#!/usr/bin/env python3
"""Writes the manual page dozuvoze(1) from docs/tool.md (and the pages after it,
such as docs/safety.md, as further sections), so that the manual has one source.

    manpage.py --version X.Y.Z --output dozuvoze.1 docs/tool.md [docs/safety.md ...]

The pages are a restricted markdown:
  # Title               the first page's: the page header; its first paragraph is
                        NAME, its first code block SYNOPSIS, the rest DESCRIPTION
  ## Section            .SH (a later page's "# Title" is one too)
  ### Subsection        .SS (a later page's "##")
  #### Heading          a bold paragraph
  paragraphs, indented (4 spaces) or fenced code blocks, "- " bullets with
  2-space continuation lines; a bullet that starts with `TERM`, `TERM`: is a
  tagged paragraph (an option, argument or exit code), the first word of an
  option bold, the others italic. Inline: `code`, *emphasis*, **strong**,
  [text](link) (the text only). Tables become one tagged paragraph per row.
"""
import argparse
import re
import sys

OPTION_WORD = re.compile(r"(?<![\w\\-])(--?[A-Za-z][A-Za-z0-9-]*)")


def escape(text):
    """Plain text for roff: backslashes, option dashes, anything not ASCII."""
    text = text.replace("\\", "\\e")
    text = OPTION_WORD.sub(lambda m: m.group(1).replace("-", "\\-"), text)
    return "".join(c if ord(c) < 128 else "\\[u%04X]" % ord(c) for c in text)


def code_text(text):
    return "".join(c if ord(c) < 128 else "\\[u%04X]" % ord(c)
                   for c in text.replace("\\", "\\e").replace("-", "\\-"))


def inline(text):
    parts = text.split("`")
    if len(parts) % 2 == 0:
        raise ValueError("unbalanced ` in: " + text)
    out = []
    for i, part in enumerate(parts):
        if i % 2:
            out.append("\\fB" + code_text(part) + "\\fR")
            continue
        part = re.sub(r"\[([^\]]+)\]\([^)]+\)", r"\1", part)
        part = escape(part)
        part = re.sub(r"\*\*([^*]+)\*\*", r"\\fB\1\\fR", part)
        part = re.sub(r"(?<![\w*])\*([^*\s][^*]*?)\*(?![\w*])", r"\\fI\1\\fR", part)
        out.append(part)
    return "".join(out)


def line_safe(line):
    return "\\&" + line if line.startswith((".", "'")) else line


def term(text):
    """`-o OUT` -> bold option, italic value; `SLIDE` -> italic; `0` -> bold."""
    words = text.split(" ")
    if words[0].startswith("-") or words[0].isdigit():
        first = "\\fB" + code_text(words[0]) + "\\fR"
    else:
        first = "\\fI" + code_text(words[0]) + "\\fR"
    return " ".join([first] + ["\\fI" + code_text(w) + "\\fR" for w in words[1:]])


TAGGED = re.compile(r"^((?:`[^`]+`)(?:, `[^`]+`)*): (.*)$", re.S)


def blocks(lines):
    """Yields (kind, payload): heading (level, text), code [lines], bullet text,
    table [rows], paragraph text."""
    i = 0
    while i < len(lines):
        line = lines[i]
        if not line.strip() or line.startswith("<!--"):
            i += 1
        elif line.startswith("#"):
            level = len(line) - len(line.lstrip("#"))
            yield "heading", (level, line[level:].strip())
            i += 1
        elif line.startswith("```"):
            j = i + 1
            while j < len(lines) and not lines[j].startswith("```"):
                j += 1
            yield "code", lines[i + 1:j]
            i = j + 1
        elif line.startswith("    "):
            j = i
            while j < len(lines) and (lines[j].startswith("    ") or
                                      (not lines[j].strip() and j + 1 < len(lines) and lines[j + 1].startswith("    "))):
                j += 1
            yield "code", [l[4:] for l in lines[i:j]]
            i = j
        elif line.startswith("- "):
            item = [line[2:]]
            i += 1
            while i < len(lines) and lines[i].startswith("  ") and lines[i].strip():
                item.append(lines[i].strip())
                i += 1
            yield "bullet", " ".join(item)
        elif line.startswith("|"):
            rows = []
            while i < len(lines) and lines[i].startswith("|"):
                cells = [c.strip() for c in lines[i].strip().strip("|").split("|")]
                if not all(re.fullmatch(r"-+", c) for c in cells):
                    rows.append(cells)
                i += 1
            yield "table", rows
        else:
            para = []
            while i < len(lines) and lines[i].strip() and not lines[i].startswith(("#", "- ", "```", "|", "    ")):
                para.append(lines[i].strip())
                i += 1
            yield "paragraph", " ".join(para)


def roff_blocks(items, shift, out):
    for kind, payload in items:
        if kind == "heading":
            level, text = payload
            level += shift
            if level <= 2:
                out.append(".SH " + escape(re.sub(r"`", "", text)).upper())
            elif level == 3:
                out.append(".SS " + escape(text.replace("`", "")))
            else:
                out += [".PP", "\\fB" + escape(text.replace("`", "")) + "\\fR"]
        elif kind == "code":
            out += [".PP", ".RS 4", ".nf"]
            out += [line_safe(code_text(l)) for l in payload]
            out += [".fi", ".RE"]
        elif kind == "bullet":
            tagged = TAGGED.match(payload)
            if tagged:
                terms = re.findall(r"`([^`]+)`", tagged.group(1))
                out += [".TP", ", ".join(term(t) for t in terms), line_safe(inline(tagged.group(2)))]
            else:
                out += [".IP \\(bu 2", line_safe(inline(payload))]
        elif kind == "table":
            header, rows = payload[0], payload[1:]
            for row in rows:
                out += [".TP", line_safe(inline(row[0])),
                        line_safe(inline("; ".join("%s: %s" % (h, c) for h, c in zip(header[1:], row[1:]))))]
        else:
            out += [".PP", line_safe(inline(payload))]


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--version", required=True)
    parser.add_argument("--output", required=True)
    parser.add_argument("pages", nargs="+")
    args = parser.parse_args()

    out = ['.\\" The manual page of dozuvoze, made from docs/tool.md by tools/manpage.py: edit the page.',
           '.TH DOZUVOZE 1 "" "dozuvoze %s" "User Commands"' % args.version]
    for number, path in enumerate(args.pages):
        with open(path, encoding="utf-8") as page:
            items = list(blocks(page.read().split("\n")))
        if number == 0:
            if items[0][0] != "heading" or items[1][0] != "paragraph":
                sys.exit("manpage.py: %s must start with a title and a paragraph" % path)
            name = items[1][1]
            name = re.sub(r"^`dozuvoze` ", "", name).rstrip(".")
            out += [".SH NAME", "dozuvoze \\- " + inline(name)]
            rest = items[2:]
            if rest and rest[0][0] == "code":
                out.append(".SH SYNOPSIS")
                out += [line_safe(code_text(l).replace("dozuvoze", "\\fBdozuvoze\\fR", 1)) + "\n.br"
                        for l in rest[0][1]]
                rest = rest[1:]
            out.append(".SH DESCRIPTION")
            roff_blocks(rest, 0, out)
        else:
            roff_blocks(items, 1, out)
    with open(args.output, "w", encoding="ascii") as page:
        page.write("\n".join(out) + "\n")


if __name__ == "__main__":
    main()
