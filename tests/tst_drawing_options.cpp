// Drawing with options (DzDrawing.h): colour 0 as the background, the visibility
// rules, fitting of the whole extent, transparency, the targets (QImage, any
// QPainter, a visitor of resolved primitives) and the results. Runs without a
// QGuiApplication: drawing into a QImage must not need one.

#include "DoZuvoze.h"
#include "Fixtures.h"
#include "TestWriters.h"

#include <QImage>
#include <QPainter>
#include <QPicture>
#include <QtTest>

#include <cmath>

using namespace testwriters;
using testsupport::letterSlide;

namespace {

// Draws small slides built in memory through dz::drawSlide and dz::visitSlideDrawing, and compares
// the outcome with images, corner positions and colours worked out here by separate means. Colour
// decisions are also tested directly through dz::resolveSlideColour and dz::contrastRatio. The
// helpers build the expected picture, measure hue and write visited primitives as text, so a
// single comparison covers geometry, colour and order. A message handler installed by initTestCase
// counts all Qt messages of the run in g_messages, and cleanupTestCase requires that count to be
// 0, so a warning in one test fails the run at its end.
int g_messages = 0;
// What qInstallMessageHandler returned in initTestCase: messages are passed on to it, and
// cleanupTestCase puts it back.
QtMessageHandler g_previousHandler = nullptr;

// Counts a message and hands it on, so its text still reaches the test output. The warnings of
// DrawingOptionsTest::draw are counted too, which is how an unexpected result there becomes a
// failure.
void countMessages(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    ++g_messages;
    if (g_previousHandler)
        g_previousHandler(type, context, message);
}

// The letter drawn at scale 1: slide point (x, y) on pixel (x, 9 - y).
QImage letterImage(QRgb sheet, QRgb letter, QImage::Format format)
{
    QImage image(10, 10, format);
    for (int row = 0; row < 10; ++row) {
        for (int column = 0; column < 10; ++column) {
            // Slides count y upwards and images count rows downwards, so row 0 shows y = 9 and
            // slide point (2, 7) lands in row 2.
            const int y = 9 - row;
            // The letter is the square from 2 to 7 in both directions, 36 pixels, less the hole
            // from 4 to 5, 4 pixels: 32 pixels get the letter's colour and the hole shows the
            // sheet.
            const bool inHole = column >= 4 && column <= 5 && y >= 4 && y <= 5;
            const bool inLetter = column >= 2 && column <= 7 && y >= 2 && y <= 7;
            image.setPixel(column, row, inLetter && !inHole ? letter : sheet);
        }
    }
    return image;
}

// The hue angle of a colour in OKLCh (the polar form of OKLab's a and b).
double okHueDegrees(QRgb colour)
{
    // Undoes the sRGB curve, since the matrices below work on linear light. Dark values lie on its
    // straight part: byte 10 (0.0392) is divided by 12.92, byte 11 (0.0431) already goes through
    // the power.
    const auto linear = [](int byte) {
        const double c = byte / 255.0;
        return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    const double r = linear(qRed(colour));
    const double g = linear(qGreen(colour));
    const double b = linear(qBlue(colour));
    // Linear RGB is mixed into three cone responses, whose cube roots the next matrix turns into
    // OKLab's a and b. Lightness is left out, as the angle does not depend on it.
    const double l = std::cbrt(0.4122214708 * r + 0.5363325363 * g + 0.0514459929 * b);
    const double m = std::cbrt(0.2119034982 * r + 0.6806995451 * g + 0.1073969566 * b);
    const double s = std::cbrt(0.0883024619 * r + 0.2817188376 * g + 0.6299787005 * b);
    const double a = 1.9779984951 * l - 2.4285922050 * m + 0.4505937099 * s;
    const double bAxis = 0.0259040371 * l + 0.7827717662 * m - 0.8086757660 * s;
    // The angle lies between -180 and 180 degrees. For greys a and b are close to 0 and the angle
    // means nothing, so callers have to treat greys apart.
    return qRadiansToDegrees(std::atan2(bAxis, a));
}

QImage filled(QSize size, QImage::Format format, QRgb colour)
{
    QImage image(size, format);
    // Filled through a QColor, which is converted to the image's format. The overload taking a
    // number would write it as a raw pixel value, and fromRgba keeps the alpha that fromRgb would
    // drop.
    image.fill(QColor::fromRgba(colour));
    return image;
}

// Primitives as text, for the visitor.
class PrimitiveLog : public dz::SlideDrawingVisitor
{
public:
    dz::SlideDrawingFrame frame;
    QStringList lines;
    // Counted rather than flagged, so a test can tell one call from none and from a repeated one.
    int begins = 0;

    void begin(const dz::SlideDrawingFrame& f) override
    {
        frame = f;
        ++begins;
    }
    // Writes a line as its record's offset, its two ends, the colour and a mark if it erases, for
    // example "L@2 0,9 9,0 #000000". The alpha is masked off so that the colour has exactly six
    // digits.
    void line(int32_t offset, const QLine& l, QRgb colour, bool erases) override
    {
        lines << QStringLiteral("L@%1 %2,%3 %4,%5 #%6%7")
                     .arg(offset)
                     .arg(l.x1())
                     .arg(l.y1())
                     .arg(l.x2())
                     .arg(l.y2())
                     .arg(colour & RGB_MASK, 6, 16, QLatin1Char('0'))
                     .arg(erases ? " erases" : "");
    }
    // Writes a polygon in the same form with all its corners in the order given, for example "P@70
    // 2,7 7,7 7,2 2,2 #ffffff". The points are turned into text during the call, so the pointer is
    // not kept.
    void polygon(int32_t offset, const QPoint* points, int count, QRgb colour, bool erases) override
    {
        QStringList corners;
        for (int i = 0; i < count; ++i)
            corners << QStringLiteral("%1,%2").arg(points[i].x()).arg(points[i].y());
        lines << QStringLiteral("P@%1 %2 #%3%4")
                     .arg(offset)
                     .arg(corners.join(' '))
                     .arg(colour & RGB_MASK, 6, 16, QLatin1Char('0'))
                     .arg(erases ? " erases" : "");
    }
};

// A slide with high dots 9 and 9 has ten dots each way, 0 to 9, so in this rectangle each dot gets
// a pixel of its own and expected pixels can be written down exactly.
const QRect kLetterRect(0, 0, 10, 10);

} // namespace

// QtTest runs initTestCase first and cleanupTestCase last, and calls a function's _data partner
// before it to fill the rows that QFETCH reads. The tests share no image or slide: each builds its
// own, so they can run singly or in another order.
class DrawingOptionsTest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();

