#ifndef DOZUVOZE_SHEETCHECKS_H
#define DOZUVOZE_SHEETCHECKS_H

// Looking at what the sheet and export commands write: the thumbnails of a sheet
// picture, what a slide looks like drawn with the tool's defaults, and the pages
// and images of a PDF.

#include "DzDrawing.h"

#include <QByteArray>
#include <QImage>
#include <QRect>
#include <QSize>
#include <QVector>

namespace testsupport {

// A slide file's bytes drawn into an image of size and format with options, on an
// image filled with canvas first. Null when the bytes are not a drawable slide.
QImage slideDrawing(const QByteArray& slideFile, const QSize& size, const dz::SlideDrawOptions& options,
                    const QColor& canvas = Qt::white, QImage::Format format = QImage::Format_RGB32);
// As the tool draws by default: the whole extent fitted into an image of size on
// white, colour 0 erasing, every colour kept visible.
QImage readableDrawing(const QByteArray& slideFile, const QSize& size);

// The thumbnails of a sheet picture in reading order: each area of size cell
// inside a one-pixel frame of the sheet's frame colour.
QVector<QRect> sheetThumbnails(const QImage& sheet, const QSize& cell);
// The colour of those frames, and of the placeholders' ground.
QRgb sheetFrameColour();
QRgb sheetPlaceholderColour();

// Whether rect of image holds a pixel darker than mid-grey (text, say).
bool hasDarkPixel(const QImage& image, const QRect& rect);

// The page objects of a PDF (/Type /Page) and its image objects (/Subtype /Image).
int pdfPageCount(const QByteArray& pdf);
int pdfImageCount(const QByteArray& pdf);

} // namespace testsupport

#endif
