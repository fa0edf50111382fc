// The extension API on the real slides and slide libraries made by other
// programs: the record walk draws what the renderer draws, and the directory
// reader agrees with the exported lister and lookup.

#include "DoZuvoze.h"
#include "Fixtures.h"
#include "TestRequirements.h"
#include "TestWriters.h"
#include "VectorChecks.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QTemporaryDir>
#include <QtTest>

#include <algorithm>

using namespace testwriters;

namespace {

// Draws what a walk hands out with the exported primitives, fitted and coloured as
// the host's renderer does it: the walk must be the renderer's own interpretation.
class PrimitivePainter : public dz::SlideRecordVisitor
{
public:
    // The background has to be the colour the target was filled with, because colour() compares
    // against it.
    PrimitivePainter(QPainter* painter, double scale, QRgb background)
        : m_painter(painter), m_scale(scale), m_background(background)
    {
    }
    void line(dz::SlideLineKind, int32_t, dz::SlidePoint from, dz::SlidePoint to) override
    {
        DrawVec(m_painter, m_colour, map(from.x), map(from.y), map(to.x), map(to.y));
    }
    void fillPolygon(int32_t, const dz::SlidePoint* vertices, int count) override
    {
        QPolygon polygon;
        for (int i = 0; i < count; ++i)
            polygon << QPoint(map(vertices[i].x), map(vertices[i].y));
        PolygonFill(m_painter, m_colour, polygon);
    }
    // Sets the state that later line() and fillPolygon() calls draw with, so the order of the
    // walk's calls matters.
    void colour(int32_t, int number) override
    {
        // Red sits in the low byte, then green, then blue: a value of 0x0000FF gives pure red.
        const unsigned c = KTDR_ColorRef(short(number));
        QRgb rgb = qRgb(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF));
        // A colour equal to the background would be invisible, so its channels are inverted: on
        // white, 255, 255, 255 becomes 0, 0, 0. A near match stays as it is.
        if (rgb == m_background)
            rgb = qRgb(255 - qRed(rgb), 255 - qGreen(rgb), 255 - qBlue(rgb));
        m_colour = QColor(rgb);
    }

private:
    // Cuts the fraction off instead of rounding: at scale 0.5 a coordinate of 7 becomes 3.
    // Rounding could move a primitive by one pixel and break the exact comparison.
    int map(int32_t v) const { return int(v * m_scale); }
    QPainter* m_painter;
    double m_scale;
    QRgb m_background;
    // In force until the first colour() call, so primitives ahead of it come out black.
    QColor m_colour = Qt::black;
};

} // namespace

class RealDataExtensionTest : public QObject
{
    Q_OBJECT
private slots:
    void realSlidesWalkAsTheRendererDraws();
    void realLibraries();
    void realSlidesInTheOldFormat();
    void realFilesReadWithAStatusAsBefore();
};

namespace {

// Draws onto white in a picture of exactly the given size. A null image stands for any result but
// Drawn, so callers must test for it before comparing.
QImage readableOf(const SlideStruct& slide, const QSize& size)
{
    QImage image(size, QImage::Format_RGB32);
    const dz::SlideDrawOptions options = dz::SlideDrawOptions::readable(QRect(QPoint(0, 0), size), Qt::white);
    if (dz::drawSlide(slide, image, options) != dz::SlideDrawCode::Drawn)
        return QImage();
    return image;
}

// The counterpart of readableOf() through the host's exported call, where 1 means success;
// anything else gives a null image.
QImage hostOf(SlideStruct& slide, const QSize& size)
{
    QPixmap pixmap(size);
    pixmap.fill(Qt::white);
    if (CDoZuvoze::DrawSlideToQPixmap(pixmap, 0, 0, size.width(), size.height(), &slide) != 1)
        return QImage();
    return pixmap.toImage();
}

} // namespace

