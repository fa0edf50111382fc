// dozuvoze sheet and export on the slide libraries and slides made by other
// programs, read at run time from the real data folder. Without it, or without
// the tool, CTest reports this test as skipped.

#include "ProgramRun.h"
#include "SheetChecks.h"
#include "TestRequirements.h"
#include "TestWriters.h"

#include "CDoZuvoze.h"
#include "DzLibraries.h"
#include "DzSlide.h"
#include "Slide.h"
#include "SlideLibrary.h"

#include <QDir>
#include <QImage>
#include <QTemporaryDir>
#include <QtTest>

using testsupport::runTool;
using testwriters::readFile;

namespace {

QString missing()
{
    return testsupport::firstMissing({testsupport::toolMissing(), testsupport::realDataMissing()});
}

QStringList realFiles(dz::LibraryKind kind)
{
    QStringList files;
    const QDir dir(testsupport::realDataDir());
    for (const QString& name : dir.entryList(QDir::Files, QDir::Name)) {
        const QString file = dir.filePath(name);
        const bool isLibrary = dz::readLibraryDirectory(file).kind == dz::LibraryKind::SlideLibrary;
        if (kind == dz::LibraryKind::SlideLibrary ? isLibrary : (!isLibrary && name.endsWith(".sld", Qt::CaseInsensitive)))
            files << file;
    }
    return files;
}

// The slide as the library's own lookup by name reads it, as a file's bytes.
QByteArray slideFromLibrary(const QString& library, const QString& name)
{
    SlideStruct slide{};
    QByteArray bytes;
    if (CDoZuvoze::KTLB_GetSLDandStruct(&slide, library, name))
        bytes = testwriters::slideFileBytes(slide);
    CDoZuvoze::DestroySlideData(&slide);
    return bytes;
}

// The size the sheet gives a slide of its own: its true shape.
QSize ownSize(const QByteArray& slideFile)
{
    SlideStruct record;
    if (!dz::borrowSlideFile(slideFile, &record))
        return QSize();
    return dz::slidePictureSize(record, dz::SlideAspect::Header);
}

} // namespace

class RealDataSheetTest : public QObject
{
    Q_OBJECT
private slots:
    void libraries_data();
    void libraries();
    void everySlideFileOnOneSheet();
};

void RealDataSheetTest::libraries_data()
{
    QTest::addColumn<QString>("library");
    const QStringList libraries = realFiles(dz::LibraryKind::SlideLibrary);
    if (libraries.isEmpty())
        QFAIL("no slide library among the real data");
    for (const QString& library : libraries)
        QTest::newRow(qPrintable(QFileInfo(library).fileName())) << library;
}

// A sheet of every slide in directory order, each thumbnail what the library's
// lookup and drawing give, each named; the same as PDF pages; and an export of
// the library into files named after its slides with the same pictures.
void RealDataSheetTest::libraries()
{
    QFETCH(QString, library);
    QTemporaryDir work;
    QVERIFY(work.isValid());
    const dz::LibraryDirectory directory = dz::readLibraryDirectory(library);
    QVERIFY(!directory.entries.isEmpty());
    const QSize cell(120, 90);

    const testsupport::ProgramRun sheet = runTool({"sheet", library, "-o", work.filePath("sheet.png"), "--cell", "120x90"});
    QVERIFY2(sheet.exitCode == 0, qPrintable(sheet.err));
    QVERIFY2(sheet.err.isEmpty(), qPrintable(sheet.err));
    const QImage picture(work.filePath("sheet.png"));
    const QVector<QRect> thumbnails = testsupport::sheetThumbnails(picture, cell);
    QCOMPARE(thumbnails.size(), directory.entries.size());
    for (int i = 0; i < thumbnails.size(); ++i) {
        const QByteArray slide = slideFromLibrary(library, directory.entries.at(i).name);
        QVERIFY(!slide.isEmpty());
        QCOMPARE(picture.copy(thumbnails.at(i)).convertToFormat(QImage::Format_RGB32),
                 testsupport::readableDrawing(slide, cell));
        const QRect label(thumbnails.at(i).left(), thumbnails.at(i).bottom() + 2, cell.width(), 16);
        QVERIFY2(testsupport::hasDarkPixel(picture, label), qPrintable(directory.entries.at(i).name));
    }

    const testsupport::ProgramRun pdf = runTool({"sheet", library, "-o", work.filePath("sheet.pdf")});
    QVERIFY2(pdf.exitCode == 0, qPrintable(pdf.err));
    const QByteArray pdfBytes = readFile(work.filePath("sheet.pdf"));
    QCOMPARE(testsupport::pdfImageCount(pdfBytes), directory.entries.size());
    QCOMPARE(testsupport::pdfPageCount(pdfBytes), 1);

    const testsupport::ProgramRun exported = runTool({"export", library, "-o", work.filePath("out")});
    QVERIFY2(exported.exitCode == 0, qPrintable(exported.err));
    QVERIFY2(exported.err.isEmpty(), qPrintable(exported.err));
    for (const dz::LibraryEntry& entry : directory.entries) {
        const QByteArray slide = slideFromLibrary(library, entry.name);
        const QImage file(work.filePath("out/" + entry.name + ".png"));
        QCOMPARE(file.convertToFormat(QImage::Format_RGB32), testsupport::readableDrawing(slide, ownSize(slide)));
    }
}

// Slide files given by themselves, each under its file name, in the order given.
void RealDataSheetTest::everySlideFileOnOneSheet()
{
    const QStringList slides = realFiles(dz::LibraryKind::Neither);
    QVERIFY(slides.size() > 10);
    QTemporaryDir work;
    QVERIFY(work.isValid());
    const QSize cell(100, 75);
    const testsupport::ProgramRun sheet =
        runTool(QStringList{"sheet", "-o", work.filePath("slides.png"), "--cell", "100x75", "--columns", "8"} + slides);
    QVERIFY2(sheet.exitCode == 0, qPrintable(sheet.err));
    QVERIFY2(sheet.err.isEmpty(), qPrintable(sheet.err));
    const QImage picture(work.filePath("slides.png"));
    const QVector<QRect> thumbnails = testsupport::sheetThumbnails(picture, cell);
    QCOMPARE(thumbnails.size(), slides.size());
    for (int i = 0; i < slides.size(); ++i)
        QCOMPARE(picture.copy(thumbnails.at(i)).convertToFormat(QImage::Format_RGB32),
                 testsupport::readableDrawing(readFile(slides.at(i)), cell));
}

DOZUVOZE_TEST_MAIN_REQUIRING(RealDataSheetTest, missing())
#include "tst_realdata_sheet.moc"
