// The KIO thumbnail plugin, loaded as the desktop's thumbnail worker loads it
// (the module's new_creator), draws the pixels of the library's thumbnail and of
// `dozuvoze thumbnail`, at the size asked, and refuses what the library refuses.

#include "TestRequirements.h"

#include <QGuiApplication>
#include <QtTest>

#ifdef DOZUVOZE_KDE_THUMBNAIL_MODULE

#include "DzLibraries.h"
#include "DzThumbnail.h"
#include "ProgramRun.h"
#include "TestWriters.h"

#include <KIO/ThumbCreator>

#include <QImage>
#include <QLibrary>
#include <QTemporaryDir>

#include <algorithm>
#include <memory>

using namespace testwriters;

namespace {

// A wide slide with thin lines in colour 5 (blue) and a filled triangle.
QByteArray lineSlide()
{
    // Coordinates run to 1999 across and 999 up, so the slide is twice as wide as high: asked for
    // 128, it becomes 128 by 64.
    SlideWriter slide(1999, 999);
    // A diagonal, a vertical at x 1000 and a horizontal at y 500. The vertical spans the full
    // height, and thinLinesKeepTheirColour counts its pixels, so moving or shortening it breaks
    // that test.
    slide.colour(5).vector(0, 0, 1999, 999).vector(1000, 0, 1000, 999).vector(0, 500, 1999, 500);
    slide.colour(1).fill({{100, 100}, {400, 100}, {250, 400}});
    return slide.end().bytes();
}

// The upright counterpart, about one to three with two crossing diagonals, so that the size asked
// for limits the height instead of the width.
QByteArray tallSlide()
{
    SlideWriter slide(199, 599);
    slide.colour(3).vector(0, 0, 199, 599).vector(0, 599, 199, 0);
    return slide.end().bytes();
}

} // namespace

