"""The module as Python code expects it: libraries as mappings, Python's own OSError
subclasses and warnings, pictures and slides written and read back, Pillow opening
slides and slide libraries with the tool's pixels."""

import collections.abc
import errno
import inspect
import io
import os
import pathlib
import pickle
import re
import struct
import subprocess
import sys
import warnings

import numpy
import pytest

import dozuvoze
from test_dozuvoze import (ALL_SLIDES, EXAMPLES, REAL_LIBRARIES, read_png_rgba, slide_bytes, tool, tool_error,
                           vector)
from test_entry_names import NON_UTF8, image_library, library_of, old_format_slide, slide_library

PIL = pytest.importorskip("PIL.Image", reason="Pillow is not installed")
import dozuvoze.pillow  # noqa: E402  (registers the plugin)

ROOT = pathlib.Path(__file__).resolve().parents[2]


# ---- libraries as read-only mappings ----------------------------------------------

@pytest.mark.parametrize("kind", ["slide", "image"])
def test_library_is_a_mapping_of_its_entries(tmp_path, kind):
    path = library_of(kind, tmp_path / ("names." + ("slb" if kind == "slide" else "lib")))
    with dozuvoze.Library(path) as library:
        assert isinstance(library, collections.abc.Mapping)
        names = [os.fsdecode(stored) for stored in NON_UTF8]
        assert len(library) == len(NON_UTF8)
        assert list(library) == list(library.keys()) == library.names() == names
        assert [entry.stored_name for entry in library.values()] == NON_UTF8
        assert [(name, entry.stored_name) for name, entry in library.items()] == list(zip(names, NON_UTF8))
        for name, stored in zip(names, NON_UTF8):
            # str and bytes spellings of one stored name find the same entry.
            assert name in library and stored in library and name in library.keys()
            assert library[name].stored_name == library[stored].stored_name == stored
            assert library.get(stored).index == library[name].index
        for absent in ["nothing", b"\xfe", 17, None]:
            assert absent not in library
        assert library.get(b"\xfe", "none") == "none"
        with pytest.raises(KeyError):
            library[b"\xfe"]


def test_mapping_finds_entries_as_the_readers_do(tmp_path):
    first, second = old_format_slide(639), old_format_slide(319)
    path = tmp_path / "pics.lib"
    path.write_bytes(image_library([(b"Other", old_format_slide(100)), (b"Door", first), (b"DOOR", second)]))
    library = dozuvoze.Library(path)
    assert list(library) == ["Other", "Door", "DOOR"]
    for asked in ("Door", "door", "DOOR", b"dOOr"):
        assert asked in library
        assert library[asked].index == 2 and library.read_bytes(asked) == first
    # The file is read afresh: a change by the tool shows at once.
    tool("delete", path, "Door")
    assert library["door"].stored_name == b"DOOR" and len(library) == 2


# ---- failures as Python's own exceptions ----------------------------------------

FAILURES = [
    pytest.param(lambda folder: dozuvoze.Slide.read(folder / "gone.sld"), "gone.sld", dozuvoze.NotFoundError,
                 FileNotFoundError, errno.ENOENT, id="missing-slide"),
    pytest.param(lambda folder: dozuvoze.Library(folder / "gone.slb"), "gone.slb", dozuvoze.NotFoundError,
                 FileNotFoundError, errno.ENOENT, id="missing-library"),
    pytest.param(lambda folder: dozuvoze.Slide.read(EXAMPLES).render().save(folder / "no" / "x.png"),
                 None, dozuvoze.Error, None, None, id="slide-folder"),
    pytest.param(lambda folder: dozuvoze.Slide.read(EXAMPLES / "floorplan.sld").render().save(
        folder / "no" / "x.png"), "no/x.png", dozuvoze.NotFoundError, FileNotFoundError, errno.ENOENT,
                 id="save-into-missing-folder"),
    pytest.param(lambda folder: dozuvoze.Slide.read(folder / "locked.sld"), "locked.sld",
                 dozuvoze.PermissionDeniedError, PermissionError, errno.EACCES, id="denied-slide"),
]


