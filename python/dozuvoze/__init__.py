"""AutoCAD slides, slide libraries and image libraries, as the dozuvoze tool sees them.

    import numpy
    import dozuvoze

    slide = dozuvoze.Slide.read("floorplan.sld")
    pixels = numpy.asarray(slide.render(640, 480))   # (480, 640, 4) RGBA, no copy
    slide.render(640, 480).save("floorplan.png")
    svg = slide.to_svg()

    with dozuvoze.Library("symbols.slb") as library:
        for name in library:                          # names in directory order
            door = library.slide(name)

Every failure raises dozuvoze.Error (an OSError and a ValueError) with the
library's reason, as the dozuvoze tool gives it without advice on its options;
a missing file is also a FileNotFoundError, a denied one a PermissionError.
What the tool warns about a slide it draws goes through warnings.warn as a
SlideWarning. No Qt application is needed; drawing and file work release the
GIL, and several threads may draw at once. Importing dozuvoze.pillow lets
PIL.Image.open read slides and slide libraries.
"""

import os as _os
import sys as _sys

try:
    from . import _dozuvoze  # noqa: F401  (the extension beside this file)
except ImportError:
    # A source folder (a checkout's python/dozuvoze, found first on sys.path as
    # the current directory): the installed module is taken instead.
    import importlib.machinery as _machinery
    import importlib.util as _util

    _package = _os.path.dirname(_os.path.abspath(__file__))
    if any(name.startswith("_dozuvoze.") for name in _os.listdir(_package)):
        raise  # an extension that is there and does not load: its own error
    _here = _os.path.dirname(_package)
    _path = [entry for entry in _sys.path if _os.path.abspath(entry or _os.curdir) != _here]
    _found = _machinery.PathFinder.find_spec(__name__, _path)
    if _found is None or _found.origin is None or _os.path.samefile(_found.origin, __file__):
        raise
    _installed = _util.module_from_spec(_found)
    _sys.modules[__name__] = _installed  # what the import statement gives
    _found.loader.exec_module(_installed)
else:
    from ._python import *  # noqa: F401,F403
    from ._python import __all__  # noqa: F401
