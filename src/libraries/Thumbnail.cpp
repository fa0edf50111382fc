// The thumbnails of slide files and libraries (DzThumbnail.h).

#include "DzThumbnail.h"

#include "DzDrawingChoice.h"
#include "DzLibraries.h"
#include "DzLimits.h"
#include "DzReading.h"
#include "DzSlide.h"
#include "DzSlideValue.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QFile>
#include <QImageReader>
#include <QPainter>

#include <algorithm>
#include <limits>

namespace dz {
namespace {

// The colours of the sheet command's cells.
const QColor kFrameColour(0xc8, 0xc8, 0xc8);
const QColor kPlaceholderColour(0xe6, 0xe6, 0xe6);

QString text(const char* source)
{
    return QCoreApplication::translate("dozuvoze", source);
}

ThumbnailStatus failed(ThumbnailCode code, const QString& reason)
{
    return ThumbnailStatus::failed(code, reason);
}

// size bytes at offset, all of them, or false.
bool readAt(QFile* file, qint64 offset, qint64 size, QByteArray* bytes)
{
    if (offset < 0 || size < 0 || size > std::numeric_limits<int>::max() / 2 || offset > file->size() - size)
        return false;
    if (!file->seek(offset))
        return false;
    *bytes = file->read(size);
    return bytes->size() == size;
}

// The slide of size bytes at offset; the reason when it cannot be read.
QString readSlideAt(QFile* file, qint64 offset, qint64 size, Slide* slide)
{
    if (size > std::numeric_limits<int32_t>::max())
        return text("too large to be a slide (%1 bytes)").arg(size);
    if (!file->seek(offset))
        return text("cannot read: %1").arg(file->errorString());
    // The reader takes the slide's length, as the lookups set it; it reads
    // slides of either format.
    return Slide::read(file, size, slide).reason;
}

// A cell's picture; null where the entry shows as a placeholder.
QImage cellPicture(QFile* file, const EntryPlace& entry, const QSize& size, const DrawingChoice& drawing)
{
    if (!entry.damage.isEmpty())
        return QImage();
    if (entry.kind == EntryKind::Bitmap) {
        QByteArray bytes;
        if (!readAt(file, entry.offset, entry.size, &bytes))
            return QImage();
        // As the library hands bitmap entries to QPixmap: the format told by the bytes.
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::ReadOnly);
        QImageReader reader(&buffer);
        // A few bytes may claim a picture of gigabytes.
        const QSize claimed = reader.size();
        if (claimed.isValid() && !pictureSizeFits(claimed))
            return QImage();
        QImage bitmap;
        if (!reader.read(&bitmap) || bitmap.isNull())
            return QImage();
        return bitmapThumbnail(bitmap, size, Qt::white);
    }
    if (entry.kind != EntryKind::Slide)
        return QImage();
    Slide slide;
    if (!readSlideAt(file, entry.offset, entry.size, &slide).isEmpty())
        return QImage();
    QImage picture;
    if (!drawSlideInto(slide.record(), size, drawing, &picture).isEmpty())
        return QImage();
    return picture;
}

ThumbnailStatus drawSheet(QFile* file, const LibraryDirectory& directory, int side, QImage* image)
{
    const DrawingChoice drawing;
    const int shown = std::min(int(directory.entries.size()), side >= 192 ? 9 : 4);
    int columns = shown <= 1 ? 1 : shown <= 4 ? 2 : 3;
    const int gap = std::max(2, side / 40);
    // Cells of a few pixels show nothing: fewer of them then.
    while (columns > 1 && (side - (columns + 1) * gap) / columns < 8)
        --columns;
    const int count = std::min(shown, columns * columns);
    const int cellSide = std::max(1, (side - (columns + 1) * gap) / columns);
    QImage sheet(side, side, QImage::Format_RGB32);
    if (sheet.isNull())
        return failed(ThumbnailCode::NoMemory, text("cannot allocate a %1x%2 picture").arg(side).arg(side));
    sheet.fill(Qt::white);
    const int rows = (count + columns - 1) / columns;
    // The grid is centred, also when its last row is not full.
    const int top = (side - rows * cellSide - (rows - 1) * gap) / 2;
    const int left = (side - columns * cellSide - (columns - 1) * gap) / 2;
    QPainter painter(&sheet);
    for (int index = 0; index < count; ++index) {
        const QRect place(left + (index % columns) * (cellSide + gap), top + (index / columns) * (cellSide + gap),
                          cellSide, cellSide);
        const QImage picture = cellPicture(file, entryPlace(directory.entries.at(index)), place.size(), drawing);
        if (picture.isNull())
            painter.fillRect(place, kPlaceholderColour);
        else
            painter.drawImage(place.topLeft(), picture);
        painter.setPen(QPen(kFrameColour, 1));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(QRectF(place).adjusted(-0.5, -0.5, 0.5, 0.5));
    }
    painter.end();
    *image = sheet;
    return ThumbnailStatus();
}

ThumbnailStatus drawSlideFile(QFile* file, int side, QImage* image)
{
    const DrawingChoice drawing;
    Slide slide;
    const QString unread = readSlideAt(file, 0, file->size(), &slide);
    if (!unread.isEmpty())
        return failed(ThumbnailCode::CannotDraw, unread);
    QSize own;
    const OwnSizeStatus ownSize = slideOwnSize(slide.record(), drawing.drawnAspect(), &own);
    if (!ownSize.ok())
        return failed(ThumbnailCode::CannotDraw, ownSize.reason);
    const QSize fitted = own.scaled(side, side, Qt::KeepAspectRatio).expandedTo(QSize(1, 1));
    const QString problem = drawSlideInto(slide.record(), fitted, drawing, image);
    if (!problem.isEmpty()) {
        *image = QImage();
        return failed(ThumbnailCode::CannotDraw, problem);
    }
    return ThumbnailStatus();
}

} // namespace