@pytest.mark.parametrize("action, file, kind, builtin, number", FAILURES)
def test_failures_are_the_os_errors_python_knows(tmp_path, action, file, kind, builtin, number):
    if kind is dozuvoze.PermissionDeniedError:
        if os.geteuid() == 0:
            pytest.skip("root opens every file")
        locked = tmp_path / "locked.sld"
        locked.write_bytes(slide_bytes())
        locked.chmod(0)
    with pytest.raises(kind) as raised:
        action(tmp_path)
    error = raised.value
    assert isinstance(error, dozuvoze.Error) and isinstance(error, OSError)
    if builtin is not None:
        assert isinstance(error, builtin)
    if number is not None:
        assert error.errno == number and error.filename == str(tmp_path / file)
        assert str(error) == f"{error.filename}: {error.reason}"
    if file and file.endswith(".sld"):
        assert str(error) == tool_error("render", tmp_path / file, "-o", tmp_path / "out.png")


def cut_short_slide():
    return slide_bytes(vector(0, 0, 50, 50), level=1)


def senseless_aspect_slide():
    data = bytearray(slide_bytes(vector(0, 0, 50, 50) + b"\x00\xfc"))
    struct.pack_into("<I", data, 23, 0)
    return bytes(data)


@pytest.mark.parametrize("data", [cut_short_slide(), senseless_aspect_slide()], ids=["cut-short", "aspect-0"])
def test_warnings_go_through_python_warnings(tmp_path, data):
    path = tmp_path / "warned.sld"
    path.write_bytes(data)
    said = [line.split(": warning: ", 1)[1]
            for line in tool("render", path, "-o", tmp_path / "out.png").stderr.decode().splitlines()]
    assert said
    slide = dozuvoze.Slide.read(path)
    for draw in (slide.render, slide.to_svg):
        with warnings.catch_warnings(record=True) as caught:
            warnings.simplefilter("always")
            draw()
        assert [str(w.message) for w in caught] == said
        assert all(w.category is dozuvoze.SlideWarning and w.filename == __file__ for w in caught)
    with warnings.catch_warnings():
        warnings.simplefilter("error", dozuvoze.SlideWarning)
        with pytest.raises(dozuvoze.SlideWarning):
            slide.render()
    run = subprocess.run([sys.executable, "-W", "error", "-c",
                          f"import dozuvoze; dozuvoze.Slide.read({str(path)!r}).render()"],
                         capture_output=True)
    assert run.returncode == 1 and b"dozuvoze.SlideWarning: " + said[0].encode() in run.stderr


def test_a_sound_slide_warns_nothing():
    with warnings.catch_warnings():
        warnings.simplefilter("error")
        dozuvoze.Slide.read(EXAMPLES / "floorplan.sld").render(32, 24)


# ---- slides in and out ------------------------------------------------------------

@pytest.mark.parametrize("path", ALL_SLIDES[::4], ids=lambda p: p.name)
def test_slide_read_from_file_objects_and_pickled(tmp_path, path):
    data = path.read_bytes()
    from_path = dozuvoze.Slide.read(path)
    with open(path, "rb") as file:
        from_file = dozuvoze.Slide.read(file)
    for slide in (from_file, dozuvoze.Slide.read(io.BytesIO(data)), pickle.loads(pickle.dumps(from_path))):
        assert slide.to_bytes() == from_path.to_bytes()
        assert bytes(slide.render(64, 48)) == bytes(from_path.render(64, 48))
    from_path.save(tmp_path / "copy.sld")
    assert (tmp_path / "copy.sld").read_bytes() == from_path.to_bytes()