// One module and one creator serve all the tests. The tests use m_creator without checking it,
// relying on QtTest to run none of them once initTestCase has failed.
class TestKdeThumbnail : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    QLibrary m_module;
    // Declared after m_module and so destroyed before it, though cleanupTestCase normally empties
    // it first.
    std::unique_ptr<ThumbCreator> m_creator;

    // Writes bytes into the temporary directory and returns the path, or an empty string when
    // writing fails, which callers can check before they use it.
    QString fixture(const QString& name, const QByteArray& bytes)
    {
        const QString path = m_dir.filePath(name);
        if (!writeFile(path, bytes))
            return QString();
        return path;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        m_module.setFileName(QStringLiteral(DOZUVOZE_KDE_THUMBNAIL_MODULE));
        QVERIFY2(m_module.load(), qPrintable(m_module.errorString()));
        using NewCreator = ThumbCreator* (*)();
        // resolve returns an untyped function pointer, so nothing checks this cast: NewCreator
        // must match the signature the module exports.
        const auto newCreator = reinterpret_cast<NewCreator>(m_module.resolve("new_creator"));
        QVERIFY(newCreator);
        // The factory hands over a new object, which the test now owns and must delete.
        m_creator.reset(newCreator());
        QVERIFY(m_creator);
    }

    void cleanupTestCase()
    {
        // The creator's code lives in the module: gone before it is unloaded.
        m_creator.reset();
        m_module.unload();
    }

    void drawsTheLibrarysThumbnail_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("size");
        const QByteArray wide = lineSlide();
        const QByteArray tall = tallSlide();
        // The wide slide appears twice under different names, so the library also holds entries
        // with equal content.
        const QByteArray slides = slideLibrary({entry("WIDE", wide), entry("TALL", tall), entry("AGAIN", wide)});
        // Bitmaps smaller and larger than a thumbnail, slides and a metafile share one library.
        // BROKEN holds no valid slide, yet the file as a whole must still give a thumbnail.
        QList<NamedBytes> images{entry("ICON", bmpFile(QSize(16, 12), qRgb(200, 30, 30)), dz::kEntryTypeBitmap),
                                 entry("WIDE", wide), entry("META", placeableMetafile(), dz::kEntryTypeMetafile),
                                 entry("PHOTO", bmpFile(QSize(300, 200), qRgb(20, 90, 200)), dz::kEntryTypeBitmap),
                                 entry("BROKEN", QByteArray("not a slide")), entry("TALL", tall)};
        // Brings the library to eleven entries: even i adds the tall slide, odd i the wide one.
        for (int i = 0; i < 5; ++i)
            images << entry("MORE" + QByteArray::number(i), i % 2 ? wide : tall);
        const QByteArray imageLib = imageLibrary(images);
        for (const int size : {128, 256}) {
            const QByteArray at = " at " + QByteArray::number(size);
            QTest::newRow("wide slide" + at) << "wide.sld" << wide << size;
            QTest::newRow("tall slide" + at) << "tall.sld" << tall << size;
            QTest::newRow("slide library" + at) << "slides.slb" << slides << size;
            QTest::newRow("image library" + at) << "images.lib" << imageLib << size;
        }
    }

    void drawsTheLibrarysThumbnail()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, bytes);
        QFETCH(int, size);
        const QString path = fixture(name, bytes);
        QVERIFY(!path.isEmpty());

        QImage fromPlugin;
        QVERIFY(m_creator->create(path, size, size, fromPlugin));
        QImage fromLibrary;
        const dz::ThumbnailStatus drawn = dz::drawThumbnail(path, size, &fromLibrary);
        QVERIFY2(drawn.ok(), qPrintable(drawn.reason));
        // Checked apart from the comparison below, which would also pass if plugin and library
        // agreed on a wrong size.
        QCOMPARE(std::max(fromPlugin.width(), fromPlugin.height()), size);
        // QCOMPARE on images also compares size and format, so the plugin must return the
        // library's image format too.
        QCOMPARE(fromPlugin, fromLibrary);

        // The tool's thumbnail command writes the same pixels.
        if (testsupport::toolMissing().isEmpty()) {
            const QString png = m_dir.filePath(name + QStringLiteral(".png"));
            const testsupport::ProgramRun run =
                testsupport::runTool({QStringLiteral("thumbnail"), path, png, QString::number(size)});
            QVERIFY2(run.exitCode == 0, qPrintable(run.err));
            const QImage fromTool(png);
            // A PNG may load in another pixel format than the one drawn, so both sides are
            // converted to RGB32 first and only the pixels count.
            QCOMPARE(fromTool.convertToFormat(QImage::Format_RGB32), fromPlugin.convertToFormat(QImage::Format_RGB32));
        }
    }

    // Drawn at the size asked, a one-dot line keeps its own colour; a picture
    // drawn large and shrunk would be a pale blend of it and the white ground.
    void thinLinesKeepTheirColour()
    {
        const QString path = fixture(QStringLiteral("lines.sld"), lineSlide());
        QImage image;
        QVERIFY(m_creator->create(path, 128, 128, image));
        QCOMPARE(image.size(), QSize(128, 64));
        // The vertical line, at slide x 1000 of 1999, falls into one column.
        int blue = 0;
        // Scaling puts x 1000 near column 64 (1000 * 128 / 2000), and two columns on either side
        // allow for rounding.
        for (int x = 62; x <= 66; ++x) {
            int inColumn = 0;
            for (int y = 0; y < image.height(); ++y)
                inColumn += image.pixel(x, y) == qRgb(0, 0, 255) ? 1 : 0;
            // Keeps the best single column, not the sum, so a line smeared over two columns cannot
            // pass.
            blue = std::max(blue, inColumn);
        }
        // The image has 64 rows, so up to four may lack pure blue.
        QVERIFY2(blue >= 60, qPrintable(QString::number(blue)));
    }

    // A box that is not square gets the thumbnail whose longer side fits it.
    void fitsAnOblongBox()
    {
        const QString path = fixture(QStringLiteral("box.sld"), lineSlide());
        QImage image;
        QVERIFY(m_creator->create(path, 300, 96, image));
        QImage expected;
        // The shorter side of the box, 96, is the size expected, which makes this slide 96 by 48.
        QVERIFY(dz::drawThumbnail(path, 96, &expected).ok());
        QCOMPARE(image, expected);
    }

    void refusesWhatTheLibraryRefuses_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("bytes");
        const QByteArray slide = lineSlide();
        QTest::newRow("text") << "notes.sld" << QByteArray("just some words, no slide at all\n");
        QTest::newRow("slide header cut short") << "cut.sld" << slide.left(20);
        QTest::newRow("empty file") << "empty.sld" << QByteArray();
        // Well formed up to its end and with a vector in it, so the refusal has to come from the
        // zero width.
        QTest::newRow("slide of an empty area") << "flat.sld" << SlideWriter(0, 349).vector(0, 0, 0, 10).end().bytes();
        QTest::newRow("slide library without slides") << "none.slb" << slideLibrary({});
        QTest::newRow("image library of count 0") << "none.lib" << imageLibrary({}, 0);
        QTest::newRow("no such file") << "" << QByteArray();
    }

    void refusesWhatTheLibraryRefuses()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, bytes);
        // An empty name marks the row whose file must not exist; fixture would create one, so the
        // path is built directly and never written.
        const QString path = name.isEmpty() ? m_dir.filePath(QStringLiteral("missing.sld")) : fixture(name, bytes);
        // Without this, a fixture that could not be written might pass for a refusal.
        QVERIFY(!path.isEmpty());
        QImage library;
        QVERIFY(!dz::drawThumbnail(path, 128, &library).ok());
        // Starts as a valid image, so the refusal has to show in the return value and not in a
        // null image.
        QImage image(4, 4, QImage::Format_RGB32);
        QVERIFY(!m_creator->create(path, 128, 128, image));
        QVERIFY(!m_creator->create(path, 256, 256, image));
    }
};

DOZUVOZE_TEST_MAIN_REQUIRING(TestKdeThumbnail, QString())

#else

class TestKdeThumbnail : public QObject
{
    Q_OBJECT
};

// The class without test slots gives the macro and the moc include below a Q_OBJECT type of the
// same name in this build too.
DOZUVOZE_TEST_MAIN_REQUIRING(TestKdeThumbnail,
                             QStringLiteral("the KIO thumbnail plugin is not built (no KIO development files)"))

#endif

#include "tst_kde_thumbnail.moc"