    void colourZeroAsBackground_data();
    void colourZeroAsBackground();
    void hostRulesPaintTheSheet_data();
    void hostRulesPaintTheSheet();
    void keepVisibleKeepsHueAndReachesTarget_data();
    void keepVisibleKeepsHueAndReachesTarget();
    void colourRules_data();
    void colourRules();
    void documentedContrasts_data();
    void documentedContrasts();
    void startColourFollowsTheRule();
    void fitting_data();
    void fitting();
    void wholeExtentCornersAtOwnSize();
    void sampledBackground();
    void results_data();
    void results();
    void imageBeingPaintedIsRefused();
    void painterTargets();
    void painterStateRestored();
    void visitorGetsResolvedPrimitives();
    void visitorCutShortAndSampling();

private:
    // The expected code defaults to Drawn; a caller that provokes another ending has to name it.
    QImage draw(const QByteArray& slide, const QImage& start, const dz::SlideDrawOptions& options,
                dz::SlideDrawCode expected = dz::SlideDrawCode::Drawn);
};

void DrawingOptionsTest::initTestCase()
{
    // Makes sure the premise of the whole run holds: with a QGuiApplication present, a drawing
    // path that secretly needs one would go unnoticed.
    QVERIFY(!qobject_cast<QGuiApplication*>(QCoreApplication::instance()));
    // Installed before any drawing, so that messages from the first test on are counted.
    g_previousHandler = qInstallMessageHandler(countMessages);
}

// The library never prints or logs, not even a Qt warning.
void DrawingOptionsTest::cleanupTestCase()
{
    // Put back before the check, because a failing QCOMPARE returns at once and would leave the
    // counting handler installed.
    qInstallMessageHandler(g_previousHandler);
    QCOMPARE(g_messages, 0);
}

// Draws on a copy of start and returns the copy. A return value cannot go together with QCOMPARE,
// which leaves by a plain return, so an unexpected code is reported with qWarning; that raises
// g_messages and fails cleanupTestCase.
QImage DrawingOptionsTest::draw(const QByteArray& slide, const QImage& start, const dz::SlideDrawOptions& options,
                                dz::SlideDrawCode expected)
{
    SlideOnBytes s(slide);
    // QImage shares its pixels until one side writes, so drawing detaches this copy and start
    // keeps its contents for the caller.
    QImage image = start;
    const dz::SlideDrawCode result = dz::drawSlide(s.record, image, options);
    if (result != expected)
        qWarning("drawSlide gave %d, expected %d", int(result), int(expected));
    return image;
}

// Each row gives the sheet's background, whether it is to be transparent, the image format, and
// the two colours the finished picture may contain: one for sheet and hole, one for the letter.
void DrawingOptionsTest::colourZeroAsBackground_data()
{
    QTest::addColumn<QColor>("background");
    QTest::addColumn<bool>("transparent");
    QTest::addColumn<int>("format");
    QTest::addColumn<QRgb>("sheet"); // sheet and hole
    QTest::addColumn<QRgb>("letter");

    const QRgb black = qRgb(0, 0, 0);
    const QRgb white = qRgb(255, 255, 255);
    // Colour 7, white on the dark screen, is black on light grounds.
    const QRgb onWhite = black;
    const int rgb32 = QImage::Format_RGB32;
    QTest::newRow("black") << QColor(Qt::black) << false << rgb32 << black << white;
    QTest::newRow("white") << QColor(Qt::white) << false << rgb32 << white << onWhite;
    // Against grey 128 black reaches about 5.3:1 and white about 3.9:1, so the letter turns black
    // although the grey looks dark.
    QTest::newRow("grey") << QColor(128, 128, 128) << false << rgb32 << qRgb(128, 128, 128) << black;
    // The opposite case: dark blue has little luminance, white stands out at about 16:1, and the
    // letter stays white.
    QTest::newRow("dark blue") << QColor(0, 0, 128) << false << rgb32 << qRgb(0, 0, 128) << white;
    QTest::newRow("#fefefe") << QColor(0xfe, 0xfe, 0xfe) << false << rgb32 << qRgb(0xfe, 0xfe, 0xfe) << onWhite;
    QTest::newRow("#ffff80") << QColor(0xff, 0xff, 0x80) << false << rgb32 << qRgb(0xff, 0xff, 0x80) << black;
    // The sheet becomes fully transparent, yet the background colour still decides how the letter
    // is drawn: seen on black it stays white, and on white, in the next row, it turns black.
    QTest::newRow("transparent, seen on black") << QColor(Qt::black) << true << int(QImage::Format_ARGB32_Premultiplied)
                                                << QRgb(0) << white;
    QTest::newRow("transparent, seen on white") << QColor(Qt::white) << true << int(QImage::Format_ARGB32) << QRgb(0)
                                                << onWhite;
    // RGB32 cannot hold transparency, so the request falls back to filling with the background
    // colour.
    QTest::newRow("transparent asked, no alpha channel") << QColor(Qt::black) << true << rgb32 << black << white;
}

void DrawingOptionsTest::colourZeroAsBackground()
{
    QFETCH(QColor, background);
    QFETCH(bool, transparent);
    QFETCH(int, format);
    QFETCH(QRgb, sheet);
    QFETCH(QRgb, letter);
    const QImage::Format imageFormat = QImage::Format(format);
    // Whatever the image held before: the rectangle is filled first.
    const QImage start = filled(QSize(10, 10), imageFormat, qRgb(12, 34, 56));
    // The comparison covers all 100 pixels, so a sheet or hole left in the start colour fails as
    // surely as a misplaced letter.
    const QImage drawn = draw(letterSlide(), start, dz::SlideDrawOptions::readable(kLetterRect, background, transparent));
    QCOMPARE(drawn, letterImage(sheet, letter, imageFormat));
}

