// Writing a slide library into a device from inputs already read (DzSlideLibraryWriter.h):
// the same file as CDoZuvoze::createSlideLibrary writes, the refusals before a byte is
// written, and the input or errno at fault when writing stops.

#include "DoZuvoze.h"
#include "TestWriters.h"

#include <QBuffer>
#include <QFile>
#include <QTemporaryDir>
#include <QTextCodec>
#include <QtTest>

#include <cerrno>
#include <cstring>
#include <memory>
#include <vector>

using namespace testwriters;
using Failure = dz::SlideLibraryWriteStatus::Failure;

// Lets QVariant carry a Failure, which addColumn<Failure> and QFETCH need in the refusal test. The
// macro has to stand at global scope, outside the unnamed namespace below.
Q_DECLARE_METATYPE(Failure)

namespace {

// Shared by recordProgress and the tests. init() empties it before each run, and a test that makes
// two libraries must empty it in between, or the second list holds both runs.
QStringList g_messages;

// Progress callback that appends "code:text", so code 3 with text "x" becomes "3:x". The user
// pointer goes unused because the list is a global.
int recordProgress(int code, QString text, void*)
{
    g_messages << QString::number(code) + QLatin1Char(':') + text;
    return 0;
}

// Each input of a list handed over by path, as bytes read, or as an open device.
enum class Handing { Path, Held, Device };

} // namespace

// Each test builds SlideLibraryInput values and gives them to checkSlideLibraryInputs,
// writeSlideLibrary or both, with a QBuffer or a device as the library. The status is then
// compared field by field: code, the index of the input at fault (-1 for none), the other input of
// a clash, errno and reason. QtTest calls init() before each test and each data row, so no row
// sees another's files or messages.
class SlideLibWriterTest : public QObject
{
    Q_OBJECT
private slots:
    // The name limit counts bytes, and the rows with accented letters expect two bytes for each.
    // Fixing the locale codec keeps those counts the same whatever locale the machine runs in.
    void initTestCase() { QTextCodec::setCodecForLocale(QTextCodec::codecForName("UTF-8")); }
    void init();

    void writesWhatCreationWrites_data();
    void writesWhatCreationWrites();
    void refusedBeforeAnythingIsWritten_data();
    void refusedBeforeAnythingIsWritten();
    void stopsAtTheInputAtFault();
    void givenNameIsStoredAsGiven();
    void namesTheErrnoOfAFailedWrite();

private:
    // Makes a fixture in the current temporary directory and returns its full path. It ends the
    // program on failure, since QVERIFY expands to a bare return and cannot be used in a function
    // that returns a value.
    QString write(const QString& name, const QByteArray& bytes)
    {
        const QString full = m_dir->filePath(name);
        if (!writeFile(full, bytes))
            qFatal("cannot write fixture %s", qPrintable(full));
        return full;
    }
    // Owned here and replaced by init(). Deleting a QTemporaryDir removes its files, so a path
    // from write() is good only within the same test row.
    QScopedPointer<QTemporaryDir> m_dir;
};

void SlideLibWriterTest::init()
{
    m_dir.reset(new QTemporaryDir);
    QVERIFY(m_dir->isValid());
    g_messages.clear();
}

void SlideLibWriterTest::writesWhatCreationWrites_data()
{
    // Plain ints go through QVariant in a QVector without declaring a metatype for Handing.
    QTest::addColumn<QVector<int>>("handing"); // one Handing per input
    QTest::newRow("paths") << QVector<int>{int(Handing::Path), int(Handing::Path), int(Handing::Path)};
    QTest::newRow("bytes read") << QVector<int>{int(Handing::Held), int(Handing::Held), int(Handing::Held)};
    QTest::newRow("open devices") << QVector<int>{int(Handing::Device), int(Handing::Device), int(Handing::Device)};
    // Gives Door.left.sld as an open device, window.sld as bytes and empty.sld by path, so one run
    // has to switch between the three ways.
    QTest::newRow("mixed") << QVector<int>{int(Handing::Device), int(Handing::Held), int(Handing::Path)};
}

