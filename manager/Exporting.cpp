#include "Exporting.h"

#include "DzPictureFile.h"
#include "DzVector.h"

#include <QBuffer>
#include <QFileInfo>
#include <QPainter>
#include <QPrinter>
#include <QSaveFile>

namespace dzm {
namespace {

constexpr int kMaxOwnSide = 16384;

// The slide's own picture size as drawn: in true shape its height, and its width
// scaled by the pixel aspect.
QSize ownSize(const LoadedSlide& slide, const DrawSettings& settings)
{
    const dz::SlideAspect aspect = settings.options(QRect()).aspect;
    const QSize size = dz::slidePictureSize(slide.record, settings.hostView ? dz::SlideAspect::Square : aspect);
    if (size.width() > kMaxOwnSide || size.height() > kMaxOwnSide)
        return size.scaled(kMaxOwnSide, kMaxOwnSide, Qt::KeepAspectRatio);
    return size;
}

// The slide of row when it loads and can be drawn; why not otherwise.
QString loadDrawableSlide(const Document& document, int row, std::shared_ptr<LoadedSlide>* slide)
{
    const QString problem = document.loadSlide(row, slide);
    return problem.isEmpty() ? (*slide)->drawProblem : problem;
}

// The vector writers take a given background: the host view's sampling becomes it.
dz::SlideDrawOptions givenBackground(dz::SlideDrawOptions options, const DrawSettings& settings)
{
    options.sampleBackground = false;
    options.background = settings.background;
    return options;
}

} // namespace

QString exportEntry(const Document& document, int row, const QString& path, const DrawSettings& settings)
{
    const QString suffix = QFileInfo(path).suffix().toLower();
    dz::VectorFormat format;
    const bool vector = dz::vectorFormatForSuffix(suffix, &format);
    const Entry& entry = document.entries[row];
    QSaveFile file(path);
    if (entry.kind == EntryKind::Bitmap) {
        if (vector)
            return Text::tr("a bitmap cannot be written as %1").arg(suffix.toUpper());
        QImage bitmap;
        const QString problem = document.loadBitmap(row, &bitmap);
        if (!problem.isEmpty())
            return problem;
        if (!file.open(QIODevice::WriteOnly) || !dz::writePicture(bitmap, &file, suffix.toLatin1()) || !file.commit())
            return Text::tr("cannot write %1: %2").arg(path, file.errorString());
        return QString();
    }
    std::shared_ptr<LoadedSlide> slide;
    QString problem = loadDrawableSlide(document, row, &slide);
    if (!problem.isEmpty())
        return problem;
    const QSize size = ownSize(*slide, settings);
    if (!file.open(QIODevice::WriteOnly))
        return Text::tr("cannot write %1: %2").arg(path, file.errorString());
    if (vector) {
        const dz::SlideDrawOptions options = givenBackground(settings.options(QRect(QPoint(0, 0), size)), settings);
        problem = dz::writeSlideVector(format, slide->record, size, options, file).reason;
        if (!problem.isEmpty())
            return problem;
    } else {
        const QImage image = drawSlideImage(*slide, size, settings);
        if (image.isNull())
            return Text::tr("the slide cannot be drawn");
        if (!dz::writePicture(image, &file, suffix.toLatin1()))
            return Text::tr("cannot write %1 as %2").arg(path, suffix);
    }
    if (!file.commit())
        return Text::tr("cannot write %1: %2").arg(path, file.errorString());
    return QString();
}

QString entryMimeData(const Document& document, int row, const DrawSettings& settings, QMimeData* data)
{
    const Entry& entry = document.entries[row];
    if (entry.kind == EntryKind::Bitmap) {
        QImage bitmap;
        const QString problem = document.loadBitmap(row, &bitmap);
        if (!problem.isEmpty())
            return problem;
        data->setImageData(bitmap);
        return QString();
    }
    std::shared_ptr<LoadedSlide> slide;
    QString problem = loadDrawableSlide(document, row, &slide);
    if (!problem.isEmpty())
        return problem;
    const QSize size = ownSize(*slide, settings);
    const QImage image = drawSlideImage(*slide, size, settings);
    if (image.isNull())
        return Text::tr("the slide cannot be drawn");
    data->setImageData(image);
    QByteArray svg;
    QBuffer buffer(&svg);
    buffer.open(QIODevice::WriteOnly);
    const dz::SlideDrawOptions options = givenBackground(settings.options(QRect(QPoint(0, 0), size)), settings);
    if (dz::writeSlideSvg(slide->record, size, options, buffer) == dz::VectorWriteCode::Written)
        data->setData(QStringLiteral("image/svg+xml"), svg);
    data->setText(entry.name);
    return QString();
}

QString printEntries(const Document& document, const QList<int>& rows, const DrawSettings& settings,
                     QPrinter& printer)
{
    QPainter painter;
    bool first = true;
    int printed = 0;
    QStringList problems;
    for (int row : rows) {
        std::shared_ptr<LoadedSlide> slide;
        const QString problem = loadDrawableSlide(document, row, &slide);
        if (!problem.isEmpty()) {
            problems << Text::tr("%1: %2").arg(document.entries[row].name, problem);
            continue;
        }
        if (first) {
            if (!painter.begin(&printer))
                return Text::tr("the printer cannot be started");
            first = false;
        } else if (!printer.newPage()) {
            return Text::tr("the printer refused a new page");
        }
        const QRect page = painter.viewport();
        const dz::SlideDrawOptions options = givenBackground(settings.options(QRect(QPoint(0, 0), page.size())), settings);
        dz::drawSlideVectors(slide->record, painter, options);
        ++printed;
    }
    if (!first)
        painter.end();
    if (printed == 0 && problems.isEmpty())
        return Text::tr("no slide is selected");
    return problems.join(QLatin1Char('\n'));
}

} // namespace dzm
