"""Slides and libraries from Python: draw a slide into pixels and SVG, walk its
records, build a slide library and change it. Run it from the top of the source
tree after the set-up commands; it writes into session/:

    PYTHONPATH=build/python /usr/bin/python3 examples/slides.py
"""
import os

import numpy

import dozuvoze

os.makedirs("session", exist_ok=True)

slide = dozuvoze.Slide.read("examples/floorplan.sld")
print(slide.high_x, slide.high_y, slide.aspect, slide.byte_order)
pixels = numpy.asarray(slide.render(640, 480, background="#202020"))  # RGBA, no copy
print(pixels.shape)
with open("session/floorplan.svg", "wb") as svg:
    svg.write(slide.to_svg())
fills = [record.points for record in slide.records() if record.kind == "fill"]
print(len(fills), "fill polygons")

plans = dozuvoze.Library.create_slide_library(
    "session/plans.slb", ["examples/floorplan.sld", "examples/door-be.sld"])
plans.rename("DOOR-BE", "DOOR")
for entry in plans.entries():
    print(entry.name, entry.offset, entry.size)
door = plans.slide("door")  # names are found ignoring letter case
print(door.render(128, 96).shape)

try:
    dozuvoze.Slide.from_bytes(b"not a slide")
except dozuvoze.Error as error:  # an OSError and a ValueError, with the library's reason
    print(error)
