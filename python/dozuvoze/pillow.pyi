# Type stub of dozuvoze.pillow, the Pillow plugin.
from typing import Any

from PIL import ImageFile

__all__ = ["SlideImageFile"]
FORMAT: str

class SlideImageFile(ImageFile.ImageFile):
    """A slide file or a slide library as Pillow opens it: one frame a slide."""
    format: str
    format_description: str
    def load(self) -> Any: ...
    @property
    def n_frames(self) -> int: ...
    @property
    def is_animated(self) -> bool: ...
    def seek(self, frame: int) -> None: ...
    def tell(self) -> int: ...
