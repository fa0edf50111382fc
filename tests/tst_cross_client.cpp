// One input, one answer: the library, the dozuvoze tool, the Qt image plugin, the
// manager's core and the Python module read, draw and refuse the same files
// alike: equal pixels, or the library's reason in the same words.

#include "EditCommands.h"
#include "Exporting.h"
#include "ManagerCore.h"
#include "PluginSupport.h"
#include "ProgramRun.h"
#include "TestWriters.h"

#include "DzLibraryChange.h"
#include "DzSlideDescription.h"
#include "DzSlideFromSvg.h"
#include "DzSlideLibraryChange.h"
#include "DzSlideValue.h"

#include <QImageReader>
#include <QPixmap>
#include <QTemporaryDir>
#include <QtTest>

using namespace testsupport;
using namespace testwriters;

namespace {

// The tool speaks the language this process speaks (LANGUAGE), as the library's
// and the manager's reasons here do.
ProgramRun runToolHere(const QStringList& arguments)
{
    return runTool(arguments, localeEnvironment(QString::fromLocal8Bit(qgetenv("LANGUAGE"))));
}

// What a client made of an input: a picture, or why not.
struct Answer
{
    QImage image;
    QString reason;
};

QByteArray planSlide()
{
    SlideWriter writer(60, 40);
    writer.colour(1).vector(0, 0, 60, 40).colour(3).fill({{5, 5}, {30, 5}, {30, 30}}).colour(5);
    writer.vector(0, 40, 60, 0).offsetVector(2, 2, -5, 3).commonEndpoint(10, -4).end();
    return writer.bytes();
}

QByteArray doorSlide()
{
    SlideWriter writer(30, 50);
    writer.colour(2).vector(5, 0, 5, 45).vector(5, 45, 25, 45).vector(25, 45, 25, 0).end();
    return writer.bytes();
}

// Wider than a picture may be at its own size (41 dots more than 32768).
QByteArray hugeSlide()
{
    SlideWriter writer(32808, 4000);
    writer.colour(1).vector(0, 0, 32808, 4000).end();
    return writer.bytes();
}

// Ends inside an offset vector: nothing may be drawn.
QByteArray cutSlide()
{
    SlideWriter writer(40, 30);
    writer.vector(0, 0, 40, 30).raw(QByteArray("\x05\xFB\x01", 3));
    return writer.bytes();
}

// An image library whose second entry claims more bytes than the file holds.
QByteArray damagedImageLibrary()
{
    QByteArray library = imageLibrary({entry("DOOR", doorSlide()), entry("PLAN", planSlide())});
    library.chop(10);
    return library;
}

// A slide library whose last entry starts past the end of the file.
QByteArray damagedSlideLibrary()
{
    QByteArray library = slideLibrary({entry("DOOR", doorSlide()), entry("PLAN", planSlide())});
    return library.left(library.size() - planSlide().size() - 4);
}

Answer libraryAnswer(const QString& path, const QString& name)
{
    dz::Slide slide;
    const dz::ReadStatus read = name.isEmpty()
        ? dz::Slide::readFile(path, &slide)
        : dz::Slide::readLibraryEntry(path, name, &slide, dz::EntryTypes::SlideOnly);
    if (read.code == dz::ReadCode::WrongType && read.entryType == dz::kEntryTypeBitmap) {
        QPixmap bitmap;
        const dz::ReadStatus bitmapRead = dz::loadBitmapEntry(path, name, &bitmap);
        return bitmapRead.ok() ? Answer{bitmap.toImage(), QString()} : Answer{QImage(), bitmapRead.reason};
    }
    if (read.code == dz::ReadCode::WrongType && read.entryType == dz::kEntryTypeMetafile)
        return {QImage(), dz::metafileEntryReason()};
    if (!read.ok())
        return {QImage(), read.reason};
    QSize size;
    const dz::OwnSizeStatus own = slide.ownSize(dz::SlideAspect::Header, &size);
    if (!own.ok())
        return {QImage(), own.reason};
    const QString refusal = slide.describe(dz::SlideAspect::Header).refusal;
    if (!refusal.isEmpty())
        return {QImage(), refusal};
    return {readableDrawing(slide.record(), size), QString()};
}

Answer toolAnswer(const QString& path, const QString& name, const QString& out)
{
    QStringList arguments{"render", path};
    if (!name.isEmpty())
        arguments << name;
    const ProgramRun run = runToolHere(arguments + QStringList{"-o", out});
    if (run.exitCode == 0)
        return {QImage(out), QString()};
    return {QImage(), run.err.trimmed()};
}

Answer pluginAnswer(const QString& path, int image)
{
    QImageReader reader(path);
    if (image > 0 && !reader.jumpToImage(image))
        return {QImage(), QStringLiteral("no image %1").arg(image)};
    const QImage read = reader.read();
    if (!read.isNull())
        return {read, QString()};
    return {QImage(), reader.text(QStringLiteral("Error"))};
}

// The Python module of this build, run by its interpreter: the slide drawn at its
// own size into out as RGBA bytes, a bitmap entry's bytes as stored, or the
// reason of the error it raised. A null answer with a reason when there is no
// module to run.
const char kPythonClient[] = R"(
import sys, dozuvoze
path, name, out = sys.argv[1:4]
try:
    if name:
        library = dozuvoze.Library(path)
        found = [e for e in library.entries() if e.name.lower() == name.lower()]
        if found and found[0].type == "bitmap":
            open(out, "wb").write(library.read_bytes(name))
            print("bitmap")
            sys.exit(0)
        slide = library.slide(name)
    else:
        slide = dozuvoze.Slide.read(path)
    image = slide.render()
    open(out, "wb").write(bytes(memoryview(image)))
    print(image.width, image.height)
except dozuvoze.Error as error:
    print(error.reason, file=sys.stderr)
    sys.exit(1)
)";

