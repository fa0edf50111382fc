#include "DoZuvoze.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QPixmap>
#include <QtTest>

#include <algorithm>
#include <cstring>
#include <vector>

// Slides made by other programs, read from beside the project at run time.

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
    void readsAndDraws_data();
    void readsAndDraws();
    void readableDrawingsSwapWithTheBackground_data();
    void readableDrawingsSwapWithTheBackground();

private:
    QDir m_dir;
};

void RealDataTest::initTestCase()
{
    m_dir = QDir(QStringLiteral(DOZUVOZE_REALDATA_DIR));
    if (!m_dir.exists())
        QSKIP("no real slides beside the project");
}

void RealDataTest::readsAndDraws_data()
{
    QTest::addColumn<QString>("path");
    const QStringList names = m_dir.entryList({"*.sld", "*.SLD"}, QDir::Files, QDir::Name);
    for (const QString& name : names)
        QTest::newRow(qPrintable(name)) << m_dir.filePath(name);
    if (names.isEmpty())
        QSKIP("no real slides beside the project");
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
    SlideStruct big;
    std::memset(&big, 0, sizeof big);
    std::memcpy(big.header, swapped.constData(), kSlideHeaderSize);
    big.data = reinterpret_cast<unsigned char*>(const_cast<char*>(swapped.constData())) + kSlideHeaderSize;
    big.dataSize = swapped.size() - kSlideHeaderSize;
    QCOMPARE(headerWord(big, kSlideTestNumberOffset), uint16_t(0x3412));
    QPixmap bigThumbnail(128, 96);
    bigThumbnail.fill(kBackground);
    QCOMPARE(CDoZuvoze::DrawSlideToQPixmap(bigThumbnail, 0, 0, 128, 96, &big), 1);
    QCOMPARE(bigThumbnail.toImage(), thumbnail.toImage());
}

void RealDataTest::readableDrawingsSwapWithTheBackground_data()
{
    readsAndDraws_data();
}

// Drawn readable at its own size, a slide that uses only colours 0 and 7 (ANNO_STCK
// among them, which erases with colour 0) is on white the exact black and white
// swap of its drawing on black, and on a transparent background it is transparent
// exactly where it is black on black.
void RealDataTest::readableDrawingsSwapWithTheBackground()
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
        const dz::SlideDrawResult result =
            dz::drawSlide(sld.slide, image, dz::SlideDrawOptions::readable(target, background, transparent));
        return result == dz::SlideDrawResult::Drawn ? image : QImage();
    };
    const QImage onBlack = drawn(Qt::black, false, QImage::Format_RGB32);
    QImage onWhite = drawn(Qt::white, false, QImage::Format_RGB32);
    const QImage clear = drawn(Qt::black, true, QImage::Format_ARGB32);
    QVERIFY(!onBlack.isNull() && !onWhite.isNull() && !clear.isNull());
    onWhite.invertPixels();
    QCOMPARE(onWhite, onBlack);
    for (int y = 0; y < clear.height(); ++y) {
        for (int x = 0; x < clear.width(); ++x) {
            const bool black = onBlack.pixel(x, y) == qRgb(0, 0, 0);
            QCOMPARE(clear.pixel(x, y), black ? QRgb(0) : qRgb(255, 255, 255));
        }
    }
}

QTEST_MAIN(RealDataTest)
#include "tst_realdata.moc"
