// A slide as a one-page PDF, drawn by QPdfWriter with the hairlines of
// drawSlideVectors. One point of the page is one pixel of the raster drawing.

#include "DzVector.h"
#include "DzWriteFailureLatch.h"
#include "slides/rules/DrawReasons_p.h"
#include "slides/vector/VectorText_p.h"

#include <QIODevice>
#include <QMarginsF>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>

namespace dz {

static VectorWriteCode writePdf(const SlideStruct& slide, const QSize& page, const SlideDrawOptions& options,
                                  QIODevice& device)
{
    using namespace slides;
    const VectorWriteCode checked = checkPageWrite(slide, page, options, device);
    if (checked != VectorWriteCode::Written)
        return checked;

    // QPdfWriter does not tell when its device refuses bytes.
    WriteFailureLatch output(&device);
    {
        QPdfWriter writer(&output);
        writer.setCreator(QStringLiteral("DoZuvoze"));
        writer.setResolution(72);
        writer.setPageSize(QPageSize(QSizeF(page), QPageSize::Point, QString(), QPageSize::ExactMatch));
        writer.setPageMargins(QMarginsF(0, 0, 0, 0));
        QPainter painter;
        if (!painter.begin(&writer))
            return VectorWriteCode::WriteFailed;
        if (!options.transparentBackground)
            painter.fillRect(QRect(QPoint(0, 0), page), QColor::fromRgb(options.background.rgb()));
        SlideDrawOptions onPage = options;
        onPage.fillTarget = false;
        drawSlideVectors(slide, painter, onPage);
        if (!painter.end())
            return VectorWriteCode::WriteFailed;
    }
    return output.failed() ? VectorWriteCode::WriteFailed : VectorWriteCode::Written;
}

VectorWriteStatus writeSlidePdf(const SlideStruct& slide, const QSize& page, const SlideDrawOptions& options,
                                QIODevice& device)
{
    return slides::vectorStatus(writePdf(slide, page, options, device), device);
}

} // namespace dz
