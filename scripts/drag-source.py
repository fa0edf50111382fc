#!/usr/bin/env python3
"""A window that drags the files named on its command line as a file manager
does (text/uri-list), for the manager's drop smoke test: a press and a move on it
start the drag; it quits a few seconds after the drag ends."""
import sys

from PyQt5.QtCore import QMimeData, Qt, QTimer, QUrl
from PyQt5.QtGui import QDrag
from PyQt5.QtWidgets import QApplication, QLabel


class DragSource(QLabel):
    def __init__(self, paths):
        super().__init__("drag me")
        self.paths = paths
        self.setWindowTitle("drag-source")
        self.setAlignment(Qt.AlignCenter)
        self.resize(200, 200)

    def mouseMoveEvent(self, event):
        if not event.buttons() & Qt.LeftButton:
            return
        data = QMimeData()
        data.setUrls([QUrl.fromLocalFile(path) for path in self.paths])
        drag = QDrag(self)
        drag.setMimeData(data)
        result = drag.exec_(Qt.CopyAction)
        print("drag-source: drag ended with", int(result), flush=True)
        # The target asks for the data after the drop: stay to give it.
        QTimer.singleShot(5000, QApplication.quit)


app = QApplication(sys.argv[:1])
source = DragSource(sys.argv[1:])
# Top right, clear of the manager's window at the top left.
screen = app.primaryScreen().geometry()
source.move(screen.right() - source.width(), screen.top())
source.show()
sys.exit(app.exec_())
