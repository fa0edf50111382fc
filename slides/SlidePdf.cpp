// A slide as a one-page PDF, drawn by QPdfWriter with the hairlines of
// drawSlideVectors. One point of the page is one pixel of the raster drawing.

#include "DzVector.h"
#include "slides/VectorText_p.h"

#include <QIODevice>
#include <QMarginsF>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>

namespace dz {
namespace slides {
namespace {

// QPdfWriter does not tell when its device refuses bytes: this device passes them
// on and remembers a refusal.
class CheckedOutput : public QIODevice
{
public:
    explicit CheckedOutput(QIODevice& target) : m_target(target) { open(QIODevice::WriteOnly); }
    bool failed() const { return m_failed; }
    bool isSequential() const override { return true; }

protected:
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char* data, qint64 length) override
    {
        if (!m_failed && m_target.write(data, length) != length)
            m_failed = true;
        // Claim the bytes taken even after a failure, so that the writer finishes
        // quietly; the failure is reported once it is done.
        return length;
    }

private:
    QIODevice& m_target;
    bool m_failed = false;
};

} // namespace
} // namespace slides

VectorWriteResult writeSlidePdf(const SlideStruct& slide, const QSize& page, const SlideDrawOptions& options,
                                QIODevice& device)
{
    using namespace slides;
    const VectorWriteResult checked = checkPageWrite(slide, page, options, device);
    if (checked != VectorWriteResult::Written)
        return checked;

    CheckedOutput output(device);
    {
        QPdfWriter writer(&output);
        writer.setCreator(QStringLiteral("DoZuvoze"));
        writer.setResolution(72);
        writer.setPageSize(QPageSize(QSizeF(page), QPageSize::Point, QString(), QPageSize::ExactMatch));
        writer.setPageMargins(QMarginsF(0, 0, 0, 0));
        QPainter painter;
        if (!painter.begin(&writer))
            return VectorWriteResult::WriteFailed;
        if (!options.transparentBackground)
            painter.fillRect(QRect(QPoint(0, 0), page), QColor::fromRgb(options.background.rgb()));
        SlideDrawOptions onPage = options;
        onPage.fillTarget = false;
        drawSlideVectors(slide, painter, onPage);
        if (!painter.end())
            return VectorWriteResult::WriteFailed;
    }
    return output.failed() ? VectorWriteResult::WriteFailed : VectorWriteResult::Written;
}

} // namespace dz
