// Slide libraries against the slides they hold and against libraries other tools made:
// create, find every slide in any letter case, draw it as its own file draws, and
// agree with real libraries and with sldtoppm.

#include "DoZuvoze.h"
#include "TestWriters.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QPixmap>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>
#include <cstring>

using namespace testwriters;

namespace {

QString realDataDir()
{
    return QStringLiteral(DOZUVOZE_REALDATA_DIR);
}

QImage drawn(SlideStruct* record)
{
    QPixmap pixmap(160, 120);
    pixmap.fill(Qt::white);
    CDoZuvoze::DrawSlideToQPixmap(pixmap, 0, 0, 159, 119, record);
    return pixmap.toImage();
}

QByteArray slideBytes(const SlideStruct& record)
{
    return QByteArray(reinterpret_cast<const char*>(record.header), kSlideHeaderSize)
        + QByteArray(reinterpret_cast<const char*>(record.data), record.dataSize);
}

QString mixedCase(const QString& name)
{
    QString mixed = name.toLower();
    for (int i = 0; i < mixed.size(); i += 2)
        mixed[i] = mixed.at(i).toUpper();
    return mixed;
}

} // namespace

class SlideLibInteropTest : public QObject
{
    Q_OBJECT
private slots:
    void init();

    void createdLibraryGivesBackEverySlide_data();
    void createdLibraryGivesBackEverySlide();
    void linesLibraryAgreesWithOtherTool();
    void realLibrariesListAndRead_data();
    void realLibrariesListAndRead();
    void sldtoppmReadsCreatedLibrary();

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
    const QList<QPair<QString, QByteArray>> slides{
        {"Frame.sld", SlideWriter(200, 150).colour(1).vector(0, 0, 200, 150).vector(0, 150, 200, 0).end().bytes()},
        {"big end.sld", SlideWriter(100, 100, true).colour(3).vector(10, 10, 90, 10).commonEndpoint(-40, 60).end().bytes()},
        {"filled.triangle.sld", SlideWriter(50, 50).colour(5).fill({{0, 0}, {50, 0}, {25, 50}}).end().bytes()},
        {"empty.sld", SlideWriter().end().bytes()},
    };
    QStringList paths;
    for (const auto& slide : slides) {
        const QString path = m_dir->filePath("in/" + slide.first);
        QDir().mkpath(QFileInfo(path).absolutePath());
        if (!writeFile(path, slide.second))
            qFatal("cannot write fixture");
        paths << path;
    }
    return paths;
}

void SlideLibInteropTest::createdLibraryGivesBackEverySlide_data()
{
    QTest::addColumn<bool>("realData");
    QTest::newRow("slides written here") << false;
    QTest::newRow("slides from other tools") << true;
}

void SlideLibInteropTest::createdLibraryGivesBackEverySlide()
{
    QFETCH(bool, realData);
    QStringList inputs;
    if (realData) {
        if (!QFileInfo::exists(realDataDir()))
            QSKIP("no real data");
        for (const QFileInfo& info : QDir(realDataDir()).entryInfoList({"*.sld"}, QDir::Files, QDir::Name))
            inputs << info.filePath();
        QVERIFY(!inputs.isEmpty());
    } else {
        inputs = syntheticSlides();
    }
    const QString library = m_dir->filePath("made.slb");
    QCOMPARE(CDoZuvoze::createSlideLibrary(inputs, library, nullptr), 1);

    for (const QString& input : inputs) {
        const QString name = QFileInfo(input).completeBaseName();
        SlideStruct original;
        std::memset(&original, 0, sizeof original);
        QCOMPARE(CDoZuvoze::OpenSlideFile(input, &original), 1);
        const QImage expected = drawn(&original);
        for (const QString& asked : {name.toUpper(), name.toLower(), mixedCase(name)}) {
            SlideStruct found;
            QVERIFY2(CDoZuvoze::KTLB_GetSLDandStruct(&found, library, asked) == 1, qPrintable(asked));
            QCOMPARE(slideBytes(found), slideBytes(original));
            QVERIFY2(drawn(&found) == expected, qPrintable(asked));
            CDoZuvoze::DestroySlideData(&found);
        }
        CDoZuvoze::DestroySlideData(&original);
    }
}

