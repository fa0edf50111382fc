// Every real slide, alone and in the real slide libraries, as text and back:
// dozuvoze dump, then dozuvoze compose, gives the very bytes. Each real slide
// rewritten in the old format, in both byte orders, too: as a file, and added
// to a slide library, which stores it byte for byte (in one byte order a slide,
// taking turns, which keeps the tool runs fewer).

#include "DzLibraries.h"
#include "DzSlide.h"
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
    // Takes the tool arguments that name a slide and the bytes it must come back as. The first
    // step that fails ends the check with one message, and the test goes on to the next slide, so
    // one run reports every failing slide.
    auto check = [&](const QStringList& source, const QByteArray& bytes) {
        ++slides;
        // The library's own conversion comes first, in this process: when it already differs, the
        // two tool runs are spared.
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
        // Covers a failed run as well as differing bytes; in the second case the message may end
        // without any error text.
        if (run.exitCode != 0 || readFile(composed) != bytes)
            failures << source.join(' ') + ": compose: " + run.err.trimmed();
    };
    const QString oldPath = dir.filePath("old.sld");
    const QString oldLibrary = dir.filePath("old.slb");
    int oldEntries = 0;
    int oldFiles = 0;
    for (const QString& name : realData.entryList({"*.sld", "*.SLD"}, QDir::Files, QDir::Name)) {
        const QByteArray bytes = readFile(realData.filePath(name));
        check({realData.filePath(name)}, bytes);
        // What is not a slide, or is in the old format already, has been checked as it stands and
        // is not rewritten.
        if (!dz::decodeSlideHeader(bytes).isSlide || dz::decodeSlideHeader(bytes).oldFormat)
            continue;
        // The first rewritten slide goes into the library little-endian, the second big-endian,
        // the third little-endian again.
        const bool addedBigEndian = oldFiles++ % 2 == 1;
        for (bool bigEndian : {false, true}) {
            const QByteArray old = asOldFormat(bytes, bigEndian);
            const QString label = name + (bigEndian ? " (old format, big-endian)" : " (old format, little-endian)");
            QVERIFY(writeFile(oldPath, old));
            // The check names only old.sld, the same path for every slide. The messages added from
            // this index on get the label that tells which slide and byte order failed.
            const int before = failures.size();
            check({oldPath}, old);
            for (int i = before; i < failures.size(); ++i)
                failures[i].prepend(label + ": ");
            // Both byte orders are checked as files, but only the one whose turn it is goes on
            // into the library.
            if (bigEndian != addedBigEndian)
                continue;
            // The library grows over the whole loop, so each entry needs a name of its own: OLD1,
            // OLD2 and so on.
            const QString entry = QStringLiteral("OLD%1").arg(++oldEntries);
            const testsupport::ProgramRun add = testsupport::runTool({"add", "--create", oldLibrary, entry, oldPath});
            if (add.exitCode != 0) {
                failures << label + ": add: " + add.err.trimmed();
                continue;
            }
            const dz::LibraryDirectory directory = dz::readLibraryDirectory(oldLibrary);
            // The slide just added is expected as the last entry. The reference points into
            // directory, which must outlive it.
            const dz::LibraryEntry& stored = directory.entries.last();
            if (stored.name != entry || readFile(oldLibrary).mid(int(stored.dataOffset), int(stored.size)) != old) {
                failures << label + ": add did not store the slide byte for byte";
                continue;
            }
            const int beforeEntry = failures.size();
            check({oldLibrary, entry}, old);
            for (int i = beforeEntry; i < failures.size(); ++i)
                failures[i].prepend(label + ": ");
        }
    }
    for (const QString& name : realData.entryList({"*.slb", "*.SLB"}, QDir::Files, QDir::Name)) {
        const QString path = realData.filePath(name);
        const QByteArray library = readFile(path);
        const dz::LibraryDirectory directory = dz::readLibraryDirectory(path);
        QSet<QString> seen;
        for (const dz::LibraryEntry& entry : directory.entries) {
            // Only sound entries are cut out of the library and compared.
            if (!entry.isSound())
                continue;
            const QByteArray bytes = library.mid(int(entry.dataOffset), int(entry.size));
            // The tool finds the first of equal names, as every reader does.
            if (seen.contains(entry.name.toCaseFolded())) {
                // Asking the tool for this name would give the earlier entry's bytes, so a later
                // one of equal name goes through the library's conversion only. It still counts as
                // a slide.
                ++slides;
                if (dz::slideFromText(dz::slideToText(bytes)).bytes != bytes)
                    failures << name + ' ' + entry.name + ": the library's round trip differs";
                continue;
            }
            // Case-folded, so that names differing only in case count as equal.
            seen.insert(entry.name.toCaseFolded());
            check({path, entry.name}, bytes);
        }
    }
    qInfo("%d slides as text and back", slides);
    // An empty data folder must not pass as a success.
    QVERIFY(slides > 0);
    QVERIFY2(failures.isEmpty(), qPrintable(failures.join('\n')));
}

DOZUVOZE_TEST_MAIN_REQUIRING(RealDataSlideTextTest,
                             testsupport::firstMissing({testsupport::realDataMissing(), testsupport::toolMissing()}))
#include "tst_realdata_slidetext.moc"
