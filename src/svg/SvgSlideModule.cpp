// The module dozuvoze-svg: the library's drawing of SVG drawings into slides
// (DzSlideFromSvg.h), apart from it so that only this module links Qt Svg.

#include "slides/authoring/SvgModuleEntry_p.h"

#include "DzSlidePainter.h"

#include <QCoreApplication>
#include <QPainter>
#include <QSvgRenderer>

namespace dzsvg {
namespace {

// Draws the SVG drawing onto a slide of the given size (the drawing's own when
// empty). Empty bytes and the reason in *error when it cannot. The library has
// made sure a QGuiApplication runs.
QByteArray slideFromSvg(const QByteArray& svg, const QSize& requested, QString* error)
{
    // What the library leaves of the drawing and the bounds it sets decide; the
    // renderer never sees what it would open or decode.
    const dz::SvgForSlide safe = dz::svgForSlide(svg);
    if (!safe.reason.isEmpty()) {
        *error = safe.reason;
        return QByteArray();
    }
    QSvgRenderer renderer(safe.drawing);
    if (!renderer.isValid()) {
        *error = QCoreApplication::translate("dozuvoze", "not an SVG drawing that Qt Svg can read");
        return QByteArray();
    }
    QSize size = requested;
    if (size.isEmpty())
        size = renderer.defaultSize();
    if (size.isEmpty() || size.width() > dz::SlidePaintDevice::kMaxSide || size.height() > dz::SlidePaintDevice::kMaxSide
        || size.width() < 2 || size.height() < 2) {
        *error = QCoreApplication::translate("dozuvoze", "the drawing is %1x%2; a slide is 2 to %3 on a side (give --size)")
                     .arg(size.width())
                     .arg(size.height())
                     .arg(dz::SlidePaintDevice::kMaxSide);
        return QByteArray();
    }
    dz::SlidePaintDevice device(size);
    device.setTimeLimit(dz::kSvgPaintMilliseconds);
    QPainter painter(&device);
    renderer.render(&painter);
    painter.end();
    if (!device.refusal().isEmpty()) {
        *error = device.refusal();
        return QByteArray();
    }
    return device.slideBytes();
}

} // namespace
} // namespace dzsvg

extern "C" Q_DECL_EXPORT bool dozuvozeSlideFromSvg(const QByteArray* svg, const QSize* requested, QByteArray* slide,
                                                   QString* error)
{
    // Checked at build time against the library's side of the call.
    const dz::internal::SlideFromSvgEntry entry = &dozuvozeSlideFromSvg;
    Q_UNUSED(entry)
    *slide = dzsvg::slideFromSvg(*svg, *requested, error);
    return !slide->isEmpty();
}
