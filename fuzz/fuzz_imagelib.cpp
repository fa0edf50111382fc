// Image library readers: the type query, bitmap loading and slide loading, for
// the names the input's directory holds and a fixed one.

#include "FuzzSupport.h"

#include "DoZuvoze.h"

#include <QPixmap>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzzsupport::setUp(true);
    const QString path = fuzzsupport::writeInput(data, size);
    QStringList names = fuzzsupport::namesFromInput(data, size, 3);
    names << QStringLiteral("DOOR");
    for (const QString& name : names) {
        const unsigned short type = CDoZuvoze::KTLB_GetImageType(path, name);
        if (type > kImageTypeSlide && type != kImageTypeUnknown)
            __builtin_trap();
        QPixmap bitmap(4, 4);
        bitmap.fill(Qt::red);
        const qint64 untouched = bitmap.cacheKey();
        const int drawn = CDoZuvoze::KTLB_DrawBMPFromILB(bitmap, path, name);
        if (drawn == 0 && bitmap.cacheKey() != untouched)
            __builtin_trap(); // a failed load leaves the pixmap alone
        QPixmap loaded;
        const dz::ReadStatus status = dz::loadBitmapEntry(path, name, &loaded);
        if (status.ok() != (drawn == 1) || (!status.ok() && status.reason.isEmpty()))
            __builtin_trap(); // the same answer, and a reason for a failure
        SlideStruct slide{};
        const int read = CDoZuvoze::KTLB_GetSlideStructFromILB(&slide, path, name);
        if ((read == 1) != (slide.data != nullptr))
            __builtin_trap(); // a block exactly when the slide was read
        if (read == 1) {
            QPixmap pixmap(64, 48);
            pixmap.fill(Qt::black);
            CDoZuvoze::DrawSlideToQPixmap(pixmap, 0, 0, 64, 48, &slide);
        }
        CDoZuvoze::DestroySlideData(&slide);
    }
    return 0;
}