QString pythonMissing()
{
#if defined(DOZUVOZE_PYTHON) && defined(DOZUVOZE_PYTHON_PATH)
    return QString();
#else
    return QStringLiteral("the Python module is not built");
#endif
}

Answer pythonAnswer(const QString& path, const QString& name, const QString& out)
{
#if defined(DOZUVOZE_PYTHON) && defined(DOZUVOZE_PYTHON_PATH)
    QProcessEnvironment environment = localeEnvironment(QString::fromLocal8Bit(qgetenv("LANGUAGE")));
    environment.insert(QStringLiteral("PYTHONPATH"), QStringLiteral(DOZUVOZE_PYTHON_PATH));
    environment.insert(QStringLiteral("PYTHONDONTWRITEBYTECODE"), QStringLiteral("1"));
    const ProgramRun run = runProgram(QStringLiteral(DOZUVOZE_PYTHON),
                                      {QStringLiteral("-c"), QString::fromUtf8(kPythonClient), path, name, out},
                                      QString(), environment);
    if (run.exitCode != 0)
        return {QImage(), run.err.trimmed()};
    const QByteArray bytes = readFile(out);
    if (run.out.trimmed() == QLatin1String("bitmap"))
        return {QImage::fromData(bytes), QString()};
    const QStringList size = run.out.split(QLatin1Char(' '));
    const int width = size.value(0).toInt();
    const int height = size.value(1).toInt();
    if (width <= 0 || height <= 0 || bytes.size() != qint64(width) * height * 4)
        return {QImage(), QStringLiteral("no picture: ") + run.out};
    return {QImage(reinterpret_cast<const uchar*>(bytes.constData()), width, height, width * 4,
                   QImage::Format_RGBA8888)
                .copy(),
            QString()};
#else
    Q_UNUSED(path)
    Q_UNUSED(name)
    Q_UNUSED(out)
    return {QImage(), pythonMissing()};
#endif
}

// The module gives its reasons in English only: their words are compared where
// the test speaks English too.
bool speaksEnglish()
{
    const QString language = QString::fromLocal8Bit(qgetenv("LANGUAGE"));
    return language.isEmpty() || language.startsWith(QLatin1String("en"));
}

Answer managerAnswer(const QString& path, int row, const QString& out)
{
    const std::shared_ptr<const dzm::Document> document = dzm::Document::open(path);
    if (row >= document->entries.size())
        return {QImage(), document->problem};
    const QString problem = dzm::exportEntry(*document, row, out, dzm::DrawSettings());
    if (!problem.isEmpty())
        return {QImage(), problem};
    return {QImage(out), QString()};
}

} // namespace

class CrossClientTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void oneAnswer_data();
    void oneAnswer();
    void addedFileType_data();
    void addedFileType();
    void damageWarning_data();
    void damageWarning();
    void emptiedImageLibrary();
    void slideLibraryGivenForImages();

private:
    QString path(const QString& name) const { return m_dir.filePath(name); }
    QTemporaryDir m_dir;
};

