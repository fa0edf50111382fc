#include "DoZuvoze.h"
#include "TestRequirements.h"
#include "TestWriters.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QPixmap>
#include <QTemporaryDir>
#include <QtTest>

#include <algorithm>
#include <cstring>
#include <vector>

// Slides and slide libraries made by other programs, read at run time from the
// real data folder (testsupport::realDataDir()). Without it CTest reports this
// test as skipped.

using testwriters::NamedBytes;
using testwriters::imageLibrary;
using testwriters::le32;
using testwriters::mixedCase;
using testwriters::readFile;
using testwriters::slideFileBytes;
using testwriters::writeFile;

namespace {

const QColor kBackground(128, 128, 128); // no slide colour equals it

uint16_t headerWord(const SlideStruct& slide, int offset)
{
    return uint16_t(slide.header[offset] | (slide.header[offset + 1] << 8));
}

bool drewSomething(const QImage& image)
{
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) != kBackground.rgb())
                return true;
    return false;
}

// The same slide as a big-endian writer would have stored it: every 16-bit field of
// the header and of the records has its bytes exchanged, single bytes stay.
QByteArray bigEndianForm(const QByteArray& littleEndian)
{
    std::vector<char> b(littleEndian.begin(), littleEndian.end());
    const int size = int(b.size());
    if (size < kSlideHeaderSize)
        return littleEndian;
    auto swapPair = [&b](int offset) { std::swap(b[size_t(offset)], b[size_t(offset) + 1]); };
    for (int offset : {19, 21, 27, 29})
        swapPair(offset);
    std::reverse(b.begin() + 23, b.begin() + 27);
    int p = kSlideHeaderSize;
    while (p + 1 < size) {
        const unsigned kind = uchar(b[size_t(p) + 1]);
        swapPair(p);
        int words = 0, bytes = 0;
        if (kind <= 127)
            words = 3;
        else if (kind == 251)
            bytes = 3;
        else if (kind == 253)
            words = 2;
        else if (kind == 254)
            bytes = 1;
        for (int w = 0; w < words && p + 2 + 2 * w + 1 < size; ++w)
            swapPair(p + 2 + 2 * w);
        p += 2 + 2 * words + bytes;
        if (kind == 252)
            break;
    }
    return QByteArray(b.data(), size);
}

} // namespace

class RealDataTest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();

    void readsAndDraws_data();
    void readsAndDraws();
    void readableDrawingsLightTheSamePixelsOnBlackAndWhite_data();
    void readableDrawingsLightTheSamePixelsOnBlackAndWhite();

    void createdLibraryGivesBackEverySlide();
    void linesLibraryAgreesWithOtherTool();
    void realLibrariesListAndRead_data();
    void realLibrariesListAndRead();

    void slidesThroughImageLibrary();

private:
    QStringList slideFiles() const;
    QDir m_dir;
    QScopedPointer<QTemporaryDir> m_work;
};

void RealDataTest::initTestCase()
{
    m_dir = QDir(testsupport::realDataDir());
    QVERIFY2(!slideFiles().isEmpty(), qPrintable(m_dir.absolutePath()));
}

void RealDataTest::init()
{
    m_work.reset(new QTemporaryDir);
    QVERIFY(m_work->isValid());
}

QStringList RealDataTest::slideFiles() const
{
    return m_dir.entryList({"*.sld", "*.SLD"}, QDir::Files, QDir::Name);
}

void RealDataTest::readsAndDraws_data()
{
    QTest::addColumn<QString>("path");
    for (const QString& name : slideFiles())
        QTest::newRow(qPrintable(name)) << m_dir.filePath(name);
}

void RealDataTest::readsAndDraws()
{
    QFETCH(QString, path);

    C_SLD sld;
    QCOMPARE(sld.OpenSLD(path), 1);
    QCOMPARE(qint64(sld.slide.dataSize), QFileInfo(path).size() - kSlideHeaderSize);
    // A header and an end record only: the one empty slide among them.
    const bool empty = sld.slide.dataSize == 2;

    const QSize ownSize(headerWord(sld.slide, 19) + 1, headerWord(sld.slide, 21) + 1);
    QPixmap full(ownSize);
    full.fill(kBackground);
    QCOMPARE(sld.DrawSLD(full, 0, 0, ownSize.width(), ownSize.height(), 0), 1);
    QCOMPARE(drewSomething(full.toImage()), !empty);

    QPixmap thumbnail(128, 96);
    thumbnail.fill(kBackground);
    QCOMPARE(CDoZuvoze::DrawSlideToQPixmap(thumbnail, 0, 0, 128, 96, &sld.slide), 1);
    QCOMPARE(drewSomething(thumbnail.toImage()), !empty);

    // The same slide in the other byte order draws the same pixels.
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray swapped = bigEndianForm(file.readAll());
    testwriters::SlideOnBytes bigOnBytes(swapped);
    SlideStruct& big = bigOnBytes.record;
    QCOMPARE(headerWord(big, kSlideTestNumberOffset), uint16_t(0x3412));
    QPixmap bigThumbnail(128, 96);
    bigThumbnail.fill(kBackground);
    QCOMPARE(CDoZuvoze::DrawSlideToQPixmap(bigThumbnail, 0, 0, 128, 96, &big), 1);
    QCOMPARE(bigThumbnail.toImage(), thumbnail.toImage());
}

