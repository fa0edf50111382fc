#include "DzSlidePainter.h"

#include "Slide.h"
#include "slides/format/SlideFormat_p.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLineF>
#include <QPaintEngine>
#include <QPainterPath>
#include <QPainterPathStroker>
#include <QPolygonF>
#include <QVector>
#include <QtMath>

#include <algorithm>
#include <cmath>

namespace dz {

namespace {

using namespace slides;

// Pens up to this width (in device pixels) are drawn as vectors.
constexpr qreal kHairlineWidth = 1.5;
// Shapes of up to this many edges have the heights where edges cross found
// (a quadratic search); larger ones, rare in drawings, keep the vertex heights.
constexpr int kMaxCrossingEdges = 2048;
// Qt's stroker reads at most this many lengths of a dash pattern.
constexpr int kMaxDashLengths = 32;
// A dash pattern repeating within less than this many slide pixels cannot be
// told from a solid line.
constexpr qreal kMinDashRepeat = 1.0;

constexpr uint8_t kTypeIndicator = 86;
constexpr uint8_t kLevelIndicator = 2;

struct Point
{
    int x = 0;
    int y = 0;
    bool operator==(const Point& other) const { return x == other.x && y == other.y; }
    bool operator!=(const Point& other) const { return !(*this == other); }
};

bool fitsSignedByte(int value)
{
    return value >= -128 && value <= 127;
}

qint64 distanceSquared(unsigned colourRef, QRgb rgb)
{
    const qint64 dr = qint64(colourRef & 0xFF) - qRed(rgb);
    const qint64 dg = qint64((colourRef >> 8) & 0xFF) - qGreen(rgb);
    const qint64 db = qint64((colourRef >> 16) & 0xFF) - qBlue(rgb);
    return dr * dr + dg * dg + db * db;
}

// Colour 7 is the foreground of CAD drawings: white on a dark screen, drawn black
// on a light one; it stands for black as well as white.
constexpr int kForegroundColour = 7;

int nearestColour(QRgb rgb)
{
    int best = 1;
    qint64 bestDistance = -1;
    for (int number = 1; number < 256; ++number) {
        qint64 distance = distanceSquared(KTDR_ColorRef(short(number)), rgb);
        if (number == kForegroundColour)
            distance = std::min(distance, distanceSquared(0, rgb));
        if (bestDistance < 0 || distance < bestDistance) {
            best = number;
            bestDistance = distance;
        }
    }
    return best;
}

QColor colourOf(const QBrush& brush)
{
    if (const QGradient* gradient = brush.gradient()) {
        if (!gradient->stops().isEmpty())
            return gradient->stops().first().second;
    }
    return brush.color();
}

// Clips the segment to the rectangle (Liang-Barsky); false when nothing is left.
// *from and *to, where given, receive where along a to b the part left starts
// and ends (0 to 1).
bool clipSegment(QPointF* a, QPointF* b, const QRectF& r, qreal* from = nullptr, qreal* to = nullptr)
{
    qreal t0 = 0;
    qreal t1 = 1;
    const qreal dx = b->x() - a->x();
    const qreal dy = b->y() - a->y();
    const qreal p[4] = {-dx, dx, -dy, dy};
    const qreal q[4] = {a->x() - r.left(), r.right() - a->x(), a->y() - r.top(), r.bottom() - a->y()};
    for (int i = 0; i < 4; ++i) {
        if (qFuzzyIsNull(p[i])) {
            if (q[i] < 0)
                return false;
            continue;
        }
        const qreal t = q[i] / p[i];
        if (p[i] < 0)
            t0 = std::max(t0, t);
        else
            t1 = std::min(t1, t);
        if (t0 > t1)
            return false;
    }
    const QPointF start = *a;
    *a = QPointF(start.x() + t0 * dx, start.y() + t0 * dy);
    *b = QPointF(start.x() + t1 * dx, start.y() + t1 * dy);
    if (from)
        *from = t0;
    if (to)
        *to = t1;
    return true;
}

// Where a walk along a dash pattern is: in which dash (even index) or gap (odd),
// and how much of it lies behind.
struct DashPhase
{
    QVector<qreal> lengths;
    qreal period = 0;
    int index = 0;
    qreal passed = 0;

