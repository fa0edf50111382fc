"""A Pillow plugin: importing dozuvoze.pillow lets PIL.Image.open read slides and slide libraries.

    import PIL.Image
    import dozuvoze.pillow

    with PIL.Image.open("symbols.slb") as picture:
        for frame in range(picture.n_frames):    # one frame a slide, in directory order
            picture.seek(frame)
            picture.save(f"symbol-{frame}.png")

Each frame is the slide drawn as dozuvoze render draws it at its own size (mode "RGB");
a slide file is one frame. A slide that cannot be read or drawn raises dozuvoze.Error.
"""

import os
import tempfile

from PIL import Image, ImageFile

from . import Library, Slide

__all__ = ["SlideImageFile"]

FORMAT = "DOZUVOZE"
_SLIDE = b"AutoCAD Slide"
_LIBRARY = b"AutoCAD Slide Library"


def _accept(prefix: bytes) -> bool:
    return prefix[:len(_SLIDE)] == _SLIDE


class SlideImageFile(ImageFile.ImageFile):
    """A slide file or a slide library as Pillow opens it: one frame a slide."""

    format = FORMAT
    format_description = "AutoCAD slide or slide library"

    def _open(self):
        data = self.fp.read()
        if data.startswith(_LIBRARY):
            # Library reads a file: the one opened, or a copy of the bytes.
            with tempfile.TemporaryDirectory() as folder:
                path = os.path.join(folder, "library.slb")
                with open(path, "wb") as copy:
                    copy.write(data)
                library = Library(path)
                self._slides = [library.slide(entry.stored_name) for entry in library.values()]
        else:
            self._slides = [Slide.from_bytes(data)]
        self._frame = 0
        self._drawn = -1
        self._set_mode("RGB")
        self._size = self._slides[0].picture_size()
        self.tile = []

    def _set_mode(self, mode):
        # Pillow 10.1 made mode a read-only property over _mode.
        if isinstance(getattr(type(self), "mode", None), property):
            self._mode = mode
        else:
            self.mode = mode

    @property
    def n_frames(self):
        """The number of slides."""
        return len(self._slides)

    @property
    def is_animated(self):
        """Whether there is more than one slide."""
        return len(self._slides) > 1

    def seek(self, frame):
        """Goes to the slide of that number, from 0 in directory order."""
        if not self._seek_check(frame):
            return
        self._frame = frame
        self._size = self._slides[frame].picture_size()

    def tell(self):
        """The number of the current slide."""
        return self._frame

    def load(self):
        """Draws the current slide, once."""
        if self._drawn != self._frame:
            drawn = self._slides[self._frame].render()
            # A view of the drawn pixels, converted once into Pillow's own memory.
            shown = Image.frombuffer("RGBA", (drawn.width, drawn.height), memoryview(drawn), "raw", "RGBA", 0, 1)
            self.im = shown.convert("RGB").im
            self._drawn = self._frame
        return Image.Image.load(self)


Image.register_open(FORMAT, SlideImageFile, _accept)
Image.register_extensions(FORMAT, [".sld", ".slb"])
Image.register_mime(FORMAT, "image/x-autocad-slide")