// The host's rules draw colour 0 as black: the sheet covers everything.
void DrawingOptionsTest::hostRulesPaintTheSheet_data()
{
    QTest::addColumn<QRgb>("background");
    QTest::addColumn<QRgb>("box");
    // Sheet and hole are black, which differs from white and stays. The letter is white on white
    // and turns black, so nothing of it can be seen in the box.
    QTest::newRow("white: a black box") << qRgb(255, 255, 255) << qRgb(0, 0, 0);
    // Here the sheet equals the background and turns white, while the letter is white already and
    // stays: again a box of one colour.
    QTest::newRow("black: a white box") << qRgb(0, 0, 0) << qRgb(255, 255, 255);
}

void DrawingOptionsTest::hostRulesPaintTheSheet()
{
    QFETCH(QRgb, background);
    QFETCH(QRgb, box);
    const QImage start = filled(QSize(10, 10), QImage::Format_RGB32, background);
    QCOMPARE(draw(letterSlide(), start, dz::SlideDrawOptions::host(kLetterRect)),
             filled(QSize(10, 10), QImage::Format_RGB32, box));
}

// Every colour number on the backgrounds that hide some of them: a colour below
// the trigger is replaced by one that reaches 3:1 in its own hue (OKLCh, computed
// here independently of the library); one at or above it is kept exactly. White,
// the foreground, is black or white, whichever stands out more.
void DrawingOptionsTest::keepVisibleKeepsHueAndReachesTarget_data()
{
    QTest::addColumn<int>("number");
    QTest::addColumn<QRgb>("background");
    const QRgb backgrounds[] = {qRgb(255, 255, 255), qRgb(0, 0, 0), qRgb(0xff, 0xff, 0x80), qRgb(128, 128, 128),
                                qRgb(0xfe, 0xfe, 0xfe)};
    // Five backgrounds with 255 colours each make 1275 rows. Number 0 is left out because it has a
    // rule of its own, tested in colourRules.
    for (QRgb background : backgrounds) {
        for (int number = 1; number < 256; ++number) {
            const QByteArray name = QStringLiteral("colour %1 on #%2")
                                        .arg(number)
                                        .arg(background & RGB_MASK, 6, 16, QLatin1Char('0'))
                                        .toLatin1();
            QTest::newRow(name.constData()) << number << background;
        }
    }
}

void DrawingOptionsTest::keepVisibleKeepsHueAndReachesTarget()
{
    QFETCH(int, number);
    QFETCH(QRgb, background);
    // Just the visibility rule is set. The rule for colour 0 keeps its default, which does not
    // matter for numbers from 1 up.
    dz::SlideDrawOptions options;
    options.visibility = dz::ColourVisibility::KeepVisible;
    // The table's colour holds red in the lowest byte and blue in the third, the reverse of QRgb,
    // so the parts are taken out singly: 0x0000FF becomes #ff0000.
    const unsigned c = KTDR_ColorRef(short(number));
    const QRgb table = qRgb(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF));
    const QRgb resolved = dz::resolveSlideColour(number, background, options);
    const QString what = QStringLiteral("#%1 drawn as #%2")
                             .arg(table & RGB_MASK, 6, 16, QLatin1Char('0'))
                             .arg(resolved & RGB_MASK, 6, 16, QLatin1Char('0'));
    const QRgb black = qRgb(0, 0, 0);
    const QRgb white = qRgb(255, 255, 255);
    // Goes by the colour, not the number, since more than one number is white: 7 and 255 both are.
    // On a tie black wins, through the >=.
    if (table == white) {
        const QRgb clearer = dz::contrastRatio(black, background) >= dz::contrastRatio(white, background) ? black : white;
        QVERIFY2(resolved == clearer, qPrintable(what));
        return;
    }
    // The trigger is lower than the contrast a replacement must reach, so a colour between the two
    // is kept: green on white has 1.37:1 and stays, cyan with 1.25:1 is replaced.
    if (dz::contrastRatio(table, background) >= dz::kMinimumContrast) {
        QVERIFY2(resolved == table, qPrintable(what));
        return;
    }
    QVERIFY2(dz::contrastRatio(resolved, background) >= dz::kReplacementContrast, qPrintable(what));
    // A grey has no usable hue angle, so instead of the angle the test asks that the replacement
    // is a grey as well.
    const bool grey = qRed(table) == qGreen(table) && qGreen(table) == qBlue(table);
    if (grey) {
        QVERIFY2(qRed(resolved) == qGreen(resolved) && qGreen(resolved) == qBlue(resolved), qPrintable(what));
    } else {
        // std::remainder brings the difference into -180 to 180, so angles on both sides of the
        // seam compare rightly: 175 and -175 differ by -350, which becomes 10.
        const double difference = std::abs(std::remainder(okHueDegrees(resolved) - okHueDegrees(table), 360.0));
        QVERIFY2(difference <= 20, qPrintable(what + QStringLiteral(": hue moved %1 degrees").arg(difference)));
    }
}