    bool inDash() const { return index % 2 == 0; }
    qreal rest() const { return lengths.at(index) - passed; }
    void next()
    {
        index = (index + 1) % lengths.size();
        passed = 0;
    }
    // Moves on by distance without drawing; whole repeats are skipped at once,
    // so a huge distance costs no more than a short one.
    void advance(qreal distance)
    {
        if (distance < rest()) {
            passed += distance;
            return;
        }
        distance -= rest();
        next();
        distance = std::fmod(distance, period);
        while (distance >= rest()) {
            distance -= rest();
            next();
        }
        passed += distance;
    }
    // The phase where a subpath starts: offset into the pattern, as Qt's stroker takes it.
    void start(qreal offset)
    {
        index = 0;
        passed = 0;
        offset -= std::floor(offset / period) * period;
        if (offset > 0 && offset < period)
            advance(offset);
    }
};

// The pen's dash pattern in lengths of the path's coordinates (pattern entries
// are in pen widths); no lengths when the pen draws solid.
DashPhase dashPatternOf(const QPen& pen, qreal width)
{
    DashPhase phase;
    if (pen.style() == Qt::SolidLine || pen.style() == Qt::NoPen)
        return phase;
    const QVector<qreal> pattern = pen.dashPattern();
    const int count = std::min(int(pattern.size()), kMaxDashLengths) & ~1;
    for (int i = 0; i < count; ++i) {
        const qreal length = qIsFinite(pattern.at(i)) ? std::max(pattern.at(i), qreal(0)) * width : 0;
        phase.lengths.append(length);
        phase.period += length;
    }
    if (!(phase.period > 0) || !qIsFinite(phase.period))
        phase.lengths.clear();
    return phase;
}


// True when every turn goes one way and the turns add up to one full turn: a
// star polygon turns one way too, but twice around.
bool isConvex(const QVector<Point>& polygon)
{
    const int n = polygon.size();
    int sign = 0;
    double turning = 0;
    for (int i = 0; i < n; ++i) {
        const Point& a = polygon.at(i);
        const Point& b = polygon.at((i + 1) % n);
        const Point& c = polygon.at((i + 2) % n);
        const qint64 cross = qint64(b.x - a.x) * (c.y - b.y) - qint64(b.y - a.y) * (c.x - b.x);
        const qint64 dot = qint64(b.x - a.x) * (c.x - b.x) + qint64(b.y - a.y) * (c.y - b.y);
        turning += std::atan2(double(cross), double(dot));
        if (cross == 0)
            continue;
        const int s = cross > 0 ? 1 : -1;
        if (sign == 0)
            sign = s;
        else if (s != sign)
            return false;
    }
    return std::abs(std::abs(turning) - 2 * M_PI) < 0.5;
}

} // namespace

class SlidePaintEngine : public QPaintEngine
{
public:
    explicit SlidePaintEngine(const QSize& size)
        : QPaintEngine(PrimitiveTransform | PatternTransform | PixmapTransform | PainterPaths | PatternBrush
                       | LinearGradientFill | RadialGradientFill | ConicalGradientFill | AlphaBlend | Antialiasing
                       | BrushStroke | ConstantOpacity | MaskedBrush | BlendModes | RasterOpModes
                       | PaintOutsidePaintEvent)
        , m_size(size)
        , m_area(0, 0, size.width() - 1, size.height() - 1)
    {
    }

    bool begin(QPaintDevice*) override { return true; }
    bool end() override { return true; }
    Type type() const override { return Type(User + 21); }

    void updateState(const QPaintEngineState& state) override
    {
        const DirtyFlags flags = state.state();
        if (flags & DirtyPen)
            m_pen = state.pen();
        if (flags & DirtyBrush)
            m_brush = state.brush();
        if (flags & DirtyTransform)
            m_transform = state.transform();
    }

    void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
    void drawImage(const QRectF&, const QImage&, const QRectF&, Qt::ImageConversionFlags) override {}

    void drawPath(const QPainterPath& path) override
    {
        if (m_brush.style() != Qt::NoBrush)
            fill(m_transform.map(path), colourOf(m_brush));
        stroke(path);
    }

    void drawPolygon(const QPointF* points, int count, PolygonDrawMode mode) override
    {
        if (count <= 0)
            return;
        QPainterPath path;
        path.moveTo(points[0]);
        for (int i = 1; i < count; ++i)
            path.lineTo(points[i]);
        if (mode != PolylineMode) {
            path.closeSubpath();
            path.setFillRule(mode == WindingMode ? Qt::WindingFill : Qt::OddEvenFill);
            if (m_brush.style() != Qt::NoBrush)
                fill(m_transform.map(path), colourOf(m_brush));
        }
        stroke(path);
    }