// Every real slide rewritten as an old-format slide in either byte order draws
// pixel for pixel as the original, read alone and from a library that mixes both
// formats, in true shape and with the host's fitting.
void RealDataExtensionTest::realSlidesInTheOldFormat()
{
    QTemporaryDir work;
    QVERIFY(work.isValid());
    const QList<testsupport::RealSlide> slides = testsupport::realSlides();
    QVERIFY(!slides.isEmpty());
    QList<NamedBytes> mixed;
    for (int i = 0; i < slides.size(); ++i) {
        // Each slide goes in three times, under its index plus NEW, L or B: the first gives 0NEW,
        // 0L and 0B. The lookup further down builds the same names again from the index.
        mixed << entry(QByteArray::number(i) + "NEW", slides.at(i).bytes);
        mixed << entry(QByteArray::number(i) + "L", asOldFormat(slides.at(i).bytes, false));
        mixed << entry(QByteArray::number(i) + "B", asOldFormat(slides.at(i).bytes, true));
    }
    const QString library = work.filePath("mixed.slb");
    QVERIFY(writeFile(library, slideLibrary(mixed)));
    for (int i = 0; i < slides.size(); ++i) {
        const testsupport::RealSlide& real = slides.at(i);
        SlideOnBytes original(real.bytes);
        const QSize own = dz::slidePictureSize(original.record, dz::SlideAspect::Header);
        const QImage expected = readableOf(original.record, own);
        const QImage expectedHost = hostOf(original.record, own);
        // Two null images compare equal, so a failed drawing has to be caught here, or the
        // comparisons below could pass with nothing drawn.
        QVERIFY2(!expected.isNull() && !expectedHost.isNull(), qPrintable(real.name));
        for (const bool bigEndian : {false, true}) {
            const QString label = real.name + (bigEndian ? " big-endian" : " little-endian");
            const QString alone = work.filePath("old.sld");
            QVERIFY(writeFile(alone, asOldFormat(real.bytes, bigEndian)));
            SlideStruct fromFile{};
            SlideStruct fromLibrary{};
            QVERIFY2(dz::readSlideFile(alone, &fromFile), qPrintable(label));
            QVERIFY2(dz::readLibrarySlide(&fromLibrary, library, QString::number(i) + (bigEndian ? "B" : "L")),
                     qPrintable(label));
            for (SlideStruct* old : {&fromFile, &fromLibrary}) {
                // Proves that the record was really taken as old format; without this, equal
                // pixels would say nothing about reading that format.
                QVERIFY2(dz::decodeSlideHeader(*old).oldFormat, qPrintable(label));
                QCOMPARE(dz::slidePictureSize(*old, dz::SlideAspect::Header), own);
                QVERIFY2(readableOf(*old, own) == expected, qPrintable(label));
                QVERIFY2(hostOf(*old, own) == expectedHost, qPrintable(label));
            }
            CDoZuvoze::DestroySlideData(&fromFile);
            CDoZuvoze::DestroySlideData(&fromLibrary);
        }
    }
}

// Real slides: each header is a writer's, each walk ends at an end record with
// nothing after it, and the walk's primitives drawn with the exported primitives
// give the renderer's pixels.
void RealDataExtensionTest::realSlidesWalkAsTheRendererDraws()
{
    const QStringList paths = testsupport::realDataFiles({"sld"});
    QVERIFY(!paths.isEmpty());
    for (const QString& path : paths) {
        const QString name = QFileInfo(path).fileName();
        const QByteArray bytes = readFile(path);
        const dz::SlideHeader header = dz::decodeSlideHeader(bytes);
        QVERIFY2(header.isWritersLevel2Header(), qPrintable(name));
        SlideOnBytes record(bytes);

        // A target whose fitted width is the slide's high X: scale 1 on that side.
        const QSize size(header.highX, header.highY + 1);
        QPixmap drawn(size);
        drawn.fill(Qt::white);
        QCOMPARE(CDoZuvoze::DrawSlideToQPixmap(drawn, 0, 0, size.width(), size.height(), &record.record), 1);

        QPixmap replayed(size);
        replayed.fill(Qt::white);
        QPainter painter(&replayed);
        // Truncations belong to the fitting and must stay. With high X 90 and high Y 60 the target
        // is 90 by 61, fh is int(90 / 1.5) = 60, scale is min(1, 60 / 60) = 1 and oy is int(1 *
        // 0.5) = 0.
        const int fh = int(size.width() / (double(header.highX) / header.highY));
        const double scale = std::min(double(size.width()) / header.highX, double(fh) / header.highY);
        const int oy = int((size.height() - fh) * 0.5);
        // Slide Y grows upwards and pixel rows grow downwards, so the viewport height is negative:
        // with fh 60 and oy 0, y = 0 maps to 60 and y = 60 to 0. Window and viewport agree in
        // size, which leaves all scaling to map().
        painter.setWindow(0, 0, size.width(), fh);
        painter.setViewport(0, oy + fh, size.width(), -fh);
        PrimitivePainter primitives(&painter, scale, qRgb(255, 255, 255));
        const dz::SlideDataEnd end = dz::walkSlideRecords(record.record, primitives);
        // Painting has to be finished before the pixmap is read back as an image.
        painter.end();
        QCOMPARE(end.how, dz::SlideDataEnd::How::EndRecord);
        QCOMPARE(end.bytesAfterEnd, 0);
        // The end record is the last two bytes, and the offset counts within the data without the
        // file header: with 100 bytes of data the walk must stop at 98.
        QCOMPARE(end.offset, record.record.dataSize - 2);
        QVERIFY2(replayed.toImage() == drawn.toImage(), qPrintable(name));
    }
}

