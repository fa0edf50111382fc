// The dozuvoze tool on slides made by other programs, read at run time from the
// real data folder. Without it, or without the tool, CTest reports this test as
// skipped.

#include "ProgramRun.h"
#include "TestRequirements.h"
#include "TestWriters.h"

#include <QDir>
#include <QImage>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

using testwriters::readFile;

namespace {

#ifdef DOZUVOZE_TOOL_PATH
const char* const kToolPath = DOZUVOZE_TOOL_PATH;
#else
const char* const kToolPath = nullptr;
#endif

testsupport::ProgramRun runTool(const QStringList& arguments)
{
    return testsupport::runProgram(QString::fromLocal8Bit(kToolPath), arguments);
}

QString missing()
{
    if (!kToolPath)
        return QStringLiteral("the dozuvoze tool is not built");
    return testsupport::realDataMissing();
}

} // namespace

class RealDataToolTest : public QObject
{
    Q_OBJECT
private slots:
    void infoCountsAndRenderSize();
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
        QCOMPARE(QImage(out).size(), QSize(dots.value(0).toInt() + 1, dots.value(1).toInt() + 1));
        ++checked;
    }
    QVERIFY(checked > 0);
}

DOZUVOZE_TEST_MAIN_REQUIRING(RealDataToolTest, missing())
#include "tst_realdata_tool.moc"