    void drawLines(const QLineF* lines, int count) override
    {
        for (int i = 0; i < count; ++i) {
            QPainterPath path;
            path.moveTo(lines[i].p1());
            path.lineTo(lines[i].p2());
            stroke(path);
        }
    }

    QByteArray records() const { return m_records; }
    QString refusal() const { return m_refusal; }

    void setTimeLimit(qint64 milliseconds)
    {
        m_clock.start();
        m_timeLimit = std::max(qint64(0), milliseconds);
    }

    void setRecordLimit(qint64 bytes)
    {
        m_recordLimit = std::clamp(bytes, qint64(0), SlidePaintDevice::kMaxRecordBytes);
    }

private:
    // False once painting has stopped; checked in every loop whose length the
    // drawing chooses.
    bool going()
    {
        if (!m_refusal.isEmpty())
            return false;
        if (m_timeLimit >= 0 && m_clock.elapsed() >= m_timeLimit) {
            const int seconds = int(std::max<qint64>(1, m_timeLimit / 1000));
            m_refusal = QCoreApplication::translate("dozuvoze", "the drawing takes more than %n second(s) to paint",
                                                    nullptr, seconds);
        }
        return m_refusal.isEmpty();
    }

    // True when bytes more of records fit in the slide; painting stops when not.
    bool room(qint64 bytes)
    {
        if (!going())
            return false;
        if (m_records.size() + bytes > m_recordLimit) {
            m_refusal = QCoreApplication::translate("dozuvoze", "the drawing gives more than %1 MB of slide records")
                            .arg(m_recordLimit >> 20);
            return false;
        }
        return true;
    }

    // The dashes of the pen along path (in the coordinates the pen's widths are
    // in), those that can reach visible; false when the pen is to be drawn solid.
    // unitPixels is how many slide pixels one unit of those coordinates spans.
    bool dash(const QPainterPath& path, qreal width, const QRectF& visible, qreal unitPixels, QPainterPath* dashes)
    {
        DashPhase phase = dashPatternOf(m_pen, width);
        if (phase.lengths.isEmpty() || phase.period * unitPixels < kMinDashRepeat)
            return false;
        const QList<QPolygonF> lines = path.toSubpathPolygons();
        // How many dashes the visible parts get, before any is made.
        qreal visibleLength = 0;
        qint64 stretches = 0;
        for (const QPolygonF& line : lines) {
            if (!going())
                return true;
            for (int i = 0; i + 1 < line.size(); ++i) {
                QPointF a = line.at(i);
                QPointF b = line.at(i + 1);
                if (qIsFinite(QLineF(a, b).length()) && clipSegment(&a, &b, visible)) {
                    visibleLength += QLineF(a, b).length();
                    ++stretches;
                }
            }
        }
        const qreal expected = visibleLength / phase.period * (phase.lengths.size() / 2) + stretches;
        if (expected > SlidePaintDevice::kMaxDashes)
            return false;
        for (const QPolygonF& line : lines) {
            phase.start(m_pen.dashOffset() * width);
            bool penDown = false;
            for (int i = 0; i + 1 < line.size(); ++i) {
                if (!going())
                    return true;
                QPointF a = line.at(i);
                QPointF b = line.at(i + 1);
                const qreal length = QLineF(a, b).length();
                if (!qIsFinite(length)) {
                    penDown = false;
                    continue;
                }
                qreal from = 0;
                qreal to = 1;
                if (length <= 0)
                    continue;
                if (!clipSegment(&a, &b, visible, &from, &to)) {
                    phase.advance(length);
                    penDown = false;
                    continue;
                }
                if (from > 0) {
                    phase.advance(from * length);
                    penDown = false;
                }
                const qreal stretch = QLineF(a, b).length();
                if (phase.inDash() && !penDown) {
                    dashes->moveTo(a);
                    penDown = true;
                }
                qreal position = 0;
                while (true) {
                    if (position + phase.rest() > stretch) {
                        if (phase.inDash())
                            dashes->lineTo(b);
                        phase.passed += stretch - position;
                        break;
                    }
                    position += phase.rest();
                    const QPointF p = stretch > 0 ? a + (b - a) * (position / stretch) : a;
                    if (phase.inDash()) {
                        dashes->lineTo(p);
                        penDown = false;
                    } else {
                        dashes->moveTo(p);
                        penDown = true;
                    }
                    phase.next();
                }
                if (to < 1) {
                    phase.advance((1 - to) * length);
                    penDown = false;
                }
            }
        }
        return true;
    }

