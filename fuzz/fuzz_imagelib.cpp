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
        CDoZuvoze::KTLB_GetImageType(path, name);
        QPixmap bitmap(4, 4);
        CDoZuvoze::KTLB_DrawBMPFromILB(bitmap, path, name);
        SlideStruct slide{};
        if (CDoZuvoze::KTLB_GetSlideStructFromILB(&slide, path, name) == 1) {
            QPixmap pixmap(64, 48);
            pixmap.fill(Qt::black);
            CDoZuvoze::DrawSlideToQPixmap(pixmap, 0, 0, 64, 48, &slide);
        }
        CDoZuvoze::DestroySlideData(&slide);
    }
    return 0;
}