def test_slide_file_objects_that_cannot_be_read(tmp_path):
    (tmp_path / "bad.sld").write_bytes(b"not a slide")
    with open(tmp_path / "bad.sld", "rb") as file:
        with pytest.raises(dozuvoze.Error) as raised:
            dozuvoze.Slide.read(file)
    assert raised.value.filename == str(tmp_path / "bad.sld")
    assert str(raised.value) == tool_error("render", tmp_path / "bad.sld", "-o", tmp_path / "out.png")
    with open(EXAMPLES / "floorplan.sld", "r", encoding="latin-1") as text_file:
        with pytest.raises(TypeError):
            dozuvoze.Slide.read(text_file)


@pytest.mark.parametrize("path", ALL_SLIDES + ["old-format"], ids=lambda p: getattr(p, "name", p))
def test_slide_text_is_the_tools(tmp_path, path):
    if path == "old-format":
        path = tmp_path / "old.sld"
        path.write_bytes(old_format_slide(100))
    slide = dozuvoze.Slide.read(path)
    text = slide.to_text()
    assert text == tool("dump", path).stdout.decode()
    assert dozuvoze.Slide.from_text(text).to_bytes() == dozuvoze.Slide.from_text(text.encode()).to_bytes()
    (tmp_path / "slide.txt").write_text(text)
    tool("compose", tmp_path / "slide.txt", "-o", tmp_path / "composed.sld")
    assert dozuvoze.Slide.from_text(text).to_bytes() == (tmp_path / "composed.sld").read_bytes() == path.read_bytes()


@pytest.mark.parametrize("text", ["slide-text 2\n", "slide-text 1\nformat 2\nlevel 999\n", "hello"],
                         ids=["version", "range", "no-text"])
def test_slide_text_mistakes_give_the_tools_reason(tmp_path, text):
    (tmp_path / "bad.txt").write_text(text)
    reason = tool_error("compose", tmp_path / "bad.txt", "-o", tmp_path / "out.sld")
    with pytest.raises(dozuvoze.Error) as raised:
        dozuvoze.Slide.from_text(text)
    assert reason == f"{tmp_path / 'bad.txt'}: {raised.value}"


# ---- pictures out -----------------------------------------------------------------

@pytest.mark.parametrize("options, keywords", [([], {}), (["--background", "transparent"], dict(transparent=True))],
                         ids=["opaque", "transparent"])
@pytest.mark.parametrize("path", ALL_SLIDES[::5], ids=lambda p: p.name)
def test_png_written_as_the_tool_writes_it(tmp_path, path, options, keywords):
    tool("render", path, "-o", tmp_path / "tool.png", *options)
    image = dozuvoze.Slide.read(path).render(**keywords)
    image.save(tmp_path / "module.png")
    assert (tmp_path / "module.png").read_bytes() == (tmp_path / "tool.png").read_bytes()
    assert image._repr_png_() == image.encode() == image.encode("PNG")


@pytest.mark.parametrize("name, format, lossless", [("a.bmp", None, True), ("a.ppm", None, True),
                                                    ("a.picture", "png", True), ("a.jpg", None, False),
                                                    ("noformat", None, True)])
def test_other_formats_read_back(tmp_path, name, format, lossless):
    image = dozuvoze.Slide.read(EXAMPLES / "floorplan.sld").render(200, 150)
    image.save(tmp_path / name, format=format)
    with PIL.open(tmp_path / name) as written:
        expected = {"a.bmp": "BMP", "a.ppm": "PPM", "a.jpg": "JPEG"}.get(name, "PNG")
        assert written.format == expected
        pixels = numpy.asarray(written.convert("RGBA")).astype(int)
    drawn = numpy.asarray(image).astype(int)
    assert pixels.shape == drawn.shape
    if lossless:
        assert (pixels == drawn).all()
    else:
        assert numpy.abs(pixels - drawn).mean() < 8


def test_pictures_for_pil_and_notebooks():
    slide = dozuvoze.Slide.read(EXAMPLES / "floorplan.sld")
    image = slide.render(120, 90, transparent=True)
    picture = image.to_pil()
    assert picture.mode == "RGBA" and picture.size == (120, 90)
    assert (numpy.asarray(picture) == numpy.asarray(image)).all()
    assert slide._repr_svg_() == slide.to_svg().decode()
    with pytest.raises(dozuvoze.Error) as raised:
        image.encode("nonsense")
    assert "png" in raised.value.reason


