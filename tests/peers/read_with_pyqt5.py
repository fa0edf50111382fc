#!/usr/bin/env python3
"""Reads slides and slide libraries with PyQt5, as any Qt program does, through
whatever image plugins Qt finds (QT_PLUGIN_PATH), and reports what it got.

    read_with_pyqt5.py OUTPUT_DIR WIDTHxHEIGHT BACKGROUND FILE...

For each FILE (numbered n from 0):
  - QImage(FILE), saved as OUTPUT_DIR/n.png;
  - QImageReader with setScaledSize(WIDTHxHEIGHT) and setBackgroundColor(BACKGROUND),
    saved as OUTPUT_DIR/n-scaled.png;
  - for a slide library (reader format "slb"): every image i through
    jumpToImage(i) and read(), saved as OUTPUT_DIR/n-i.png, with its text "Name".

The report, one JSON object on standard output:
  {"formats": [...], "mimeTypes": [...],
   "files": [{"path", "format", "size": [w, h], "qimage", "scaled", "error",
              "count", "images": [{"name", "png", "error"}]}]}
where a picture that could not be read is null and error holds the reader's message.
"""

import json
import os
import sys

from PyQt5.QtCore import QSize
from PyQt5.QtGui import QColor, QGuiApplication, QImage, QImageReader


def saved(image, path):
    if image.isNull() or not image.save(path, "PNG"):
        return None
    return path


def main(arguments):
    if len(arguments) < 4:
        print(__doc__, file=sys.stderr)
        return 2
    output, size_text, background = arguments[0], arguments[1], QColor(arguments[2])
    width, height = (int(part) for part in size_text.split("x"))
    application = QGuiApplication(sys.argv[:1])
    report = {
        "formats": [bytes(name).decode() for name in QImageReader.supportedImageFormats()],
        "mimeTypes": [bytes(name).decode() for name in QImageReader.supportedMimeTypes()],
        "files": [],
    }
    for number, path in enumerate(arguments[3:]):
        entry = {"path": path}
        entry["qimage"] = saved(QImage(path), os.path.join(output, "%d.png" % number))

        reader = QImageReader(path)
        entry["format"] = bytes(reader.format()).decode()
        own = reader.size()
        entry["size"] = [own.width(), own.height()]
        reader.setScaledSize(QSize(width, height))
        reader.setBackgroundColor(background)
        entry["scaled"] = saved(reader.read(), os.path.join(output, "%d-scaled.png" % number))
        entry["error"] = reader.errorString()

        if entry["format"] == "slb":
            library = QImageReader(path)
            entry["count"] = library.imageCount()
            images = []
            for index in range(entry["count"]):
                if not library.jumpToImage(index):
                    images.append({"name": None, "png": None, "error": "jumpToImage(%d) failed" % index})
                    continue
                image = library.read()
                images.append({
                    "name": image.text("Name"),
                    "png": saved(image, os.path.join(output, "%d-%d.png" % (number, index))),
                    "error": library.errorString(),
                })
            entry["images"] = images
        report["files"].append(entry)
    json.dump(report, sys.stdout)
    del application
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
