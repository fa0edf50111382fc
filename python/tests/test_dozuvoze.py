"""The dozuvoze module against the dozuvoze tool: the same pixels, bytes and reasons.

The tool of the same build is run beside the module (DOZUVOZE_TOOL); real slides
and libraries come from DOZUVOZE_REALDATA_DIR (or the build's default folder).
"""

import os
import pathlib
import random
import re
import shutil
import signal
import struct
import subprocess
import sys
import threading
import time
import zlib

import numpy
import pytest

import dozuvoze

TOOL = os.environ.get("DOZUVOZE_TOOL", "dozuvoze")
REALDATA = pathlib.Path(os.environ.get("DOZUVOZE_REALDATA_DIR")
                        or os.environ.get("DOZUVOZE_DEFAULT_REALDATA_DIR", "/nonexistent"))
EXAMPLES = pathlib.Path(__file__).resolve().parents[2] / "examples"


def real_files(*suffixes):
    if not REALDATA.is_dir():
        return []
    return sorted(p for p in REALDATA.iterdir() if p.suffix.lower() in suffixes)


REAL_SLIDES = real_files(".sld")
REAL_LIBRARIES = real_files(".slb")
needs_realdata = pytest.mark.skipif(not REAL_SLIDES, reason="no real data folder")
ALL_SLIDES = sorted(EXAMPLES.glob("*.sld")) + REAL_SLIDES


def tool(*arguments, check=True):
    run = subprocess.run([TOOL, *map(str, arguments)], capture_output=True,
                         env=dict(os.environ, LANGUAGE="en", LC_ALL="C.UTF-8"))
    if check and run.returncode != 0:
        raise AssertionError(f"dozuvoze {arguments}: {run.stderr.decode()}")
    return run


def tool_error(*arguments):
    """The reason line of a failing tool run, without "dozuvoze: "."""
    run = tool(*arguments, check=False)
    assert run.returncode == 1, run.stderr
    line = run.stderr.decode().splitlines()[-1]
    assert line.startswith("dozuvoze: ")
    return line[len("dozuvoze: "):]


def read_ppm(path):
    data = pathlib.Path(path).read_bytes()
    fields = re.match(rb"P6\s+(\d+)\s+(\d+)\s+(\d+)\s", data)
    width, height = int(fields[1]), int(fields[2])
    return numpy.frombuffer(data[fields.end():], numpy.uint8).reshape(height, width, 3)