    void stroke(const QPainterPath& path)
    {
        if (m_pen.style() == Qt::NoPen || m_pen.brush().style() == Qt::NoBrush || !going())
            return;
        const QColor colour = colourOf(m_pen.brush());
        // The pen's width in device pixels: cosmetic pens have it there already.
        const qreal scale = std::sqrt(std::abs(m_transform.determinant()));
        const qreal width = m_pen.isCosmetic() ? m_pen.widthF() : m_pen.widthF() * scale;
        if (width <= kHairlineWidth) {
            for (const QPolygonF& line : m_transform.map(path).toSubpathPolygons())
                polyline(line, colour);
            return;
        }
        // Dashed where the dashes can be seen: those of a cosmetic pen are laid
        // in device pixels, others in the path's own coordinates.
        const QPainterPath devicePath = m_pen.isCosmetic() ? m_transform.map(path) : QPainterPath();
        const QPainterPath& penPath = m_pen.isCosmetic() ? devicePath : path;
        QPen solid = m_pen;
        solid.setStyle(Qt::SolidLine);
        QPainterPath dashes;
        bool dashed = false;
        if (m_pen.style() != Qt::SolidLine) {
            const qreal reach = width / 2 * std::max(m_pen.miterLimit(), qreal(2)) + 2;
            const QRectF visibleArea = m_area.adjusted(-reach, -reach, reach, reach);
            bool invertible = true;
            const QTransform toPath = m_pen.isCosmetic() ? QTransform() : m_transform.inverted(&invertible);
            if (invertible) {
                dashed = dash(penPath, m_pen.widthF(), toPath.mapRect(visibleArea), m_pen.isCosmetic() ? 1 : scale,
                              &dashes);
            }
        }
        QPainterPathStroker stroker(solid);
        if (m_pen.isCosmetic()) {
            stroker.setWidth(m_pen.widthF());
            fill(stroker.createStroke(dashed ? dashes : devicePath), colour);
        } else {
            fill(m_transform.map(stroker.createStroke(dashed ? dashes : path)), colour);
        }
    }

    // Bounded before rounding: a degenerate transform can give any double.
    Point toSlide(const QPointF& p) const
    {
        const qreal x = qIsFinite(p.x()) ? qBound(0.0, p.x(), m_area.right()) : 0.0;
        const qreal y = qIsFinite(p.y()) ? qBound(0.0, p.y(), m_area.bottom()) : 0.0;
        return Point{qRound(x), m_size.height() - 1 - qRound(y)};
    }

    void setColour(const QColor& colour)
    {
        const int number = nearestColour(colour.rgb());
        if (number == m_colour || !room(kShortRecordSize))
            return;
        m_colour = number;
        put16(uint16_t((kColourKind << 8) | unsigned(number)));
    }

    void put16(uint16_t value)
    {
        m_records.append(char(value & 0xFF)).append(char(value >> 8));
    }

    void vector(Point from, Point to)
    {
        if (!room(kVectorRecordSize))
            return;
        put16(uint16_t(from.x));
        put16(uint16_t(from.y));
        put16(uint16_t(to.x));
        put16(uint16_t(to.y));
        m_last = from; // a vector leaves the last point at its start
        m_lastValid = true;
    }

    // Continues from the last point where a step fits, else a vector drawn
    // backwards (from b to a), which leaves the last point at b.
    void segment(Point a, Point b)
    {
        const int dx = b.x - a.x;
        const int dy = b.y - a.y;
        if (m_lastValid && m_last == a && fitsSignedByte(dx) && fitsSignedByte(dy)) {
            if (!room(kCommonEndpointRecordSize))
                return;
            put16(uint16_t((kCommonEndpointKind << 8) | uint8_t(int8_t(dx))));
            m_records.append(char(int8_t(dy)));
            m_last = b;
            return;
        }
        vector(b, a);
    }

    void polyline(const QPolygonF& line, const QColor& colour)
    {
        if (line.isEmpty())
            return;
        bool coloured = false;
        for (int i = 0; i + 1 < line.size() || (line.size() == 1 && i == 0); ++i) {
            if (!going())
                return;
            QPointF a = line.at(i);
            QPointF b = line.size() == 1 ? a : line.at(i + 1);
            if (!clipSegment(&a, &b, m_area))
                continue;
            if (!coloured) {
                setColour(colour);
                coloured = true;
            }
            const Point from = toSlide(a);
            const Point to = toSlide(b);
            if (from == to && line.size() > 1 && m_lastValid && m_last == from)
                continue;
            segment(from, to);
        }
    }