void DrawingOptionsTest::colourRules_data()
{
    // The enums travel as int, which needs no metatype declaration, and colourRules casts them
    // back.
    QTest::addColumn<int>("visibility");
    QTest::addColumn<int>("colourZero");
    QTest::addColumn<int>("number");
    QTest::addColumn<QRgb>("background");
    QTest::addColumn<QRgb>("expected");
    QTest::addColumn<bool>("erases");

    const int complement = int(dz::ColourVisibility::ComplementEqual);
    const int keep = int(dz::ColourVisibility::KeepVisible);
    const int exact = int(dz::ColourVisibility::Exact);
    const int asColour = int(dz::ColourZero::AsColour);
    const int asBackground = int(dz::ColourZero::Background);
    const int black = int(dz::ColourZero::Black);
    const QRgb white = qRgb(255, 255, 255);
    const QRgb blackRgb = qRgb(0, 0, 0);
    QTest::newRow("host: white on white is black") << complement << asColour << 7 << white << blackRgb << false;
    QTest::newRow("host: 0 on black is white") << complement << asColour << 0 << blackRgb << white << false;
    // The host's rule acts on exact equality alone: #fefefe is one step from white, so white is
    // kept although it can hardly be seen, with a contrast of 1.01:1.
    QTest::newRow("host: white on #fefefe stays") << complement << asColour << 7 << qRgb(254, 254, 254) << white << false;
    // The examples of DzDrawing.h.
    QTest::newRow("keep: 7 on white is black") << keep << asColour << 7 << white << blackRgb << false;
    QTest::newRow("keep: 7 on black stays white") << keep << asColour << 7 << blackRgb << white << false;
    QTest::newRow("keep: 7 on #c0c0c0 is black") << keep << asColour << 7 << qRgb(192, 192, 192) << blackRgb << false;
    // This row and the next enclose the point where the choice flips. On #808080 black has 5.3:1
    // against white's 3.9:1; on #606060 it is 3.3:1 against 6.3:1.
    QTest::newRow("keep: 7 on #808080 is black") << keep << asColour << 7 << qRgb(128, 128, 128) << blackRgb << false;
    QTest::newRow("keep: 7 on #606060 stays white") << keep << asColour << 7 << qRgb(96, 96, 96) << white << false;
    QTest::newRow("keep: 255, white too, on white is black") << keep << asColour << 255 << white << blackRgb << false;
    // Yellow has 1.07:1 on white and is darkened just until it reaches 3:1: #9a9a00 gives about
    // 3.00:1, while #9b9b00 would give about 2.97:1.
    QTest::newRow("keep: yellow on white is dark yellow") << keep << asColour << 2 << white << qRgb(0x9a, 0x9a, 0) << false;
    QTest::newRow("keep: cyan on white is dark cyan") << keep << asColour << 4 << white << qRgb(0, 0xa6, 0xa5)
                                                      << false;
    // At 1.37:1 green is faint but above the trigger, so it is not changed, unlike the cyan before
    // it with 1.25:1.
    QTest::newRow("keep: green on white stays") << keep << asColour << 3 << white << qRgb(0, 255, 0) << false;
    QTest::newRow("keep: dark grey on black stays") << keep << asColour << 250 << blackRgb << qRgb(63, 63, 63)
                                                    << false;
    // Blue on black has 2.44:1. That is below what a replacement would have to reach, but
    // replacing starts at the lower trigger.
    QTest::newRow("keep: blue on black stays") << keep << asColour << 5 << blackRgb << qRgb(0, 0, 255) << false;
    // #5a5a5a is the darkest grey that reaches 3:1 on black, with about 3.04:1; #595959 stays just
    // below. startColourFollowsTheRule and visitorGetsResolvedPrimitives expect the same value.
    QTest::newRow("keep: black on black is grey") << keep << asColour << 0 << blackRgb << qRgb(0x5a, 0x5a, 0x5a)
                                                  << false;
    QTest::newRow("keep: 18 on black is lighter") << keep << asColour << 18 << blackRgb << qRgb(0x77, 0x50, 0x42)
                                                  << false;
    QTest::newRow("keep: 7 on #ffff80 is black") << keep << asColour << 7 << qRgb(255, 255, 128) << blackRgb << false;
    QTest::newRow("keep: yellow on #ffff80 is dark yellow") << keep << asColour << 2 << qRgb(255, 255, 128)
                                                      << qRgb(0x95, 0x95, 0) << false;
    QTest::newRow("keep: green on #ffff80 is darker") << keep << asColour << 3 << qRgb(255, 255, 128)
                                                      << qRgb(0, 0xa8, 0) << false;
    QTest::newRow("keep: 7 on #fefefe is black") << keep << asColour << 7 << qRgb(254, 254, 254) << blackRgb << false;
    // Equal colours give no direction to move in. From #666666 white is 5.7:1 away and black
    // 3.7:1, so the replacement goes lighter, to about 3.02:1.
    QTest::newRow("keep: grey 8 on itself goes where there is more room") << keep << asColour << 8
                                                                          << qRgb(102, 102, 102)
                                                                          << qRgb(0xbc, 0xbc, 0xbc) << false;
    // On mid grey a colour moves away from it: lighter ones lighter, darker ones darker.
    QTest::newRow("keep: grey 252 on #808080 is lighter") << keep << asColour << 252 << qRgb(128, 128, 128)
                                                          << qRgb(0xe1, 0xe1, 0xe1) << false;
    // Pure red looks bright, but its luminance of 0.2126 is slightly below the grey's 0.2159, so
    // it counts as the darker one and moves to #760000.
    QTest::newRow("keep: red on #808080 is dark red") << keep << asColour << 1 << qRgb(128, 128, 128)
                                                      << qRgb(0x76, 0, 0) << false;
    QTest::newRow("exact: white on white") << exact << asColour << 7 << white << white << false;
    // Erasing returns the background itself as the colour and tells it apart from an ordinary
    // drawing colour by the flag.
    QTest::newRow("background: 0 erases") << keep << asBackground << 0 << qRgb(10, 20, 30) << qRgb(10, 20, 30) << true;
    QTest::newRow("background: 7 is still a colour") << keep << asBackground << 7 << blackRgb << white << false;
    // Black on black would be replaced if 0 were an ordinary colour, as the row "keep: black on
    // black is grey" shows. The Black setting goes before the visibility rule.
    QTest::newRow("black: 0 on black stays black") << keep << black << 0 << blackRgb << blackRgb << false;
    QTest::newRow("black: under the host rule too") << complement << black << 0 << blackRgb << blackRgb << false;
}

void DrawingOptionsTest::colourRules()
{
    QFETCH(int, visibility);
    QFETCH(int, colourZero);
    QFETCH(int, number);
    QFETCH(QRgb, background);
    QFETCH(QRgb, expected);
    QFETCH(bool, erases);
    dz::SlideDrawOptions options;
    options.visibility = dz::ColourVisibility(visibility);
    options.colourZero = dz::ColourZero(colourZero);
    // Starts as the opposite of what is expected, so a call that leaves the flag unwritten fails
    // the check below.
    bool erasing = !erases;
    QCOMPARE(dz::resolveSlideColour(number, background, options, &erasing), expected);
    QCOMPARE(erasing, erases);
}