void SlideLibWriterTest::writesWhatCreationWrites()
{
    QFETCH(QVector<int>, handing);
    // The names and contents cover a second dot with mixed letter case, a slide made with other
    // writer settings, and a file of zero bytes.
    const QStringList paths = {write("Door.left.sld", SlideWriter(99, 99).vector(0, 0, 99, 99).end().bytes()),
                               write("window.sld", SlideWriter(10, 20, true).commonEndpoint(3, 4).end().bytes()),
                               write("empty.sld", QByteArray())};
    // The reference run: its file and its messages are what the second writer has to reproduce.
    QVERIFY(CDoZuvoze::createSlideLibrary(paths, m_dir->filePath("made.slb"), recordProgress));
    const QByteArray expected = readFile(m_dir->filePath("made.slb"));
    const QStringList expectedMessages = g_messages;
    // Without this the messages of the reference run would stay in front of those compared below.
    g_messages.clear();

    QVector<dz::SlideLibraryInput> inputs;
    // Owns the open files, as an input holds only a raw pointer. When the vector grows it moves
    // the unique_ptrs, not the QFiles, so the pointers already handed over stay valid until the
    // library is written.
    std::vector<std::unique_ptr<QFile>> devices;
    for (int i = 0; i < paths.size(); ++i) {
        dz::SlideLibraryInput input;
        input.path = paths.at(i);
        // The size is stated for all three ways of handing over. An input with neither held nor
        // device set is the Path case.
        input.size = QFileInfo(paths.at(i)).size();
        if (handing.at(i) == int(Handing::Held)) {
            input.held = true;
            input.content = readFile(paths.at(i));
        } else if (handing.at(i) == int(Handing::Device)) {
            devices.push_back(std::make_unique<QFile>(paths.at(i)));
            QVERIFY(devices.back()->open(QIODevice::ReadOnly));
            input.device = devices.back().get();
        }
        inputs << input;
    }
    QBuffer library;
    QVERIFY(library.open(QIODevice::WriteOnly));
    const dz::SlideLibraryWriteStatus result = dz::writeSlideLibrary(inputs, &library, recordProgress);
    QVERIFY(result.ok());
    QCOMPARE(result.librarySize, qint64(expected.size()));
    QCOMPARE(library.data(), expected);
    QCOMPARE(g_messages, expectedMessages);
    // The check alone must foretell the size that the writer reported and really wrote.
    QCOMPARE(dz::checkSlideLibraryInputs(inputs).librarySize, qint64(expected.size()));
}

void SlideLibWriterTest::givenNameIsStoredAsGiven()
{
    // A name given with the input stands in place of the file's: as given, letter
    // case kept, in the header-and-directory bytes every slide library writer makes.
    const QByteArray slide = SlideWriter(99, 99).vector(0, 0, 99, 99).end().bytes();
    dz::SlideLibraryInput input;
    input.path = write("x.sld", slide);
    input.size = slide.size();
    // Taken from the file, the name would come from x.sld and be put in upper case, as the refusal
    // rows show with DOOR for door.SLD. Given here, it must stay "Door".
    input.name = "Door";
    QBuffer library;
    QVERIFY(library.open(QIODevice::WriteOnly));
    const dz::SlideLibraryWriteStatus result = dz::writeSlideLibrary({input}, &library);
    QVERIFY2(result.ok(), qPrintable(result.reason));
    QCOMPARE(library.data(), slideLibrary({{"Door", slide}}));
    // A given name falls under the same limit as one from a file: 32 bytes is one over the 31
    // allowed.
    input.name = QByteArray(32, 'N');
    QCOMPARE(dz::checkSlideLibraryInputs({input}).code, Failure::NameTooLong);
}

