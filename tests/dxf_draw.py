#!/usr/bin/env python3
"""Reads DXF drawings with ezdxf, audits them, and draws what it finds at scale 1.

    dxf_draw.py OUTDIR DXF...

For each DXF file it writes OUTDIR/<name>.png: the drawing extents $EXTMIN (0, 0)
to $EXTMAX (high X, high Y) as round(high X) + 1 by high Y + 1 pixels, white, with
the point (x, y) on the pixel (x, high Y - y). High X is a whole number, or any
number in a drawing in true shape, whose x is scaled by the pixel aspect. Lines and polylines are drawn one pixel
wide and SOLIDs and HATCHes filled and outlined, in black, and WIPEOUTs filled
and outlined in white, one after another in the order of the model space, so that
an erasing entity covers what came before it.

It prints one line per file, "ok NAME ENTITY=COUNT ..." or "error NAME: REASON",
and exits with 1 when any file did not read, audited with errors, held an entity
it does not know or had other extents than those.
"""

import collections
import os
import sys

import ezdxf
from PIL import Image, ImageDraw

INK = 0
PAPER = 255


def draw(doc, path_out):
    extmin = doc.header.get("$EXTMIN")
    extmax = doc.header.get("$EXTMAX")
    if extmin is None or extmax is None or tuple(extmin)[:2] != (0, 0):
        raise ValueError("the extents do not start at (0, 0): %s" % (extmin,))
    high_x, high_y = float(extmax[0]), int(extmax[1])
    if high_y != extmax[1] or high_x < 1 or high_y < 1:
        raise ValueError("the extents do not end at a whole high Y: %s" % (extmax,))
    image = Image.new("L", (int(round(high_x)) + 1, high_y + 1), PAPER)
    pen = ImageDraw.Draw(image)

    def pixel(point):
        return (point[0], high_y - point[1])

    def area(points, colour):
        corners = [pixel(p) for p in points]
        if len(corners) == 1:
            pen.point(corners, fill=colour)
        elif len(corners) == 2:
            pen.line(corners, fill=colour)
        else:
            pen.polygon(corners, fill=colour, outline=colour)

    counts = collections.Counter()
    for entity in doc.modelspace():
        kind = entity.dxftype()
        counts[kind] += 1
        if kind == "LINE":
            pen.line([pixel(entity.dxf.start), pixel(entity.dxf.end)], fill=INK)
        elif kind == "LWPOLYLINE":
            points = [pixel(p) for p in entity.get_points("xy")]
            if entity.closed:
                points.append(points[0])
            pen.line(points, fill=INK)
        elif kind == "SOLID":
            dxf = entity.dxf
            area([dxf.vtx0, dxf.vtx1, dxf.vtx3, dxf.vtx2], INK)
        elif kind == "HATCH":
            if not entity.dxf.solid_fill:
                raise ValueError("a HATCH without solid fill")
            for boundary in entity.paths:
                area([v[:2] for v in boundary.vertices], INK)
        elif kind == "WIPEOUT":
            area([(v.x, v.y) for v in entity.boundary_path_wcs()], PAPER)
        else:
            raise ValueError("an entity of an unexpected kind: %s" % kind)
    image.save(path_out)
    return counts


def main(argv):
    if len(argv) < 3:
        sys.stderr.write(__doc__)
        return 2
    out_dir = argv[1]
    failed = False
    for path in argv[2:]:
        name = os.path.splitext(os.path.basename(path))[0]
        try:
            doc = ezdxf.readfile(path)
            auditor = doc.audit()
            if auditor.has_errors:
                raise ValueError("audit: " + "; ".join(str(e.message) for e in auditor.errors[:5]))
            counts = draw(doc, os.path.join(out_dir, name + ".png"))
            print("ok %s %s" % (name, " ".join("%s=%d" % item for item in sorted(counts.items()))))
        except Exception as error:  # every failure is one line of the report
            failed = True
            print("error %s: %s" % (name, error))
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
