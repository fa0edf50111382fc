"""Entry names are matched as the library's readers match them: ignoring letter case,
the first match in directory order, whichever spelling is asked for."""
import os
import struct
import subprocess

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
