#include "RealSlideObjects.h"

#include "CDoZuvoze.h"
#include "SlideLibrary.h"
#include "Fixtures.h"

#include <QFile>
#include <QFileInfo>

#include <cstring>

namespace testsupport {

std::vector<RealSlideObject> realSlideObjects()
{
    std::vector<RealSlideObject> slides;
    for (const QString& path : realDataFiles({"sld"})) {
        RealSlideObject real{QFileInfo(path).fileName(), std::unique_ptr<C_SLD>(new C_SLD)};
        if (real.sld->OpenSLD(path) == 1)
            slides.push_back(std::move(real));
    }
    for (const QString& path : realDataFiles({"slb"})) {
        const QString file = QFileInfo(path).fileName();
        QFile library(path);
        if (!library.open(QIODevice::ReadOnly))
            continue;
        ImageList head;
        std::memset(&head, 0, sizeof head);
        if (GetSlideLibListHandle(&library, &head) == 1) {
            for (const ImageList* node = &head; node; node = node->next) {
                const QString name = QString::fromLatin1(node->name);
                RealSlideObject real{file + "/" + name, std::unique_ptr<C_SLD>(new C_SLD)};
                if (CDoZuvoze::KTLB_GetSLD(*real.sld, path, name) == 1)
                    slides.push_back(std::move(real));
            }
        }
        DelEntryLibList(&head);
    }
    return slides;
}

} // namespace testsupport