# ---- the Pillow plugin -------------------------------------------------------------

def library_names(path):
    return [line for line in tool("list", path, "--names").stdout.decode().splitlines()]


@pytest.mark.parametrize("path", ALL_SLIDES + REAL_LIBRARIES, ids=lambda p: p.name)
def test_pillow_opens_with_the_tools_pixels(tmp_path, path):
    names = library_names(path) if path.suffix.lower() == ".slb" else [None]
    with PIL.open(path) as picture:
        assert picture.format == "DOZUVOZE" and picture.mode == "RGB"
        assert picture.n_frames == len(names) and picture.is_animated == (len(names) > 1)
        for frame, name in enumerate(names):
            picture.seek(frame)
            assert picture.tell() == frame
            tool("render", path, *([name] if name else []), "-o", tmp_path / "tool.png")
            expected = read_png_rgba(tmp_path / "tool.png")
            assert picture.size == (expected.shape[1], expected.shape[0])
            with warnings.catch_warnings():
                warnings.simplefilter("ignore", dozuvoze.SlideWarning)
                assert (numpy.asarray(picture.convert("RGBA")) == expected).all(), (frame, name)


def test_pillow_reads_libraries_from_file_objects(tmp_path):
    slides = [(b"ONE", slide_bytes(vector(0, 0, 99, 79) + b"\x00\xfc")),
              (b"TWO", slide_bytes(vector(0, 79, 99, 0) + b"\x00\xfc", high_x=50))]
    data = slide_library(slides)
    with PIL.open(io.BytesIO(data)) as picture:
        assert picture.n_frames == 2 and picture.size == dozuvoze.Slide.from_bytes(slides[0][1]).picture_size()
        picture.seek(1)
        assert (numpy.asarray(picture) == numpy.asarray(dozuvoze.Slide.from_bytes(slides[1][1]).render())[..., :3]).all()
        with pytest.raises(EOFError):
            picture.seek(2)
    with pytest.raises(PIL.UnidentifiedImageError):
        PIL.open(io.BytesIO(b"IMGLIB \0" + bytes(40)))


# ---- the module itself --------------------------------------------------------------

def test_version_is_the_projects():
    project = re.search(r"project\(DoZuvoze VERSION (\S+)", (ROOT / "CMakeLists.txt").read_text())
    assert dozuvoze.__version__ == project[1]


@pytest.mark.parametrize("place", ["python-folder", "checkout-named-dozuvoze"])
def test_a_checkouts_folder_never_shadows_the_module(tmp_path, place):
    if place == "python-folder":
        folder = ROOT / "python"
    else:
        folder = tmp_path
        (tmp_path / "dozuvoze").symlink_to(ROOT, target_is_directory=True)
    run = subprocess.run([sys.executable, "-c", "import dozuvoze, dozuvoze.pillow; print(dozuvoze.__file__); "
                          "print(dozuvoze.Slide.read(%r).render(8, 6).shape)" % str(EXAMPLES / "floorplan.sld")],
                         cwd=folder, capture_output=True, text=True)
    assert run.returncode == 0, run.stderr
    assert run.stdout.splitlines() == [dozuvoze.__file__, "(6, 8, 4)"]


def public_members():
    for class_name in dozuvoze.__all__:
        item = getattr(dozuvoze, class_name)
        if not inspect.isclass(item):
            continue
        yield class_name, item
        for name, member in vars(item).items():
            if not name.startswith("_") or name in ("__init__", "__getitem__", "__iter__", "__len__",
                                                    "__contains__", "__enter__", "__exit__"):
                yield f"{class_name}.{name}", member
    yield "pillow.SlideImageFile", dozuvoze.pillow.SlideImageFile


def test_every_public_member_has_a_docstring():
    undocumented = [name for name, member in public_members()
                    if not (getattr(member, "__doc__", None) or "").strip()]
    assert not undocumented