void SlideLibWriterTest::refusedBeforeAnythingIsWritten_data()
{
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<qint64>("eachSize"); // claimed, for inputs handed by a path that is never opened
    QTest::addColumn<Failure>("failure");
    QTest::addColumn<int>("input");
    QTest::addColumn<int>("otherInput");
    QTest::addColumn<QString>("reason"); // "@" stands for the working directory
    // The suffix does not count towards the limit: these give slide names of 31 and 32 bytes.
    const QString name31 = QString(31, 'N') + ".sld";
    const QString name32 = QString(32, 'N') + ".sld";
    // With no inputs there is none to blame, so both indexes are -1.
    QTest::newRow("no inputs") << QStringList{} << qint64(10) << Failure::NoInputs << -1 << -1
                               << "no slides given; a slide library holds one or more";
    QTest::newRow("an empty name") << QStringList{"door.sld", ".sld"} << qint64(10) << Failure::EmptyName << 1 << -1
                                   << "its file name gives an empty slide name";
    QTest::newRow("a name of 31 bytes") << QStringList{name31} << qint64(10) << Failure::None << -1 << -1 << "";
    QTest::newRow("a name of 32 bytes") << QStringList{"door.sld", name32} << qint64(10) << Failure::NameTooLong << 1
                                        << -1
                                        << "gives the slide name " + QString(32, 'N')
                                               + " of 32 bytes; a slide name has at most 31 bytes";
    // Fifteen letters of two bytes and one N make 30 + 1 = 31 bytes, the longest name taken.
    QTest::newRow("a name of 31 bytes in UTF-8") << QStringList{QString(15, QChar(0xE9)) + "N.sld"} << qint64(10)
                                                 << Failure::None << -1 << -1 << "";
    // Only 16 characters, but 16 x 2 = 32 bytes. The reason shows the name in upper case, so
    // U+00E9 comes back as U+00C9.
    QTest::newRow("a name of 32 bytes in UTF-8") << QStringList{QString(16, QChar(0xE9)) + ".sld"} << qint64(10)
                                                 << Failure::NameTooLong << 0 << -1
                                                 << "gives the slide name " + QString(16, QChar(0xC9))
                                                        + " of 32 bytes; a slide name has at most 31 bytes";
    // The directory and the case of the suffix play no part in the name. Input 2 is blamed and
    // input 0 is named as the one it clashes with.
    QTest::newRow("one name twice, in other letter case")
        << QStringList{"Door.sld", "window.sld", "other/door.SLD"} << qint64(10) << Failure::DuplicateName << 2 << 0
        << "gives the slide name DOOR, as @/nowhere/Door.sld does already";
    // Each slide claims 2 GiB. The first fits, and the second brings the sum to 4 GiB, so input 1
    // is blamed.
    QTest::newRow("4 GiB in all") << QStringList{"a.sld", "b.sld"} << (qint64(1) << 31) << Failure::TooLarge << 1 << -1
                                  << "the slides add up to 4 GiB or more, too much for a slide library";
    // Every name is looked at before the sizes.
    QTest::newRow("4 GiB before a name given twice")
        << QStringList{"a.sld", "b.sld", "A.sld"} << (qint64(1) << 31) << Failure::DuplicateName << 2 << 0
        << "gives the slide name A, as @/nowhere/a.sld does already";
}

void SlideLibWriterTest::refusedBeforeAnythingIsWritten()
{
    QFETCH(QStringList, names);
    QFETCH(qint64, eachSize);
    QFETCH(Failure, failure);
    QFETCH(int, input);
    QFETCH(int, otherInput);
    QFETCH(QString, reason);
    QVector<dz::SlideLibraryInput> inputs;
    for (const QString& name : names) {
        dz::SlideLibraryInput in;
        // The directory "nowhere" is not created, so a writer that tried to open an input before
        // checking them all would report a different failure.
        in.path = m_dir->filePath("nowhere/" + name);
        in.size = eachSize;
        inputs << in;
    }
    const dz::SlideLibraryWriteStatus checked = dz::checkSlideLibraryInputs(inputs);
    QCOMPARE(checked.code, failure);
    // replace() changes reason in place, so the comparison after writeSlideLibrary below also uses
    // the text with the directory filled in.
    QCOMPARE(checked.reason, reason.replace('@', m_dir->path()));
    // Accepted rows end here: their files do not exist, so writing them could not succeed.
    if (failure == Failure::None)
        return;
    QCOMPARE(checked.input, input);
    QCOMPARE(checked.otherInput, otherInput);
    QCOMPARE(checked.systemError, 0);
    QBuffer library;
    QVERIFY(library.open(QIODevice::WriteOnly));
    // The writer has to make the same refusal by itself, leaving the buffer empty and the progress
    // callback uncalled.
    const dz::SlideLibraryWriteStatus written = dz::writeSlideLibrary(inputs, &library, recordProgress);
    QCOMPARE(written.code, failure);
    QCOMPARE(written.reason, reason);
    QCOMPARE(library.data(), QByteArray());
    QVERIFY(g_messages.isEmpty());
}

