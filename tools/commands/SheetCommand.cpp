// dozuvoze sheet: every picture of libraries or slide files as thumbnails in a
// grid, each named underneath, in one image or in a PDF of one page per screenful.

#include "Commands.h"
#include "DrawingChoice.h"
#include "ParallelWork.h"
#include "PictureEntries.h"
#include "RasterOutput.h"
#include "DzSlideValue.h"
#include "DzThumbnail.h"
#include "ToolApplication.h"
#include "ToolCommandLine.h"
#include "ToolOptionValues.h"
#include "ToolOutputTarget.h"
#include "ToolReporting.h"
#include "ToolSearchRule.h"
#include "ToolText.h"

#include <QFileInfo>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>

#include <algorithm>

namespace dztool {
namespace {

// Margin, gap, fonts and spacing are in layout units, which are pixels in a picture and points in
// a PDF. Six columns of 160 give a width of 24 + 6 * 172 - 12 = 1044.
constexpr int kMargin = 12;
constexpr int kGap = 12;
constexpr int kLabelFontPixels = 12;
constexpr int kPlaceholderFontPixels = 11;
constexpr int kLabelSpacing = 3;
// A PDF page holds as many rows as fit into a screen of this height.
constexpr int kScreenHeight = 1080;
// PDF viewers refuse pages beyond 200 inches on a side.
constexpr int kMaxPdfPagePoints = 14400;
// Thumbnails in a PDF have twice the pixels of their cell, so that they stay
// sharp when zoomed in.
constexpr int kPdfThumbnailScale = 2;
// These bounds are enforced by sheetCommand() while it reads the options and are quoted in its
// help and error texts. The layout arithmetic relies on them: at least one column keeps its
// divisions valid.
constexpr int kMaxColumns = 256;
constexpr int kMinCellSide = 16;
constexpr int kMaxCellSide = 4096;
// Thumbnails drawn ahead of the sheet that takes them up.
constexpr qint64 kThumbnailMemory = qint64(256) << 20;

const QColor kFrameColour(0xc8, 0xc8, 0xc8);
const QColor kPlaceholderColour(0xe6, 0xe6, 0xe6);
const QColor kPlaceholderTextColour(0x50, 0x50, 0x50);

// Holds the geometry that pictures and PDF pages share. The cell and columns come from the
// options, but labelHeight is known only once fonts can be measured, so the vertical figures hold
// only after sheetCommand() has set it.
struct SheetLayout
{
    QSize cell;
    int columns = 1;
    int labelHeight = 0;

