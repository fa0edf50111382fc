#ifndef DOZUVOZE_MANAGER_EXPORTING_H
#define DOZUVOZE_MANAGER_EXPORTING_H

// Entries out of the manager: files (PNG, SVG, PDF, DXF), the clipboard (an image
// and SVG), and printing to PDF, all drawn by the library's drawing and vector
// writers with the manager's draw settings.

#include "ManagerCore.h"

#include <QColor>
#include <QMimeData>
#include <QSize>
#include <QString>

class QPrinter;

namespace dzm {

// What an export draws: a size to fit the entry into (empty: its own size), the
// background, and a transparent ground for PNG.
struct ExportChoice
{
    QSize size;
    QColor background = Qt::white;
    bool transparent = false;
};

// How entries go on printed pages: a grid of columns x rows a page, each with its
// name under it when names is set.
struct PrintLayout
{
    int columns = 1;
    int rows = 1;
    bool names = true;
    int perPage() const { return columns * rows; }
};

// Writes the entry to path in the format its suffix names (png and Qt's other
// image formats, svg, pdf, dxf); slides at their own size, bitmaps as they are.
// The reason when it cannot.
QString exportEntry(const Document& document, int row, const QString& path, const DrawSettings& settings);
// The same with choice's size and ground: a slide fitted whole into the size, a
// bitmap scaled keeping its shape.
QString exportEntry(const Document& document, int row, const QString& path, const DrawSettings& settings,
                    const ExportChoice& choice);
// Where exportEntries writes each of rows: in folder, by the entry's name, with suffix.
QStringList exportTargets(const Document& document, const QList<int>& rows, const QString& folder,
                          const QString& suffix);
// Writes each of rows into folder as exportTargets names it. Existing files are
// left alone and named in the reason, unless overwrite; nothing is written then.
QString exportEntries(const Document& document, const QList<int>& rows, const QString& folder, const QString& suffix,
                      const DrawSettings& settings, const ExportChoice& choice, bool overwrite);
// The entry as clipboard data: an image, and for slides SVG as well.
QString entryMimeData(const Document& document, int row, const DrawSettings& settings, QMimeData* data);
// Prints the slide and bitmap entries of rows, one a page, fitted to the page.
QString printEntries(const Document& document, const QList<int>& rows, const DrawSettings& settings,
                     QPrinter& printer);
// Prints them as layout places them on the printer's pages.
QString printEntries(const Document& document, const QList<int>& rows, const DrawSettings& settings,
                     QPrinter& printer, const PrintLayout& layout);

} // namespace dzm

#endif