def read_png_rgba(path):
    """RGBA pixels of a PNG that is not interlaced: 8-bit RGB or RGBA, or a palette
    of 1 to 8 bits with its transparency, what the tool's PNG writer writes."""
    data = pathlib.Path(path).read_bytes()
    assert data[:8] == b"\x89PNG\r\n\x1a\n"
    position, idat, palette, alpha = 8, b"", b"", b""
    while position < len(data):
        length, kind = struct.unpack(">I4s", data[position:position + 8])
        chunk = data[position + 8:position + 8 + length]
        if kind == b"IHDR":
            width, height, depth, colour, _, _, interlace = struct.unpack(">IIBBBBB", chunk)
            assert interlace == 0
            assert (colour in (2, 6) and depth == 8) or (colour == 3 and depth in (1, 2, 4, 8))
        elif kind == b"PLTE":
            palette = chunk
        elif kind == b"tRNS":
            alpha = chunk
        elif kind == b"IDAT":
            idat += chunk
        position += 12 + length
    channels = {2: 3, 3: 1, 6: 4}[colour]
    # Filters work on whole bytes: one for pixels of less than a byte.
    unit = max(1, channels * depth // 8)
    raw = zlib.decompress(idat)
    stride = (width * channels * depth + 7) // 8
    rows, previous = [], bytearray(stride)
    for y in range(height):
        kind = raw[y * (stride + 1)]
        line = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            left = line[i - unit] if i >= unit else 0
            up = previous[i]
            corner = previous[i - unit] if i >= unit else 0
            if kind == 1:
                line[i] = (line[i] + left) & 255
            elif kind == 2:
                line[i] = (line[i] + up) & 255
            elif kind == 3:
                line[i] = (line[i] + (left + up) // 2) & 255
            elif kind == 4:
                p = left + up - corner
                pa, pb, pc = abs(p - left), abs(p - up), abs(p - corner)
                line[i] = (line[i] + (left if pa <= pb and pa <= pc else up if pb <= pc else corner)) & 255
        rows.append(bytes(line))
        previous = line
    if colour == 3:
        # Each index looked up in the palette, with the alpha tRNS gives it (255 past its end).
        table = numpy.full((256, 4), 255, numpy.uint8)
        entries = len(palette) // 3
        table[:entries, :3] = numpy.frombuffer(palette, numpy.uint8).reshape(entries, 3)
        table[:len(alpha), 3] = numpy.frombuffer(alpha, numpy.uint8)
        packed = numpy.frombuffer(b"".join(rows), numpy.uint8).reshape(height, stride)
        bits = numpy.unpackbits(packed, axis=1).reshape(height, stride * 8 // depth, depth)
        weights = (1 << numpy.arange(depth - 1, -1, -1)).astype(numpy.uint16)
        indices = (bits * weights).sum(axis=2)[:, :width]
        assert indices.max() < entries
        return table[indices]
    pixels = numpy.frombuffer(b"".join(rows), numpy.uint8).reshape(height, width, channels)
    if channels == 3:
        pixels = numpy.dstack([pixels, numpy.full((height, width), 255, numpy.uint8)])
    return pixels


def slide_bytes(records=b"\x00\xfc", high_x=100, high_y=80, level=2):
    """A little-endian slide file: the 31-byte header, then the records."""
    header = (b"AutoCAD Slide\r\n\x1a\x00" + bytes([86, level]) + struct.pack("<HHIHH", high_x, high_y,
                                                                             13333333, 0, 0x1234))
    assert len(header) == 31
    return header + records


def vector(x1, y1, x2, y2):
    return struct.pack("<hhhh", x1, y1, x2, y2)


# ---- slides: pixels, SVG, PDF, DXF as the tool writes them -----------------------

# The tool's options beside the module's keyword arguments.
DRAWINGS = [
    pytest.param([], {}, id="own-size"),
    pytest.param(["--size", "320x200", "--background", "#202020"], dict(width=320, height=200, background="#202020"),
                 id="dark-320x200"),
    pytest.param(["--size", "97x61", "--host-view"], dict(width=97, height=61, host_view=True), id="host-97x61"),
    pytest.param(["--size", "64x300", "--background", "yellow"], dict(width=64, height=300, background="yellow"),
                 id="yellow-64x300"),
    pytest.param(["--aspect", "square"], dict(aspect="square"), id="square-units"),
]


@pytest.mark.parametrize("options, keywords", DRAWINGS)
@pytest.mark.parametrize("path", ALL_SLIDES, ids=lambda p: p.name)
def test_pixels_equal_the_tool(tmp_path, path, options, keywords):
    slide = dozuvoze.Slide.read(path)
    pixels = numpy.asarray(slide.render(**keywords))
    tool("render", path, "-o", tmp_path / "tool.ppm", *options)
    expected = read_ppm(tmp_path / "tool.ppm")
    assert pixels.shape == expected.shape[:2] + (4,)
    assert numpy.array_equal(pixels[:, :, :3], expected)
    assert (pixels[:, :, 3] == 255).all()


@pytest.mark.parametrize("path", ALL_SLIDES[:3] + REAL_SLIDES[::6], ids=lambda p: p.name)
def test_transparent_pixels_equal_the_tool(tmp_path, path):
    slide = dozuvoze.Slide.read(path)
    pixels = numpy.asarray(slide.render(120, 90, transparent=True))
    tool("render", path, "-o", tmp_path / "tool.png", "--size", "120x90", "--background", "transparent")
    assert numpy.array_equal(pixels, read_png_rgba(tmp_path / "tool.png"))
    same = numpy.asarray(slide.render(120, 90, background="transparent"))
    assert numpy.array_equal(pixels, same)


VECTORS = [
    pytest.param([], {}, id="own-size"),
    pytest.param(["--size", "300x300", "--background", "black"], dict(width=300, height=300, background="black"),
                 id="black-300x300"),
    pytest.param(["--background", "transparent"], dict(transparent=True), id="transparent"),
    pytest.param(["--host-view"], dict(host_view=True), id="host"),
    pytest.param(["--aspect", "square"], dict(aspect="square"), id="square-units"),
]


@pytest.mark.parametrize("options, keywords", VECTORS)
@pytest.mark.parametrize("path", ALL_SLIDES, ids=lambda p: p.name)
def test_svg_equals_the_tool(tmp_path, path, options, keywords):
    tool("render", path, "-o", tmp_path / "tool.svg", *options)
    assert dozuvoze.Slide.read(path).to_svg(**keywords) == (tmp_path / "tool.svg").read_bytes()


@pytest.mark.parametrize("path", ALL_SLIDES[::3], ids=lambda p: p.name)
def test_pdf_and_dxf_equal_the_tool(tmp_path, path):
    slide = dozuvoze.Slide.read(path)
    tool("render", path, "-o", tmp_path / "tool.pdf", "--size", "200x150")
    tool("render", path, "-o", tmp_path / "tool.dxf")
    tool("render", path, "-o", tmp_path / "host.dxf", "--host-view")
    undated = lambda pdf: re.sub(rb"/CreationDate \([^)]*\)", b"", pdf)  # noqa: E731
    assert undated(slide.to_pdf(200, 150)) == undated((tmp_path / "tool.pdf").read_bytes())
    assert slide.to_dxf() == (tmp_path / "tool.dxf").read_bytes()
    assert slide.to_dxf(host_view=True) == (tmp_path / "host.dxf").read_bytes()
    tool("render", path, "-o", tmp_path / "square.dxf", "--aspect", "square")
    assert slide.to_dxf(aspect="square") == (tmp_path / "square.dxf").read_bytes()


def test_header_records_and_bytes():
    path = EXAMPLES / "floorplan.sld"
    slide = dozuvoze.Slide.read(path)
    assert slide.to_bytes() == path.read_bytes()
    assert (slide.high_x, slide.high_y, slide.level, slide.byte_order) == (799, 599, 2, "little")
    assert slide.aspect == pytest.approx(4 / 3, abs=1e-3)
    assert dozuvoze.Slide.read(EXAMPLES / "door-be.sld").byte_order == "big"
    kinds = {record.kind for record in slide.records()}
    assert {"vector", "offset_vector", "common_endpoint", "fill", "colour"} <= kinds
    assert slide.data_end.how == "end_record" and slide.data_end.drawable

    made = dozuvoze.Slide.from_bytes(slide_bytes(b"\x07\xff" + vector(1, 2, 30, 40) + b"\x00\xfc"))
    records = made.records()
    assert [(r.kind, r.offset) for r in records] == [("colour", 0), ("vector", 2)]
    assert records[0].number == 7
    assert (records[1].start, records[1].end) == ((1, 2), (30, 40))
    assert made.warnings == []


def test_render_copies_nothing():
    image = dozuvoze.Slide.read(EXAMPLES / "floorplan.sld").render(64, 48)
    first, second = numpy.asarray(image), numpy.asarray(image)
    assert first.shape == (48, 64, 4) and first.dtype == numpy.uint8
    assert numpy.shares_memory(first, second)
    base = first.base
    while not (base is image) and getattr(base, "obj", None) is not image and hasattr(base, "base"):
        base = base.base
    assert base is image or base.obj is image
    del image
    assert first.sum() > 0  # the array keeps the pixels alive


def test_warnings_are_the_tool_warnings(tmp_path):
    path = tmp_path / "noend.sld"
    path.write_bytes(slide_bytes(vector(0, 0, 50, 50), level=1))
    run = tool("render", path, "-o", tmp_path / "out.png")
    said = [line.split(": warning: ", 1)[1] for line in run.stderr.decode().splitlines()]
    assert dozuvoze.Slide.read(path).warnings == said and len(said) == 2


# ---- failures: the tool's reasons --------------------------------------------------

def damaged_slides(folder):
    cases = {
        "missing.sld": None,
        "short.sld": b"AutoCAD Slide\r\n",
        "wrongtest.sld": slide_bytes()[:29] + b"\x00\x00" + b"\x00\xfc",
        "cutshort.sld": slide_bytes(vector(0, 0, 9, 9) + b"\x00\xfb\x01"),
        "emptyarea.sld": slide_bytes(high_x=0),
        "text.sld": b"this is not a slide at all, just a little text file\n",
        "empty.sld": b"",
    }
    for name, data in cases.items():
        if data is not None:
            (folder / name).write_bytes(data)
    (folder / "folder.sld").mkdir()
    return sorted(cases) + ["folder.sld"]


def test_damaged_missing_and_foreign_slides(tmp_path):
    names = damaged_slides(tmp_path)
    foreign = [EXAMPLES.parent / "CMakeLists.txt"] + REAL_LIBRARIES[:1]
    for path in [tmp_path / name for name in names] + foreign:
        reason = tool_error("render", path, "-o", tmp_path / "out.png")
        with pytest.raises(dozuvoze.Error) as raised:
            dozuvoze.Slide.read(path).render()
        assert str(raised.value) == reason, path
        assert isinstance(raised.value, OSError) and isinstance(raised.value, ValueError)
        if path.parent == tmp_path and path.is_file():
            with pytest.raises(dozuvoze.Error) as from_bytes:
                dozuvoze.Slide.from_bytes(path.read_bytes()).render()
            assert reason.endswith(str(from_bytes.value))


def test_damaged_missing_and_foreign_libraries(tmp_path):
    names = damaged_slides(tmp_path)
    (tmp_path / "short.lib").write_bytes(b"IMGLIB \x00\x01\x00")
    for path in [tmp_path / name for name in names + ["short.lib"]] + [EXAMPLES / "floorplan.sld"]:
        reason = tool_error("list", path)
        with pytest.raises(dozuvoze.Error) as raised:
            dozuvoze.Library(path)
        # The tool looks for a missing library as NAME.slb on its search path too; Library does not.
        assert str(raised.value) == reason or reason.startswith(str(raised.value) + ", and neither "), path
        assert raised.value.filename == str(path)


def test_arguments_that_cannot_be_used():
    slide = dozuvoze.Slide.read(EXAMPLES / "floorplan.sld")
    for keywords in [dict(width=10), dict(width=0, height=5), dict(width=40000, height=2), dict(background="nope"),
                     dict(transparent=True, host_view=True), dict(background="#80ff0000"),
                     dict(aspect="oval"), dict(aspect="square", host_view=True)]:
        with pytest.raises(dozuvoze.Error):
            slide.render(**keywords)


def test_no_bytes_crash_the_module():
    """Cut and scrambled slides raise Error or draw; nothing else happens."""
    sources = [p.read_bytes() for p in ALL_SLIDES[:8]]
    chance = random.Random(22)
    for _ in range(300):
        data = bytearray(chance.choice(sources))
        data = data[:chance.randrange(len(data) + 1)]
        for _ in range(chance.randrange(4)):
            if data:
                data[chance.randrange(len(data))] = chance.randrange(256)
        try:
            slide = dozuvoze.Slide.from_bytes(bytes(data))
            slide.records()
            slide.render(33, 21)
            slide.to_svg(33, 21)
            slide.to_dxf()
        except dozuvoze.Error:
            pass


# ---- libraries -------------------------------------------------------------------

@needs_realdata
@pytest.mark.parametrize("path", REAL_LIBRARIES, ids=lambda p: p.name)
def test_library_names_and_bytes_equal_list_and_extract(tmp_path, path):
    library = dozuvoze.Library(path)
    assert library.kind == "slide"
    listed = tool("list", "--names", path).stdout.decode().splitlines()
    assert library.names() == listed
    for name in listed:
        tool("extract", path, name, "-o", tmp_path / "entry")
        extracted = (tmp_path / "entry").read_bytes()
        assert library.read_bytes(name) == extracted
        assert library.slide(name).to_bytes() == extracted


def test_image_library_made_and_changed(tmp_path):
    door = (EXAMPLES / "door-be.sld").read_bytes()
    tool("render", EXAMPLES / "floorplan.sld", "-o", tmp_path / "logo.png", "--size", "16x12")
    logo = (tmp_path / "logo.png").read_bytes()
    metafile = struct.pack("<I", 0x9AC6CDD7) + bytes(18) + b"metafile records"

    path = tmp_path / "pictures.lib"
    library = dozuvoze.Library.create_image_library(path, "door", door, "slide")
    assert library.kind == "image" and library.names() == ["door"]
    library.add("logo", logo, "bitmap")
    library.add("mark", metafile, "metafile")
    library.add("plan", EXAMPLES / "floorplan.sld", "slide")
    assert not (tmp_path / "pictures.bak").exists()

    assert library.names() == tool("list", "--names", path).stdout.decode().splitlines()
    assert library.names() == ["door", "logo", "mark", "plan"]
    for name, data in [("door", door), ("logo", logo), ("mark", metafile)]:
        tool("extract", path, name, "-o", tmp_path / "entry")
        assert library.read_bytes(name) == data == (tmp_path / "entry").read_bytes()
        assert library.entries()[library.names().index(name)].type == tool("type", path, name).stdout.decode().strip()
    assert library.slide("DOOR").to_bytes() == door
    assert numpy.array_equal(numpy.asarray(library.slide("plan").render()),
                             numpy.asarray(dozuvoze.Slide.read(EXAMPLES / "floorplan.sld").render()))

    library.delete("logo")
    assert library.names() == ["door", "mark", "plan"]
    assert tool("list", "--names", path).stdout.decode().splitlines() == library.names()

    # The refusals are the tool's, word for word (on a copy, which stays unchanged).
    copy = tmp_path / "copy.lib"
    shutil.copyfile(path, copy)
    before = copy.read_bytes()
    refusals = [
        (("add", copy, "DOOR", EXAMPLES / "door-be.sld", "--type", "slide"), lambda lib: lib.add("DOOR", door, "slide")),
        (("add", copy, "text", EXAMPLES / "door-be.sld", "--type", "bitmap"),
         lambda lib: lib.add("text", EXAMPLES / "door-be.sld", "bitmap")),
        (("delete", copy, "Door"), lambda lib: lib.delete("Door")),
        (("delete", copy, "nothing"), lambda lib: lib.delete("nothing")),
    ]
    for arguments, change in refusals:
        reason = tool_error(*arguments)
        with pytest.raises(dozuvoze.Error) as raised:
            change(dozuvoze.Library(copy))
        assert str(raised.value) == reason
    assert copy.read_bytes() == before

    # Bytes that are not of the type are named as the caller's data.
    with pytest.raises(dozuvoze.Error, match=r"^<data>: not an image file"):
        library.add("junk", b"not a picture", "bitmap")
    (tmp_path / "pictures.bak").write_bytes(b"left over")
    with pytest.raises(dozuvoze.Error, match="backup path"):
        library.add("late", door, "slide")
    with pytest.raises(dozuvoze.Error, match="exists already"):
        dozuvoze.Library.create_image_library(path, "door", door, "slide")
    with pytest.raises(dozuvoze.Error, match="give \"bitmap\""):
        library.add("x", door, "picture")


@pytest.mark.parametrize("signal_number", [signal.SIGTERM, signal.SIGKILL], ids=["SIGTERM", "SIGKILL"])
def test_stopped_change_leaves_no_debris(tmp_path, signal_number):
    """A program stopped while Library.add writes the new library leaves the library
    as it was and at most its backup, marked as the module's own: the next change
    removes that backup and goes on."""
    folder = tmp_path / "library"
    folder.mkdir()
    door = (EXAMPLES / "door-be.sld").read_bytes()
    path = folder / "pictures.lib"
    dozuvoze.Library.create_image_library(path, "door", door, "slide")
    before = path.read_bytes()
    source = tmp_path / "endless.sld"
    os.mkfifo(source)
    child = subprocess.Popen([sys.executable, "-c",
                              "import sys, dozuvoze; dozuvoze.Library(sys.argv[1]).add('late', sys.argv[2], 'slide')",
                              str(path), str(source)])
    feed = None
    try:
        deadline = time.monotonic() + 60
        while feed is None and time.monotonic() < deadline and child.poll() is None:
            try:
                feed = os.open(source, os.O_WRONLY | os.O_NONBLOCK)
            except OSError:
                time.sleep(0.01)
        assert feed is not None, "the change never opened its source"
        # More than a read asks for, then the stream stays open: the change waits mid-write.
        os.write(feed, door + bytes(32768))
        while not (folder / "pictures.bak").exists() and time.monotonic() < deadline:
            time.sleep(0.01)
        assert (folder / "pictures.bak").exists()
        child.send_signal(signal_number)
        child.wait(60)
    finally:
        if child.poll() is None:
            child.kill()
            child.wait()
        if feed is not None:
            os.close(feed)
    assert child.returncode == -signal_number
    assert sorted(os.listdir(folder)) == ["pictures.bak", "pictures.lib"]
    assert path.read_bytes() == before == (folder / "pictures.bak").read_bytes()

    dozuvoze.Library(path).add("next", door, "slide")
    assert os.listdir(folder) == ["pictures.lib"]
    assert dozuvoze.Library(path).names() == ["door", "next"]


def old_format_slide(byte_order):
    """A level-1 slide: the 34-byte header without a test number, then a vector and the end."""
    return (b"AutoCAD Slide\r\n\x1a\x00" + bytes([56, 1])
            + struct.pack(byte_order + "HHdHB", 639, 349, 1.8286, 2, 0)
            + struct.pack(byte_order + "HHHHH", 10, 20, 300, 200, 0xFC00))


def changes_equal_the_tool(tmp_path, start, changes, refusals):
    """Each change made by the module and by the tool on two copies of start: the same
    bytes after every step; each refusal with the tool's reason, the library unchanged."""
    by_tool = tmp_path / ("tool" + start.suffix)
    by_module = tmp_path / ("module" + start.suffix)
    shutil.copyfile(start, by_tool)
    shutil.copyfile(start, by_module)
    library = dozuvoze.Library(by_module)
    for arguments, change in changes:
        tool(*[by_tool if a is None else a for a in arguments])
        change(library)
        assert by_module.read_bytes() == by_tool.read_bytes(), arguments
        assert library.names() == tool("list", "--names", by_tool).stdout.decode().splitlines()
    before = by_module.read_bytes()
    for arguments, change in refusals:
        reason = tool_error(*[by_tool if a is None else a for a in arguments])
        with pytest.raises(dozuvoze.Error) as raised:
            change(library)
        assert str(raised.value) == reason.replace(str(by_tool), str(by_module)), arguments
        assert by_module.read_bytes() == before, arguments
    return library


def test_slide_library_changed_as_the_tool_changes_it(tmp_path):
    door = EXAMPLES / "door-be.sld"
    plan = EXAMPLES / "floorplan.sld"
    old_little, old_big = tmp_path / "old-le.sld", tmp_path / "old-be.sld"
    old_little.write_bytes(old_format_slide("<"))
    old_big.write_bytes(old_format_slide(">"))
    start = tmp_path / "start.slb"
    tool("create", start, door, plan)
    changes = [
        (("add", None, "GATE", door), lambda lib: lib.add("GATE", door.read_bytes())),
        (("add", None, "Plan2", plan, "--type", "slide"), lambda lib: lib.add("Plan2", plan, "slide")),
        (("add", None, "OLDLE", old_little), lambda lib: lib.add("OLDLE", old_little)),
        (("add", None, "OLDBE", old_big), lambda lib: lib.add("OLDBE", old_big.read_bytes())),
        (("add", "--replace", None, "floorplan", door), lambda lib: lib.replace("floorplan", door)),
        (("add", "--replace", None, "GATE", old_big), lambda lib: lib.replace("GATE", old_big.read_bytes(), "slide")),
        (("rename", None, "door-be", "ENTRANCE"), lambda lib: lib.rename("door-be", "ENTRANCE")),
        (("delete", None, "plan2"), lambda lib: lib.delete("plan2")),
    ]
    refusals = [
        (("add", None, "gate", door), lambda lib: lib.add("gate", door)),
        (("add", None, "X" * 32, door), lambda lib: lib.add("X" * 32, door)),
        (("add", None, "TEXT", tmp_path / "start.slb"), lambda lib: lib.add("TEXT", start)),
        (("add", None, "BMP", door, "--type", "bitmap"), lambda lib: lib.add("BMP", door, "bitmap")),
        (("add", "--replace", None, "NOTHING", door), lambda lib: lib.replace("NOTHING", door)),
        (("rename", None, "ENTRANCE", "oldle"), lambda lib: lib.rename("ENTRANCE", "oldle")),
        (("rename", None, "NOTHING", "NEW"), lambda lib: lib.rename("NOTHING", "NEW")),
        (("delete", None, "NOTHING"), lambda lib: lib.delete("NOTHING")),
    ]
    library = changes_equal_the_tool(tmp_path, start, changes, refusals)
    assert library.names() == ["ENTRANCE", "FLOORPLAN", "GATE", "OLDLE", "OLDBE"]
    # Old-format slides are stored byte for byte.
    data = (tmp_path / "module.slb").read_bytes()
    for entry in library.entries():
        if entry.name in ("GATE", "OLDBE"):
            assert data[entry.offset:entry.offset + entry.size] == old_format_slide(">")
        if entry.name == "OLDLE":
            assert data[entry.offset:entry.offset + entry.size] == old_format_slide("<")
    # and read back as extract gives them, and drawn as the tool draws them.
    for name, order in (("OLDLE", "<"), ("OLDBE", ">")):
        assert library.read_bytes(name) == old_format_slide(order)
        assert library.read_bytes(name) == tool("extract", tmp_path / "module.slb", name, "-o", "-").stdout
        tool("render", tmp_path / "module.slb", name, "-o", tmp_path / "old.ppm")
        assert numpy.array_equal(numpy.asarray(library.slide(name).render())[:, :, :3],
                                 read_ppm(tmp_path / "old.ppm"))
    # bytes that are no slide are named as the caller's data
    with pytest.raises(dozuvoze.Error, match=r"^<data>: "):
        library.add("JUNK", b"not a slide")


OLD_FORMAT_PLACES = ["file", "slide library", "image library"]


@pytest.mark.parametrize("place", OLD_FORMAT_PLACES)
@pytest.mark.parametrize("byte_order", ["<", ">"], ids=["little", "big"])
def test_old_format_slides_read_and_drawn_as_the_tool_draws_them(tmp_path, byte_order, place):
    """A level-1 slide as a file and as an entry: read, and drawn with the tool's pixels."""
    file = tmp_path / "old.sld"
    file.write_bytes(old_format_slide(byte_order))
    if place == "file":
        slide, given = dozuvoze.Slide.read(file), [file]
    elif place == "slide library":
        tool("create", tmp_path / "old.slb", file)
        slide, given = dozuvoze.Library(tmp_path / "old.slb").slide("OLD"), [tmp_path / "old.slb", "OLD"]
    else:
        tool("add", "--create", "--type", "slide", tmp_path / "old.ilb", "Old", file)
        slide, given = dozuvoze.Library(tmp_path / "old.ilb").slide("Old"), [tmp_path / "old.ilb", "Old"]
    assert (slide.level, slide.high_x, slide.high_y) == (1, 639, 349)
    assert slide.byte_order == ("little" if byte_order == "<" else "big")
    for options, keywords in [([], {}), (["--size", "120x90", "--background", "black"],
                                         dict(width=120, height=90, background="black"))]:
        tool("render", *given, "-o", tmp_path / "tool.png", *options)
        assert numpy.array_equal(numpy.asarray(slide.render(**keywords)), read_png_rgba(tmp_path / "tool.png"))
    assert slide.warnings == []


def test_reasons_name_no_tool_options(tmp_path):
    """A slide too large at its own size: the tool adds advice about its --size, the module does not."""
    path = tmp_path / "huge.sld"
    path.write_bytes(slide_bytes(vector(0, 0, 50, 50) + b"\x00\xfc", high_x=32767, high_y=32767))
    said = tool_error("render", path, "-o", tmp_path / "out.png")
    with pytest.raises(dozuvoze.Error) as raised:
        dozuvoze.Slide.read(path).render()
    assert said == str(raised.value) + "; give a smaller --size"
    assert "--" not in raised.value.reason and "too large" in raised.value.reason
    # Drawn at a size given, the slide is fine.
    assert dozuvoze.Slide.read(path).render(64, 64).shape == (64, 64, 4)


@pytest.mark.parametrize("size, words", [(1, "1 byte long"), (2, "2 bytes long")])
def test_counted_reasons_in_english_forms(tmp_path, size, words):
    path = tmp_path / "little.lib"
    path.write_bytes(b"I" * size)
    with pytest.raises(dozuvoze.Error) as raised:
        dozuvoze.Library(path)
    assert raised.value.reason.endswith(words) and "(s)" not in raised.value.reason
    assert str(raised.value) == tool_error("list", path)


def test_image_library_renamed_and_replaced_as_the_tool_does(tmp_path):
    door = EXAMPLES / "door-be.sld"
    plan = EXAMPLES / "floorplan.sld"
    start = tmp_path / "start.lib"
    tool("add", "--create", "--type", "slide", start, "door", door)
    tool("add", "--type", "slide", start, "plan", plan)
    changes = [
        (("rename", None, "door", "gate"), lambda lib: lib.rename("door", "gate")),
        (("add", "--replace", "--type", "slide", None, "plan", door),
         lambda lib: lib.replace("plan", door.read_bytes(), "slide")),
    ]
    refusals = [
        (("rename", None, "gate", "PLAN"), lambda lib: lib.rename("gate", "PLAN")),
        (("rename", None, "nothing", "x"), lambda lib: lib.rename("nothing", "x")),
        (("add", "--replace", "--type", "slide", None, "nothing", door), lambda lib: lib.replace("nothing", door, "slide")),
    ]
    library = changes_equal_the_tool(tmp_path, start, changes, refusals)
    assert library.names() == ["gate", "plan"]
    with pytest.raises(dozuvoze.Error, match="needs its type"):
        library.replace("plan", door)


def test_slide_library_created_as_the_tool_creates_it(tmp_path):
    inputs = ALL_SLIDES[:12]
    tool("create", tmp_path / "tool.slb", *inputs)
    made = dozuvoze.Library.create_slide_library(tmp_path / "module.slb", inputs)
    assert (tmp_path / "module.slb").read_bytes() == (tmp_path / "tool.slb").read_bytes()
    assert made.kind == "slide" and len(made.names()) == len(inputs)

    pairs = [("plan", (EXAMPLES / "floorplan.sld").read_bytes()), ("door", (EXAMPLES / "door-be.sld").read_bytes())]
    from_bytes = dozuvoze.Library.create_slide_library(tmp_path / "pairs.slb", pairs)
    assert from_bytes.names() == ["PLAN", "DOOR"]
    assert from_bytes.read_bytes("door") == pairs[1][1]

    for slides, pattern in [([EXAMPLES / "floorplan.sld", EXAMPLES / "floorplan.sld"], "as .* does already"),
                            ([("bad", b"not a slide")], r"^bad: not a slide"),
                            ([tmp_path / "missing.sld"], "no such file"), ([], "no slides given")]:
        with pytest.raises(dozuvoze.Error, match=pattern):
            dozuvoze.Library.create_slide_library(tmp_path / "refused.slb", slides)
    assert not (tmp_path / "refused.slb").exists()


# ---- threads ---------------------------------------------------------------------

def test_eight_threads_draw_the_same_pixels():
    slides = [dozuvoze.Slide.read(path) for path in ALL_SLIDES]
    sizes = [(None, None), (257, 129), (64, 64)]
    expected = {(i, size): numpy.asarray(s.render(*size)).copy() for i, s in enumerate(slides) for size in sizes}
    failures = []

    def draw(seed):
        order = list(expected)
        random.Random(seed).shuffle(order)
        for key in order:
            index, size = key
            if not numpy.array_equal(numpy.asarray(slides[index].render(*size)), expected[key]):
                failures.append(key)

    threads = [threading.Thread(target=draw, args=(seed,)) for seed in range(8)]
    for thread in threads:
        thread.start()
    for thread in threads:
        thread.join()
    assert failures == []


# ---- records and entries against info and extract ----------------------------------

INFO_COUNTS = {"vectors": "vector", "offset vectors": "offset_vector", "common-endpoint vectors": "common_endpoint",
               "fill polygons": "fill", "colour records": "colour", "skipped": "skipped"}


@pytest.mark.parametrize("path", ALL_SLIDES, ids=lambda p: p.name)
def test_records_counted_as_info_counts_them(path):
    slide = dozuvoze.Slide.read(path)
    fields = dict(line.split(":", 1) for line in tool("info", path).stdout.decode().splitlines())
    kinds = [record.kind for record in slide.records()]
    for label, kind in INFO_COUNTS.items():
        assert kinds.count(kind) == int(fields[label]), label
    assert (slide.high_x, slide.high_y) == (int(fields["high X dot"]), int(fields["high Y dot"]))
    assert f"{slide.aspect:.4f}" == fields["aspect ratio"].strip()


def test_damaged_entries_give_the_tool_reasons(tmp_path):
    door = (EXAMPLES / "door-be.sld").read_bytes()
    images = tmp_path / "cut.lib"
    dozuvoze.Library.create_image_library(images, "door", door, "slide").add("mark", struct.pack("<I", 0x9AC6CDD7)
                                                                               + bytes(40), "metafile")
    images.write_bytes(images.read_bytes()[:-20])  # the last entry runs past the end
    slides = tmp_path / "plans.slb"
    dozuvoze.Library.create_slide_library(slides, [EXAMPLES / "floorplan.sld"])
    for library, name in [(images, "mark"), (images, "nothing"), (images, "MARK"), (slides, "GATE")]:
        for reason, read in [(tool_error("extract", library, name, "-o", tmp_path / "out"),
                              lambda: dozuvoze.Library(library).read_bytes(name)),
                             (tool_error("info", library, name), lambda: dozuvoze.Library(library).slide(name))]:
            with pytest.raises(dozuvoze.Error) as raised:
                read()
            assert str(raised.value) == reason, (library.name, name)
    assert [e.damage != "" for e in dozuvoze.Library(images).entries()] == [False, True]


# ---- slides from SVG drawings against compose ----------------------------------------

SVG_HEAD = b"<svg xmlns='http://www.w3.org/2000/svg' xmlns:xlink='http://www.w3.org/1999/xlink' "
SVG_DRAWINGS = {
    "shapes": SVG_HEAD + b"width='120' height='90'><rect x='5.5' y='5.5' width='60' height='40' fill='none' "
              b"stroke='#000'/><circle cx='80' cy='50' r='25' fill='#ff0000'/><path d='M10 80 C 40 10, 65 10, 95 80' "
              b"fill='none' stroke='#0000ff' stroke-width='4' stroke-dasharray='6 3'/></svg>",
    "text and a left-out image": SVG_HEAD + b"width='64' height='48'><text x='4' y='30' font-size='14'>Door</text>"
                                 b"<image x='0' y='0' width='10' height='10' xlink:href='missing.png'/></svg>",
    "a view box": SVG_HEAD + b"viewBox='0 0 10 10'><polygon points='1,1 9,1 5,9' fill='#00ff00'/></svg>",
}


def compose_svg(tmp_path, drawing, size):
    path = tmp_path / "drawing.svg"
    path.write_bytes(drawing)
    size_options = ["--size", f"{size[0]}x{size[1]}"] if size else []
    run = tool("compose", path, "-o", tmp_path / "composed.sld", *size_options, check=False)
    if b"without Qt Svg" in run.stderr or b"module" in run.stderr:
        pytest.skip(run.stderr.decode().strip())
    assert run.returncode == 0, run.stderr
    return path, (tmp_path / "composed.sld").read_bytes()


@pytest.mark.parametrize("size", [None, (257, 129), (2, 2)], ids=["own size", "257x129", "2x2"])
@pytest.mark.parametrize("name", SVG_DRAWINGS)
def test_svg_slides_equal_compose(tmp_path, name, size):
    drawing = SVG_DRAWINGS[name]
    path, composed = compose_svg(tmp_path, drawing, size)
    for given in [drawing, bytearray(drawing), drawing.decode(), path, str(path)]:
        assert dozuvoze.Slide.from_svg(given, size=size).to_bytes() == composed, type(given)


SVG_REFUSALS = {
    "not well-formed": b"<svg xmlns='http://www.w3.org/2000/svg'><rect></svg>",
    "cut short": b"<svg",
    "nested too deep": SVG_HEAD + b"width='10' height='10'>" + b"<g>" * 1001 + b"</g>" * 1001 + b"</svg>",
    "a <use> of itself": SVG_HEAD + b"width='10' height='10'><g id='g'><use xlink:href='#g'/></g></svg>",
    "not SVG": b"<html><svg/></html>",
}


@pytest.mark.parametrize("name", SVG_REFUSALS)
def test_svg_refusals_give_the_tools_reason(tmp_path, name):
    compose_svg(tmp_path, SVG_DRAWINGS["a view box"], None)  # skips without the module
    path = tmp_path / "refused.svg"
    path.write_bytes(SVG_REFUSALS[name])
    said = tool_error("compose", path, "-o", tmp_path / "refused.sld")
    with pytest.raises(dozuvoze.Error) as raised:
        dozuvoze.Slide.from_svg(SVG_REFUSALS[name])
    assert said == f"{path}: {raised.value}"
    with pytest.raises(dozuvoze.Error) as named:
        dozuvoze.Slide.from_svg(path)
    assert str(named.value) == said


def test_svg_sizes_and_files_refused(tmp_path):
    compose_svg(tmp_path, SVG_DRAWINGS["a view box"], None)  # skips without the module
    # A drawing whose own size no slide has: the tool adds advice about its --size, the module does not.
    tall = SVG_HEAD + b"width='1' height='40000'><rect width='1' height='5'/></svg>"
    (tmp_path / "tall.svg").write_bytes(tall)
    said = tool_error("compose", tmp_path / "tall.svg", "-o", tmp_path / "tall.sld")
    with pytest.raises(dozuvoze.Error) as raised:
        dozuvoze.Slide.from_svg(tall)
    assert said == f"{tmp_path / 'tall.svg'}: {raised.value} (give --size)"
    assert "--" not in str(raised.value)
    assert dozuvoze.Slide.from_svg(tall, size=(10, 400)).high_y == 399
    for size in [(1, 10), (10, 32769), (0, 0), (-1, -1), (2**70, 5)]:
        with pytest.raises(dozuvoze.Error, match="a slide is 2 to 32768 on a side"):
            dozuvoze.Slide.from_svg(tall, size=size)
    for size in [(10,), [10, 10], (10.0, 10), (True, 10), "10x10"]:
        with pytest.raises(TypeError):
            dozuvoze.Slide.from_svg(tall, size=size)
    with pytest.raises(dozuvoze.NotFoundError):
        dozuvoze.Slide.from_svg(tmp_path / "missing.svg")
    with pytest.raises(TypeError):
        dozuvoze.Slide.from_svg(42)
