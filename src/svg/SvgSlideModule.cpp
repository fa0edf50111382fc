// The module dozuvoze-svg: the library's drawing of SVG drawings into slides
// (DzSlideFromSvg.h), apart from it so that only this module links Qt Svg.

#include "slides/authoring/SvgModuleEntry_p.h"

#include "DzSlideFromSvg.h"
#include "DzSlidePainter.h"

#include <QCoreApplication>
#include <QPainter>
#include <QSvgRenderer>

namespace dzsvg {
namespace {

// Draws the SVG drawing onto *slide at the given size (the drawing's own when
// QSize()); the reason in *error when it cannot. The library has checked a
// requested size and made sure a QGuiApplication runs.
dz::SvgSlideCode slideFromSvg(const QByteArray& svg, const QSize& requested, QByteArray* slide, QString* error)
{
    // What the library leaves of the drawing and the bounds it sets decide; the
    // renderer never sees what it would open or decode.
    const dz::SvgForSlide safe = dz::svgForSlide(svg);
    if (!safe.reason.isEmpty()) {
        *error = safe.reason;
        return dz::SvgSlideCode::Refused;
    }
    QSvgRenderer renderer(safe.drawing);
    if (!renderer.isValid()) {
        *error = QCoreApplication::translate("dozuvoze", "not an SVG drawing that Qt Svg can read");
        return dz::SvgSlideCode::Refused;
    }
    QSize size = requested;
    if (size == QSize())
        size = renderer.defaultSize();
    if (size.isEmpty() || size.width() > dz::SlidePaintDevice::kMaxSide || size.height() > dz::SlidePaintDevice::kMaxSide
        || size.width() < 2 || size.height() < 2) {
        *error = QCoreApplication::translate("dozuvoze", "the drawing is %1x%2; a slide is 2 to %3 on a side")
                     .arg(size.width())
                     .arg(size.height())
                     .arg(dz::SlidePaintDevice::kMaxSide);
        return dz::SvgSlideCode::OwnSizeUnfit;
    }
    dz::SlidePaintDevice device(size);
    device.setTimeLimit(dz::kSvgPaintMilliseconds);
    QPainter painter(&device);
    renderer.render(&painter);
    painter.end();
    if (!device.refusal().isEmpty()) {
        *error = device.refusal();
        return dz::SvgSlideCode::Refused;
    }
    *slide = device.slideBytes();
    return dz::SvgSlideCode::Made;
}

} // namespace
} // namespace dzsvg

extern "C" Q_DECL_EXPORT int dozuvozeSlideFromSvg(const QByteArray* svg, const QSize* requested, QByteArray* slide,
                                                  QString* error)
{
    // Checked at build time against the library's side of the call.
    const dz::internal::SlideFromSvgEntry entry = &dozuvozeSlideFromSvg;
    Q_UNUSED(entry)
    return int(dzsvg::slideFromSvg(*svg, *requested, slide, error));
}
