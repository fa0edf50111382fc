/*
 * Draws or copies entries into picture files, clipboard or drag data, and printed pages. Bitmaps
 * are loaded as images, while other entries must load as a slide that can be drawn. Exports and
 * mime data fall back on the slide's own size, and printing fits each picture to a cell of the
 * page. Functions for one entry return the reason of a failure; those for several go on after an
 * entry that fails and join the reasons, one to a line.
 */
#include "Exporting.h"

#include "DzDrawingChoice.h"
#include "DzLimits.h"
#include "DzPictureFile.h"
#include "DzVector.h"
#include "EntryFiles.h"

#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QSet>
#include <QPainter>
#include <QPrinter>
#include <QSaveFile>

namespace dzm {
namespace {

// The slide's own picture size as drawn (in true shape its height, and its width
// scaled by the pixel aspect), within the library's picture limits; the library's
// reason when it has none. Never scaled: a slide too large is refused.
QString ownSize(const LoadedSlide& slide, const DrawSettings& settings, QSize* size)
{
    // The host view counts as square pixels whatever the settings say. Only the aspect is read
    // from options(), so an empty rectangle is enough.
    const dz::SlideAspect aspect = settings.hostView ? dz::SlideAspect::Square : settings.options(QRect()).aspect;
    return slide.slide.ownSize(aspect, size).reason;
}

// The slide of row when it loads and can be drawn; why not otherwise.
QString loadDrawableSlide(const Document& document, int row, std::shared_ptr<LoadedSlide>* slide)
{
    const QString problem = document.loadSlide(row, slide);
    // A slide can load and still not be drawable, so both reasons are checked. On success the
    // returned text is empty and *slide is set.
    return problem.isEmpty() ? (*slide)->drawProblem : problem;
}

// The vector writers take a given background: the host view's sampling becomes it.
dz::SlideDrawOptions givenBackground(dz::SlideDrawOptions options, const DrawSettings& settings)
{
    options.sampleBackground = false;
    options.background = settings.background;
    return options;
}

// The library's drawing choice for an export: the manager's view with the
// export's ground. The host's view samples an opaque ground: never transparent.
dz::DrawingChoice drawingChoice(const DrawSettings& settings, const ExportChoice& choice)
{
    dz::DrawingChoice drawing;
    drawing.hostView = settings.hostView;
    drawing.transparent = choice.transparent && !settings.hostView;
    // An invalid colour in the choice means that none was chosen, and the view's background is
    // taken.
    drawing.background = choice.background.isValid() ? choice.background : settings.background;
    // Transparency is decided by the flag above alone; a background with alpha 128 is made fully
    // opaque here.
    drawing.background.setAlpha(255);
    drawing.aspect = settings.trueShape ? dz::SlideAspect::Header : dz::SlideAspect::Square;
    return drawing;
}

} // namespace

QString exportEntry(const Document& document, int row, const QString& path, const DrawSettings& settings)
{
    // Only the background is set; the other fields keep the defaults of ExportChoice.
    ExportChoice own;
    own.background = settings.background;
    return exportEntry(document, row, path, settings, own);
}

QString exportEntry(const Document& document, int row, const QString& path, const DrawSettings& settings,
                    const ExportChoice& choice)
{
    const QString suffix = QFileInfo(path).suffix().toLower();
    dz::VectorFormat format;
    const bool vector = dz::vectorFormatForSuffix(suffix, &format);
    const Entry& entry = document.entries[row];
    // An empty size means the entry's own size, so only a chosen size is tested against the
    // picture limit.
    if (!choice.size.isEmpty() && !dz::pictureSizeFits(choice.size))
        return Text::tr("%1 x %2 pixels is larger than a picture may be").arg(choice.size.width()).arg(choice.size.height());
    // QSaveFile puts the new content in place only on commit(). Each earlier return therefore
    // leaves an existing file at path as it was.
    QSaveFile file(path);
    if (entry.kind == EntryKind::Bitmap) {
        if (vector)
            return Text::tr("a bitmap cannot be written as %1").arg(suffix.toUpper());
        QImage bitmap;
        const QString problem = document.loadBitmap(row, &bitmap);
        if (!problem.isEmpty())
            return problem;
        // The chosen size is a frame for a bitmap: 200 x 100 into 300 x 300 gives 300 x 150. A
        // slide below is drawn at exactly the chosen size.
        if (!choice.size.isEmpty())
            bitmap = bitmap.scaled(choice.size, Qt::KeepAspectRatio, Qt::SmoothTransformation);
        if (!file.open(QIODevice::WriteOnly) || !dz::writePicture(bitmap, &file, suffix.toLatin1()) || !file.commit())
            return Text::tr("cannot write %1: %2").arg(path, file.errorString());
        return QString();
    }
    std::shared_ptr<LoadedSlide> slide;
    QString problem = loadDrawableSlide(document, row, &slide);
    if (!problem.isEmpty())
        return problem;
    const dz::DrawingChoice drawing = drawingChoice(settings, choice);
    QSize size = choice.size;
    // A slide with no size of its own ends the export here, before a file is opened.
    if (size.isEmpty()) {
        problem = ownSize(*slide, settings, &size);
        if (!problem.isEmpty())
            return problem;
    }
    if (!file.open(QIODevice::WriteOnly))
        return Text::tr("cannot write %1: %2").arg(path, file.errorString());
    if (vector) {
        // The vector writer streams the record straight into the file; an empty reason means it
        // was written.
        problem = dz::writeSlideVector(format, slide->record, size, drawing.vectorOptions(size), file).reason;
        if (!problem.isEmpty())
            return problem;
    } else {
        QImage image;
        problem = dz::drawSlideInto(slide->record, size, drawing, &image);
        if (!problem.isEmpty())
            return problem;
        if (!dz::writePicture(image, &file, suffix.toLatin1()))
            return Text::tr("cannot write %1 as %2").arg(path, suffix);
    }
    if (!file.commit())
        return Text::tr("cannot write %1: %2").arg(path, file.errorString());
    return QString();
}

QStringList exportTargets(const Document& document, const QList<int>& rows, const QString& folder,
                          const QString& suffix)
{
    QStringList targets;
    // One target for each row in the same order, so exportEntries can pair them by index.
    for (int row : rows)
        targets << QDir(folder).filePath(entryBaseName(document.entries[row]) + QLatin1Char('.') + suffix);
    return targets;
}

QString exportEntries(const Document& document, const QList<int>& rows, const QString& folder, const QString& suffix,
                      const DrawSettings& settings, const ExportChoice& choice, bool overwrite)
{
    const QStringList targets = exportTargets(document, rows, folder, suffix);
    // Without overwrite a single existing target stops the whole export before anything is
    // written, so no half of the selection is left behind.
    if (!overwrite) {
        QStringList existing;
        for (const QString& target : targets) {
            if (QFileInfo::exists(target))
                existing << QFileInfo(target).fileName();
        }
        if (!existing.isEmpty())
            return Text::tr("%n file(s) exist already and were left as they are: %1", nullptr, existing.size())
                .arg(existing.join(QStringLiteral(", ")));
    }
    QStringList problems;
    // Entries "A/B" and "A\B" share the target name A_B, and the existence check above cannot see
    // this because neither file is there yet.
    QSet<QString> written;
    for (int i = 0; i < rows.size(); ++i) {
        const QString& name = document.entries[rows[i]].name;
        // Names that differ only in what a file name cannot hold would overwrite each other.
        if (written.contains(targets[i])) {
            problems << Text::tr("%1: another entry of this name is written already").arg(name);
            continue;
        }
        written.insert(targets[i]);
        const QString problem = exportEntry(document, rows[i], targets[i], settings, choice);
        if (!problem.isEmpty())
            problems << Text::tr("%1: %2").arg(name, problem);
    }
    return problems.join(QLatin1Char('\n'));
}

QString entryMimeData(const Document& document, int row, const DrawSettings& settings, QMimeData* data)
{
    const Entry& entry = document.entries[row];
    if (entry.kind == EntryKind::Bitmap) {
        QImage bitmap;
        const QString problem = document.loadBitmap(row, &bitmap);
        if (!problem.isEmpty())
            return problem;
        // A bitmap carries its image only; the name and the SVG are added for slides alone.
        data->setImageData(bitmap);
        return QString();
    }
    std::shared_ptr<LoadedSlide> slide;
    QString problem = loadDrawableSlide(document, row, &slide);
    if (!problem.isEmpty())
        return problem;
    QSize size;
    problem = ownSize(*slide, settings, &size);
    if (!problem.isEmpty())
        return problem;
    const QImage image = drawSlideImage(*slide, size, settings);
    // Nothing has been put into data up to here, so a failure adds no part of the entry.
    if (image.isNull())
        return Text::tr("the slide cannot be drawn");
    data->setImageData(image);
    QByteArray svg;
    QBuffer buffer(&svg);
    buffer.open(QIODevice::WriteOnly);
    const dz::SlideDrawOptions options = givenBackground(settings.options(QRect(QPoint(0, 0), size)), settings);
    // The SVG is an extra: when it cannot be written the image and the name still go along.
    if (dz::writeSlideSvg(slide->record, size, options, buffer) == dz::VectorWriteCode::Written)
        data->setData(QStringLiteral("image/svg+xml"), svg);
    data->setText(entry.name);
    return QString();
}

QString printEntries(const Document& document, const QList<int>& rows, const DrawSettings& settings,
                     QPrinter& printer)
{
    PrintLayout single;
    // One entry's name is not printed in this form; columns and rows keep the defaults of
    // PrintLayout.
    single.names = false;
    return printEntries(document, rows, settings, printer, single);
}

QString printEntries(const Document& document, const QList<int>& rows, const DrawSettings& settings,
                     QPrinter& printer, const PrintLayout& layout)
{
    // Zero or negative counts become 1, which also keeps the divisions below from dividing by
    // zero.
    const int columns = std::max(1, layout.columns);
    const int perPage = columns * std::max(1, layout.rows);
    QPainter painter;
    bool started = false;
    // The cell for the next picture. It advances only after one was printed, so entries that fail
    // leave no gap in the sheet.
    int cell = 0;
    int printed = 0;
    QStringList problems;
    for (int row : rows) {
        const Entry& entry = document.entries[row];
        std::shared_ptr<LoadedSlide> slide;
        QImage bitmap;
        const QString problem = entry.kind == EntryKind::Bitmap ? document.loadBitmap(row, &bitmap)
                                                                : loadDrawableSlide(document, row, &slide);
        if (!problem.isEmpty()) {
            problems << Text::tr("%1: %2").arg(entry.name, problem);
            continue;
        }
        // The print job begins with the first entry that loads, so a selection where none does
        // prints no empty page.
        if (!started) {
            if (!painter.begin(&printer))
                return Text::tr("the printer cannot be started");
            started = true;
        } else if (cell == 0 && !printer.newPage()) {
            return Text::tr("the printer refused a new page");
        }
        const QRect page = painter.viewport();
        const int cellWidth = page.width() / columns;
        // perPage / columns gives back the row count after its limit of 1 was applied.
        const int cellHeight = page.height() / (perPage / columns);
        // Cells fill row by row: with 2 columns, cell 3 lands in the second column of the second
        // row.
        QRect box(QPoint((cell % columns) * cellWidth, (cell / columns) * cellHeight), QSize(cellWidth, cellHeight));
        // Neighbours in a sheet keep apart.
        if (perPage > 1)
            box = box.adjusted(cellWidth / 40, cellHeight / 40, -cellWidth / 40, -cellHeight / 40);
        QRect picture = box;
        if (layout.names) {
            const int nameHeight = painter.fontMetrics().height() * 3 / 2;
            // The name takes the lowest strip of the box. With a bottom of 999 and a name height
            // of 30 the picture ends at 969 and the name covers 970 to 999.
            picture.setBottom(box.bottom() - nameHeight);
            const QRect nameBox(box.left(), picture.bottom() + 1, box.width(), nameHeight);
            painter.setPen(Qt::black);
            painter.drawText(nameBox, Qt::AlignCenter,
                             painter.fontMetrics().elidedText(entry.name, Qt::ElideMiddle, nameBox.width()));
        }
        if (slide) {
            const dz::SlideDrawOptions options = givenBackground(settings.options(picture), settings);
            dz::drawSlideVectors(slide->record, painter, options);
        } else {
            // The bitmap is fitted and then centred: 100 x 50 in a 400 x 400 picture becomes 400 x
            // 200, moved down by 100.
            const QSize shown = bitmap.size().scaled(picture.size(), Qt::KeepAspectRatio);
            painter.drawImage(QRect(QPoint(picture.x() + (picture.width() - shown.width()) / 2,
                                           picture.y() + (picture.height() - shown.height()) / 2),
                                    shown),
                              bitmap);
        }
        ++printed;
        cell = (cell + 1) % perPage;
    }
    if (started)
        painter.end();
    // Only an empty selection gets this text; when every entry failed, their own reasons are
    // returned.
    if (printed == 0 && problems.isEmpty())
        return Text::tr("no slide is selected");
    return problems.join(QLatin1Char('\n'));
}

} // namespace dzm
