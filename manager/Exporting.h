#ifndef DOZUVOZE_MANAGER_EXPORTING_H
#define DOZUVOZE_MANAGER_EXPORTING_H

// Entries out of the manager: files (PNG, SVG, PDF, DXF), the clipboard (an image
// and SVG), and printing to PDF, all drawn by the library's drawing and vector
// writers with the manager's draw settings.

#include "ManagerCore.h"

#include <QMimeData>
#include <QString>

class QPrinter;

namespace dzm {

// Writes the entry to path in the format its suffix names (png and Qt's other
// image formats, svg, pdf, dxf); slides at their own size, bitmaps as they are.
// The reason when it cannot.
QString exportEntry(const Document& document, int row, const QString& path, const DrawSettings& settings);
// The entry as clipboard data: an image, and for slides SVG as well.
QString entryMimeData(const Document& document, int row, const DrawSettings& settings, QMimeData* data);
// Prints the slide entries of rows, one a page, fitted to the page.
QString printEntries(const Document& document, const QList<int>& rows, const DrawSettings& settings,
                     QPrinter& printer);

} // namespace dzm

#endif