// The figures the header gives for its threshold.
void DrawingOptionsTest::documentedContrasts_data()
{
    QTest::addColumn<QRgb>("a");
    QTest::addColumn<QRgb>("b");
    // Kept as text with two decimals, the precision the figures are given in; the test formats the
    // computed ratio in the same way.
    QTest::addColumn<QString>("ratio");
    const QRgb white = qRgb(255, 255, 255);
    // The ratio is (lighter + 0.05) / (darker + 0.05) of the luminances, so black on white gives
    // 1.05 / 0.05 = 21, the largest possible.
    QTest::newRow("black on white") << qRgb(0, 0, 0) << white << "21.00";
    QTest::newRow("equal") << qRgb(40, 50, 60) << qRgb(40, 50, 60) << "1.00";
    QTest::newRow("white on #fefefe") << white << qRgb(254, 254, 254) << "1.01";
    QTest::newRow("white on #ffff80") << white << qRgb(255, 255, 128) << "1.06";
    QTest::newRow("yellow on white") << qRgb(255, 255, 0) << white << "1.07";
    QTest::newRow("cyan on white") << qRgb(0, 255, 255) << white << "1.25";
    QTest::newRow("green on white") << qRgb(0, 255, 0) << white << "1.37";
    // Pure blue has a luminance of 0.0722: 0.1222 / 0.05 = 2.44.
    QTest::newRow("blue on black") << qRgb(0, 0, 255) << qRgb(0, 0, 0) << "2.44";
}

void DrawingOptionsTest::documentedContrasts()
{
    QFETCH(QRgb, a);
    QFETCH(QRgb, b);
    QFETCH(QString, ratio);
    QCOMPARE(QString::number(dz::contrastRatio(a, b), 'f', 2), ratio);
    // The order of the arguments must not matter, as callers pass colour and background without
    // knowing which is lighter.
    QCOMPARE(dz::contrastRatio(b, a), dz::contrastRatio(a, b));
}

// Before any colour record the slide draws in black: the host never compares it,
// the rule that keeps colours visible does.
void DrawingOptionsTest::startColourFollowsTheRule()
{
    // The slide has no colour record at all. Its line runs along y = 5, which is row 4 of the
    // image, hence the pixel (3, 4) checked below.
    const QByteArray slide = SlideWriter(9, 9).vector(0, 5, 9, 5).end().bytes();
    const QImage black = filled(QSize(10, 10), QImage::Format_RGB32, qRgb(0, 0, 0));
    const QImage readable = draw(slide, black, dz::SlideDrawOptions::readable(kLetterRect, Qt::black));
    QCOMPARE(readable.pixel(3, 4), qRgb(0x5a, 0x5a, 0x5a));
    // The same options but for the visibility, so a difference between the two results can come
    // from nothing else.
    dz::SlideDrawOptions host = dz::SlideDrawOptions::readable(kLetterRect, Qt::black);
    host.visibility = dz::ColourVisibility::ComplementEqual;
    // The sheet is filled black and the line stays black on it, so the image ends as it began. Had
    // the start colour been compared with the background, a white line would show.
    QCOMPARE(draw(slide, black, host), black);
}

// Each row gives a slide's high dots, a rectangle and the pixels where slide point (0, 0) and the
// far corner must land. Slide y runs upwards, so the origin is at the lower left and has the
// larger pixel y.
void DrawingOptionsTest::fitting_data()
{
    QTest::addColumn<int>("fitting");
    QTest::addColumn<int>("highX");
    QTest::addColumn<int>("highY");
    QTest::addColumn<QRect>("target");
    QTest::addColumn<QPoint>("origin");
    QTest::addColumn<QPoint>("farCorner");
    QTest::addColumn<double>("pixelAspect"); // the header's; 1 by the test writer's default
    QTest::addColumn<int>("aspect");

    const int host = int(dz::SlideFitting::Host);
    const int whole = int(dz::SlideFitting::WholeExtent);
    const int header = int(dz::SlideAspect::Header);
    const int square = int(dz::SlideAspect::Square);
    QTest::newRow("host, the worked example") << host << 639 << 349 << QRect(10, 20, 320, 240) << QPoint(10, 227)
                                              << QPoint(328, 53) << 1.0 << header;
    // The host's extent reaches one column right of and one row below the rectangle.
    QTest::newRow("host, a rectangle of the high dots") << host << 9 << 4 << QRect(0, 0, 9, 4) << QPoint(0, 4)
                                                        << QPoint(9, 0) << 1.0 << header;
    // Dots are counted from 0, so high dots 9 and 4 need 10 by 5 pixels, and the far corner lands
    // on the last column, 9, and the top row, 0.
    QTest::newRow("whole extent at own size") << whole << 9 << 4 << QRect(0, 0, 10, 5) << QPoint(0, 4) << QPoint(9, 0) << 1.0 << header;
    // The scale comes from the steps between pixels: (21 - 1) / 10 = 2 and (11 - 1) / 5 = 2. With
    // the rectangle at (5, 3), x runs from 5 to 25 and y from 13 up to 3.
    QTest::newRow("whole extent at twice the size") << whole << 10 << 5 << QRect(5, 3, 21, 11) << QPoint(5, 13)
                                                    << QPoint(25, 3) << 1.0 << header;
    // Centred, an odd leftover row going below.
    QTest::newRow("whole extent, wide slide") << whole << 20 << 2 << QRect(0, 0, 11, 11) << QPoint(0, 5)
                                              << QPoint(10, 4) << 1.0 << header;
    // The height decides: (11 - 1) / 20 = 0.5. The two x steps then cover 1 pixel step, so 2
    // columns; of the 10 left over 5 go to each side, and x runs from 5 to 6.
    QTest::newRow("whole extent, tall slide") << whole << 2 << 20 << QRect(0, 0, 12, 11) << QPoint(5, 10)
                                              << QPoint(6, 0) << 1.0 << header;
    // The width decides: 319 / 639 = 0.499. 349 of that is 174 pixel steps, so 175 rows; 65 are
    // left over, 32 go above and 33 below, which puts the far corner in row 32 and the origin in
    // row 206.
    QTest::newRow("whole extent, inexact ratio") << whole << 639 << 349 << QRect(0, 0, 320, 240) << QPoint(0, 206)
                                                 << QPoint(319, 32) << 1.0 << header;
    // One pixel leaves no step between first and last, so both corners fall on it. This must still
    // count as drawn and not as an empty area.
    QTest::newRow("whole extent, one pixel") << whole << 100 << 100 << QRect(7, 8, 1, 1) << QPoint(7, 8)
                                             << QPoint(7, 8) << 1.0 << header;
    // True shape: at its own size (round(high X x pixel aspect) + 1 by high Y + 1)
    // the far corner lands on the last column and row.
    QTest::newRow("true shape at own size") << whole << 100 << 50 << QRect(0, 0, 151, 51) << QPoint(0, 50)
                                            << QPoint(150, 0) << 1.5 << header;
    // Units 0.6 as wide as high make the slide 60 steps wide and 100 high, so 61 of the 200
    // columns are used. Of the 139 left over 69 go to the left, and x runs from 69 to 129.
    QTest::newRow("true shape, narrow units, centred") << whole << 100 << 100 << QRect(0, 0, 200, 101)
                                                       << QPoint(69, 100) << QPoint(129, 0) << 0.6 << header;
    // The header asks for units twice as wide as high, but Square sets that aside and the result
    // equals the row at own size.
    QTest::newRow("true shape asked, square drawn") << whole << 9 << 4 << QRect(0, 0, 10, 5) << QPoint(0, 4)
                                                    << QPoint(9, 0) << 2.0 << square;
    QTest::newRow("host fitting takes units as square") << host << 9 << 4 << QRect(0, 0, 9, 4) << QPoint(0, 4)
                                                        << QPoint(9, 0) << 2.0 << header;
    // An aspect outside the sensible range is not applied: the units are taken as square instead
    // of stretching the slide fivefold.
    QTest::newRow("senseless pixel aspect 5: square") << whole << 9 << 4 << QRect(0, 0, 10, 5) << QPoint(0, 4)
                                                      << QPoint(9, 0) << 5.0 << header;
}