// A library made here from every real slide gives each one back, byte for byte,
// whatever the letter case of the name asked for.
void RealDataTest::createdLibraryGivesBackEverySlide()
{
    QStringList inputs;
    for (const QString& name : slideFiles())
        inputs << m_dir.filePath(name);
    const QString library = m_work->filePath("made.slb");
    QCOMPARE(CDoZuvoze::createSlideLibrary(inputs, library, nullptr), 1);

    for (const QString& input : inputs) {
        const QString name = QFileInfo(input).completeBaseName();
        SlideStruct original;
        std::memset(&original, 0, sizeof original);
        QCOMPARE(CDoZuvoze::OpenSlideFile(input, &original), 1);
        for (const QString& asked : {name.toUpper(), name.toLower(), mixedCase(name)}) {
            SlideStruct found;
            QVERIFY2(CDoZuvoze::KTLB_GetSLDandStruct(&found, library, asked) == 1, qPrintable(asked));
            const bool same = slideFileBytes(found) == slideFileBytes(original);
            CDoZuvoze::DestroySlideData(&found);
            QVERIFY2(same, qPrintable(asked));
        }
        CDoZuvoze::DestroySlideData(&original);
    }
}

void RealDataTest::linesLibraryAgreesWithOtherTool()
{
    QVERIFY(m_dir.exists("LINES.slb"));
    QStringList inputs;
    for (const char* name : {"D_REZ.sld", "D_CHAMF.sld", "D_OTV.sld", "D_OFF.sld", "R_OFF.sld"})
        inputs << m_dir.filePath(name);
    const QString library = m_work->filePath("LINES.slb");
    QCOMPARE(CDoZuvoze::createSlideLibrary(inputs, library, nullptr), 1);

    // Every byte agrees except the end entry's offset field, which no reader uses:
    // this library stores the start of the slide data there, the other tool zero.
    const QByteArray ours = readFile(library);
    const QByteArray theirs = readFile(m_dir.filePath("LINES.slb"));
    const int endOffsetField = 32 + 36 * inputs.size() + 32;
    const int dataStart = endOffsetField + 4;
    QCOMPARE(ours.size(), theirs.size());
    QCOMPARE(ours.left(endOffsetField), theirs.left(endOffsetField));
    QCOMPARE(ours.mid(endOffsetField, 4), le32(uint32_t(dataStart)));
    QCOMPARE(theirs.mid(endOffsetField, 4), le32(0));
    QCOMPARE(ours.mid(dataStart), theirs.mid(dataStart));
}

void RealDataTest::realLibrariesListAndRead_data()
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

