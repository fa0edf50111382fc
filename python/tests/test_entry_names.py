"""Entry names are matched as the library's readers match them: ignoring letter case,
the first match in directory order, whichever spelling is asked for. Names are bytes:
a name given as bytes, or as the str os.fsdecode makes of them, changes the entry
stored with those bytes, as the tool does."""
import os
import pathlib
import struct
import subprocess

import pytest

import dozuvoze

TOOL = os.environ.get("DOZUVOZE_TOOL", "dozuvoze")


def old_format_slide(high_x):
    """A level-1 slide: the 34-byte header without a test number, then a vector and the end."""
    return (b"AutoCAD Slide\r\n\x1a\x00" + bytes([56, 1])
            + struct.pack("<HHdHB", high_x, 349, 1.8286, 2, 0)
            + struct.pack("<HHHHH", 10, 20, 300, 200, 0xFC00))


def image_library(entries):
    """An image library of (name, bytes) slide entries."""
    head = b"IMGLIB \0" + struct.pack("<ii", 1, len(entries))
    directory = b"".join(name.ljust(256, b"\0") + struct.pack("<iIH6x", index + 1, len(data), 2)
                         for index, (name, data) in enumerate(entries))
    return head + directory + b"".join(data for _, data in entries)


def extracted(library, name):
    run = subprocess.run([TOOL, "extract", str(library), name, "-o", "-"], capture_output=True,
                         env=dict(os.environ, LANGUAGE="en", LC_ALL="C.UTF-8"), check=True)
    return run.stdout


def test_stored_bytes_of_the_entry_the_readers_find(tmp_path):
    first, second = old_format_slide(639), old_format_slide(319)
    path = tmp_path / "pics.lib"
    path.write_bytes(image_library([(b"Other", old_format_slide(100)), (b"Door", first), (b"DOOR", second)]))
    library = dozuvoze.Library(path)
    for asked in ("Door", "door", "DOOR"):
        assert library.read_bytes(asked) == first, asked
        assert library.read_bytes(asked) == extracted(path, asked), asked


# Names told apart only by bytes that are no UTF-8: 0xFF, 0xE9, TÄR and TÜR in Latin-1.
NON_UTF8 = [b"\xff", b"\xe9", b"T\xc4R", b"T\xdcR"]


def slide_library(entries):
    """A slide library of (name, bytes) entries."""
    count = len(entries) + 1
    head = b"AutoCAD Slide Library 1.0\r\n\x1a".ljust(32, b"\0")
    offset = len(head) + 36 * count
    directory = b""
    for name, data in entries:
        directory += name.ljust(32, b"\0") + struct.pack("<I", offset)
        offset += len(data)
    return head + directory + bytes(36) + b"".join(data for _, data in entries)


def library_of(kind, path):
    slides = [(name, old_format_slide(100 + i)) for i, name in enumerate(NON_UTF8)]
    path.write_bytes(slide_library(slides) if kind == "slide" else image_library(slides))
    return path


def tool_change(*arguments):
    subprocess.run([TOOL, *arguments], capture_output=True, check=True,
                   env=dict(os.environ, LANGUAGE="en", LC_ALL="C.UTF-8"))


@pytest.mark.parametrize("kind", ["slide", "image"])
@pytest.mark.parametrize("change", ["delete", "rename"])
@pytest.mark.parametrize("target", range(len(NON_UTF8)))
@pytest.mark.parametrize("spelling", ["bytes", "str"])
def test_changes_reach_the_entry_of_their_bytes(tmp_path, kind, change, target, spelling):
    """The module and the tool change the same entry, the one stored with the name's bytes."""
    suffix = ".slb" if kind == "slide" else ".lib"
    by_module = library_of(kind, tmp_path / ("module" + suffix))
    by_tool = library_of(kind, tmp_path / ("tool" + suffix))
    stored = NON_UTF8[target]
    name = stored if spelling == "bytes" else os.fsdecode(stored)
    new = b"N\xd6" if spelling == "bytes" else os.fsdecode(b"N\xd6")
    library = dozuvoze.Library(by_module)
    assert library.names()[target] == os.fsdecode(stored)
    expected = list(NON_UTF8)
    if change == "delete":
        library.delete(name)
        tool_change("delete", by_tool, stored)
        del expected[target]
    else:
        library.rename(name, new)
        tool_change("rename", by_tool, stored, b"N\xd6")
        expected[target] = b"N\xd6"
    assert [entry.stored_name for entry in library.entries()] == expected
    assert by_module.read_bytes() == by_tool.read_bytes()


def test_names_round_trip_and_read_their_own_entry(tmp_path):
    path = library_of("image", tmp_path / "names.lib")
    library = dozuvoze.Library(path)
    for index, (name, entry) in enumerate(zip(library.names(), library.entries())):
        assert entry.name == name and os.fsencode(name) == entry.stored_name == NON_UTF8[index]
        assert library.read_bytes(name) == library.read_bytes(entry.stored_name) == old_format_slide(100 + index)
        assert name in repr(entry)
    with pytest.raises(dozuvoze.Error) as raised:
        library.delete(b"\xfe")
    assert raised.value.reason == "no entry named " + os.fsdecode(b"\xfe")
    with pytest.raises(TypeError):
        library.delete(17)


def test_paths_that_are_not_utf8_open(tmp_path):
    folder = os.path.join(os.fsencode(tmp_path), b"d\xe9")
    os.mkdir(folder)
    path = os.path.join(folder, b"x\xff.lib")
    library_of("image", pathlib.Path(os.fsdecode(path)))
    for given in (path, os.fsdecode(path), pathlib.Path(os.fsdecode(path))):
        library = dozuvoze.Library(given)
        assert os.fsencode(library.path) == path
        assert library.read_bytes(b"\xe9") == old_format_slide(101)
    # A slide file there, old-format as the entry: read and drawn as the entry is.
    slide_path = os.path.join(folder, b"s\xff.sld")
    with open(slide_path, "wb") as file:
        file.write(old_format_slide(101))
    for given in (slide_path, os.fsdecode(slide_path)):
        slide = dozuvoze.Slide.read(given)
        assert slide.level == 1 and slide.to_bytes() == old_format_slide(101)
        assert bytes(slide.render()) == bytes(library.slide(b"\xe9").render())
    os.remove(slide_path)
    (name,) = [n for n in os.listdir(os.fsdecode(folder))]
    assert dozuvoze.Library(os.path.join(os.fsdecode(folder), name)).kind == "image"
    with pytest.raises(dozuvoze.Error) as raised:
        dozuvoze.Library(os.path.join(folder, b"gone\xff.lib"))
    assert raised.value.reason == "no such file"
    assert os.fsencode(raised.value.filename) == os.path.join(folder, b"gone\xff.lib")
