// Slide libraries against the slides they hold: create, find every slide in any
// letter case, draw it as its own file draws. The same on slides and libraries
// other programs made is in tst_realdata.cpp, sldtoppm reading our libraries in
// tst_peer_sldtoppm.cpp.

#include "DoZuvoze.h"
#include "TestWriters.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QPixmap>
#include <QTemporaryDir>
#include <QtTest>
#include <cstring>

using namespace testwriters;

namespace {

// Builds one library out of sample slides, then asks for each slide by its base name in upper,
// lower and mixed case and compares both bytes and picture with the file it came from. Every run
// starts in a fresh directory that syntheticSlides fills with input files. Both records are drawn
// on equal white 160 by 120 pixmaps, so the images can be compared pixel by pixel.
QImage drawn(SlideStruct* record)
{
    QPixmap pixmap(160, 120);
    pixmap.fill(Qt::white);
    CDoZuvoze::DrawSlideToQPixmap(pixmap, 0, 0, 159, 119, record);
    return pixmap.toImage();
}

} // namespace

class SlideLibInteropTest : public QObject
{
    Q_OBJECT
private slots:
    void init();

    void createdLibraryGivesBackEverySlide();

private:
    QStringList syntheticSlides();
    QScopedPointer<QTemporaryDir> m_dir;
};

void SlideLibInteropTest::init()
{
    m_dir.reset(new QTemporaryDir);
    QVERIFY(m_dir->isValid());
}

QStringList SlideLibInteropTest::syntheticSlides()
{
    QStringList paths;
    for (const auto& slide : sampleSlideFiles()) {
        const QString path = m_dir->filePath("in/" + slide.first);
        // A fresh directory has no "in" folder yet; mkpath also succeeds when the folder is
        // already there.
        QDir().mkpath(QFileInfo(path).absolutePath());
        if (!writeFile(path, slide.second))
            qFatal("cannot write fixture");
        paths << path;
    }
    return paths;
}

void SlideLibInteropTest::createdLibraryGivesBackEverySlide()
{
    const QStringList inputs = syntheticSlides();
    const QString library = m_dir->filePath("made.slb");
    QCOMPARE(CDoZuvoze::createSlideLibrary(inputs, library, nullptr), 1);

    for (const QString& input : inputs) {
        // Only the last suffix is dropped, so a file "a.b.sld" is asked for as "a.b".
        const QString name = QFileInfo(input).completeBaseName();
        SlideStruct original;
        std::memset(&original, 0, sizeof original);
        QCOMPARE(CDoZuvoze::OpenSlideFile(input, &original), 1);
        const QImage expected = drawn(&original);
        for (const QString& asked : {name.toUpper(), name.toLower(), mixedCase(name)}) {
            SlideStruct found;
            QVERIFY2(CDoZuvoze::KTLB_GetSLDandStruct(&found, library, asked) == 1, qPrintable(asked));
            QCOMPARE(slideFileBytes(found), slideFileBytes(original));
            QVERIFY2(drawn(&found) == expected, qPrintable(asked));
            // Each letter case fills a record of its own, so its data is released before the next
            // round.
            CDoZuvoze::DestroySlideData(&found);
        }
        CDoZuvoze::DestroySlideData(&original);
    }
}

// QPixmap needs a GUI application, which the guiless test main does not create.
QTEST_MAIN(SlideLibInteropTest)
#include "tst_slidelib_interop.moc"
