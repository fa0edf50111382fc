#!/usr/bin/env python3
"""Doxygen's input filter for include/. The headers document their names with
plain // comments, which this makes Doxygen's, so that the headers stay plain
C++ and a name without any comment still warns:

- a comment line before a declaration documents it (///);
- a comment after a declaration on its line documents that one (///<);
- a comment directly above a run of declarations (no blank line between them)
  documents each of them, as the headers write it: the run becomes a member
  group (DISTRIBUTE_GROUP_DOC gives every member the comment).
The file's first comment, before any code or include, describes the file (\\file)."""
import re
import sys

TRAILING = re.compile(r"^(\s*\S.*?)(\s*)//(?!/)\s?(.*)$")
COMMENT = re.compile(r"^(\s*)//(?!/)")


def depth_change(line):
    code = re.sub(r'"(\\.|[^"\\])*"', '""', line.split("//")[0])
    return code.count("{") - code.count("}")


def filtered(lines):
    out = []
    closes = set()  # lines that close a member group, before their own text
    seen_code = False
    i = 0
    while i < len(lines):
        line = lines[i]
        if COMMENT.match(line):
            block = []
            while i < len(lines) and COMMENT.match(lines[i]):
                block.append(COMMENT.sub(r"\1///", text_only(lines[i]), count=1))
                i += 1
            if not seen_code:
                # On the blank line before it, so that line numbers stay the file's.
                if out and not out[-1].strip():
                    out[-1] = "/// \\file"
                else:
                    block[0] = "/** \\file */ " + block[0]
                out.extend(block)
                continue
            # The declarations the comment stands over: up to a blank line, a
            # comment, or the end of the scope they are in.
            run, depth, statements = [], 0, 0
            j = i
            while j < len(lines) and lines[j].strip() and not COMMENT.match(lines[j]):
                change = depth_change(lines[j])
                if depth + change < 0:
                    break
                depth += change
                run.append(lines[j])
                j += 1
                if depth == 0 and re.search(r"[;}]\s*(//.*)?$", lines[j - 1]) and not lines[j - 1].strip().startswith(("public:", "private:", "protected:")):
                    statements += 1
            grouped = statements > 1 and depth == 0 and not any(
                re.match(r"^\s*(public|private|protected):", l) for l in run) and not any(
                l.lstrip().startswith("#") for l in run)
            if grouped:
                # Opened and closed on lines of their own, so that line numbers stay the file's.
                block[0] = "/**@{*/ " + block[0]
                closes.add(j)
                out.extend(block)
                out.extend(trailing(l) for l in run)
                i = j
            else:
                out.extend(block)
            continue
        if line.strip() and (not line.lstrip().startswith("#") or line.lstrip().startswith("#include")):
            seen_code = True
        out.append(trailing(line))
        i += 1
    for j in closes:
        if j < len(out):
            out[j] = "/**@}*/ " + out[j]
        else:
            out.append("/**@}*/")
    return out


def text_only(comment):
    """A plain comment's text as Doxygen text: a backslash, an @ or a "<use>" in
    it is no command or tag."""
    head, _, text = comment.partition("//")
    text = text.replace("\\", "\\\\").replace("@", "\\@")
    return head + "//" + re.sub(r"<(?=[A-Za-z/])", r"\\<", text)


def trailing(line):
    if COMMENT.match(line) or '"' in line.split("//")[0]:
        return line
    match = TRAILING.match(line)
    if not match:
        return line
    return match.group(1) + match.group(2) + "///< " + text_only("//" + match.group(3))[2:]


def main():
    with open(sys.argv[1], encoding="utf-8") as header:
        lines = header.read().split("\n")
    print("\n".join(filtered(lines)))


if __name__ == "__main__":
    main()
