/*
 * Shows one slide, a bitmap or a message in a widget and has the slide redrawn by workers as the
 * view changes. A new slide, new settings, a zoom, a pan or a resize alters the target rectangle,
 * the widget size or the generation, restarts the clock and asks for a frame. The request timer
 * then runs startFrame, which gives a worker its own copies, and frameDone takes the picture back.
 * A FrameKey tells whether that picture still matches the view: paintEvent draws a matching one as
 * it is and stretches an older one. One frame is in work at a time.
 */
#include "SlideView.h"

#include <QKeyEvent>
#include <QPainter>
#include <QtConcurrent>

#include <cmath>
#include <cstdio>

namespace dzm {
namespace {

constexpr double kZoomStep = 1.25;
constexpr double kMinZoom = 0.05;
// The drawing refuses rectangles beyond 2^30; the view stays well inside.
constexpr double kMaxTargetSide = double(1 << 28);

// Where the drawing puts slide point (0, 0) and its scale, for this target:
// the frame a visitor gets before any primitive, with no records to walk.
bool frameOf(const LoadedSlide& slide, const dz::SlideDrawOptions& options, dz::SlideDrawingFrame* frame)
{
    struct FrameOnly : dz::SlideDrawingVisitor
    {
        dz::SlideDrawingFrame frame;
        void begin(const dz::SlideDrawingFrame& f) override { frame = f; }
    } visitor;
    SlideStruct headerOnly = slide.record;
    // With no data the walk ends after begin, which is all that is needed here. Only the local
    // copy is changed, since the slide is shared with workers.
    headerOnly.dataSize = 0;
    dz::SlideDrawOptions given = options;
    given.sampleBackground = false;
    if (dz::visitSlideDrawing(headerOnly, given, visitor) != dz::SlideDrawCode::Drawn)
        return false;
    *frame = visitor.frame;
    // Callers divide by both scales, so a frame without positive ones counts as none.
    return frame->scale > 0 && frame->scaleX > 0;
}

} // namespace

SlideView::SlideView(QWidget* parent) : QWidget(parent)
{
    setFocusPolicy(Qt::StrongFocus);
    // Move events must come without a button held, for the slide point under the cursor to be
    // reported.
    setMouseTracking(true);
    setMinimumSize(160, 120);
    setAccessibleName(Text::tr("Slide view"));
    const QByteArray frameTimes = qgetenv("DOZUVOZE_MANAGER_FRAME_TIMES");
    m_printFrameTimes = !frameTimes.isEmpty() && frameTimes != "0";
    connect(&m_frameWatcher, &QFutureWatcher<QImage>::finished, this, &SlideView::frameDone);
    m_requestTimer.setSingleShot(true);
    // A zero interval fires once the events already waiting are handled, so several requests in a
    // row end in one startFrame.
    m_requestTimer.setInterval(0);
    connect(&m_requestTimer, &QTimer::timeout, this, &SlideView::startFrame);
    connect(&m_indexWatcher, &QFutureWatcher<std::shared_ptr<const dz::SlideIndex>>::finished, this, [this]() {
        const std::shared_ptr<const dz::SlideIndex> index = m_indexWatcher.result();
        // Frames from the index are the same pixels: nothing to redraw.
        if (m_slide && index && index->isIndexOf(m_slide->record))
            m_index = index;
    });
}

SlideView::~SlideView()
{
    m_frameWatcher.waitForFinished();
    m_indexWatcher.waitForFinished();
}

void SlideView::setSlide(std::shared_ptr<const LoadedSlide> slide)
{
    // An index still being built for the slide before is not waited for: its
    // worker holds that slide, and the result is not taken for this one.
    m_slide = std::move(slide);
    // The old index describes another record; until the new one is built, frames are drawn without
    // an index.
    m_index.reset();
    m_message = m_slide ? m_slide->drawProblem : QString();
    m_bitmap = QImage();
    // A frame still being drawn for the slide before carries the old generation, and frameDone
    // drops it.
    ++m_generation;
    m_frame = QImage();
    viewChanged();
    fit();
    if (m_slide && m_slide->drawProblem.isEmpty()) {
        // The worker's own reference keeps the record alive if another slide is set meanwhile.
        const std::shared_ptr<const LoadedSlide> indexed = m_slide;
        m_indexWatcher.setFuture(QtConcurrent::run([indexed]() {
            return std::shared_ptr<const dz::SlideIndex>(std::make_shared<dz::SlideIndex>(indexed->record));
        }));
    }
}

void SlideView::setMessage(const QString& message)
{
    m_slide.reset();
    m_index.reset();
    m_bitmap = QImage();
    m_message = message;
    ++m_generation;
    m_frame = QImage();
    update();
}

void SlideView::setBitmap(const QImage& bitmap)
{
    // This must come first: setMessage clears the bitmap along with the slide and the index.
    setMessage(QString());
    m_bitmap = bitmap;
    update();
}

void SlideView::setDrawSettings(const DrawSettings& settings)
{
    if (settings == m_settings)
        return;
    m_settings = settings;
    ++m_generation;
    viewChanged();
    requestFrame();
    update();
}

double SlideView::zoom() const
{
    if (width() <= 0)
        return 1;
    return m_target.width() / double(width());
}

QRect SlideView::roundedTarget() const
{
    // Floor, unlike a plain cast, rounds the same way on both sides of zero: -0.5 becomes -1, not
    // 0. Sides are at least 1, which also keeps the divisions in paintEvent from meeting zero.
    return QRect(int(std::floor(m_target.x())), int(std::floor(m_target.y())),
                 std::max(1, int(std::round(m_target.width()))), std::max(1, int(std::round(m_target.height()))));
}

SlideView::FrameKey SlideView::currentKey() const
{
    return FrameKey{roundedTarget(), size(), m_generation};
}

bool SlideView::frameCurrent() const
{
    return !m_frame.isNull() && m_frameKey == currentKey() && !m_busy;
}

void SlideView::viewChanged()
{
    m_sinceChange.start();
    m_standInReported = false;
}

void SlideView::reportFrame(bool sharp)
{
    if (!m_sinceChange.isValid() || (!sharp && m_standInReported))
        return;
    const double milliseconds = m_sinceChange.nsecsElapsed() / 1e6;
    if (sharp)
        m_sinceChange.invalidate();
    else
        m_standInReported = true;
    if (m_printFrameTimes)
        std::fprintf(stderr, "dozuvoze-manager: %s frame %dx%d after %.1f ms\n", sharp ? "sharp" : "stand-in", width(),
                     height(), milliseconds);
    emit framePainted(milliseconds, sharp);
}

void SlideView::fit()
{
    viewChanged();
    m_fitted = true;
    m_target = QRectF(0, 0, width(), height());
    requestFrame();
    update();
    emit zoomChanged(1);
}

void SlideView::actualSize()
{
    if (!m_slide)
        return;
    const dz::SlideHeader header = dz::decodeSlideHeader(m_slide->record);
    dz::SlideDrawingFrame frame;
    if (!frameOf(*m_slide, m_settings.options(roundedTarget()), &frame))
        return;
    Q_UNUSED(header);
    // The scale is pixels per slide unit, so its inverse brings it to 1: at scale 0.5 the zoom
    // doubles, within the limits zoomBy sets.
    zoomBy(1.0 / frame.scale, QPointF(width() / 2.0, height() / 2.0));
}

void SlideView::zoomIn()
{
    zoomBy(kZoomStep, QPointF(width() / 2.0, height() / 2.0));
}

void SlideView::zoomOut()
{
    zoomBy(1 / kZoomStep, QPointF(width() / 2.0, height() / 2.0));
}

void SlideView::zoomBy(double factor, const QPointF& about)
{
    // Written as a negation so that NaN is refused together with zero and negative factors.
    if (!(factor > 0))
        return;
    const double current = zoom();
    double next = current * factor;
    next = std::max(kMinZoom, next);
    const double longest = std::max(width(), height());
    // In a view 1024 pixels on its longer side the zoom stops at 2^28 / 1024 = 262144.
    if (longest > 0 && next * longest > kMaxTargetSide)
        next = kMaxTargetSide / longest;
    // The factor is taken again from the limited zoom, or the target would be scaled past the
    // limit. For a fitted view 800 wide, 1.25 about x = 400 gives left 400 - 400 * 1.25 = -100 and
    // width 1000.
    factor = next / current;
    viewChanged();
    // The point under about stays where it is.
    m_target = QRectF(about.x() - (about.x() - m_target.x()) * factor, about.y() - (about.y() - m_target.y()) * factor,
                      m_target.width() * factor, m_target.height() * factor);
    m_fitted = false;
    requestFrame();
    update();
    emit zoomChanged(zoom());
}

void SlideView::pan(double dx, double dy)
{
    viewChanged();
    m_target.translate(dx, dy);
    m_fitted = false;
    clampTarget();
    requestFrame();
    update();
}

// The slide may not leave the view entirely: at least a quarter stays in it.
void SlideView::clampTarget()
{
    // With a view 800 wide and a target 1600 wide, keepX is 200 and the left edge may lie from
    // -1400 to 600. Taking the smaller width keeps the lower bound under the upper one, as
    // std::clamp requires.
    const double keepX = std::min(m_target.width(), double(width())) / 4;
    const double keepY = std::min(m_target.height(), double(height())) / 4;
    m_target.moveLeft(std::clamp(m_target.x(), keepX - m_target.width(), width() - keepX));
    m_target.moveTop(std::clamp(m_target.y(), keepY - m_target.height(), height() - keepY));
}

void SlideView::requestFrame()
{
    if (!m_requestTimer.isActive())
        m_requestTimer.start();
}

void SlideView::startFrame()
{
    // A hidden view draws when it is shown.
    if (!m_slide || !m_slide->drawProblem.isEmpty() || width() <= 0 || height() <= 0 || !isVisible())
        return;
    // The request is only noted; frameDone asks again, by which time the intermediate views of a
    // fast drag or zoom have been passed over.
    if (m_busy) {
        m_again = true;
        return;
    }
    const FrameKey key = currentKey();
    if (!m_frame.isNull() && key == m_frameKey)
        return;
    m_busy = true;
    m_again = false;
    m_pendingKey = key;
    const std::shared_ptr<const LoadedSlide> slide = m_slide;
    // The index pays when only part of the slide is in view; the whole slide is
    // drawn faster by one walk of its records.
    const bool partView = !QRect(QPoint(0, 0), key.size).contains(key.target);
    const std::shared_ptr<const dz::SlideIndex> index = partView ? m_index : nullptr;
    const DrawSettings settings = m_settings;
    m_frameWatcher.setFuture(QtConcurrent::run([slide, index, settings, key]() {
        return drawSlideImage(*slide, key.size, settings, index.get(), key.target);
    }));
}

void SlideView::frameDone()
{
    m_busy = false;
    if (m_pendingKey.generation == m_generation) {
        m_frame = m_frameWatcher.result();
        m_frameKey = m_pendingKey;
        update();
    }
    if (m_again || !(m_frameKey == currentKey()))
        requestFrame();
}

void SlideView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), palette().window());
    if (!m_bitmap.isNull()) {
        // Small bitmaps grow at most eightfold: 32x16 in an 800x600 view would scale to 800x400
        // and is held to 256x128.
        const QSize shown = m_bitmap.size().scaled(size(), Qt::KeepAspectRatio).boundedTo(m_bitmap.size() * 8);
        painter.drawImage(QRect(QPoint((width() - shown.width()) / 2, (height() - shown.height()) / 2), shown),
                          m_bitmap);
        return;
    }
    if (!m_message.isEmpty() || !m_slide) {
        painter.setPen(palette().windowText().color());
        painter.drawText(rect().adjusted(12, 12, -12, -12), Qt::AlignCenter | Qt::TextWordWrap, m_message);
        return;
    }
    if (m_frame.isNull()) {
        // Until the first frame: the slide's ground where it will be drawn.
        painter.fillRect(QRectF(roundedTarget()).intersected(QRectF(rect())), m_settings.background);
        reportFrame(false);
        return;
    }
    if (m_frameKey == currentKey()) {
        painter.drawImage(0, 0, m_frame);
        reportFrame(true);
        return;
    }
    // The last frame, moved and scaled to where the slide is now, until the new one comes.
    const QRectF was(m_frameKey.target);
    const QRectF now(roundedTarget());
    const double sx = now.width() / was.width(), sy = now.height() / was.height();
    // The whole frame is mapped so that its old target lands on the new one. From (0, 0, 800, 600)
    // to (-100, -75, 1000, 750) both scales are 1.25, and the frame is drawn at (-100, -75),
    // 1000x750.
    const QRectF placed(now.x() - was.x() * sx, now.y() - was.y() * sy, m_frame.width() * sx, m_frame.height() * sy);
    // After a pan or a zoom out the old frame leaves part of the view uncovered; this ground fills
    // it.
    painter.fillRect(rect(), m_settings.background);
    painter.drawImage(placed, m_frame);
    reportFrame(false);
}

