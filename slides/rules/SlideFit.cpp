#include "slides/rules/SlideFit_p.h"

#include "DzSlide.h"
#include "slides/format/SlideFormat_p.h"

#include <algorithm>
#include <cmath>

namespace dz {
namespace slides {
namespace {

constexpr double kSquareTolerance = 1e-6;

bool withinRectangleLimit(int value)
{
    return value >= -kRectangleLimit && value <= kRectangleLimit;
}

bool withinRectangleLimit(int left, int top, int right, int bottom)
{
    return withinRectangleLimit(left) && withinRectangleLimit(top) && withinRectangleLimit(right)
        && withinRectangleLimit(bottom);
}

// The host's fit: the fitted size is the rectangle's width or height, and the
// slide's extent reaches one pixel beyond it.
bool fitHost(double highX, double highY, int left, int top, int right, int bottom, Fit* fit)
{
    const int w = right - left;
    const int h = bottom - top;
    if (highX <= 0 || highY <= 0 || w <= 0 || h <= 0)
        return false;

    const double ratio = highX / highY;
    int fw, fh;
    if (ratio > double(w) / double(h)) {
        fw = w;
        fh = int(double(w) / ratio);
    } else {
        fh = h;
        fw = int(double(h) * ratio);
    }
    if (fw <= 0 || fh <= 0)
        return false;
    fit->fw = fw;
    fit->fh = fh;
    fit->ox = left + int(double(w - fw) * 0.5);
    fit->oy = top + int(double(h - fh) * 0.5);
    fit->scale = std::min(std::fabs(fw / highX), std::fabs(fh / highY));
    fit->scaleX = fit->scale;
    return true;
}

void centre(int64_t spanW, int64_t spanH, int left, int top, Fit* fit)
{
    fit->ox = left + int((spanW - fit->fw) / 2);
    fit->oy = top + int((spanH - fit->fh) / 2);
    fit->scale = double(fit->yNumerator) / double(fit->yDenominator);
    fit->scaleX = double(fit->xNumerator) / double(fit->xDenominator);
    fit->exact = true;
}

// The whole extent 0..high X by 0..high Y inside the rectangle: its last column and
// row are the spans w - 1 and h - 1, and the scale is their exact ratio to the
// slide's extent on the side that binds.
bool fitWholeExtent(int64_t highX, int64_t highY, int left, int top, int right, int bottom, Fit* fit)
{
    const int64_t w = int64_t(right) - left;
    const int64_t h = int64_t(bottom) - top;
    if (highX <= 0 || highY <= 0 || w <= 0 || h <= 0)
        return false;
    const int64_t spanW = w - 1;
    const int64_t spanH = h - 1;
    int64_t numerator, denominator;
    if (spanW * highY <= spanH * highX) {
        numerator = spanW;
        denominator = highX;
    } else {
        numerator = spanH;
        denominator = highY;
    }
    fit->xNumerator = fit->yNumerator = numerator;
    fit->xDenominator = fit->yDenominator = denominator;
    fit->fw = int(highX * numerator / denominator);
    fit->fh = int(highY * numerator / denominator);
    centre(spanW, spanH, left, top, fit);
    return true;
}

// The whole extent with slide units pixelAspect times as wide as high: the slide
// is highX x pixelAspect by highY square units. The fitted width and height are
// whole pixels, and each axis maps exactly onto its own: x * fw / highX and
// y * fh / highY, so the far edges land on the fitted area's last column and row.
bool fitWholeExtentTrueShape(int64_t highX, int64_t highY, double pixelAspect, int left, int top, int right,
                             int bottom, Fit* fit)
{
    const int64_t w = int64_t(right) - left;
    const int64_t h = int64_t(bottom) - top;
    if (highX <= 0 || highY <= 0 || w <= 0 || h <= 0)
        return false;
    const int64_t spanW = w - 1;
    const int64_t spanH = h - 1;
    const double trueWidth = double(highX) * pixelAspect;
    int64_t fw, fh;
    if (double(spanW) * double(highY) <= double(spanH) * trueWidth) {
        fw = spanW;
        fh = std::min<int64_t>(spanH, std::llround(double(spanW) * double(highY) / trueWidth));
    } else {
        fh = spanH;
        fw = std::min<int64_t>(spanW, std::llround(double(spanH) * trueWidth / double(highY)));
    }
    fit->fw = int(fw);
    fit->fh = int(fh);
    fit->xNumerator = fw;
    fit->xDenominator = highX;
    fit->yNumerator = fh;
    fit->yDenominator = highY;
    centre(spanW, spanH, left, top, fit);
    return true;
}

} // namespace

double fittingPixelAspect(const SlideStruct& slide, SlideAspect aspect)
{
    if (aspect != SlideAspect::Header)
        return 1.0;
    const SlideHeader header = decodeSlideHeader(slide);
    if (!header.pixelAspectUsable())
        return 1.0;
    const double pixel = header.pixelAspect();
    return std::fabs(pixel - 1.0) <= kSquareTolerance ? 1.0 : pixel;
}

bool fitSlide(const SlideStruct& slide, bool swap, SlideFitting fitting, SlideAspect aspect, int left, int top,
              int right, int bottom, Fit* fit)
{
    if (!withinRectangleLimit(left, top, right, bottom))
        return false;
    const uint16_t highX = readWord(slide.header + kHighXDotOffset, swap);
    const uint16_t highY = readWord(slide.header + kHighYDotOffset, swap);
    if (fitting == SlideFitting::WholeExtent) {
        const double pixelAspect = fittingPixelAspect(slide, aspect);
        if (pixelAspect != 1.0)
            return fitWholeExtentTrueShape(highX, highY, pixelAspect, left, top, right, bottom, fit);
        return fitWholeExtent(highX, highY, left, top, right, bottom, fit);
    }
    return fitHost(highX, highY, left, top, right, bottom, fit);
}

namespace {

// Slide coordinates beyond any that a slide holds: an axis that maps every
// coordinate onto one device line reaches all of them.
constexpr int64_t kWholeAxis = int64_t(1) << 48;

// The slide coordinates on one axis whose device coordinate origin + map(v) can
// lie in low..high, given |map(v) - v * scale| < 1 (both mappings truncate).
void reachOnAxis(double scale, double low, double high, int64_t* first, int64_t* last)
{
    if (!(scale > 0)) {
        *first = -kWholeAxis;
        *last = kWholeAxis;
        return;
    }
    auto bounded = [](double v) { return int64_t(std::clamp(v, double(-kWholeAxis), double(kWholeAxis))); };
    *first = bounded(std::floor(low / scale)) - 1;
    *last = bounded(std::ceil(high / scale)) + 1;
}

} // namespace

SlideReach reachOf(const Fit& fit, int width, int height, int margin)
{
    SlideReach reach;
    // x lands on ox + mapX(x), y on baseRow - mapY(y); each axis has its own scale
    // in true shape.
    reachOnAxis(fit.scaleX, double(-margin) - fit.ox - 1, double(width - 1 + margin) - fit.ox + 1, &reach.left,
                &reach.right);
    reachOnAxis(fit.scale, double(fit.baseRow()) - (height - 1) - margin - 1, double(fit.baseRow()) + margin + 1,
                &reach.bottom, &reach.top);
    // Half the clamping limit keeps every coordinate below it exact on both axes.
    const double larger = std::max(fit.scale, fit.scaleX);
    reach.clampFrom = larger > 0 ? int64_t(std::floor(double(kDrawingLimit / 2) / larger)) : kWholeAxis;
    return reach;
}

} // namespace slides
} // namespace dz

namespace dz {

double drawnPixelAspect(const SlideStruct& slide, SlideAspect aspect)
{
    return slides::fittingPixelAspect(slide, aspect);
}

QSize slidePictureSize(const SlideStruct& slide, SlideAspect aspect)
{
    const SlideHeader header = decodeSlideHeader(slide);
    if (!header.isSlide || header.highX == 0 || header.highY == 0)
        return QSize();
    const double pixelAspect = slides::fittingPixelAspect(slide, aspect);
    const int width = pixelAspect == 1.0 ? header.highX + 1 : int(std::llround(header.highX * pixelAspect)) + 1;
    return QSize(width, header.highY + 1);
}

} // namespace dz
