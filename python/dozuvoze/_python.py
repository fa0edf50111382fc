"""The module's parts written in Python, over the extension _dozuvoze."""

import collections.abc as _abc
import errno as _errno
import os as _os

from ._dozuvoze import (DataEnd, Entry, Error, Image, Library, NotFoundError, PermissionDeniedError, Record,
                        Slide, SlideWarning, __version__)

__all__ = ["DataEnd", "Entry", "Error", "Image", "Library", "NotFoundError", "PermissionDeniedError", "Record",
           "Slide", "SlideWarning", "__version__"]

_abc.Mapping.register(Library)


def _write_file(path, data):
    """Writes data to path; a failure raises dozuvoze's Error of its errno."""
    try:
        with open(path, "wb") as file:
            file.write(data)
    except OSError as failure:
        kind = {_errno.ENOENT: NotFoundError, _errno.EACCES: PermissionDeniedError,
                _errno.EPERM: PermissionDeniedError}.get(failure.errno, Error)
        reason = f"cannot write: {failure.strerror or failure}"
        error = kind(f"{_os.fsdecode(path)}: {reason}")
        error.errno, error.strerror, error.filename, error.reason = failure.errno, reason, _os.fsdecode(path), reason
        raise error from None


def _image_save(self, path, format=None):
    """Writes the picture to path as dozuvoze render writes it: format ("png", "bmp", "jpeg"...)
    as given, else told by the file name's suffix (PNG without one)."""
    if format is None:
        suffix = _os.path.splitext(_os.fsdecode(path))[1].lstrip(".")
        format = suffix or "png"
    _write_file(path, self.encode(format))


def _image_to_pil(self):
    """The picture as a PIL.Image.Image of mode "RGBA" (a copy); needs Pillow."""
    from PIL import Image as _PILImage
    view = _PILImage.frombuffer("RGBA", (self.width, self.height), memoryview(self), "raw", "RGBA", 0, 1)
    return view.copy()


def _image_repr_png(self):
    """The picture as PNG bytes, for notebooks."""
    return self.encode("png")


def _slide_save(self, path):
    """Writes the slide file (to_bytes()) to path."""
    _write_file(path, self.to_bytes())


def _slide_repr_svg(self):
    """The slide as dozuvoze render writes it as SVG, for notebooks."""
    return self.to_svg().decode("utf-8")


Image.save = _image_save
Image.to_pil = _image_to_pil
Image._repr_png_ = _image_repr_png
Slide.save = _slide_save
Slide._repr_svg_ = _slide_repr_svg
