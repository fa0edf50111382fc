#ifndef DOZUVOZE_MANAGER_SLIDEVIEW_H
#define DOZUVOZE_MANAGER_SLIDEVIEW_H

// One slide, fitted to the widget, zoomed and panned. Every frame is the slide
// drawn again at the zoom shown (vectors, not a scaled picture), on a worker
// thread; zoomed in, from the slide's spatial index (DzSlideIndex.h), which is
// built once per slide on a worker too. Until a frame arrives the last one is shown moved
// and scaled to where the new one will be, so the window never waits.
//
// The view's geometry is the target rectangle: the rectangle, in widget pixels,
// that the whole slide is fitted into. Fit makes it the widget; zooming scales it
// about a point; panning moves it.

#include "ManagerCore.h"

#include <QElapsedTimer>
#include <QFutureWatcher>
#include <QImage>
#include <QRectF>
#include <QTimer>
#include <QWidget>
#include <memory>

namespace dzm {

class SlideView : public QWidget
{
    Q_OBJECT
public:
    explicit SlideView(QWidget* parent = nullptr);
    ~SlideView() override;

    void setSlide(std::shared_ptr<const LoadedSlide> slide);
    // Shows a text instead of a slide (a damaged entry, a bitmap's absence).
    void setMessage(const QString& message);
    void setBitmap(const QImage& bitmap);
    void setDrawSettings(const DrawSettings& settings);

    std::shared_ptr<const LoadedSlide> slide() const { return m_slide; }
    QString message() const { return m_message; }
    // The zoom against the fitted view: 1 when fitted.
    double zoom() const;
    // A frame drawn for the current view is shown (for tests).
    bool frameCurrent() const;
    QImage frame() const { return m_frame; }
    // The slide's spatial index is built, and frames are drawn from it.
    bool indexed() const { return m_index != nullptr; }
    // Frame times printed to standard error (DOZUVOZE_MANAGER_FRAME_TIMES=1 does it
    // at start).
    void setFrameTimesPrinted(bool printed) { m_printFrameTimes = printed; }
    // The slide point under a widget point, false outside a slide.
    bool slidePointAt(const QPointF& point, QPointF* slidePoint) const;

public slots:
    void zoomIn();
    void zoomOut();
    void fit();
    void actualSize();
    void zoomBy(double factor, const QPointF& about);
    void pan(double dx, double dy);

signals:
    void cursorSlidePoint(const QString& text);
    void zoomChanged(double zoom);
    // A paint after a change of the view (a slide shown, a zoom, a pan, a resize):
    // milliseconds since the change, and whether it was the frame drawn for it (a
    // sharp frame) or the first stand-in (the last frame moved and scaled).
    void framePainted(double milliseconds, bool sharp);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    struct FrameKey
    {
        QRect target;
        QSize size;
        quint64 generation = 0;
        bool operator==(const FrameKey& o) const
        {
            return target == o.target && size == o.size && generation == o.generation;
        }
    };

    QRect roundedTarget() const;
    FrameKey currentKey() const;
    // Asks for a frame once the changes of this pass of the event loop are made
    // (a slide shown, then the layout sizing the view): one frame, at the size the
    // view ends with, not one for each step on the way.
    void requestFrame();
    void startFrame();
    void frameDone();
    void clampTarget();
    void viewChanged();
    void reportFrame(bool sharp);

    std::shared_ptr<const LoadedSlide> m_slide;
    std::shared_ptr<const dz::SlideIndex> m_index;
    QFutureWatcher<std::shared_ptr<const dz::SlideIndex>> m_indexWatcher;
    QFutureWatcher<QImage> m_frameWatcher;
    QString m_message;
    QImage m_bitmap;
    DrawSettings m_settings;
    QRectF m_target;
    bool m_fitted = true;
    quint64 m_generation = 0;
    QImage m_frame;
    FrameKey m_frameKey;
    FrameKey m_pendingKey;
    QTimer m_requestTimer;
    bool m_busy = false;
    bool m_again = false;
    QPoint m_dragStart;
    bool m_dragging = false;
    // Since the last change of the view; invalid once its sharp frame was painted.
    QElapsedTimer m_sinceChange;
    bool m_standInReported = false;
    bool m_printFrameTimes = false;
};

} // namespace dzm

#endif
