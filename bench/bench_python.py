#!/usr/bin/python3
"""The Python module's cost: the real slides rendered from Python against the same
drawing from C++ (dozuvoze-bench-python: drawn as dozuvoze render draws them, and
turned into RGBA bytes as the module hands them out), numpy.asarray of a render, and
going through a slide library of 10,000 entries as a mapping.

    PYTHONPATH=build/python /usr/bin/python3 bench/bench_python.py build/bench/dozuvoze-bench-python

Prints the figures; exits 1 when Python costs more than 1.1 times C++,
numpy.asarray copies, or iterating the 10,000 names takes 20 ms or more. DOZUVOZE_REALDATA_DIR names the real data folder.
"""

import json
import os
import pathlib
import struct
import subprocess
import sys
import tempfile
import time

import numpy

import dozuvoze

# Rounds of C++ and Python runs in turn; the best of each counts, so that the load
# of other programs hits both alike.
ROUNDS = 6
REPEATS = 5
LIMIT = 1.1


def real_slides():
    folder = pathlib.Path(os.environ.get("DOZUVOZE_REALDATA_DIR")
                          or pathlib.Path(__file__).resolve().parents[1] / ".." / "shared" / "realdata")
    slides = []
    for path in sorted(folder.glob("*.sld")) + sorted(folder.glob("*.SLD")):
        try:
            slide = dozuvoze.Slide.read(path)
            slide.render(1, 1)
        except dozuvoze.Error:
            continue
        slides.append(slide)
    return slides


def python_milliseconds(slides):
    best = float("inf")
    for _ in range(REPEATS):
        start = time.perf_counter()
        for slide in slides:
            numpy.asarray(slide.render())
        best = min(best, time.perf_counter() - start)
    return best * 1000


def cpp_milliseconds(program, benchmark):
    run = subprocess.run([program, "--benchmark_format=json", f"--benchmark_repetitions={REPEATS}",
                          f"--benchmark_filter=^{benchmark}$"], capture_output=True, check=True, text=True)
    runs = [b for b in json.loads(run.stdout)["benchmarks"] if b.get("run_type") == "iteration"]
    return min(b["real_time"] for b in runs), int(runs[0]["slides"])


ENTRIES = 10000
ITERATION_LIMIT_MS = 20


def big_slide_library(path):
    """A slide library of ENTRIES small slides, written as the format lays it out."""
    slide = (b"AutoCAD Slide\r\n\x1a\x00" + bytes([86, 2]) + struct.pack("<HHIHH", 100, 80, 13333333, 0, 0x1234)
             + struct.pack("<hhhh", 0, 0, 99, 79) + b"\x00\xfc")
    head = b"AutoCAD Slide Library 1.0\r\n\x1a".ljust(32, b"\0")
    offset = len(head) + 36 * (ENTRIES + 1)
    directory = []
    for index in range(ENTRIES):
        directory.append(f"S{index:05d}".encode().ljust(32, b"\0") + struct.pack("<I", offset + index * len(slide)))
    path.write_bytes(head + b"".join(directory) + bytes(36) + slide * ENTRIES)


def mapping_milliseconds(library):
    """The best of REPEATS runs of each way through the library, in ms."""
    ways = {"for name in library": lambda: [name for name in library],
            "len(library)": lambda: len(library),
            "library.items()": library.items,
            "name in library (the last)": lambda: f"S{ENTRIES - 1:05d}" in library}
    figures = {}
    for label, way in ways.items():
        best = float("inf")
        for _ in range(REPEATS):
            start = time.perf_counter()
            way()
            best = min(best, time.perf_counter() - start)
        figures[label] = best * 1000
    return figures


def main():
    slides = real_slides()
    if not slides:
        print("no real slides: set DOZUVOZE_REALDATA_DIR")
        return 1
    cpp = drawing = python = float("inf")
    for _ in range(ROUNDS):
        rgba, cpp_count = cpp_milliseconds(sys.argv[1], "BM_DrawRealSlidesRgba")
        cpp = min(cpp, rgba)
        python = min(python, python_milliseconds(slides))
        drawing = min(drawing, cpp_milliseconds(sys.argv[1], "BM_DrawRealSlides")[0])
    assert cpp_count == len(slides), (cpp_count, len(slides))
    ratio = python / cpp
    pixels = sum(s.high_x * s.high_y for s in slides)
    print(f"{len(slides)} real slides, {pixels / 1e6:.1f} Mpixels: C++ {cpp:.2f} ms (of which drawing {drawing:.2f} "
          f"ms, the rest turning it into RGBA), Python {python:.2f} ms, ratio {ratio:.3f} (limit {LIMIT}); "
          f"against the drawing alone {python / drawing:.3f}")

    # numpy.asarray views the image's memory: as fast for a large picture as a small one.
    large = slides[0].render(4096, 4096)
    small = slides[0].render(16, 16)
    views = [numpy.asarray(large) for _ in range(3)]
    shared = all(numpy.shares_memory(views[0], view) for view in views[1:])
    timings = {}
    for name, image in [("16x16", small), ("4096x4096", large)]:
        start = time.perf_counter()
        for _ in range(10000):
            numpy.asarray(image)
        timings[name] = (time.perf_counter() - start) / 10000 * 1e6
    print(f"numpy.asarray: {timings['16x16']:.2f} us at 16x16, {timings['4096x4096']:.2f} us at 4096x4096 "
          f"(64 MiB); views share memory: {shared}")

    with tempfile.TemporaryDirectory() as folder:
        path = pathlib.Path(folder) / "big.slb"
        big_slide_library(path)
        library = dozuvoze.Library(path)
        assert len(list(library)) == ENTRIES
        figures = mapping_milliseconds(library)
    print(f"a slide library of {ENTRIES} entries: "
          + ", ".join(f"{label} {ms:.2f} ms" for label, ms in figures.items())
          + f" (limit for iterating {ITERATION_LIMIT_MS} ms)")
    ok = (ratio <= LIMIT and shared and timings["4096x4096"] < 50
          and figures["for name in library"] < ITERATION_LIMIT_MS)
    return 0 if ok else 1


if __name__ == "__main__":
    sys.exit(main())