void RealDataTest::realLibrariesListAndRead()
{
    QFETCH(QString, file);
    QFETCH(QStringList, names);
    const QString path = m_dir.filePath(file);
    QVERIFY2(QFileInfo::exists(path), qPrintable(path));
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

// Real slides stored with the add operation come back as the slide reader reads
// them from their own files.
void RealDataTest::slidesThroughImageLibrary()
{
    const QStringList slides = slideFiles();
    const QString library = m_work->filePath("pictures.lib");
    NamedBytes placeholder;
    placeholder.name = "first";
    placeholder.bytes = "placeholder";
    placeholder.type = 0;
    QVERIFY(writeFile(library, imageLibrary({placeholder})));
    for (const QString& name : slides)
        QCOMPARE(CDoZuvoze::KTLB_AddImageLib(library, name, m_dir.filePath(name), 2), 1);

    for (const QString& name : slides) {
        SlideStruct fromFile;
        std::memset(&fromFile, 0, sizeof fromFile);
        QCOMPARE(CDoZuvoze::OpenSlideFile(m_dir.filePath(name), &fromFile), 1);
        SlideStruct fromLibrary;
        QCOMPARE(CDoZuvoze::KTLB_GetSlideStructFromILB(&fromLibrary, library, name.toLower()), 1);
        QCOMPARE(std::memcmp(fromLibrary.header, fromFile.header, kSlideHeaderSize), 0);
        QCOMPARE(fromLibrary.dataSize, fromFile.dataSize);
        QCOMPARE(std::memcmp(fromLibrary.data, fromFile.data, size_t(fromFile.dataSize)), 0);
        QCOMPARE(CDoZuvoze::KTLB_GetImageType(library, name), ushort(2));
        CDoZuvoze::DestroySlideData(&fromFile);
        CDoZuvoze::DestroySlideData(&fromLibrary);
    }
    QCOMPARE(CDoZuvoze::KTLB_DelImageLib(library, QStringLiteral("first")), 1);
    QCOMPARE(CDoZuvoze::KTLB_GetImageType(library, slides.first()), ushort(2));
}

void RealDataTest::readableDrawingsLightTheSamePixelsOnBlackAndWhite_data()
{
    readsAndDraws_data();
}

// Drawn readable at its own size, a slide that uses only colours 0 and 7 (ANNO_STCK
// among them, which erases with colour 0) lights on white exactly the pixels it
// lights on black: colour 7 white on black and the grey that reaches 3:1 on white,
// the black before the first colour record black on white and grey on black, and
// colour 0 the background. On a transparent background it is transparent exactly
// where it is black on black.
void RealDataTest::readableDrawingsLightTheSamePixelsOnBlackAndWhite()
{
    QFETCH(QString, path);
    C_SLD sld;
    QCOMPARE(sld.OpenSLD(path), 1);
    struct Colours : dz::SlideRecordVisitor
    {
        bool onlyBlackAndWhite = true;
        void colour(int32_t, int number) override { onlyBlackAndWhite &= number == 0 || number == 7; }
    } colours;
    dz::walkSlideRecords(sld.slide, colours);
    if (!colours.onlyBlackAndWhite)
        QSKIP("uses other colours");

    const dz::SlideHeader header = dz::decodeSlideHeader(sld.slide);
    const QRect target(0, 0, header.highX + 1, header.highY + 1);
    auto drawn = [&](const QColor& background, bool transparent, QImage::Format format) {
        QImage image(target.size(), format);
        const dz::SlideDrawCode result =
            dz::drawSlide(sld.slide, image, dz::SlideDrawOptions::readable(target, background, transparent));
        return result == dz::SlideDrawCode::Drawn ? image : QImage();
    };
    const QImage onBlack = drawn(Qt::black, false, QImage::Format_RGB32);
    const QImage onWhite = drawn(Qt::white, false, QImage::Format_RGB32);
    const QImage clear = drawn(Qt::black, true, QImage::Format_ARGB32);
    QVERIFY(!onBlack.isNull() && !onWhite.isNull() && !clear.isNull());
    // The start colour is black under the rule that keeps colours visible.
    dz::SlideDrawOptions rules = dz::SlideDrawOptions::readable(target, Qt::white);
    rules.colourZero = dz::ColourZero::AsColour;
    const QRgb sevenOnWhite = dz::resolveSlideColour(7, qRgb(255, 255, 255), rules);
    const QRgb startOnBlack = dz::resolveSlideColour(0, qRgb(0, 0, 0), rules);
    const QHash<QRgb, QRgb> whiteOf{{qRgb(0, 0, 0), qRgb(255, 255, 255)},
                                    {qRgb(255, 255, 255), sevenOnWhite},
                                    {startOnBlack, qRgb(0, 0, 0)}};
    QImage expectedOnWhite(onBlack.size(), QImage::Format_RGB32);
    QImage expectedClear(onBlack.size(), QImage::Format_ARGB32);
    for (int y = 0; y < onBlack.height(); ++y) {
        for (int x = 0; x < onBlack.width(); ++x) {
            const QRgb black = onBlack.pixel(x, y);
            // Any other colour on black is a fault: no colour of the drawing matches #010203.
            expectedOnWhite.setPixel(x, y, whiteOf.value(black, qRgb(1, 2, 3)));
            expectedClear.setPixel(x, y, black == qRgb(0, 0, 0) ? QRgb(0) : black);
        }
    }
    QCOMPARE(onWhite, expectedOnWhite);
    QCOMPARE(clear, expectedClear);
}


DOZUVOZE_TEST_MAIN_REQUIRING(RealDataTest, testsupport::realDataMissing())
#include "tst_realdata.moc"
