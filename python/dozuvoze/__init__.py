"""AutoCAD slides, slide libraries and image libraries, as the dozuvoze tool sees them.

    import numpy
    import dozuvoze

    slide = dozuvoze.Slide.read("floorplan.sld")
    pixels = numpy.asarray(slide.render(640, 480))   # (480, 640, 4) RGBA, no copy
    svg = slide.to_svg()

    library = dozuvoze.Library("symbols.slb")
    for name in library.names():
        door = library.slide(name)

Every failure raises dozuvoze.Error (an OSError and a ValueError) with the
library's reason, as the dozuvoze tool gives it without advice on its options. No Qt application is needed; drawing and file work
release the GIL, and several threads may draw at once.
"""

from ._dozuvoze import DataEnd, Entry, Error, Image, Library, Record, Slide

__all__ = ["DataEnd", "Entry", "Error", "Image", "Library", "Record", "Slide"]
