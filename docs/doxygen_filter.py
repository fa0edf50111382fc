#!/usr/bin/env python3
"""Doxygen's input filter for include/: the headers document their names with
plain // comments; this makes them Doxygen's (/// before a name, ///< after it)
so that the headers stay plain C++ and an uncommented name still warns."""
import re
import sys

TRAILING = re.compile(r"^(\s*[^\s/].*?[;,{]|\s*[A-Za-z_][\w:]*(?:\s*=\s*[^/]+?)?,?)(\s+)//(?!/)\s?(.*)$")
with open(sys.argv[1], encoding="utf-8") as header:
    for line in header:
        line = line.rstrip("\n")
        if re.match(r"^\s*//(?!/)", line):
            line = re.sub(r"^(\s*)//", r"\1///", line, count=1)
        elif '"' not in line:
            line = TRAILING.sub(r"\1\2///< \3", line)
        print(line)