// Every real slide library: a sound directory with its end entry, the nodes the
// exported lister gives, and slides that the lookup reads at the listed length.
void RealDataExtensionTest::realLibraries()
{
    const QStringList paths = testsupport::realDataFiles({"slb"});
    QVERIFY(!paths.isEmpty());
    for (const QString& path : paths) {
        const QString name = QFileInfo(path).fileName();
        const dz::LibraryDirectory directory = dz::readLibraryDirectory(path);
        QCOMPARE(directory.kind, dz::LibraryKind::SlideLibrary);
        QVERIFY(directory.endEntryPresent);
        QCOMPARE(directory.fileSize, QFileInfo(path).size());
        ImageList head{};
        const std::wstring widePath = path.toStdWString();
        QCOMPARE(GetSlideLibList(widePath.c_str(), &head), 1);
        // The first node is the local head itself, not an allocated one, so the walk along the
        // list starts at its address.
        const ImageList* node = &head;
        qint64 sizes = 0;
        for (const dz::LibraryEntry& entry : directory.entries) {
            // A null node here means the lister gave fewer entries than the directory reader. The
            // check after the loop catches the opposite case, so together they prove both lists
            // equally long.
            QVERIFY2(node, qPrintable(name));
            QCOMPARE(entry.storedName, QByteArray(node->name));
            QCOMPARE(entry.dataOffset, qint64(node->offset));
            QVERIFY2(entry.isSound(), qPrintable(name + ": " + entry.name));
            C_SLD sld;
            QCOMPARE(CDoZuvoze::KTLB_GetSLD(sld, path, entry.name), 1);
            // dataSize leaves out the header while the directory's size covers the whole slide, so
            // the header size is added before comparing.
            QCOMPARE(qint64(sld.slide.dataSize) + kSlideHeaderSize, entry.size);
            QVERIFY(dz::decodeSlideHeader(sld.slide).isWritersLevel2Header());
            sizes += entry.size;
            node = node->next;
        }
        QVERIFY(!node);
        DelEntryLibList(&head);
        // The first slide must follow the directory directly, and the end entry counts as one
        // more: with 3 entries that is 32 + 36 * 4 = 176.
        QCOMPARE(directory.entries.first().dataOffset, qint64(32 + 36 * (directory.entries.size() + 1)));
        // The sizes summed in the loop must reach exactly to the end of the file; leftover bytes
        // there would break the sum.
        QCOMPARE(directory.entries.first().dataOffset + sizes, directory.fileSize);
    }
}

// The reading functions that say why (DzReading.h) read every real slide and every
// slide of the real libraries as the exported readers do: the same answer, the
// same header and data.
void RealDataExtensionTest::realFilesReadWithAStatusAsBefore()
{
    // A record without data becomes an empty array, so two reads that both leave no data compare
    // equal and slideFileBytes() is never handed such a record.
    const auto bytesOf = [](const SlideStruct& record) { return record.data ? slideFileBytes(record) : QByteArray(); };
    const QStringList slides = testsupport::realDataFiles({"sld"});
    QVERIFY(!slides.isEmpty());
    for (const QString& path : slides) {
        for (const dz::SlideFormats formats : {dz::SlideFormats::Both, dz::SlideFormats::Level2Only}) {
            SlideStruct loaded{}, exported{};
            const dz::ReadStatus status = dz::loadSlideFile(path, &loaded, formats);
            // Each choice of formats has its own exported counterpart, so the status is held
            // against the reader that accepts the same files.
            const int result = formats == dz::SlideFormats::Both ? dz::readSlideFile(path, &exported)
                                                                 : CDoZuvoze::OpenSlideFile(path, &exported);
            // Agreement is what counts here, not success: a file that both readers refuse passes,
            // provided the status gives a reason.
            QVERIFY2(status.ok() == (result == 1), qPrintable(path + ": " + status.reason));
            QVERIFY2(status.ok() || !status.reason.isEmpty(), qPrintable(path));
            QCOMPARE(bytesOf(loaded), bytesOf(exported));
            CDoZuvoze::DestroySlideData(&loaded);
            CDoZuvoze::DestroySlideData(&exported);
        }
    }
    const QStringList libraries = testsupport::realDataFiles({"slb"});
    QVERIFY(!libraries.isEmpty());
    for (const QString& path : libraries) {
        const dz::LibraryDirectory directory = dz::readLibraryDirectory(path);
        for (const dz::LibraryEntry& entry : directory.entries) {
            SlideStruct loaded{}, exported{};
            const dz::ReadStatus status = dz::loadLibrarySlide(path, entry.name, &loaded, dz::EntryTypes::SlideOnly);
            // Stricter than for loose files: every entry the directory lists must load, so a
            // shared failure does not pass.
            QVERIFY2(status.ok(), qPrintable(path + ": " + entry.name + ": " + status.reason));
            QCOMPARE(dz::readLibrarySlide(&exported, path, entry.name), 1);
            QCOMPARE(status.file, path);
            QCOMPARE(status.kind, dz::LibraryKind::SlideLibrary);
            QCOMPARE(bytesOf(loaded), bytesOf(exported));
            CDoZuvoze::DestroySlideData(&loaded);
            CDoZuvoze::DestroySlideData(&exported);
        }
        SlideStruct none{};
        // An absent name must get a code of its own, and the reason must repeat the name exactly
        // as asked for.
        const dz::ReadStatus missing = dz::loadLibrarySlide(path, QStringLiteral("NO SUCH SLIDE"), &none);
        QCOMPARE(missing.code, dz::ReadCode::NoSuchEntry);
        QCOMPARE(missing.reason, QStringLiteral("no slide named NO SUCH SLIDE"));
    }
}

DOZUVOZE_TEST_MAIN_REQUIRING(RealDataExtensionTest, testsupport::realDataMissing())
#include "tst_realdata_extension.moc"