void CrossClientTest::initTestCase()
{
    QVERIFY(m_dir.isValid());
    if (!toolMissing().isEmpty())
        QSKIP(qPrintable(toolMissing()));
    if (!pluginMissing().isEmpty())
        QSKIP(qPrintable(pluginMissing()));
    usePluginFromBuildTree();
    QVERIFY(dzm::installTranslations(QLocale()));
}

void CrossClientTest::oneAnswer_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("suffix");
    QTest::addColumn<QString>("name");     // the entry the library and the tool read, empty for a slide file
    QTest::addColumn<int>("pluginImage");  // -1: the plugin reads no image libraries, nor damaged entries
    QTest::addColumn<int>("managerRow");
    QTest::addColumn<bool>("drawn");

    const QByteArray oldPlan = asOldFormat(planSlide(), false);
    const QByteArray bitmap = bmpFile(QSize(7, 5), qRgb(200, 30, 90));
    QTest::newRow("old-format slide file") << oldPlan << "sld" << "" << 0 << 0 << true;
    QTest::newRow("old-format big-endian slide file") << asOldFormat(planSlide(), true) << "sld" << "" << 0 << 0 << true;
    QTest::newRow("old-format entry in a slide library")
        << slideLibrary({entry("DOOR", doorSlide()), entry("PLAN", oldPlan)}) << "slb" << "PLAN" << 1 << 1 << true;
    QTest::newRow("old-format entry in an image library")
        << imageLibrary({entry("DOOR", doorSlide()), entry("PLAN", oldPlan)}) << "lib" << "PLAN" << -1 << 1 << true;
    QTest::newRow("slide in an image library")
        << imageLibrary({entry("PIC", bitmap, 0), entry("DOOR", doorSlide())}) << "lib" << "DOOR" << -1 << 1 << true;
    QTest::newRow("bitmap entry")
        << imageLibrary({entry("DOOR", doorSlide()), entry("PIC", bitmap, 0)}) << "lib" << "PIC" << -1 << 1 << true;
    QTest::newRow("metafile entry")
        << imageLibrary({entry("DOOR", doorSlide()), entry("WMF", placeableMetafile(), 1)}) << "lib" << "WMF" << -1
        << 1 << false;
    // The lookups find names ignoring case: the first of the two.
    QTest::newRow("names differing only in case")
        << slideLibrary({entry("door", doorSlide()), entry("DOOR", planSlide())}) << "slb" << "DOOR" << 0 << 0 << true;
    // A slide the library paints from an SVG drawing, where it has its module.
    QByteArray painted;
    if (dz::slideFromSvg("<svg xmlns='http://www.w3.org/2000/svg' width='90' height='60'><circle cx='40' cy='30' "
                         "r='20' fill='#ff0000'/><text x='5' y='55'>Plan</text></svg>",
                         QSize(), &painted)
            .ok())
        QTest::newRow("slide painted from an SVG drawing") << painted << "sld" << "" << 0 << 0 << true;
    QTest::newRow("too large at its own size") << hugeSlide() << "sld" << "" << 0 << 0 << false;
    QTest::newRow("too large, in a slide library")
        << slideLibrary({entry("HUGE", hugeSlide())}) << "slb" << "HUGE" << 0 << 0 << false;
    QTest::newRow("cut-short slide") << cutSlide() << "sld" << "" << 0 << 0 << false;
    QTest::newRow("cut-short entry") << slideLibrary({entry("CUT", cutSlide())}) << "slb" << "CUT" << 0 << 0 << false;
    QTest::newRow("damaged image library entry") << damagedImageLibrary() << "lib" << "PLAN" << -1 << 1 << false;
    QTest::newRow("damaged slide library entry") << damagedSlideLibrary() << "slb" << "PLAN" << -1 << 1 << false;
}