    int pitchX() const { return cell.width() + kGap; }
    int pitchY() const { return cell.height() + labelHeight + kGap; }
    // Each column brings a gap with it, and the last one's is taken off again because the margin
    // follows it. The result is 64-bit, as is the height, since a long library in few columns
    // could pass the range of int.
    qint64 width() const { return 2 * kMargin + qint64(columns) * pitchX() - kGap; }
    qint64 height(qint64 rows) const { return 2 * kMargin + rows * pitchY() - kGap; }
    // A gap is added to the usable height because the last row needs none. With a cell height of
    // 120 and a label height of 18 the pitch is 150, so (1080 - 24 + 12) / 150 gives 7 rows, 1062
    // units in all. A cell taller than the screen still gets one row.
    int rowsPerScreen() const { return std::max(1, (kScreenHeight - 2 * kMargin + kGap) / pitchY()); }
    // The thumbnail's place for the index-th cell of a picture or page.
    QRect thumbnail(int index) const
    {
        // Cells fill row by row from the top left. With 6 columns of 160 wide cells, index 7 is
        // column 1 of row 1, so its left edge is at 12 + 172 = 184.
        return QRect(kMargin + (index % columns) * pitchX(), kMargin + (index / columns) * pitchY(), cell.width(),
                     cell.height());
    }
};

// What a worker made of one entry: a thumbnail, or a placeholder's text with the
// warning that says why.
struct Cell
{
    // A null thumbnail is what makes SheetPainter::draw() show the placeholder, so a failed cell
    // has to leave it null. The warning may stay empty beside a placeholder, as it does for
    // metafiles.
    QImage thumbnail;
    QString placeholder;
    QString warning;
};

// The names' font; the placeholders' texts are a little smaller.
QFont labelFont(int pixels = kLabelFontPixels)
{
    QFont font(QStringLiteral("DejaVu Sans"));
    // The hint lets Qt choose another sans serif font where the named one is not installed. The
    // size is set in pixels, so text keeps its proportion to the cells.
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(pixels);
    return font;
}

// Runs as the work step of drawCells(), for several entries at a time. It therefore prints nothing
// and touches no shared state: whatever goes wrong is returned as text in the cell, and
// drawCells() reports it later in entry order.
Cell makeCell(const PictureEntry& entry, const QSize& size, const DrawingChoice& drawing)
{
    Cell cell;
    auto placeholder = [&](const QString& text, const QString& why) {
        cell.placeholder = text;
        cell.warning = why;
        return cell;
    };
    // Known damage is dealt with first, so the data of such an entry are not loaded at all.
    if (!entry.damage.isEmpty())
        return placeholder(dozuvoze::tr("damaged"), entry.damage);
    switch (entry.kind) {
    case PictureKind::Metafile:
        // A metafile is a valid entry that is just not drawn, so it gets a label but no warning.
        return placeholder(dozuvoze::tr("metafile"), QString());
    case PictureKind::Unknown:
        return placeholder(dozuvoze::tr("unknown type %1").arg(entry.typeCode),
                           dozuvoze::tr("its type code %1 is none of bitmap, metafile and slide").arg(entry.typeCode));
    case PictureKind::Bitmap: {
        QImage bitmap;
        const QString problem = loadBitmap(entry, &bitmap);
        if (!problem.isEmpty())
            return placeholder(dozuvoze::tr("not an image"), problem);
        cell.thumbnail = dz::bitmapThumbnail(bitmap, size, drawing.background);
        // The bitmap was loaded by now, so a null thumbnail is a failure to make the small
        // picture, not a fault in the entry's data.
        if (cell.thumbnail.isNull())
            return placeholder(dozuvoze::tr("too large"), dozuvoze::tr("cannot allocate its thumbnail"));
        return cell;
    }
    // Slides leave the switch and are handled below it; the other kinds have all returned from
    // within.
    case PictureKind::Slide:
        break;
    }
    dz::Slide slide;
    QString problem = loadSlide(entry, &slide);
    if (!problem.isEmpty())
        return placeholder(dozuvoze::tr("not a slide"), problem);
    problem = dz::drawSlideInto(slide.record(), size, drawing, &cell.thumbnail);
    if (!problem.isEmpty()) {
        // Drawing may have left an image behind before it failed. It is cleared, because a
        // thumbnail that is not null would be painted in place of the placeholder text.
        cell.thumbnail = QImage();
        return placeholder(dozuvoze::tr("cannot be drawn"), problem);
    }
    return cell;
}

// Draws the cells onto a painter, one picture or page after the other; starting a
// new page is the caller's.
class SheetPainter
{
public:
    // The layout and entries are kept as references, so both have to outlive this object. The two
    // fonts are made once here and reused for each cell.
    SheetPainter(const SheetLayout& layout, const QVector<PictureEntry>& entries)
        : m_layout(layout), m_entries(entries), m_labelFont(labelFont()),
          m_placeholderFont(labelFont(kPlaceholderFontPixels))
    {
    }

    // Has to be called with an active painter before the first draw(). The painter stays the
    // caller's, who also ends it.
    void begin(QPainter* painter)
    {
        m_painter = painter;
        // For a PDF this makes Qt store images without JPEG compression, which would blur the thin
        // lines of a slide. The smooth transform matters where a thumbnail is scaled to its cell,
        // as in a PDF.
        painter->setRenderHint(QPainter::LosslessImageRendering);
        painter->setRenderHint(QPainter::SmoothPixmapTransform);
    }

