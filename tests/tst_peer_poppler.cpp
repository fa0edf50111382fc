// A sheet of a generated 1,000-slide library as PDF, read by poppler's pdfinfo
// and pdftotext: a multi-page document of pages alike, every slide's name on it
// once. Without poppler-utils CTest reports this test as skipped.

#include "ProgramRun.h"
#include "SheetChecks.h"
#include "TestRequirements.h"
#include "TestWriters.h"

#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

using namespace testwriters;

namespace {

// The tool makes the sheet, and the two poppler programs read it back. The first of them that is
// not there gives the reason for skipping.
QString missing()
{
    return testsupport::firstMissing({testsupport::toolMissing(),
                                      testsupport::programMissing(QStringLiteral("pdfinfo")),
                                      testsupport::programMissing(QStringLiteral("pdftotext"))});
}

} // namespace

class PopplerPeerTest : public QObject
{
    Q_OBJECT
private slots:
    void thousandSlideSheet();
};

void PopplerPeerTest::thousandSlideSheet()
{
    QTemporaryDir work;
    QVERIFY(work.isValid());
    QList<NamedBytes> slides;
    for (int i = 0; i < 1000; ++i) {
        NamedBytes slide;
        slide.name = "SLIDE" + QByteArray::number(i);
        // The colour runs from 1 to 6 and is never 0. The line tilts with i: slide 0 gets 0 and
        // 749 as its heights, slide 374 gets 374 and 375. Slide 750 repeats the picture of slide
        // 0, so the name alone tells those two apart.
        slide.bytes = SlideWriter(999, 749).colour(1 + i % 6).vector(0, i % 750, 999, 749 - i % 750).end().bytes();
        slides.append(slide);
    }
    QVERIFY(writeFile(work.filePath("thousand.slb"), slideLibrary(slides)));
    const QString pdf = work.filePath("sheet.pdf");
    const testsupport::ProgramRun sheet = testsupport::runTool({"sheet", work.filePath("thousand.slb"), "-o", pdf});
    QVERIFY2(sheet.exitCode == 0, qPrintable(sheet.err));

    const testsupport::ProgramRun info = testsupport::runProgram(QStringLiteral("pdfinfo"), {pdf});
    QVERIFY2(info.exitCode == 0, qPrintable(info.err));
    // pdfinfo prints one property to a line, so ^ and $ have to match at line ends and not just at
    // the ends of the whole text.
    const QRegularExpressionMatch pages = QRegularExpression(QStringLiteral("^Pages:\\s+(\\d+)$"),
                                                             QRegularExpression::MultilineOption).match(info.out);
    QVERIFY2(pages.hasMatch(), qPrintable(info.out));
    // With a single page the comparison of page sizes below would prove nothing.
    QVERIFY(pages.captured(1).toInt() > 1);
    QCOMPARE(pages.captured(1).toInt(), testsupport::pdfPageCount(readFile(pdf)));

    // Every page the size of the first.
    const testsupport::ProgramRun sizes = testsupport::runProgram(
        QStringLiteral("pdfinfo"), {"-f", "1", "-l", pages.captured(1), pdf});
    // Given a page range, pdfinfo prints a size line for each page in it, with the page number
    // between "Page" and "size:".
    QRegularExpression pageSize(QStringLiteral("^Page\\s+\\d+ size:\\s+(.*)$"), QRegularExpression::MultilineOption);
    QStringList found;
    for (auto it = pageSize.globalMatch(sizes.out); it.hasNext();)
        found << it.next().captured(1);
    // This also ensures that found is not empty, which the call to first() below relies on.
    QCOMPARE(found.size(), pages.captured(1).toInt());
    // filter() keeps the entries that contain the first page's size text, so the counts agree when
    // every page has it.
    QCOMPARE(found.filter(found.first()).size(), found.size());

    const testsupport::ProgramRun text = testsupport::runProgram(QStringLiteral("pdftotext"), {pdf, "-"});
    QVERIFY2(text.exitCode == 0, qPrintable(text.err));
    // The names hold no spaces, so each one comes out as one word. Any other word on the sheet,
    // such as a heading or a page number, would make the comparison fail.
    QStringList names = text.out.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
    // The order in which pdftotext reads the page does not matter. Both lists are sorted as text,
    // SLIDE10 before SLIDE2, and a name that is lost or printed twice still shows as a difference.
    names.sort();
    QStringList expected;
    for (const NamedBytes& slide : slides)
        expected << QString::fromLatin1(slide.name);
    expected.sort();
    QCOMPARE(names, expected);
}

DOZUVOZE_TEST_MAIN_REQUIRING(PopplerPeerTest, missing())
#include "tst_peer_poppler.moc"