void CrossClientTest::oneAnswer()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, suffix);
    QFETCH(QString, name);
    QFETCH(int, pluginImage);
    QFETCH(int, managerRow);
    QFETCH(bool, drawn);
    const QString input = path(QStringLiteral("input.") + suffix);
    QVERIFY(writeFile(input, bytes));

    const Answer library = libraryAnswer(input, name);
    QCOMPARE(!library.image.isNull(), drawn);
    QCOMPARE(library.reason.isEmpty(), drawn);
    QList<QPair<QString, Answer>> clients{{"tool", toolAnswer(input, name, path("tool.png"))},
                                          {"manager", managerAnswer(input, managerRow, path("manager.png"))}};
    if (pluginImage >= 0)
        clients.append({"plugin", pluginAnswer(input, pluginImage)});
    if (pythonMissing().isEmpty())
        clients.append({"python", pythonAnswer(input, name, path("python.rgba"))});
    // The module draws slides only: asked for a metafile entry's slide, it gives
    // the library's reason for that read.
    dz::Slide unused;
    const QString slideReason = name.isEmpty()
        ? library.reason
        : dz::Slide::readLibraryEntry(input, name, &unused, dz::EntryTypes::SlideOnly).reason;
    for (const auto& client : clients) {
        const Answer& answer = client.second;
        const bool python = client.first == "python";
        const QString expected = python && library.reason == dz::metafileEntryReason() ? slideReason : library.reason;
        if (drawn) {
            QVERIFY2(answer.reason.isEmpty(), qPrintable(client.first + ": " + answer.reason));
            QVERIFY2(samePixels(answer.image, library.image), qPrintable(client.first));
        } else {
            QVERIFY2(answer.image.isNull(), qPrintable(client.first));
            QVERIFY2(answer.reason.contains(expected) || (python && !speaksEnglish()),
                     qPrintable(client.first + ": " + answer.reason + "\nlibrary: " + expected));
        }
    }
    if (pluginImage >= 0 && !drawn) {
        // No size that would promise a picture the read then does not give.
        QImageReader reader(input);
        reader.jumpToImage(pluginImage);
        if (library.reason.contains(QLatin1String("own size")))
            QVERIFY(!reader.size().isValid());
    }
}

// A slide drawn though its data are cut short: the tool warns and the manager
// marks it, in the same words and at the same file offset (the old format's
// header is 3 bytes longer).
void CrossClientTest::damageWarning_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("recordCut");  // else one stray byte
    SlideWriter cut(40, 30);
    cut.vector(0, 0, 40, 30).raw(QByteArray("\x05\x00\x06\x00\x07", 5));  // a vector cut in its third field
    SlideWriter stray(40, 30);
    stray.vector(0, 0, 40, 30).raw(QByteArray("\x07", 1));
    QTest::newRow("last record cut") << cut.bytes() << true;
    QTest::newRow("old format, last record cut") << asOldFormat(cut.bytes(), false) << true;
    QTest::newRow("old format, a stray byte") << asOldFormat(stray.bytes(), false) << false;
}

void CrossClientTest::damageWarning()
{
    QFETCH(QByteArray, bytes);
    QFETCH(bool, recordCut);
    const QString input = path("damaged.sld");
    QVERIFY(writeFile(input, bytes));
    dz::Slide slide;
    QFile file(input);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QVERIFY(dz::Slide::read(&file, file.size(), &slide).ok());
    const dz::SlideDescription description = slide.describe();
    QCOMPARE(description.end.lastRecordCut, recordCut);
    QCOMPARE(description.end.strayTrailingByte, !recordCut);
    const QString warning = description.damage;
    QVERIFY2(warning.contains(QString::number(bytes.size())), qPrintable(warning));

    const ProgramRun run = runToolHere({"render", input, "-o", path("damaged.png")});
    QCOMPARE(run.exitCode, 0);
    QVERIFY2(run.err.contains(warning), qPrintable(run.err));
    const std::shared_ptr<const dzm::Document> document = dzm::Document::open(input);
    std::shared_ptr<dzm::LoadedSlide> loaded;
    QCOMPARE(document->loadSlide(0, &loaded), QString());
    QCOMPARE(loaded->warning, warning);
}

// What a file is added to an image library as: the manager tells it by content,
// and the tool's add of that type takes it (an old-format slide is a slide, though
// its 34-byte header is longer than a level-2 one).
void CrossClientTest::addedFileType_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("typeWord");
    QTest::newRow("slide") << planSlide() << 2 << "slide";
    QTest::newRow("old-format slide") << asOldFormat(planSlide(), false) << 2 << "slide";
    QTest::newRow("old-format big-endian slide") << asOldFormat(planSlide(), true) << 2 << "slide";
    QTest::newRow("bitmap") << bmpFile(QSize(3, 2), qRgb(9, 9, 9)) << 0 << "bitmap";
    QTest::newRow("metafile") << placeableMetafile() << 1 << "metafile";
}

