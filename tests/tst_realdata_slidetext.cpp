// Every real slide, alone and in the real slide libraries, as text and back:
// dozuvoze dump, then dozuvoze compose, gives the very bytes.

#include "DzLibraries.h"
#include "DzSlideText.h"
#include "ProgramRun.h"
#include "TestRequirements.h"
#include "TestWriters.h"

#include <QDir>
#include <QSet>
#include <QTemporaryDir>
#include <QtTest>

using namespace testwriters;

class RealDataSlideTextTest : public QObject
{
    Q_OBJECT
private slots:
    void everySlideComesBack();
};

void RealDataSlideTextTest::everySlideComesBack()
{
    const QDir realData(testsupport::realDataDir());
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString text = dir.filePath("slide.txt");
    const QString composed = dir.filePath("slide.sld");
    int slides = 0;
    QStringList failures;
    auto check = [&](const QStringList& source, const QByteArray& bytes) {
        ++slides;
        if (dz::slideFromText(dz::slideToText(bytes)).bytes != bytes) {
            failures << source.join(' ') + ": the library's round trip differs";
            return;
        }
        testsupport::ProgramRun run = testsupport::runTool(QStringList{"dump"} + source + QStringList{"-o", text});
        if (run.exitCode != 0) {
            failures << source.join(' ') + ": dump: " + run.err.trimmed();
            return;
        }
        run = testsupport::runTool({"compose", text, "-o", composed});
        if (run.exitCode != 0 || readFile(composed) != bytes)
            failures << source.join(' ') + ": compose: " + run.err.trimmed();
    };
    for (const QString& name : realData.entryList({"*.sld", "*.SLD"}, QDir::Files, QDir::Name))
        check({realData.filePath(name)}, readFile(realData.filePath(name)));
    for (const QString& name : realData.entryList({"*.slb", "*.SLB"}, QDir::Files, QDir::Name)) {
        const QString path = realData.filePath(name);
        const QByteArray library = readFile(path);
        const dz::LibraryDirectory directory = dz::readLibraryDirectory(path);
        QSet<QString> seen;
        for (const dz::LibraryEntry& entry : directory.entries) {
            if (!entry.isSound())
                continue;
            const QByteArray bytes = library.mid(int(entry.dataOffset), int(entry.size));
            // The tool finds the first of equal names, as every reader does.
            if (seen.contains(entry.name.toCaseFolded())) {
                ++slides;
                if (dz::slideFromText(dz::slideToText(bytes)).bytes != bytes)
                    failures << name + ' ' + entry.name + ": the library's round trip differs";
                continue;
            }
            seen.insert(entry.name.toCaseFolded());
            check({path, entry.name}, bytes);
        }
    }
    qInfo("%d slides as text and back", slides);
    QVERIFY(slides > 0);
    QVERIFY2(failures.isEmpty(), qPrintable(failures.join('\n')));
}

DOZUVOZE_TEST_MAIN_REQUIRING(RealDataSlideTextTest,
                             testsupport::firstMissing({testsupport::realDataMissing(), testsupport::toolMissing()}))
#include "tst_realdata_slidetext.moc"