void SlideView::showEvent(QShowEvent*)
{
    // startFrame does nothing while the view is hidden, so the request is made again here.
    requestFrame();
}

void SlideView::resizeEvent(QResizeEvent*)
{
    viewChanged();
    // A view zoomed or panned by hand keeps its target in pixels, so zoom() changes with the
    // widget's width.
    if (m_fitted)
        m_target = QRectF(0, 0, width(), height());
    requestFrame();
}

void SlideView::wheelEvent(QWheelEvent* event)
{
    // A usual wheel notch is 120, one step; a finer device sending 60 zooms by the square root of
    // 1.25, so two such events equal one notch.
    const double steps = event->angleDelta().y() / 120.0;
    if (steps != 0)
        zoomBy(std::pow(kZoomStep, steps), event->position());
    event->accept();
}

void SlideView::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) {
        m_dragging = true;
        m_dragStart = event->pos();
        setCursor(Qt::ClosedHandCursor);
    }
}

void SlideView::mouseMoveEvent(QMouseEvent* event)
{
    if (m_dragging) {
        const QPoint moved = event->pos() - m_dragStart;
        // The start moves along with the cursor, so each event pans only by the distance since the
        // last one.
        m_dragStart = event->pos();
        pan(moved.x(), moved.y());
    }
    QPointF point;
    if (slidePointAt(event->pos(), &point))
        emit cursorSlidePoint(Text::tr("x %1, y %2").arg(point.x(), 0, 'f', 1).arg(point.y(), 0, 'f', 1));
    else
        emit cursorSlidePoint(QString());
}