    void fillRecord(int x, int y)
    {
        put16(uint16_t(kSolidFillKind << 8));
        put16(uint16_t(int16_t(x)));
        put16(uint16_t(int16_t(y)));
    }

    // A fill record polygon needs three vertices (readers such as sldtoppm refuse
    // fewer): what rounding left thinner is drawn as a line.
    void fillPolygon(const QVector<Point>& given)
    {
        QVector<Point> polygon;
        for (const Point& p : given) {
            if (polygon.isEmpty() || polygon.last() != p)
                polygon.append(p);
        }
        while (polygon.size() > 1 && polygon.first() == polygon.last())
            polygon.removeLast();
        if (polygon.size() < 3) {
            if (!polygon.isEmpty())
                vector(polygon.first(), polygon.last());
            return;
        }
        if (!room(qint64(polygon.size() + 2) * kSolidFillRecordSize))
            return;
        fillRecord(polygon.size(), -1);
        for (const Point& p : polygon)
            fillRecord(p.x, p.y);
        fillRecord(0, -1);
    }

    // A convex polygon as fans of at most kMaxFillVertices vertices around its first.
    void fillConvex(const QVector<Point>& polygon)
    {
        if (polygon.size() <= kMaxFillVertices) {
            fillPolygon(polygon);
            return;
        }
        for (int start = 1; start + 1 < polygon.size(); start += kMaxFillVertices - 2) {
            QVector<Point> piece{polygon.first()};
            for (int i = start; i < polygon.size() && piece.size() < kMaxFillVertices; ++i)
                piece.append(polygon.at(i));
            fillPolygon(piece);
        }
    }

    // Any shape by its fill rule: bands between the heights where edges start or
    // end, each cut into four-vertex polygons between the edges that bound the
    // inside.
    void fillBands(const QList<QPolygonF>& rings, Qt::FillRule rule)
    {
        struct Edge
        {
            QPointF top;
            QPointF bottom;
            int direction;
        };
        QVector<Edge> edges;
        QVector<qreal> heights;
        for (const QPolygonF& ring : rings) {
            for (int i = 0; i < ring.size(); ++i) {
                const QPointF a = ring.at(i);
                const QPointF b = ring.at((i + 1) % ring.size());
                if (qFuzzyCompare(a.y(), b.y()))
                    continue;
                edges.append(a.y() < b.y() ? Edge{a, b, 1} : Edge{b, a, -1});
                heights << a.y() << b.y();
            }
        }
        // Where edges cross, the order of the edges changes: a band ends there too.
        if (edges.size() <= kMaxCrossingEdges) {
            for (int i = 0; i < edges.size() && going(); ++i) {
                for (int j = i + 1; j < edges.size(); ++j) {
                    QPointF crossing;
                    if (QLineF(edges.at(i).top, edges.at(i).bottom)
                            .intersects(QLineF(edges.at(j).top, edges.at(j).bottom), &crossing)
                        == QLineF::BoundedIntersection)
                        heights << crossing.y();
                }
            }
        }
        std::sort(heights.begin(), heights.end());
        heights.erase(std::unique(heights.begin(), heights.end()), heights.end());
        auto xAt = [](const Edge& e, qreal y) {
            return e.top.x() + (e.bottom.x() - e.top.x()) * (y - e.top.y()) / (e.bottom.y() - e.top.y());
        };
        for (int h = 0; h + 1 < heights.size() && going(); ++h) {
            const qreal y0 = heights.at(h);
            const qreal y1 = heights.at(h + 1);
            const qreal middle = (y0 + y1) / 2;
            QVector<const Edge*> crossing;
            for (const Edge& e : edges) {
                if (e.top.y() <= middle && e.bottom.y() > middle)
                    crossing.append(&e);
            }
            std::sort(crossing.begin(), crossing.end(),
                      [&](const Edge* a, const Edge* b) { return xAt(*a, middle) < xAt(*b, middle); });
            int winding = 0;
            for (int i = 0; i + 1 < crossing.size(); ++i) {
                winding += rule == Qt::OddEvenFill ? 1 : crossing.at(i)->direction;
                const bool inside = rule == Qt::OddEvenFill ? (winding % 2) != 0 : winding != 0;
                if (!inside)
                    continue;
                const Edge& left = *crossing.at(i);
                const Edge& right = *crossing.at(i + 1);
                QVector<Point> band{toSlide(QPointF(xAt(left, y0), y0)), toSlide(QPointF(xAt(right, y0), y0)),
                                    toSlide(QPointF(xAt(right, y1), y1)), toSlide(QPointF(xAt(left, y1), y1))};
                fillPolygon(band);
            }
        }
    }

