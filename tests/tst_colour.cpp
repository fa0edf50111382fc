/*
 * Checks KTDR_ColorRef(), which turns a colour index into a number with red, green and blue packed
 * in its low 24 bits. A table pins chosen indexes to exact channels, one loop checks that the top
 * byte stays clear, and another derives the brightest and darkest channel from the index's last
 * digit.
 */
#include "DoZuvoze.h"

#include <QtTest>

#include <algorithm>

namespace {

// Red sits in the lowest byte, the reverse of QRgb, so Qt's qRed() and qBlue() would swap the two
// channels here.
int red(unsigned int c) { return int(c & 0xFF); }
int green(unsigned int c) { return int((c >> 8) & 0xFF); }
int blue(unsigned int c) { return int((c >> 16) & 0xFF); }

} // namespace

class ColourTest : public QObject
{
    Q_OBJECT
private slots:
    void knownColours_data();
    void knownColours();
    void everyColourFitsTwentyFourBits();
    void shadesFollowTheUnitsDigit();
};

void ColourTest::knownColours_data()
{
    // The column names and types must match the QFETCH lines of knownColours(), which runs once
    // for each row.
    QTest::addColumn<int>("index");
    QTest::addColumn<int>("r");
    QTest::addColumn<int>("g");
    QTest::addColumn<int>("b");

    QTest::newRow("0 black") << 0 << 0 << 0 << 0;
    QTest::newRow("1 red") << 1 << 255 << 0 << 0;
    QTest::newRow("2 yellow") << 2 << 255 << 255 << 0;
    QTest::newRow("3 green") << 3 << 0 << 255 << 0;
    QTest::newRow("4 cyan") << 4 << 0 << 255 << 255;
    QTest::newRow("5 blue") << 5 << 0 << 0 << 255;
    QTest::newRow("6 magenta") << 6 << 255 << 0 << 255;
    QTest::newRow("7 white") << 7 << 255 << 255 << 255;
    QTest::newRow("8 as 251") << 8 << 102 << 102 << 102;
    QTest::newRow("251") << 251 << 102 << 102 << 102;
    QTest::newRow("9 as 253") << 9 << 178 << 178 << 178;
    QTest::newRow("253") << 253 << 178 << 178 << 178;
    QTest::newRow("250, 63.75 truncated") << 250 << 63 << 63 << 63;
    QTest::newRow("252") << 252 << 140 << 140 << 140;
    QTest::newRow("254") << 254 << 216 << 216 << 216;
    QTest::newRow("255") << 255 << 255 << 255 << 255;
    QTest::newRow("10") << 10 << 255 << 0 << 0;
    QTest::newRow("11, the tenth in the hue") << 11 << 255 << 130 << 127;
    QTest::newRow("12") << 12 << 165 << 8 << 0;
    QTest::newRow("19") << 19 << 38 << 23 << 19;
    QTest::newRow("20") << 20 << 255 << 63 << 0;
    QTest::newRow("30") << 30 << 255 << 127 << 0;
    QTest::newRow("50") << 50 << 255 << 255 << 0;
    QTest::newRow("51") << 51 << 251 << 255 << 127;
    QTest::newRow("90") << 90 << 0 << 255 << 0;
    QTest::newRow("130") << 130 << 0 << 255 << 255;
    // 51 is exactly 0.2 times 255, so a product a hair below it would truncate to 50.
    QTest::newRow("154, single precision") << 154 << 0 << 51 << 127;
    QTest::newRow("170") << 170 << 0 << 0 << 255;
    QTest::newRow("210") << 210 << 255 << 0 << 255;
    QTest::newRow("249") << 249 << 38 << 19 << 19;
    // Indexes outside 0 to 255 give black, up to both limits of a short. Taken by its low byte, -1
    // would be 255 and come out white.
    QTest::newRow("256") << 256 << 0 << 0 << 0;
    QTest::newRow("32767") << 32767 << 0 << 0 << 0;
    QTest::newRow("-1") << -1 << 0 << 0 << 0;
    QTest::newRow("-32768") << -32768 << 0 << 0 << 0;
}

void ColourTest::knownColours()
{
    QFETCH(int, index);
    QFETCH(int, r);
    QFETCH(int, g);
    QFETCH(int, b);
    // Row 11 expects 255 + 256 * 130 + 65536 * 127 = 8356607.
    QCOMPARE(KTDR_ColorRef(short(index)), unsigned(r + 256 * g + 65536 * b));
}

void ColourTest::everyColourFitsTwentyFourBits()
{
    for (int index = 0; index <= 255; ++index)
        QVERIFY2((KTDR_ColorRef(short(index)) >> 24) == 0, qPrintable(QString::number(index)));
}

void ColourTest::shadesFollowTheUnitsDigit()
{
    // In HSV terms the brightest channel is the brightness and the darkest one the
    // brightness times (1 - saturation): even digits full, odd ones half saturation.
    const float brightness[5] = {1.0f, 0.65f, 0.5f, 0.3f, 0.15f};
    // The digit rule holds from 10 to 249; the table covers the fixed colours below and the greys
    // above.
    for (int index = 10; index <= 249; ++index) {
        const unsigned int c = KTDR_ColorRef(short(index));
        const int units = index % 10;
        // Digits share a brightness in pairs: 0 and 1 take the first, 8 and 9 the last. Index 19
        // has brightness 0.15 and half saturation, so its channels run from 19 (19.125 truncated)
        // to 38 (38.25 truncated), as in the table.
        const float value = brightness[units / 2];
        const float saturation = units % 2 ? 0.5f : 1.0f;
        const int brightest = std::max({red(c), green(c), blue(c)});
        const int darkest = std::min({red(c), green(c), blue(c)});
        QVERIFY2(brightest == int(value * 255.0f), qPrintable(QString::number(index)));
        QVERIFY2(darkest == int((1.0f - saturation) * value * 255.0f), qPrintable(QString::number(index)));
    }
}

QTEST_GUILESS_MAIN(ColourTest)
#include "tst_colour.moc"