void SlideView::mouseReleaseEvent(QMouseEvent*)
{
    m_dragging = false;
    unsetCursor();
}

void SlideView::keyPressEvent(QKeyEvent* event)
{
    // A tenth of the shorter side, 60 pixels in an 800x600 view, but never under 16. The arrows
    // move the slide the opposite way, as if the view itself moved.
    const double step = std::max(16, std::min(width(), height()) / 10);
    switch (event->key()) {
    case Qt::Key_Left: pan(step, 0); break;
    case Qt::Key_Right: pan(-step, 0); break;
    case Qt::Key_Up: pan(0, step); break;
    case Qt::Key_Down: pan(0, -step); break;
    case Qt::Key_Plus:
    case Qt::Key_Equal: zoomIn(); break;
    case Qt::Key_Minus: zoomOut(); break;
    // Other keys go to the base class and are not accepted here, so that a parent may still handle
    // them.
    default: QWidget::keyPressEvent(event); return;
    }
    event->accept();
}

bool SlideView::slidePointAt(const QPointF& point, QPointF* slidePoint) const
{
    if (!m_slide || !m_slide->drawProblem.isEmpty())
        return false;
    dz::SlideDrawingFrame frame;
    if (!frameOf(*m_slide, m_settings.options(roundedTarget()), &frame))
        return false;
    // In true shape a slide unit is scaleX pixels wide and scale pixels high.
    *slidePoint = QPointF((point.x() - frame.origin.x()) / frame.scaleX, (frame.origin.y() - point.y()) / frame.scale);
    return true;
}

} // namespace dzm
