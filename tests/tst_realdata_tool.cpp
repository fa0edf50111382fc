// The dozuvoze tool on slides made by other programs, read at run time from the
// real data folder. Without it, or without the tool, CTest reports this test as
// skipped.

#include "CDoZuvoze.h"
#include "DzLibraries.h"
#include "DzSlide.h"
#include "Fixtures.h"
#include "ProgramRun.h"
#include "TestRequirements.h"
#include "TestWriters.h"

#include <QDir>
#include <QImage>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QtTest>

#include <cmath>

using testsupport::runTool;
using testwriters::readFile;

namespace {

QString missing()
{
    return testsupport::firstMissing({testsupport::toolMissing(), testsupport::realDataMissing()});
}

QString realFile(const QString& name)
{
    return QDir(testsupport::realDataDir()).filePath(name);
}

// The colour numbers of a slide's colour records.
struct ColourNumbers : dz::SlideRecordVisitor
{
    QSet<int> numbers;
    void colour(int32_t, int number) override { numbers.insert(number); }
};

QImage rendered(const QStringList& arguments, const QString& out)
{
    QFile::remove(out);
    const testsupport::ProgramRun run = runTool(QStringList{"render"} + arguments + QStringList{"-o", out});
    if (run.exitCode != 0 || !run.err.isEmpty())
        qWarning().noquote() << arguments.join(' ') << run.exitCode << run.err;
    return run.exitCode == 0 ? QImage(out) : QImage();
}

} // namespace

class RealDataToolTest : public QObject
{
    Q_OBJECT
private slots:
    void infoCountsAndRenderSize();
    void zeroAndSevenLightTheSamePixelsOnBlackAndWhite();
    void transparentWhereColourZeroErases();
    void framesKeepTheirEdgesAtAnySize();
};

// info counts what the record walk of SOURCES.md beside the slides found by hand,
// and each slide renders at its own size.
void RealDataToolTest::infoCountsAndRenderSize()
{
    const QDir realData(testsupport::realDataDir());
    const QByteArray sources = readFile(realData.filePath("SOURCES.md"));
    QVERIFY2(!sources.isEmpty(), "no SOURCES.md beside the real slides");
    QTemporaryDir work;
    QVERIFY(work.isValid());
    int checked = 0;
    for (const QByteArray& row : sources.split('\n')) {
        const QList<QByteArray> cells = row.split('|');
        // | file | bytes | kind | high x,y dot | records | colours | fill encoding |
        static const QRegularExpression records(QStringLiteral("^V\\d+ O\\d+ C\\d+ F\\d+ K\\d+$"));
        if (cells.size() < 7 || !cells.at(1).trimmed().endsWith(".sld")
            || !records.match(QString::fromLatin1(cells.at(5).trimmed())).hasMatch())
            continue;
        const QString file = realData.filePath(QString::fromLatin1(cells.at(1).trimmed()));
        const QStringList expected = QString::fromLatin1(cells.at(5)).split(' ', Qt::SkipEmptyParts).mid(0, 5);
        const testsupport::ProgramRun info = runTool({"info", file});
        QVERIFY2(info.exitCode == 0, qPrintable(info.err));
        QMap<QString, QString> fields;
        for (const QString& line : info.out.split('\n', Qt::SkipEmptyParts))
            fields.insert(line.section(':', 0, 0), line.section(':', 1).trimmed());
        const QStringList counted = {"V" + fields.value("vectors"), "O" + fields.value("offset vectors"),
                                     "C" + fields.value("common-endpoint vectors"), "F" + fields.value("fill polygons"),
                                     "K" + fields.value("colour records")};
        QCOMPARE(counted, expected);

        const QStringList dots = QString::fromLatin1(cells.at(4)).trimmed().split('x');
        const QString out = work.filePath("real.png");
        const testsupport::ProgramRun render = runTool({"render", file, "-o", out});
        QVERIFY2(render.exitCode == 0, qPrintable(render.err));
        // Sound slides, written by slide writers: no warning.
        QVERIFY2(render.err.isEmpty(), qPrintable(render.err));
        // In true shape the height is kept and the width scaled by the pixel aspect.
        SlideStruct slide{};
        QVERIFY(dz::readSlideFile(file, &slide));
        const dz::SlideHeader header = dz::decodeSlideHeader(slide);
        CDoZuvoze::DestroySlideData(&slide);
        QCOMPARE(QImage(out).size(),
                 QSize(int(std::lround(header.highX * header.pixelAspect())) + 1, dots.value(1).toInt() + 1));
        const testsupport::ProgramRun square = runTool({"render", file, "-o", out, "--aspect", "square"});
        QVERIFY2(square.exitCode == 0, qPrintable(square.err));
        QCOMPARE(QImage(out).size(), QSize(dots.value(0).toInt() + 1, dots.value(1).toInt() + 1));
        ++checked;
    }
    QVERIFY(checked > 0);
}

