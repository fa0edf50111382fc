/*
 * Looks up the type of a named entry; a slide library is answered from its kind alone, any other
 * from its directory, and kImageTypeUnknown stands for each failure.
 */
#include "CDoZuvoze.h"
#include "ImageLibrary.h"
#include "KtKernel.h"
#include "SlideLibrary.h"
#include "libraries/ImageLibFormat_p.h"

#include <QFile>

using namespace dz::imagelib;

unsigned short CDoZuvoze::KTLB_GetImageType(QString path, QString name)
{
    if (path.isEmpty() || name.isEmpty())
        return kImageTypeUnknown;
    // Every entry of a slide library is a slide; its directory is not consulted.
    if (KTLB_GetLibraryType(CKtString(path)) == kLibraryKindSlide)
        return kImageTypeSlide;

    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return kImageTypeUnknown;
    EntryMatch match;
    // A stored type above kImageTypeSlide is reported as unknown too.
    if (!findEntry(&file, name, &match) || !match.found || match.entry.type > kImageTypeSlide)
        return kImageTypeUnknown;
    return match.entry.type;
}
