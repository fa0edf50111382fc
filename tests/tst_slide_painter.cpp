// Painting a slide with QPainter (DzSlidePainter.h): the records it writes, and
// that the slide draws what the painter drew on an image.

#include "DzDrawing.h"
#include "DzSlide.h"
#include "DzSlidePainter.h"
#include "DzSlideText.h"
#include "TestWriters.h"

#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QtTest>

#include <functional>

using namespace testwriters;

namespace {

using Drawing = std::function<void(QPainter&)>;

// Records a drawing as slide bytes. It is the counterpart of paintedImage: the same Drawing goes
// to both, so any difference between the results comes from the paint device and not from the
// drawing.
QByteArray paintSlide(const QSize& size, const Drawing& draw)
{
    dz::SlidePaintDevice device(size);
    QPainter painter(&device);
    draw(painter);
    // The painter is still in scope when the bytes are asked for, so it is ended by hand;
    // otherwise the slide would be read while painting is still active.
    painter.end();
    return device.slideBytes();
}

bool lit(QRgb pixel)
{
    // Counts as drawn what differs from white by more than 64 in some channel: a grey of 190 (65
    // away) is lit, one of 191 is not.
    return 255 - qRed(pixel) > 64 || 255 - qGreen(pixel) > 64 || 255 - qBlue(pixel) > 64;
}

// The share of a's lit pixels that have a lit pixel of b within two pixels.
double nearShare(const QImage& a, const QImage& b)
{
    // An image without lit pixels scores 1.0, so one direction alone proves little: a blank slide
    // would pass against any painting. The caller therefore asks in both directions.
    int litPixels = 0;
    int near = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            if (!lit(a.pixel(x, y)))
                continue;
            ++litPixels;
            bool found = false;
            for (int dy = -2; dy <= 2 && !found; ++dy) {
                for (int dx = -2; dx <= 2 && !found; ++dx) {
                    const QPoint p(x + dx, y + dy);
                    // The window reaches past the borders for pixels near an edge, so the
                    // rectangle is tested before the pixel is read.
                    found = b.rect().contains(p) && lit(b.pixel(p));
                }
            }
            near += found ? 1 : 0;
        }
    }
    return litPixels == 0 ? 1.0 : double(near) / litPixels;
}

// Gives a null image when drawing fails, which the test checks before it compares. The background
// is white as in paintedImage, because lit measures the distance from white.
QImage drawnSlide(const QByteArray& bytes, const QSize& size)
{
    SlideOnBytes slide(bytes);
    QImage image(size, QImage::Format_ARGB32);
    image.fill(Qt::white);
    if (dz::drawSlide(slide.record, image, dz::SlideDrawOptions::readable(image.rect(), Qt::white))
        != dz::SlideDrawCode::Drawn)
        return QImage();
    return image;
}

QImage paintedImage(const QSize& size, const Drawing& draw)
{
    QImage image(size, QImage::Format_ARGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    draw(painter);
    return image;
}

// The largest number of vertices between two fill markers, read from the slide's text.
int largestFillPolygon(const QByteArray& slide)
{
    // A marker is a fill line with a negative second number. "fill 3 -1", three vertices and "fill
    // 0 -1" give 3: the first marker closes an empty count, the last one closes the count of
    // three.
    int largest = 0;
    int vertices = 0;
    for (const QByteArray& line : dz::slideToText(slide).split('\n')) {
        if (!line.startsWith("fill "))
            continue;
        if (line.split(' ').value(2).toInt() < 0) {
            largest = qMax(largest, vertices);
            vertices = 0;
        } else {
            ++vertices;
        }
    }
    return largest;
}

} // namespace

// Lets QTest carry a std::function in a data column and QFETCH take it out again.
Q_DECLARE_METATYPE(Drawing)

class SlidePainterTest : public QObject
{
    Q_OBJECT
private slots:
    void recordsOfSimpleShapes();
    void drawsWhatThePainterDrew_data();
    void drawsWhatThePainterDrew();
};

void SlidePainterTest::recordsOfSimpleShapes()
{
    const QByteArray slide = paintSlide(QSize(100, 50), [](QPainter& p) {
        p.setPen(QPen(Qt::red, 1));
        p.drawLine(10, 20, 30, 20);
        p.drawLine(30, 20, 30, 40);
    });
    // A size of 100 by 50 has the highest dot 99 49, so y = 20 becomes 49 - 20 = 29. The second
    // line ends at 49 - 40 = 9, which is 9 - 29 = -20 from the shared point.
    const QByteArray text = dz::slideToText(slide);
    QVERIFY2(text.contains("high 99 49\n"), text.constData());
    // y flipped; a vector drawn backwards leaves the last point where the next
    // line starts, which is then a common-endpoint vector.
    QVERIFY2(text.endsWith("records\ncolour 1\nvector 30 29 10 29\nendpoint 0 -20\nend\n"), text.constData());
    QVERIFY(dz::decodeSlideHeader(slide).isWritersLevel2Header());

    const QByteArray filled = paintSlide(QSize(100, 100), [](QPainter& p) {
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::black);
        p.drawRect(10, 10, 30, 20);
    });
    QVERIFY2(dz::slideToText(filled).contains("colour 7\nfill 4 -1  # marker\n"), dz::slideToText(filled).constData());
}