// A slide of colours 0 and 7 only lights on white exactly the pixels it lights on
// black: colour 0 takes the background, colour 7 is the foreground against it (white
// on black, black on white), and the black before the first colour record is kept
// visible (grey on black, black on white).
void RealDataToolTest::zeroAndSevenLightTheSamePixelsOnBlackAndWhite()
{
    QTemporaryDir work;
    QVERIFY(work.isValid());
    QStringList checked;
    for (const QString& path : testsupport::realDataFiles({"sld"})) {
        const QFileInfo file(path);
        ColourNumbers colours;
        dz::walkSlideFile(readFile(file.absoluteFilePath()), colours);
        if (!(colours.numbers - QSet<int>{0, 7}).isEmpty())
            continue;
        const QImage onBlack = rendered({file.absoluteFilePath(), "--background", "black"}, work.filePath("black.png"));
        const QImage onWhite = rendered({file.absoluteFilePath(), "--background", "white"}, work.filePath("white.png"));
        QVERIFY2(!onBlack.isNull() && onBlack.size() == onWhite.size(), qPrintable(file.fileName()));
        const QHash<QRgb, QRgb> whiteOf{{0x000000, 0xFFFFFF}, {0xFFFFFF, 0x000000}, {0x5A5A5A, 0x000000}};
        for (int y = 0; y < onBlack.height(); ++y) {
            for (int x = 0; x < onBlack.width(); ++x) {
                const QRgb black = onBlack.pixel(x, y) & 0xFFFFFF;
                const QRgb white = onWhite.pixel(x, y) & 0xFFFFFF;
                if (!whiteOf.contains(black) || white != whiteOf.value(black))
                    QFAIL(qPrintable(QStringLiteral("%1 at (%2, %3): #%4 on black, #%5 on white")
                                         .arg(file.fileName())
                                         .arg(x)
                                         .arg(y)
                                         .arg(black, 6, 16, QLatin1Char('0'))
                                         .arg(white, 6, 16, QLatin1Char('0'))));
            }
        }
        checked << file.fileName();
    }
    QVERIFY2(checked.contains("ANNO_STCK.sld"), qPrintable(checked.join(' ')));
}

// ANNO_STCK paints its sheet in colour 0 and the holes of its letters in colour 0
// over colour-7 text: transparent exactly there, where on black nothing is lit.
void RealDataToolTest::transparentWhereColourZeroErases()
{
    QTemporaryDir work;
    QVERIFY(work.isValid());
    const QString slide = realFile("ANNO_STCK.sld");
    const QImage transparent = rendered({slide, "--background", "transparent"}, work.filePath("clear.png"));
    const QImage onBlack = rendered({slide, "--background", "black"}, work.filePath("black.png"));
    const QImage onWhite = rendered({slide, "--background", "white"}, work.filePath("white.png"));
    QVERIFY(!transparent.isNull() && transparent.hasAlphaChannel());
    QCOMPARE(onWhite.size(), onBlack.size());
    QCOMPARE(transparent.size(), onBlack.size());
    qint64 clear = 0;
    for (int y = 0; y < transparent.height(); ++y) {
        for (int x = 0; x < transparent.width(); ++x) {
            const QRgb pixel = transparent.pixel(x, y);
            const bool litOnBlack = (onBlack.pixel(x, y) & 0xFFFFFF) != 0;
            // Opaque pixels are the text, kept visible as on white.
            const bool expected = litOnBlack ? pixel == (onWhite.pixel(x, y) | 0xFF000000) : qAlpha(pixel) == 0;
            if (!expected)
                QFAIL(qPrintable(QStringLiteral("(%1, %2): #%3, lit on black: %4")
                                     .arg(x)
                                     .arg(y)
                                     .arg(pixel, 8, 16, QLatin1Char('0'))
                                     .arg(litOnBlack)));
            clear += qAlpha(pixel) == 0 ? 1 : 0;
        }
    }
    // The sheet: most of the picture, its middle included.
    QVERIFY(clear > qint64(transparent.width()) * transparent.height() / 2);
    QCOMPARE(qAlpha(transparent.pixel(transparent.width() / 2, transparent.height() / 2)), 0);
}

// CL_S is framed by lines along its whole extent: the picture keeps all four at a
// size of another shape, as rows and columns across the fitted area, which has
// the slide's true shape.
void RealDataToolTest::framesKeepTheirEdgesAtAnySize()
{
    QTemporaryDir work;
    QVERIFY(work.isValid());
    const QImage image = rendered({realFile("CIRCLES.slb"), "CL_S", "--size", "800x300"}, work.filePath("cl_s.png"));
    QCOMPARE(image.size(), QSize(800, 300));
    // Lit: not the white background (colour 7 is drawn grey on white).
    auto litShare = [&](int x0, int y0, int dx, int dy, int count) {
        int lit = 0;
        for (int i = 0; i < count; ++i)
            lit += qGray(image.pixel(x0 + i * dx, y0 + i * dy)) < 250 ? 1 : 0;
        return double(lit) / count;
    };
    SlideStruct slide{};
    QVERIFY(dz::readLibrarySlide(&slide, realFile("CIRCLES.slb"), "CL_S"));
    const dz::SlideHeader header = dz::decodeSlideHeader(slide);
    CDoZuvoze::DestroySlideData(&slide);
    QVERIFY(header.pixelAspectUsable());
    // 299 rows of span bind; the fitted width is the true width at that height.
    const int fitted = int(std::lround(299 * header.highX * header.pixelAspect() / header.highY));
    QVERIFY(fitted < 799);
    const int left = (799 - fitted) / 2;
    const int right = left + fitted;
    QVERIFY(litShare(left, 299, 1, 0, right - left + 1) > 0.95); // bottom
    QVERIFY(litShare(left, 0, 1, 0, right - left + 1) > 0.95);   // top
    QVERIFY(litShare(left, 0, 0, 1, 300) > 0.95);                // left
    QVERIFY(litShare(right, 0, 0, 1, 300) > 0.95);               // right
}

DOZUVOZE_TEST_MAIN_REQUIRING(RealDataToolTest, missing())
#include "tst_realdata_tool.moc"