void DrawingOptionsTest::fitting()
{
    QFETCH(int, fitting);
    QFETCH(int, highX);
    QFETCH(int, highY);
    QFETCH(QRect, target);
    QFETCH(QPoint, origin);
    QFETCH(QPoint, farCorner);
    QFETCH(double, pixelAspect);
    QFETCH(int, aspect);
    dz::SlideDrawOptions options = dz::SlideDrawOptions::readable(target, Qt::white);
    options.fitting = dz::SlideFitting(fitting);
    options.aspect = dz::SlideAspect(aspect);
    SlideWriter writer{uint16_t(highX), uint16_t(highY)};
    // The header stores the ratio of the whole sheet, not of one unit, so the unit's aspect is
    // multiplied by the sheet's dots: 1.5 * 100 / 50 = 3.0.
    if (pixelAspect != 1.0)
        writer.aspectRatio(pixelAspect * highX / highY);
    // One vector from corner to corner, so its ends must be the very points the frame reports as
    // origin and farCorner.
    const QByteArray bytes = writer.vector(0, 0, highX, highY).end().bytes();
    SlideOnBytes slide(bytes);
    PrimitiveLog log;
    QCOMPARE(dz::visitSlideDrawing(slide.record, options, log), dz::SlideDrawCode::Drawn);
    QCOMPARE(log.frame.origin, origin);
    QCOMPARE(log.frame.farCorner, farCorner);
    QCOMPARE(log.lines.size(), 1);
    // Compares the offset and both ends and leaves out the colour, which fitting does not affect.
    // Offset 0 is the first record after the header.
    QVERIFY2(log.lines.first().startsWith(QStringLiteral("L@0 %1,%2 %3,%4 ")
                                              .arg(origin.x())
                                              .arg(origin.y())
                                              .arg(farCorner.x())
                                              .arg(farCorner.y())),
             qPrintable(log.lines.first()));
    // Checked for the whole extent alone: under the host's fitting a corner may fall outside, as
    // in the row with a 9 by 4 rectangle whose far corner has x = 9.
    if (fitting == int(dz::SlideFitting::WholeExtent)) {
        QVERIFY(target.contains(origin));
        QVERIFY(target.contains(farCorner));
    }
}

// At its own size the whole extent shows every dot: the corners are lit and
// nothing falls outside.
void DrawingOptionsTest::wholeExtentCornersAtOwnSize()
{
    // The two diagonals end in all four corners. In the rectangle at (1, 1) slide point (x, y)
    // lands on pixel (1 + x, 5 - y), so (0, 0) is at (1, 5) and (9, 4) at (10, 1).
    const QByteArray slide = SlideWriter(9, 4).vector(0, 0, 9, 4).vector(0, 4, 9, 0).end().bytes();
    const QImage drawn = draw(slide, filled(QSize(12, 7), QImage::Format_RGB32, qRgb(255, 255, 255)),
                              dz::SlideDrawOptions::readable(QRect(1, 1, 10, 5), Qt::white));
    const QRgb ink = qRgb(0, 0, 0); // the colour before any colour record
    for (const QPoint& corner : {QPoint(1, 5), QPoint(10, 1), QPoint(1, 1), QPoint(10, 5)})
        QCOMPARE(drawn.pixel(corner), ink);
    // The image is one pixel larger than the rectangle on each side, and ink on this rim would
    // mean that the drawing runs over.
    for (int x = 0; x < 12; ++x) {
        QCOMPARE(drawn.pixel(x, 0), qRgb(255, 255, 255));
        QCOMPARE(drawn.pixel(x, 6), qRgb(255, 255, 255));
    }
    for (int y = 0; y < 7; ++y) {
        QCOMPARE(drawn.pixel(0, y), qRgb(255, 255, 255));
        QCOMPARE(drawn.pixel(11, y), qRgb(255, 255, 255));
    }
}

// Sampling takes pixel (1, 1), as the host does, and ignores its alpha.
void DrawingOptionsTest::sampledBackground()
{
    const QByteArray slide = SlideWriter(9, 9).colour(7).vector(0, 5, 9, 5).end().bytes();
    // ARGB32 keeps colour and alpha apart, so the nearly transparent white set next stays exactly
    // white; a premultiplied format would round it.
    QImage start = filled(QSize(10, 10), QImage::Format_ARGB32, qRgb(255, 0, 0));
    start.setPixel(1, 1, qRgba(255, 255, 255, 10));
    dz::SlideDrawOptions options = dz::SlideDrawOptions::host(kLetterRect);
    options.fitting = dz::SlideFitting::WholeExtent;
    // White on the sampled white turns black under the host's rule. Had the red around it or the
    // pixel's alpha counted, the line would have stayed white.
    QCOMPARE(draw(slide, start, options).pixel(3, 4), qRgb(0, 0, 0));
    // Now the sampled pixel is red and the white one sits at (0, 0). The line stays white, so the
    // corner pixel is not the one being sampled.
    start.setPixel(1, 1, qRgb(255, 0, 0));
    start.setPixel(0, 0, qRgb(255, 255, 255));
    QCOMPARE(draw(slide, start, options).pixel(3, 4), qRgb(255, 255, 255));
}