// An input that is gone, one that shrank and one that grew stop the run, naming it.
void SlideLibWriterTest::stopsAtTheInputAtFault()
{
    const QByteArray door = SlideWriter(10, 10).vector(1, 2, 3, 4).end().bytes();
    const QString doorPath = write("door.sld", door);
    struct Case
    {
        QString path;
        qint64 size;
        Failure failure;
        int systemError;
        QString reason;
    };
    const QString changed = QStringLiteral("changed while the library was being written; nothing was written");
    // The last two claim one byte more and one byte less than door.sld holds, which to the writer
    // looks like a file that shrank or grew after it was measured.
    const QList<Case> cases = {
        {m_dir->filePath("gone.sld"), 40, Failure::OpenInput, ENOENT, "no such file"},
        {m_dir->path(), 40, Failure::OpenInput, EISDIR, "is a directory"},
        {doorPath, door.size() + 1, Failure::InputChanged, 0, changed},
        {doorPath, door.size() - 1, Failure::InputChanged, 0, changed},
    };
    for (const Case& c : cases) {
        // A good input in front, so that index 1 has to be worked out. Its window.sld is never
        // created, which shows that held content is used without opening the path.
        dz::SlideLibraryInput first;
        first.path = m_dir->filePath("window.sld");
        first.size = door.size();
        first.held = true;
        first.content = door;
        dz::SlideLibraryInput second;
        second.path = c.path;
        second.size = c.size;
        QBuffer library;
        QVERIFY(library.open(QIODevice::WriteOnly));
        const dz::SlideLibraryWriteStatus result = dz::writeSlideLibrary({first, second}, &library);
        QVERIFY2(result.code == c.failure, qPrintable(QStringLiteral("%1: failure %2").arg(c.path).arg(int(result.code))));
        QCOMPARE(result.input, 1);
        QCOMPARE(result.systemError, c.systemError);
        QCOMPARE(result.reason, c.reason);
    }
}

void SlideLibWriterTest::namesTheErrnoOfAFailedWrite()
{
    QFile full(QStringLiteral("/dev/full"));
    // Writing to /dev/full fails with ENOSPC. Unbuffered matters: otherwise QFile could take the
    // bytes into its own buffer and the error would show only at a later flush.
    if (!full.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        QSKIP("no /dev/full");
    dz::SlideLibraryInput input;
    input.path = QStringLiteral("door.sld");
    input.content = SlideWriter(10, 10).end().bytes();
    input.size = input.content.size();
    input.held = true;
    const dz::SlideLibraryWriteStatus result = dz::writeSlideLibrary({input}, &full);
    QCOMPARE(result.code, Failure::WriteLibrary);
    QCOMPARE(result.systemError, ENOSPC);
    QCOMPARE(result.reason, "cannot write: " + QString::fromLocal8Bit(std::strerror(ENOSPC)));
    // The library failed here, not a slide, so no input is blamed.
    QCOMPARE(result.input, -1);
}

// The tests need no window system, so the program runs on a QCoreApplication.
QTEST_GUILESS_MAIN(SlideLibWriterTest)
#include "tst_slidelib_writer.moc"