void SlideLibInteropTest::linesLibraryAgreesWithOtherTool()
{
    const QDir real(realDataDir());
    if (!real.exists("LINES.slb"))
        QSKIP("no real data");
    QStringList inputs;
    for (const char* name : {"D_REZ.sld", "D_CHAMF.sld", "D_OTV.sld", "D_OFF.sld", "R_OFF.sld"})
        inputs << real.filePath(name);
    const QString library = m_dir->filePath("LINES.slb");
    QCOMPARE(CDoZuvoze::createSlideLibrary(inputs, library, nullptr), 1);

    // Every byte agrees except the end entry's offset field, which no reader uses:
    // this library stores the start of the slide data there, the other tool zero.
    const QByteArray ours = readFile(library);
    const QByteArray theirs = readFile(real.filePath("LINES.slb"));
    const int endOffsetField = 32 + 36 * inputs.size() + 32;
    const int dataStart = endOffsetField + 4;
    QCOMPARE(ours.size(), theirs.size());
    QCOMPARE(ours.left(endOffsetField), theirs.left(endOffsetField));
    QCOMPARE(ours.mid(endOffsetField, 4), le32(uint32_t(dataStart)));
    QCOMPARE(theirs.mid(endOffsetField, 4), le32(0));
    QCOMPARE(ours.mid(dataStart), theirs.mid(dataStart));
}

void SlideLibInteropTest::realLibrariesListAndRead_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QStringList>("names");
    QTest::newRow("CIRCLES") << "CIRCLES.slb" << QStringList{"CL_S", "C_R"};
    QTest::newRow("LINES") << "LINES.slb" << QStringList{"D_REZ", "D_CHAMF", "D_OTV", "D_OFF", "R_OFF"};
    QTest::newRow("WELD") << "WELD.SLB" << QStringList{"WELD2", "WELD1"};
    QTest::newRow("WELDS") << "WELDS.SLB"
                           << QStringList{"BAWELD", "BWELD", "FILWELD", "FLBWELD", "FLCWELD", "FLEWELD", "FLVWELD",
                                          "JWELD", "PLWELD", "SQWELD", "SURWELD", "UWELD", "VWELD"};
    QTest::newRow("mylib") << "mylib.slb" << QStringList{"SLIDE1", "SLIDE2"};
}

void SlideLibInteropTest::realLibrariesListAndRead()
{
    QFETCH(QString, file);
    QFETCH(QStringList, names);
    const QString path = QDir(realDataDir()).filePath(file);
    if (!QFileInfo::exists(path))
        QSKIP("no real data");
    QCOMPARE(int(KTLB_GetLibraryType(CKtString(path))), 4);

    ImageList head;
    std::memset(&head, 0, sizeof head);
    const std::wstring wide = path.toStdWString();
    QCOMPARE(GetSlideLibList(wide.c_str(), &head), 1);
    QStringList listed;
    QList<qint64> lengths;
    const qint64 fileSize = QFileInfo(path).size();
    for (const ImageList* node = &head; node; node = node->next) {
        listed << QString::fromLatin1(node->name);
        lengths << (node->next ? qint64(node->next->offset) : fileSize) - qint64(node->offset);
    }
    DelEntryLibList(&head);
    QCOMPARE(listed, names);

    for (int i = 0; i < names.size(); ++i) {
        C_SLD sld;
        QVERIFY2(CDoZuvoze::KTLB_GetSLD(sld, path, names.at(i).toLower()) == 1, qPrintable(names.at(i)));
        QCOMPARE(qint64(sld.slide.dataSize) + kSlideHeaderSize, lengths.at(i));
    }
}

void SlideLibInteropTest::sldtoppmReadsCreatedLibrary()
{
    const QString sldtoppm = QStandardPaths::findExecutable(QStringLiteral("sldtoppm"));
    if (sldtoppm.isEmpty())
        QSKIP("sldtoppm is not installed");
    // The names are 5 to 15 characters long: sldtoppm's -lib lookup misses, now and
    // then, names of some other lengths (2, 3, 10, 11, 16, 17) in any library.
    const QStringList inputs = syntheticSlides();
    const QString library = m_dir->filePath("made.slb");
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

QTEST_MAIN(SlideLibInteropTest)
#include "tst_slidelib_interop.moc"
