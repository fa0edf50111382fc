#!/usr/bin/env python3
"""Checks of README.md and docs/*.md.

    check_docs.py links SOURCE_DIR    every relative link and #anchor resolves
    check_docs.py quotes SOURCE_DIR   every block after <!-- quoted from FILE -->
                                      is exactly FILE (FILE relative to SOURCE_DIR)
"""
import glob
import os
import re
import sys

LINK = re.compile(r"!?\[[^\]]*\]\(([^)\s]+)\)")
QUOTE = re.compile(r"^<!-- quoted from (\S+) -->$")


def pages(source):
    return [os.path.join(source, "README.md")] + sorted(glob.glob(os.path.join(source, "docs", "*.md")))


def prose_lines(text):
    """(number, line) outside code blocks, code spans blanked."""
    fenced = False
    for number, line in enumerate(text.split("\n"), 1):
        if line.startswith("```"):
            fenced = not fenced
            continue
        if fenced or line.startswith("    ") and not line.lstrip().startswith(("-", "|")) and not line.strip().startswith("["):
            continue
        yield number, re.sub(r"`[^`]*`", "``", line)


def slug(heading):
    text = heading.strip().lower().replace("`", "")
    text = re.sub(r"[^\w\- ]", "", text)
    return text.replace(" ", "-")


def anchors(path):
    seen = {}
    result = set()
    fenced = False
    with open(path, encoding="utf-8") as page:
        for line in page:
            if line.startswith("```"):
                fenced = not fenced
            if fenced or not line.startswith("#"):
                continue
            base = slug(line.lstrip("#"))
            count = seen.get(base, 0)
            seen[base] = count + 1
            result.add(base if count == 0 else "%s-%d" % (base, count))
    return result


def check_links(source):
    failures = []
    for page in pages(source):
        with open(page, encoding="utf-8") as f:
            text = f.read()
        for number, line in prose_lines(text):
            for target in LINK.findall(line):
                if re.match(r"^[a-z][a-z0-9+.-]*:", target):
                    continue  # http:, mailto: and the like are not checked here
                path, _, anchor = target.partition("#")
                resolved = os.path.normpath(os.path.join(os.path.dirname(page), path)) if path else page
                where = "%s:%d: %s" % (os.path.relpath(page, source), number, target)
                if not os.path.exists(resolved):
                    failures.append(where + ": no such file")
                elif anchor and (not resolved.endswith(".md") or anchor not in anchors(resolved)):
                    failures.append(where + ": no such heading")
    return failures


def check_quotes(source):
    failures = []
    count = 0
    for page in pages(source):
        with open(page, encoding="utf-8") as f:
            lines = f.read().split("\n")
        for i, line in enumerate(lines):
            match = QUOTE.match(line)
            if not match:
                continue
            count += 1
            where = "%s:%d: %s" % (os.path.relpath(page, source), i + 1, match.group(1))
            if i + 1 >= len(lines) or not lines[i + 1].startswith("```"):
                failures.append(where + ": no fenced block follows")
                continue
            end = i + 2
            while end < len(lines) and not lines[end].startswith("```"):
                end += 1
            quoted = "\n".join(lines[i + 2:end]) + "\n"
            try:
                with open(os.path.join(source, match.group(1)), encoding="utf-8") as f:
                    original = f.read()
            except OSError as error:
                failures.append("%s: %s" % (where, error.strerror))
                continue
            if quoted != original:
                failures.append(where + ": the quote differs from the file")
    if count == 0:
        failures.append("no quoted blocks found: the examples are quoted nowhere")
    return failures


def main():
    if len(sys.argv) != 3 or sys.argv[1] not in ("links", "quotes"):
        sys.exit(__doc__)
    source = sys.argv[2]
    failures = check_links(source) if sys.argv[1] == "links" else check_quotes(source)
    for failure in failures:
        print("FAIL: " + failure, file=sys.stderr)
    if not failures:
        print("ok: %s" % sys.argv[1])
    sys.exit(1 if failures else 0)


if __name__ == "__main__":
    main()