    // The index picks the entry whose name is printed, and the place is the position in the grid.
    // They are equal in a picture, but in a PDF the place starts again at 0 on each page.
    void draw(int index, int place, const Cell& cell)
    {
        const QRect thumbnail = m_layout.thumbnail(place);
        QPainter& painter = *m_painter;
        // The frame runs along the pixels just outside the thumbnail, on a picture
        // and on a page alike.
        painter.setPen(QPen(kFrameColour, 1));
        painter.setBrush(Qt::NoBrush);
        // A pen one unit wide is centred on its line, so the line is moved out by half a unit. For
        // a thumbnail starting at 12 the line runs at 11.5 and covers 11 to 12, without touching
        // the thumbnail itself.
        painter.drawRect(QRectF(thumbnail).adjusted(-0.5, -0.5, 0.5, 0.5));
        if (!cell.thumbnail.isNull()) {
            // The image is fitted into the cell's rectangle whatever its own pixel size, and that
            // is how the larger thumbnails of a PDF keep their detail in the same space.
            painter.drawImage(thumbnail, cell.thumbnail);
        } else {
            painter.fillRect(thumbnail, kPlaceholderColour);
            painter.setFont(m_placeholderFont);
            painter.setPen(kPlaceholderTextColour);
            painter.drawText(thumbnail.adjusted(4, 4, -4, -4), Qt::AlignCenter | Qt::TextWordWrap, cell.placeholder);
        }
        painter.setFont(m_labelFont);
        painter.setPen(Qt::black);
        // bottom() of a QRect is its last row, not the one after it, hence the added 1. A
        // thumbnail at 12 with a height of 120 has its bottom at 131, and its label starts at 131
        // + 1 + 3 = 135.
        const QRect label(thumbnail.left(), thumbnail.bottom() + 1 + kLabelSpacing, thumbnail.width(),
                          m_layout.labelHeight - kLabelSpacing);
        const QString name = printableName(m_entries.at(index).name);
        // A name too wide for its cell is shortened in the middle, which keeps its start and its
        // end, where similar names often differ.
        painter.drawText(label, Qt::AlignHCenter | Qt::AlignTop,
                         painter.fontMetrics().elidedText(name, Qt::ElideMiddle, label.width()));
    }

private:
    const SheetLayout& m_layout;
    const QVector<PictureEntry>& m_entries;
    QFont m_labelFont;
    QFont m_placeholderFont;
    QPainter* m_painter = nullptr;
};

// The output and inputs are pointers to locals of sheetCommand(), not owned here. Both are set
// before the job reaches writePicture() or writePdf().
struct SheetJob
{
    QString outputPath;
    OutputTarget* output = nullptr;
    QByteArray format; // an image format, or "pdf"
    SheetLayout layout;
    DrawingChoice drawing;
    int pngLevel = dz::kDefaultPngLevel;
    const PictureInputs* inputs = nullptr;
};

// Draws the thumbnails on all cores and hands them to place in entry order.
void drawCells(const SheetJob& job, const QSize& thumbnailSize, const std::function<void(int, const Cell&)>& place)
{
    const QVector<PictureEntry>& entries = job.inputs->entries;
    const qint64 cellBytes = qint64(thumbnailSize.width()) * thumbnailSize.height() * 4;
    // The window is the number of thumbnails that fit into the memory allowance at 4 bytes a
    // pixel, held between 1 and 1024. At 160x120 one takes 76800 bytes and 3495 would fit, so 1024
    // applies. At 4096x4096 it is 4, and at double that size in a PDF it is 1.
    const int window = int(std::clamp<qint64>(kThumbnailMemory / std::max<qint64>(cellBytes, 1), 1, 1024));
    // More threads than the window has places would find no work, so large cells also lower the
    // number of threads.
    const int threads = std::min(usableCores(), window);
    // There is one slot for each entry from the start. The vector does not grow while threads
    // write to it, so each index can be filled without locking the others.
    std::vector<Cell> cells(size_t(entries.size()));
    runInEntryOrder(
        entries.size(), threads, window,
        [&](int index) { cells[size_t(index)] = makeCell(entries.at(index), thumbnailSize, job.drawing); },
        [&](int index) {
            // Moving the cell out lets its pixels be freed at the end of this call. Left in the
            // vector, the thumbnails of the whole library would pile up in memory despite the
            // window.
            Cell cell = std::move(cells[size_t(index)]);
            const PictureEntry& entry = entries.at(index);
            if (!cell.warning.isEmpty()) {
                // For a slide file the source already names what is meant. For a library the entry
                // has to be named too. Warning here and not in makeCell() keeps the messages in
                // sheet order.
                if (entry.wholeFile)
                    warn(entry.source, dozuvoze::tr("%1; shown as a placeholder").arg(cell.warning));
                else
                    warn(entry.source, dozuvoze::tr("the entry %1: %2; shown as a placeholder")
                                           .arg(printableName(entry.name), cell.warning));
            }
            place(index, cell);
        });
}

int writePicture(const SheetJob& job)
{
    const int count = job.inputs->entries.size();
    // Rounds up, so that a last row that is not full counts: 13 entries in 6 columns give (13 + 5)
    // / 6 = 3 rows.
    const qint64 rows = (count + job.layout.columns - 1) / job.layout.columns;
    // The 64-bit sides are cut to one more than the limit before they become int. An oversized
    // sheet thus cannot wrap round to a small number and still exceeds the limit in sizeFits().
    // The message below prints the uncut sides.
    const QSize size(int(std::min<qint64>(job.layout.width(), kMaxImageSide + 1)),
                     int(std::min<qint64>(job.layout.height(rows), kMaxImageSide + 1)));
    if (!sizeFits(size))
        return fail(job.outputPath,
                    dozuvoze::tr("a sheet of %1 entries in %2 columns would be %3x%4 pixels, more than a picture may be "
                             "(%5 pixels on a side, %6 in all); write a PDF, which takes one page per screenful, or "
                             "give a smaller --cell or other --columns")
                        .arg(count)
                        .arg(job.layout.columns)
                        .arg(job.layout.width())
                        .arg(job.layout.height(rows))
                        .arg(kMaxImageSide)
                        .arg(kMaxImagePixels));
    QImage sheet(size, QImage::Format_RGB32);
    if (sheet.isNull())
        return fail(job.outputPath, dozuvoze::tr("cannot allocate a %1x%2 picture").arg(size.width()).arg(size.height()));
    // A new QImage has undefined content, so the margins and gaps, which no cell paints over, need
    // this fill. The format has no alpha to fall back on.
    sheet.fill(Qt::white);
    QPainter painter(&sheet);
    SheetPainter cells(job.layout, job.inputs->entries);
    cells.begin(&painter);
    // The whole grid is one picture, so the index serves as the place as well. Thumbnails are made
    // at exactly the cell's size and need no scaling.
    drawCells(job, job.layout.cell, [&](int index, const Cell& cell) { cells.draw(index, index, cell); });
    // Painting has to be finished before the image is saved. It is ended explicitly because the
    // painter would otherwise live until the function returns.
    painter.end();
    QString error;
    if (!saveImage(sheet, job.output, job.format, &error, job.pngLevel))
        return fail(job.outputPath, error);
    return 0;
}

int writePdf(const SheetJob& job)
{
    const int count = job.inputs->entries.size();
    // A page has as many rows as a screen allows, but no more than the sheet needs: where 7 would
    // fit, 13 entries in 6 columns make a page of 3 rows, not one with blank space below.
    const int rows = int(std::min<qint64>(job.layout.rowsPerScreen(), (count + job.layout.columns - 1) / job.layout.columns));
    const qint64 width = job.layout.width();
    const qint64 height = job.layout.height(rows);
    // Tested before the output is opened, so that a refusal here has nothing to cancel.
    if (width > kMaxPdfPagePoints || height > kMaxPdfPagePoints)
        return fail(job.outputPath, dozuvoze::tr("a page of %1 columns would be %2x%3 points, more than a PDF page may be "
                                             "(%4 on a side); give a smaller --cell or fewer --columns")
                                        .arg(job.layout.columns)
                                        .arg(width)
                                        .arg(height)
                                        .arg(kMaxPdfPagePoints));
    QString error;
    // From here on the output is open, and each way out has to settle it: cancel() when the PDF
    // fails, commit() when it is complete.
    QIODevice* device = job.output->open(&error);
    if (!device)
        return fail(job.outputPath, error);
    QPdfWriter writer(device);
    writer.setCreator(QStringLiteral("dozuvoze"));
    writer.setTitle(QFileInfo(job.inputs->sources.value(0)).fileName());
    // One point per pixel of the layout, as in a sheet picture.
    writer.setResolution(72);
    // Without margins the layout's origin is the corner of the page; the sheet brings its own
    // margin.
    writer.setPageMargins(QMarginsF(0, 0, 0, 0));
    // ExactMatch keeps the size as computed. By default Qt may replace a size close to a standard
    // one by that standard page. The page is set up before painting begins, so that it holds from
    // the first page on.
    writer.setPageSize(QPageSize(QSize(int(width), int(height)), QPageSize::Point, QString(), QPageSize::ExactMatch));
    QPainter painter;
    if (!painter.begin(&writer)) {
        job.output->cancel();
        return fail(job.outputPath, dozuvoze::tr("cannot write a PDF"));
    }
    SheetPainter cells(job.layout, job.inputs->entries);
    cells.begin(&painter);
    const int perPage = rows * job.layout.columns;
    // Only the thumbnails are made at twice the size, four times the pixels. The layout stays in
    // points, and draw() scales them into the cell.
    drawCells(job, job.layout.cell * kPdfThumbnailScale, [&](int index, const Cell& cell) {
        // The first page exists as soon as painting begins, so a new one is started only before
        // the first cell of a later page: with 42 cells to a page, at index 42 and 84. This relies
        // on the cells arriving in entry order.
        if (index > 0 && index % perPage == 0)
            writer.newPage();
        cells.draw(index, index % perPage, cell);
    });
    // Ending the painter completes the document, so it has to come before commit(), and its result
    // is checked because a failure may show only now.
    if (!painter.end()) {
        job.output->cancel();
        return fail(job.outputPath, dozuvoze::tr("cannot write a PDF"));
    }
    if (!job.output->commit(&error))
        return fail(job.outputPath, error);
    return 0;
}

} // namespace

int sheetCommand(const QStringList& arguments)
{
    CommandParser command(QStringLiteral("sheet"),
                          QStringLiteral("sheet LIBRARY|SLIDE... -o OUT [--columns N] [--cell WxH]"),
                          dozuvoze::tr("Draws every slide of slide libraries, every bitmap and slide of image libraries, "
                                   "and the slide files given, as thumbnails in a grid with each name underneath. "
                                   "A PNG (or other image) holds the whole grid in one picture; a PDF gets one page "
                                   "per screenful, so that a library of any size fits. Slides are drawn whole, "
                                   "fitted with their proportions kept and centred; bitmaps are scaled to fit. %1 "
                                   "Metafiles and entries that cannot be drawn are shown as labelled placeholders, "
                                   "the latter with a warning.")
                              .arg(DrawingOptions::colourRuleText() + QLatin1Char(' ') + DrawingOptions::aspectText()));
    QCommandLineParser& parser = command.parser();
    const QCommandLineOption output({QStringLiteral("o"), QStringLiteral("output")},
                                    dozuvoze::tr("The sheet to write: a .pdf, or an image whose suffix names its format "
                                             "(png, ...). - writes a PNG to standard output."),
                                    QStringLiteral("OUT"));
    const QCommandLineOption format(QStringLiteral("format"),
                                    dozuvoze::tr("The sheet's format, pdf or an image format, where OUT's suffix does not "
                                             "name it (default png for -o -)."),
                                    QStringLiteral("FORMAT"));
    const QCommandLineOption columns(QStringLiteral("columns"),
                                     dozuvoze::tr("Thumbnails in a row, 1 to %1 (default 6).").arg(kMaxColumns),
                                     QStringLiteral("N"), QStringLiteral("6"));
    const QCommandLineOption cell(QStringLiteral("cell"),
                                  dozuvoze::tr("Thumbnail size WIDTHxHEIGHT, each %1 to %2 (default 160x120).")
                                      .arg(kMinCellSide)
                                      .arg(kMaxCellSide),
                                  QStringLiteral("WxH"), QStringLiteral("160x120"));
    const QCommandLineOption pngLevel = pngLevelOption();
    const QCommandLineOption searchPath = searchPathOption();
    const DrawingOptions drawingOptions;
    parser.addOptions({output, format, columns, cell});
    drawingOptions.addTo(parser);
    parser.addOptions({pngLevel, searchPath});
    parser.addPositionalArgument(QStringLiteral("LIBRARY|SLIDE"),
                                 dozuvoze::tr("Slide libraries, image libraries and slide files, in sheet order."),
                                 QStringLiteral("LIBRARY|SLIDE..."));
    // At least one input is needed, and -1 sets no upper limit. As in the other commands, a result
    // of zero or more is an exit code and ends the command.
    const int parsed = command.parse(arguments, 1, -1);
    if (parsed >= 0)
        return parsed;
    if (!parser.isSet(output))
        return usageError(dozuvoze::tr("sheet: missing -o OUT (see dozuvoze sheet --help)"));

    SheetJob job;
    QString problem;
    if (!drawingOptions.read(parser, &job.drawing, &problem) || !readPngLevel(parser, pngLevel, &job.pngLevel, &problem))
        return usageError(dozuvoze::tr("sheet: %1").arg(problem));
    if (job.drawing.transparent)
        return usageError(dozuvoze::tr("sheet: --background %1: a sheet is drawn on white; give the colour the "
                                   "thumbnails are drawn on")
                              .arg(parser.value(QStringLiteral("background"))));
    bool columnsOk = false;
    // The default "6" goes through the same conversion and range test as a value typed in. Text
    // that is not a number clears columnsOk.
    job.layout.columns = parser.value(columns).toInt(&columnsOk);
    if (!columnsOk || job.layout.columns < 1 || job.layout.columns > kMaxColumns)
        return usageError(dozuvoze::tr("sheet: --columns %1: not a number of columns; give 1 to %2")
                              .arg(parser.value(columns))
                              .arg(kMaxColumns));
    // parseSize() has to succeed before the sides are compared, which the order of the conditions
    // ensures. The limits for a cell are narrower than those for a picture and are therefore
    // tested here.
    if (!parseSize(parser.value(cell), &job.layout.cell) || job.layout.cell.width() < kMinCellSide
        || job.layout.cell.height() < kMinCellSide || job.layout.cell.width() > kMaxCellSide
        || job.layout.cell.height() > kMaxCellSide)
        return usageError(dozuvoze::tr("sheet: --cell %1: not a thumbnail size; give WIDTHxHEIGHT, each %2 to %3")
                              .arg(parser.value(cell))
                              .arg(kMinCellSide)
                              .arg(kMaxCellSide));

    job.outputPath = parser.value(output);
    OutputTarget target(job.outputPath, OutputTarget::Content::Remakeable);
    job.output = &target;
    // The format is settled in order of precedence: --format, then png for standard output, then a
    // pdf suffix in upper or lower case, then the image suffix. PDF is tested by name because it
    // is handled apart from the image formats.
    if (parser.isSet(format)) {
        job.format = parser.value(format).toLower().toLatin1();
        if (job.format != "pdf" && !imageFormatWritable(job.format))
            return usageError(dozuvoze::tr("sheet: --format %1: unknown sheet format; use pdf or one of %2")
                                  .arg(parser.value(format), supportedImageSuffixes()));
    } else if (target.isStandardOutput()) {
        job.format = "png";
    } else if (QFileInfo(job.outputPath).suffix().compare(QLatin1String("pdf"), Qt::CaseInsensitive) == 0) {
        job.format = "pdf";
    } else {
        job.format = imageFormatFor(job.outputPath);
    }
    if (job.format.isEmpty())
        return fail(job.outputPath, dozuvoze::tr("unknown sheet format '%1'; use pdf or one of %2, or give --format")
                                        .arg(QFileInfo(job.outputPath).suffix(), supportedImageSuffixes()));

    applySearchPath(parser.values(searchPath));
    PictureInputs inputs;
    // Anything but zero is the exit code of a failure that has already been decided, and it is
    // passed on. The search path is applied just before, since the inputs may be libraries to be
    // found.
    if (const int failed = collectPictureEntries(command.positional(), &inputs))
        return failed;
    if (inputs.entries.isEmpty())
        return fail(job.outputPath, dozuvoze::tr("nothing to show: the inputs hold no entries"));
    // The check takes the list of sources, so it has to wait until the inputs are collected, but
    // it still comes before any drawing and before the output is opened.
    problem = target.problem(inputs.sources);
    if (!problem.isEmpty())
        return fail(job.outputPath, problem);
    // The names need fonts, and fonts a QGuiApplication.
    if (!requireGuiApplication())
        return fail(job.outputPath, dozuvoze::tr("cannot start the drawing of text"));
    // A missing font is no reason to refuse: the thumbnails are still useful without names, so
    // this is a warning and the sheet is written.
    if (QFontDatabase().families().isEmpty())
        warn(job.outputPath, dozuvoze::tr("no font is installed, so the names are not shown; install one (such as "
                                      "DejaVu Sans)"));

    job.inputs = &inputs;
    // With fewer entries than columns the sheet narrows to fit: 4 entries with the default of 6
    // make 4 columns. The result cannot be 0, because empty inputs were refused above.
    job.layout.columns = std::min(job.layout.columns, inputs.entries.size());
    // Measuring text needs the application started above, so this cannot move up to the options.
    // The height is that of the font, plus the space over the label, plus one spare unit. It
    // completes the layout, which both writers use next.
    job.layout.labelHeight = QFontMetrics(labelFont()).height() + kLabelSpacing + 1;
    return job.format == "pdf" ? writePdf(job) : writePicture(job);
}

} // namespace dztool