void CrossClientTest::addedFileType()
{
    QFETCH(QByteArray, bytes);
    QFETCH(int, type);
    QFETCH(QString, typeWord);
    const QString source = path("source.bin");
    QVERIFY(writeFile(source, bytes));
    unsigned short told = 99;
    QString problem;
    QVERIFY2(dzm::entryTypeOfFile(source, &told, &problem), qPrintable(problem));
    QCOMPARE(int(told), type);
    const QString library = path("typed.lib");
    QVERIFY(writeFile(library, imageLibrary({entry("DOOR", doorSlide())})));
    const ProgramRun run = runToolHere({"add", library, "NEW", source, "--type", typeWord});
    QVERIFY2(run.exitCode == 0, qPrintable(run.err));
    const dz::LibraryDirectory directory = dz::readLibraryDirectory(library);
    QCOMPARE(directory.entries.size(), 2);
    QCOMPARE(int(directory.entries.last().type), type);
}

// Deleting the last entry of an image library, and adding to what that leaves:
// the library's change, the tool and the manager's commands make the same bytes.
void CrossClientTest::emptiedImageLibrary()
{
    const QByteArray one = imageLibrary({entry("ONLY", doorSlide())});
    const QString source = path("plan.sld");
    QVERIFY(writeFile(source, planSlide()));
    const QStringList clients{"library", "tool", "manager"};
    for (const QString& client : clients)
        QVERIFY(writeFile(path(client + ".lib"), one));

    QVERIFY(dz::deleteImageLibEntry(path("library.lib"), "ONLY").ok());
    QCOMPARE(runToolHere({"delete", path("tool.lib"), "ONLY"}).exitCode, 0);
    {
        dzm::DeleteEntryCommand remove(dzm::LibraryType::Image, path("manager.lib"), "ONLY", nullptr, nullptr);
        QString why;
        QVERIFY(remove.saved());
        QVERIFY2(remove.apply(&why), qPrintable(why));
    }
    for (const QString& client : clients)
        QCOMPARE(readFile(path(client + ".lib")), imageLibrary({}));

    // Read, it has no entries, in the library's words.
    const QString noEntries = dz::imageLibraryReason(dz::readLibraryDirectory(path("library.lib")));
    QVERIFY(!noEntries.isEmpty());
    const Answer library = libraryAnswer(path("library.lib"), "ONLY");
    QVERIFY2(library.reason.contains(noEntries), qPrintable(library.reason));
    QVERIFY(toolAnswer(path("tool.lib"), "ONLY", path("x.png")).reason.contains(library.reason));
    QVERIFY(dzm::Document::open(path("manager.lib"))->problem.contains(noEntries));

    QVERIFY(dz::addImageLibEntry(path("library.lib"), "PLAN", source, 2, dz::TakenNames::IgnoringCase).ok());
    QCOMPARE(runToolHere({"add", path("tool.lib"), "PLAN", source, "--type", "slide"}).exitCode, 0);
    {
        dzm::AddEntryCommand add(dzm::LibraryType::Image, path("manager.lib"), "PLAN", source, 2, nullptr, nullptr);
        QString why;
        QVERIFY2(add.apply(&why), qPrintable(why));
    }
    for (const QString& client : clients)
        QCOMPARE(readFile(path(client + ".lib")), imageLibrary({entry("PLAN", planSlide())}));
}

// A bitmap added to a slide library is refused alike by the library, the tool and
// the manager: a slide library holds slides only.
void CrossClientTest::slideLibraryGivenForImages()
{
    const QByteArray library = slideLibrary({entry("DOOR", doorSlide())});
    const QString bitmap = path("pic.bmp");
    QVERIFY(writeFile(bitmap, bmpFile(QSize(4, 4), qRgb(0, 0, 255))));
    QVERIFY(writeFile(path("library.slb"), library));
    QVERIFY(writeFile(path("tool.slb"), library));
    QVERIFY(writeFile(path("manager.slb"), library));

    const dz::ChangeStatus refused = dz::addSlideLibraryEntry(path("library.slb"), "PIC", bitmap);
    QVERIFY(!refused.ok());
    QVERIFY(!refused.reason.isEmpty());
    const ProgramRun run = runToolHere({"add", path("tool.slb"), "PIC", bitmap});
    QVERIFY(run.exitCode != 0);
    QVERIFY2(run.err.contains(refused.reason), qPrintable(run.err + "\nlibrary: " + refused.reason));
    dzm::AddEntryCommand add(dzm::LibraryType::Slide, path("manager.slb"), "PIC", bitmap, 2, nullptr, nullptr);
    QString why;
    QVERIFY(!add.apply(&why));
    QVERIFY2(why.contains(refused.reason), qPrintable(why + "\nlibrary: " + refused.reason));
    for (const QString& client : QStringList{"library", "tool", "manager"})
        QCOMPARE(readFile(path(client + ".slb")), library);
}

QTEST_MAIN(CrossClientTest)
#include "tst_cross_client.moc"