void DrawingOptionsTest::results_data()
{
    QTest::addColumn<QByteArray>("slide");
    QTest::addColumn<QRect>("target");
    QTest::addColumn<int>("format");
    QTest::addColumn<int>("result");

    const QByteArray good = letterSlide();
    const int rgb32 = QImage::Format_RGB32;
    // A copy, detached by the write to it, so the other rows still use the unchanged slide.
    QByteArray badTest = good;
    badTest[29] = 0;
    QTest::newRow("drawn") << good << kLetterRect << rgb32 << int(dz::SlideDrawCode::Drawn);
    // A slide without records is a valid empty drawing, not a failure: the result is Drawn and the
    // rectangle is still filled.
    QTest::newRow("header only: nothing drawn, the rectangle filled")
        << SlideWriter(9, 9).header() << kLetterRect << rgb32 << int(dz::SlideDrawCode::Drawn);
    QTest::newRow("test number 0") << badTest << kLetterRect << rgb32 << int(dz::SlideDrawCode::NoSlide);
    // A complete line comes before the broken record, so an implementation that drew as it read
    // would leave a trace that the comparison in results finds.
    QTest::newRow("cut short") << SlideWriter(9, 9).colour(7).vector(0, 0, 9, 9).word(0xFE01).bytes() << kLetterRect
                               << rgb32 << int(dz::SlideDrawCode::CutShort);
    QTest::newRow("zero high X") << SlideWriter(0, 9).vector(0, 0, 9, 9).end().bytes() << kLetterRect << rgb32
                                 << int(dz::SlideDrawCode::EmptyArea);
    QTest::newRow("empty rectangle") << good << QRect(0, 0, 0, 10) << rgb32 << int(dz::SlideDrawCode::EmptyArea);
    // The rectangle itself is valid for QRect; it is refused for where it lies, since its right
    // edge goes beyond 2^30.
    QTest::newRow("rectangle beyond 2^30") << good << QRect(1 << 30, 0, 10, 10) << rgb32
                                           << int(dz::SlideDrawCode::EmptyArea);
    QTest::newRow("indexed image") << good << kLetterRect << int(QImage::Format_Indexed8)
                                   << int(dz::SlideDrawCode::UnusableTarget);
    QTest::newRow("null image") << good << kLetterRect << int(QImage::Format_Invalid)
                                << int(dz::SlideDrawCode::UnusableTarget);
}

// Anything but Drawn leaves the image exactly as it was, even when the options
// ask for the rectangle to be filled.
void DrawingOptionsTest::results()
{
    QFETCH(QByteArray, slide);
    QFETCH(QRect, target);
    QFETCH(int, format);
    QFETCH(int, result);
    QImage start;
    if (format == QImage::Format_Indexed8) {
        start = QImage(10, 10, QImage::Format_Indexed8);
        // An indexed image needs its colour table before it can be compared by colour; fill(0)
        // then sets each pixel to entry 0, the same (1, 2, 3) as in the other formats.
        start.setColorTable({qRgb(1, 2, 3)});
        start.fill(0);
    } else if (format != QImage::Format_Invalid) {
        // For Format_Invalid neither branch runs and start stays a null image, which is what that
        // row tests.
        start = filled(QSize(10, 10), QImage::Format(format), qRgb(1, 2, 3));
    }
    SlideOnBytes s(slide);
    QImage image = start;
    QCOMPARE(int(dz::drawSlide(s.record, image, dz::SlideDrawOptions::readable(target, Qt::white)).code), result);
    // The options ask for a white fill, so an unchanged image proves that the slide and the target
    // were checked before the first pixel was written.
    if (result != int(dz::SlideDrawCode::Drawn))
        QCOMPARE(image, start);
    else
        QCOMPARE(image.pixel(0, 0), qRgb(255, 255, 255));
    QCOMPARE(s.record.data, reinterpret_cast<unsigned char*>(s.data.data())); // only borrowed
}

// An image that another painter is painting on is left to it, untouched and
// without Qt's warning about a second painter.
void DrawingOptionsTest::imageBeingPaintedIsRefused()
{
    SlideOnBytes slide(letterSlide());
    const QImage start = filled(QSize(10, 10), QImage::Format_RGB32, qRgb(1, 2, 3));
    QImage image = start;
    // An active painter occupies the image. If drawSlide began a second one, Qt would warn, and
    // that warning would be counted in g_messages and fail cleanupTestCase.
    QPainter imagePainter(&image);
    QCOMPARE(dz::drawSlide(slide.record, image, dz::SlideDrawOptions::host(kLetterRect)),
             dz::SlideDrawCode::UnusableTarget);
    // Ended before the comparison, so the image is compared once its painting is finished.
    imagePainter.end();
    QCOMPARE(image, start);
}

