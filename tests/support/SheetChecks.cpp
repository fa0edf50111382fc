#include "SheetChecks.h"

#include "TestWriters.h"

#include <QRegularExpression>

namespace testsupport {

QImage slideDrawing(const QByteArray& slideFile, const QSize& size, const dz::SlideDrawOptions& options,
                    const QColor& canvas, QImage::Format format)
{
    if (slideFile.size() < kSlideHeaderSize)
        return QImage();
    const testwriters::SlideOnBytes slide(slideFile);
    QImage image(size, format);
    image.fill(canvas);
    if (dz::drawSlide(slide.record, image, options) != dz::SlideDrawCode::Drawn)
        return QImage();
    return image;
}

QImage readableDrawing(const QByteArray& slideFile, const QSize& size)
{
    return slideDrawing(slideFile, size, dz::SlideDrawOptions::readable(QRect(QPoint(0, 0), size), Qt::white));
}

QRgb sheetFrameColour()
{
    return qRgb(0xc8, 0xc8, 0xc8);
}

QRgb sheetPlaceholderColour()
{
    return qRgb(0xe6, 0xe6, 0xe6);
}

QVector<QRect> sheetThumbnails(const QImage& sheet, const QSize& cell)
{
    // In RGB32 pixel() reports full alpha, as qRgb does, so the colours can be compared as whole
    // numbers whatever the sheet's format.
    const QImage image = sheet.convertToFormat(QImage::Format_RGB32);
    const QRgb frame = sheetFrameColour();
    auto isFrame = [&](int x, int y) {
        return x >= 0 && y >= 0 && x < image.width() && y < image.height() && image.pixel(x, y) == frame;
    };
    QVector<QRect> found;
    // The frame adds one pixel on each side: a cell 10 wide with its frame at x = 0 has the right
    // edge at 11 and needs an image at least 12 wide.
    for (int y = 0; y + cell.height() + 1 < image.height(); ++y) {
        for (int x = 0; x + cell.width() + 1 < image.width(); ++x) {
            const int right = x + cell.width() + 1;
            const int bottom = y + cell.height() + 1;
            // A top-left corner: frame to the right and below, inside it the thumbnail.
            if (isFrame(x, y) && isFrame(x + 1, y) && isFrame(x, y + 1) && isFrame(right, y) && isFrame(x, bottom)
                && isFrame(right, bottom) && isFrame(right - 1, bottom) && isFrame(right, bottom - 1)) {
                found.append(QRect(x + 1, y + 1, cell.width(), cell.height()));
                // Together with ++x the search goes on just past this frame's right edge.
                x = right;
            }
        }
    }
    return found;
}

bool hasDarkPixel(const QImage& image, const QRect& rect)
{
    // A rect wholly outside the image leaves an empty intersection, so the loops do not run and
    // the answer is false.
    const QRect inside = rect.intersected(image.rect());
    for (int y = inside.top(); y <= inside.bottom(); ++y) {
        for (int x = inside.left(); x <= inside.right(); ++x) {
            if (qGray(image.pixel(x, y)) < 128)
                return true;
        }
    }
    return false;
}

namespace {

int matches(const QByteArray& pdf, const QRegularExpression& pattern)
{
    int count = 0;
    // Latin-1 turns each byte into one character, so binary streams in the PDF pass through
    // without decoding errors.
    for (auto it = pattern.globalMatch(QString::fromLatin1(pdf.constData(), pdf.size())); it.hasNext(); it.next())
        ++count;
    return count;
}

} // namespace

int pdfPageCount(const QByteArray& pdf)
{
    // The lookahead keeps the page tree's "/Type /Pages" out of the count.
    static const QRegularExpression page(QStringLiteral("/Type\\s*/Page(?![a-zA-Z])"));
    return matches(pdf, page);
}

int pdfImageCount(const QByteArray& pdf)
{
    static const QRegularExpression image(QStringLiteral("/Subtype\\s*/Image(?![a-zA-Z])"));
    return matches(pdf, image);
}

} // namespace testsupport