    void fill(const QPainterPath& devicePath, const QColor& colour)
    {
        if (!going())
            return;
        QPainterPath area;
        area.addRect(m_area);
        // Qt's intersection answers with a path of its own fill rule; a shape inside
        // the area keeps its own.
        const QPainterPath clipped =
            m_area.contains(devicePath.boundingRect()) ? devicePath : devicePath.intersected(area);
        const QList<QPolygonF> rings = clipped.toSubpathPolygons();
        if (rings.isEmpty() || !going())
            return;
        setColour(colour);
        if (rings.size() == 1) {
            QVector<Point> polygon;
            for (const QPointF& p : rings.first()) {
                const Point point = toSlide(p);
                if (polygon.isEmpty() || polygon.last() != point)
                    polygon.append(point);
            }
            while (polygon.size() > 1 && polygon.first() == polygon.last())
                polygon.removeLast();
            if (polygon.size() >= 3 && isConvex(polygon)) {
                fillConvex(polygon);
                return;
            }
            if (polygon.size() < 3) {
                fillPolygon(polygon);
                return;
            }
        }
        fillBands(rings, clipped.fillRule());
    }

    QSize m_size;
    QRectF m_area;
    QPen m_pen;
    QBrush m_brush;
    QTransform m_transform;
    QByteArray m_records;
    QString m_refusal;
    QElapsedTimer m_clock;
    qint64 m_timeLimit = -1;
    qint64 m_recordLimit = SlidePaintDevice::kMaxRecordBytes;
    int m_colour = -1;
    Point m_last;
    bool m_lastValid = false;
};

SlidePaintDevice::SlidePaintDevice(const QSize& size)
    : m_size(qBound(2, size.width(), kMaxSide), qBound(2, size.height(), kMaxSide))
    , m_engine(std::make_unique<SlidePaintEngine>(m_size))
{
}

SlidePaintDevice::~SlidePaintDevice() = default;

QPaintEngine* SlidePaintDevice::paintEngine() const
{
    return m_engine.get();
}

int SlidePaintDevice::metric(PaintDeviceMetric metric) const
{
    constexpr int kDotsPerInch = 96;
    switch (metric) {
    case PdmWidth:
        return m_size.width();
    case PdmHeight:
        return m_size.height();
    case PdmWidthMM:
        return qRound(m_size.width() * 25.4 / kDotsPerInch);
    case PdmHeightMM:
        return qRound(m_size.height() * 25.4 / kDotsPerInch);
    case PdmNumColors:
        return 256;
    case PdmDepth:
        return 8;
    case PdmDpiX:
    case PdmDpiY:
    case PdmPhysicalDpiX:
    case PdmPhysicalDpiY:
        return kDotsPerInch;
    case PdmDevicePixelRatio:
        return 1;
    case PdmDevicePixelRatioScaled:
        return int(devicePixelRatioFScale());
    }
    return 0;
}

void SlidePaintDevice::setTimeLimit(qint64 milliseconds)
{
    m_engine->setTimeLimit(milliseconds);
}

void SlidePaintDevice::setRecordLimit(qint64 bytes)
{
    m_engine->setRecordLimit(bytes);
}

QString SlidePaintDevice::refusal() const
{
    return m_engine->refusal();
}

QByteArray SlidePaintDevice::slideBytes() const
{
    QByteArray bytes(kSlideIdentification, kIdentificationSize);
    bytes.append(char(kTypeIndicator)).append(char(kLevelIndicator));
    const uint16_t highX = uint16_t(m_size.width() - 1);
    const uint16_t highY = uint16_t(m_size.height() - 1);
    auto put16 = [&](uint16_t v) { bytes.append(char(v & 0xFF)).append(char(v >> 8)); };
    put16(highX);
    put16(highY);
    const uint32_t aspect = uint32_t(std::lround(double(highX) / highY * 10000000.0));
    for (int shift = 0; shift < 32; shift += 8)
        bytes.append(char((aspect >> shift) & 0xFF));
    put16(0); // hardware fill
    put16(kTestNumberSameOrder);
    bytes += m_engine->records();
    put16(uint16_t(kEndKind << 8));
    return bytes;
}

} // namespace dz