// On a painter the same pixels as into the image, in the painter's coordinates;
// a picture recorded through a painter replays them; nothing for a slide that
// cannot be drawn.
void DrawingOptionsTest::painterTargets()
{
    const QByteArray bytes = letterSlide();
    SlideOnBytes slide(bytes);
    for (bool transparent : {false, true}) {
        const dz::SlideDrawOptions options = dz::SlideDrawOptions::readable(kLetterRect, Qt::black, transparent);
        // Larger than the letter's rectangle by 4 columns and 2 rows, so the comparisons also show
        // whether anything outside it was touched.
        const QImage start = filled(QSize(14, 12), QImage::Format_ARGB32_Premultiplied, qRgb(9, 9, 9));
        QImage direct = start;
        QCOMPARE(dz::drawSlide(slide.record, direct, options), dz::SlideDrawCode::Drawn);

        QImage painted = start;
        QPainter painter(&painted);
        QCOMPARE(dz::drawSlide(slide.record, painter, options), dz::SlideDrawCode::Drawn);
        // A painter has to end before its image is compared, and before it can begin on another
        // one further down.
        painter.end();
        QCOMPARE(painted, direct);

        dz::SlideDrawOptions shifted = options;
        // The target moves by (-3, -2) and the painter by (3, 2), which cancel out. The result
        // must equal the direct drawing, which fails if the painter's transformation is ignored or
        // applied twice.
        shifted.target.translate(-3, -2);
        QImage translated = start;
        painter.begin(&translated);
        painter.translate(3, 2);
        QCOMPARE(dz::drawSlide(slide.record, painter, shifted), dz::SlideDrawCode::Drawn);
        painter.end();
        QCOMPARE(translated, direct);
    }

    // A QPicture records commands and has no pixels to read, so options that sample the background
    // end in BackgroundUnknown, while those that bring their own background work.
    QPicture picture;
    QPainter recorder(&picture);
    QCOMPARE(dz::drawSlide(slide.record, recorder, dz::SlideDrawOptions::host(kLetterRect)),
             dz::SlideDrawCode::BackgroundUnknown);
    QCOMPARE(dz::drawSlide(slide.record, recorder, dz::SlideDrawOptions::readable(kLetterRect, Qt::white)),
             dz::SlideDrawCode::Drawn);
    // The recording is complete only after end(), so it comes before the replay.
    recorder.end();
    QImage replayed = filled(QSize(10, 10), QImage::Format_RGB32, qRgb(9, 9, 9));
    QPainter replayer(&replayed);
    replayer.drawPicture(0, 0, picture);
    replayer.end();
    // The sheet is filled white and the letter is black, with no trace of the grey start: the fill
    // was recorded too, and the refused call before it left nothing visible in the picture.
    QCOMPARE(replayed, letterImage(qRgb(255, 255, 255), qRgb(0, 0, 0), QImage::Format_RGB32));

    // A good line followed by a record that breaks off. On a painter nothing may appear, while a
    // visitor does get the line, as visitorCutShortAndSampling shows.
    SlideOnBytes cut(SlideWriter(9, 9).colour(7).vector(0, 0, 9, 9).word(0xFB01).bytes());
    const QImage start = filled(QSize(10, 10), QImage::Format_RGB32, qRgb(9, 9, 9));
    QImage untouched = start;
    QPainter painter(&untouched);
    QCOMPARE(dz::drawSlide(cut.record, painter, dz::SlideDrawOptions::readable(kLetterRect, Qt::white)),
             dz::SlideDrawCode::CutShort);
    painter.end();
    QCOMPARE(untouched, start);

    // Never begun on a device, so it must be refused without a Qt warning, which would be counted.
    QPainter inactive;
    QCOMPARE(dz::drawSlide(slide.record, inactive, dz::SlideDrawOptions::readable(kLetterRect, Qt::white)),
             dz::SlideDrawCode::UnusableTarget);
}

void DrawingOptionsTest::painterStateRestored()
{
    SlideOnBytes slide(letterSlide());
    QImage image = filled(QSize(10, 10), QImage::Format_ARGB32_Premultiplied, qRgb(0, 0, 0));
    QPainter painter(&image);
    // Pen, brush and hint all differ from a new painter's defaults, so resetting to the defaults
    // instead of restoring would be noticed.
    const QPen pen(Qt::green, 3);
    painter.setPen(pen);
    painter.setBrush(Qt::red);
    painter.setRenderHint(QPainter::Antialiasing);
    // Drawn with transparency, so that sheet and hole are erased rather than painted and this path
    // has to restore the state as well.
    QCOMPARE(dz::drawSlide(slide.record, painter, dz::SlideDrawOptions::readable(kLetterRect, Qt::black, true)),
             dz::SlideDrawCode::Drawn);
    QCOMPARE(painter.pen(), pen);
    QCOMPARE(painter.brush(), QBrush(Qt::red));
    // Not set by this test: SourceOver is a new painter's default, and it has to be in force again
    // after the erasing.
    QCOMPARE(painter.compositionMode(), QPainter::CompositionMode_SourceOver);
    QVERIFY(painter.testRenderHint(QPainter::Antialiasing));
}

void DrawingOptionsTest::visitorGetsResolvedPrimitives()
{
    SlideOnBytes slide(letterSlide());
    PrimitiveLog log;
    // The same letter as in the image tests, now as primitives: three polygons in drawing order,
    // where the later ones cover the earlier.
    QCOMPARE(dz::visitSlideDrawing(slide.record, dz::SlideDrawOptions::readable(kLetterRect, Qt::black, true), log),
             dz::SlideDrawCode::Drawn);
    QCOMPARE(log.begins, 1);
    QCOMPARE(log.frame.target, kLetterRect);
    QCOMPARE(log.frame.scale, 1.0);
    QCOMPARE(log.frame.background, qRgb(0, 0, 0));
    QVERIFY(log.frame.transparent);
    // Black on the black background is raised to the grey of colourRules, and the frame reports
    // this although each polygon of the slide has a colour of its own.
    QCOMPARE(log.frame.startColour, qRgb(0x5a, 0x5a, 0x5a));
    // Slide y is turned over, so the letter's bottom edge at y = 2 is row 7. The sheet and the
    // hole both erase but still carry the background colour, for visitors that cannot erase.
    QCOMPARE(log.lines, (QStringList{"P@32 0,9 9,9 9,0 0,0 #000000 erases", "P@70 2,7 7,7 7,2 2,2 #ffffff",
                                     "P@108 4,5 5,5 5,4 4,4 #000000 erases"}));
}

void DrawingOptionsTest::visitorCutShortAndSampling()
{
    SlideOnBytes cut(SlideWriter(9, 9).colour(7).vector(0, 0, 9, 9).word(0xFB01).bytes());
    PrimitiveLog log;
    QCOMPARE(dz::visitSlideDrawing(cut.record, dz::SlideDrawOptions::readable(kLetterRect, Qt::white), log),
             dz::SlideDrawCode::CutShort);
    // Offset 2 because the colour record before the line takes 2 bytes. Colour 7 has become black
    // on the white background, and the line goes from the lower left corner to the upper right.
    QCOMPARE(log.lines, QStringList{"L@2 0,9 9,0 #000000"}); // handed out before the cut
    PrimitiveLog none;
    // A visitor has no pixels to sample, and this is found before the records are read: the same
    // broken slide gives BackgroundUnknown here and not CutShort, and begin is never called.
    QCOMPARE(dz::visitSlideDrawing(cut.record, dz::SlideDrawOptions::host(kLetterRect), none),
             dz::SlideDrawCode::BackgroundUnknown);
    QCOMPARE(none.begins, 0);
}

// Creates a QCoreApplication and no QGuiApplication, which initTestCase checks.
QTEST_GUILESS_MAIN(DrawingOptionsTest)
#include "tst_drawing_options.moc"
