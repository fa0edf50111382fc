// Slide library directory listing, kind detection and lookup by name, for the
// names the input's directories hold and a fixed one; the reading functions that
// say why answer as the lookups do, with a reason whenever they fail.

#include "FuzzSupport.h"

#include "DoZuvoze.h"

#include <QFile>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzzsupport::setUp(false);
    const QString path = fuzzsupport::writeInput(data, size);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return 0;
    QStringList names = fuzzsupport::namesFromInput(data, size, 3);
    names << QStringLiteral("DOOR");
    ImageList head{};
    if (GetSlideLibListHandle(&file, &head) == 1) {
        for (const ImageList* node = &head; node; node = node->next) {
            if (!std::memchr(node->name, 0, sizeof node->name) || node->type != kImageTypeSlide)
                __builtin_trap(); // a node name must end within its field
        }
    }
    DelEntryLibList(&head);
    KTLB_GetLibraryTypeHandle(&file);
    for (const QString& name : names) {
        file.seek(0);
        C_SLD anyKind;
        CDoZuvoze::KTLB_GetSLDwithHandle(anyKind, &file, name);
        file.seek(0);
        C_SLD slideLibraryOnly;
        CDoZuvoze::KTLB_GetSLDFromSLBwithHandle(slideLibraryOnly, &file, name);
    }
    for (const QString& name : names) {
        for (const dz::EntryTypes types : {dz::EntryTypes::Any, dz::EntryTypes::SlideOnly}) {
            SlideStruct loaded{}, exported{};
            const dz::ReadStatus status = dz::loadLibrarySlide(path, name, &loaded, types);
            const bool read = dz::readLibrarySlide(&exported, path, name) == 1;
            if (status.ok() ? !read : (status.reason.isEmpty() || (read && status.code != dz::ReadCode::WrongType)))
                __builtin_trap();
            CDoZuvoze::DestroySlideData(&loaded);
            CDoZuvoze::DestroySlideData(&exported);
        }
    }
    SlideStruct wholeFile{}, exportedWhole{};
    const dz::ReadStatus wholeStatus = dz::loadSlideFile(path, &wholeFile);
    if (wholeStatus.ok() != (dz::readSlideFile(path, &exportedWhole) == 1)
        || (!wholeStatus.ok() && wholeStatus.reason.isEmpty()))
        __builtin_trap();
    CDoZuvoze::DestroySlideData(&wholeFile);
    CDoZuvoze::DestroySlideData(&exportedWhole);
    SlideStruct handedOver{}; // the path form, which hands the record over
    if (CDoZuvoze::KTLB_GetSLDandStruct(&handedOver, path, names.first()) != (handedOver.data != nullptr))
        __builtin_trap();
    CDoZuvoze::DestroySlideData(&handedOver);
    return 0;
}