void SlidePainterTest::drawsWhatThePainterDrew_data()
{
    QTest::addColumn<Drawing>("drawing");
    QTest::newRow("lines and a frame") << Drawing([](QPainter& p) {
        p.setPen(QPen(Qt::blue, 1));
        p.drawRect(5, 5, 150, 90);
        p.drawLine(5, 5, 155, 95);
        p.drawPolyline(QPolygon({QPoint(20, 80), QPoint(60, 20), QPoint(90, 70), QPoint(140, 10)}));
    });
    QTest::newRow("a filled circle") << Drawing([](QPainter& p) {
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0, 160, 0));
        p.drawEllipse(QPoint(80, 50), 40, 40);
    });
    // Each step turns by 4/5 of a half circle, so the outline crosses itself. Odd-even filling
    // leaves the middle pentagon empty; the winding row below fills it.
    QTest::newRow("a star, odd-even") << Drawing([](QPainter& p) {
        QPolygonF star;
        for (int i = 0; i < 5; ++i)
            star << QPointF(80 + 45 * std::cos(i * 4 * M_PI / 5 - M_PI / 2), 50 + 45 * std::sin(i * 4 * M_PI / 5 - M_PI / 2));
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::red);
        p.drawPolygon(star, Qt::OddEvenFill);
    });
    QTest::newRow("a star, winding") << Drawing([](QPainter& p) {
        QPolygonF star;
        for (int i = 0; i < 5; ++i)
            star << QPointF(80 + 45 * std::cos(i * 4 * M_PI / 5 - M_PI / 2), 50 + 45 * std::sin(i * 4 * M_PI / 5 - M_PI / 2));
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::red);
        p.drawPolygon(star, Qt::WindingFill);
    });
    // Points are scaled first and then moved: x = 10 lands at 1.5 * 10 - 20 = -5 and x = 120 at
    // 160, so both ends lie outside the 160 dots of width.
    QTest::newRow("a wide curve, transformed, partly outside") << Drawing([](QPainter& p) {
        p.translate(-20, 10);
        p.scale(1.5, 1.0);
        QPainterPath curve;
        curve.moveTo(10, 80);
        curve.cubicTo(40, -20, 80, 140, 120, 20);
        p.setPen(QPen(Qt::magenta, 6, Qt::SolidLine, Qt::RoundCap));
        p.drawPath(curve);
    });
    QTest::newRow("a ring with a hole") << Drawing([](QPainter& p) {
        QPainterPath ring;
        ring.addEllipse(QPointF(80, 50), 45, 45);
        ring.addEllipse(QPointF(80, 50), 20, 20);
        p.fillPath(ring, Qt::darkCyan);
    });
}

void SlidePainterTest::drawsWhatThePainterDrew()
{
    QFETCH(Drawing, drawing);
    const QSize size(160, 100);
    const QByteArray slide = paintSlide(size, drawing);
    // No polygon may have more than ten vertices, so the circle, the stars and the ring have to
    // arrive in pieces.
    QVERIFY(largestFillPolygon(slide) <= 10);
    const QImage fromSlide = drawnSlide(slide, size);
    QVERIFY(!fromSlide.isNull());
    const QImage painted = paintedImage(size, drawing);
    const double slideNearPainted = nearShare(fromSlide, painted);
    const double paintedNearSlide = nearShare(painted, fromSlide);
    // The pictures are saved before the checks, since a failing QVERIFY2 leaves the function at
    // once.
    if (slideNearPainted < 0.95 || paintedNearSlide < 0.95) {
        fromSlide.save(QString::fromLatin1(QTest::currentDataTag()) + "-slide.png");
        painted.save(QString::fromLatin1(QTest::currentDataTag()) + "-painted.png");
    }
    // This share falls when the slide draws something the painter did not; the next one falls when
    // the slide leaves something out.
    QVERIFY2(slideNearPainted >= 0.95, qPrintable(QString::number(slideNearPainted)));
    QVERIFY2(paintedNearSlide >= 0.95, qPrintable(QString::number(paintedNearSlide)));
}

QTEST_MAIN(SlidePainterTest)
#include "tst_slide_painter.moc"