ThumbnailStatus drawThumbnail(QFile* file, int side, QImage* image)
{
    *image = QImage();
    if (side < 1 || side > kMaxThumbnailSide)
        return failed(ThumbnailCode::BadSide, text("a thumbnail is 1 to %1 pixels on a side, not %2").arg(kMaxThumbnailSide).arg(side));
    if (!file || !file->isOpen() || file->isSequential())
        return failed(ThumbnailCode::CannotRead, text("not a regular file; libraries and slides are read from files"));
    const LibraryDirectory directory = readLibraryDirectory(file);
    if (directory.kind != LibraryKind::Neither) {
        if (directory.entries.isEmpty())
            return failed(ThumbnailCode::NoEntries, text("nothing to show: the inputs hold no entries"));
        return drawSheet(file, directory, side, image);
    }
    QByteArray header;
    if (!file->seek(0))
        return failed(ThumbnailCode::CannotRead, text("cannot read: %1").arg(file->errorString()));
    header = file->read(kMaxSlideHeaderSize);
    const QString headerProblem = slideHeaderReason(header);
    if (!headerProblem.isEmpty())
        return failed(ThumbnailCode::NotAPicture, text("neither a library nor a slide (%1)").arg(headerProblem));
    return drawSlideFile(file, side, image);
}

ThumbnailStatus drawThumbnail(const QString& path, int side, QImage* image)
{
    *image = QImage();
    const QString problem = readProblem(path);
    if (!problem.isEmpty())
        return failed(ThumbnailCode::CannotRead, problem);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return failed(ThumbnailCode::CannotRead, text("cannot open: %1").arg(file.errorString()));
    return drawThumbnail(&file, side, image);
}

QImage bitmapThumbnail(const QImage& bitmap, const QSize& size, const QColor& background)
{
    QImage thumbnail(size, QImage::Format_RGB32);
    if (thumbnail.isNull())
        return thumbnail;
    thumbnail.fill(background);
    const QSize fitted = bitmap.size().scaled(size, Qt::KeepAspectRatio);
    const QRect placed(QPoint((size.width() - fitted.width()) / 2, (size.height() - fitted.height()) / 2), fitted);
    // Small icons are enlarged pixel by pixel, large pictures smoothed down.
    const bool enlarged = fitted.width() > bitmap.width();
    QPainter painter(&thumbnail);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, !enlarged);
    painter.drawImage(placed, bitmap);
    return thumbnail;
}

} // namespace dz
