// netpbm's sldtoppm reads the slide libraries this library creates: it lists them
// and draws every slide. Without sldtoppm CTest reports this test as skipped.

#include "DoZuvoze.h"
#include "TestRequirements.h"
#include "TestWriters.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

using namespace testwriters;

class SldtoppmTest : public QObject
{
    Q_OBJECT
private slots:
    void readsCreatedLibrary();
};

void SldtoppmTest::readsCreatedLibrary()
{
    const QString sldtoppm = QStandardPaths::findExecutable(QStringLiteral("sldtoppm"));
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // The names are 5 to 15 characters long: sldtoppm's -lib lookup misses, now and
    // then, names of some other lengths (2, 3, 10, 11, 16, 17) in any library.
    QStringList inputs;
    for (const auto& slide : sampleSlideFiles()) {
        inputs << dir.filePath(slide.first);
        QVERIFY(writeFile(inputs.last(), slide.second));
    }
    const QString library = dir.filePath("made.slb");
    QCOMPARE(CDoZuvoze::createSlideLibrary(inputs, library, nullptr), 1);

    QProcess directory;
    directory.start(sldtoppm, {"-dir", library});
    QVERIFY(directory.waitForFinished(30000));
    QCOMPARE(directory.exitCode(), 0);
    QStringList listed;
    // It lists on its error output, one "sldtoppm:   NAME" line per slide.
    const QRegularExpression nameLine(QStringLiteral("^sldtoppm:   (.+)$"), QRegularExpression::MultilineOption);
    auto matches = nameLine.globalMatch(QString::fromLocal8Bit(directory.readAllStandardError()));
    while (matches.hasNext())
        listed << matches.next().captured(1).trimmed();
    QStringList expected;
    for (const QString& input : inputs)
        expected << QFileInfo(input).completeBaseName().toUpper();
    QCOMPARE(listed, expected);

    for (const QString& name : expected) {
        QProcess render;
        render.setStandardOutputFile(QProcess::nullDevice());
        render.start(sldtoppm, {"-lib", name, library});
        QVERIFY(render.waitForFinished(30000));
        QVERIFY2(render.exitStatus() == QProcess::NormalExit && render.exitCode() == 0, qPrintable(name));
    }
}

DOZUVOZE_TEST_MAIN_REQUIRING(SldtoppmTest, testsupport::programMissing(QStringLiteral("sldtoppm")))
#include "tst_peer_sldtoppm.moc"
