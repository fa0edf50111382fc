#include "LibraryInspect.h"

#include "ImageLibReader.h"
#include "SlideInfo.h"
#include "ToolSupport.h"

#include "KtKernel.h"
#include "SlideLibrary.h"

#include <QFile>
#include <QFileInfo>
#include <limits>

namespace dztool {

bool listSlideLibrary(const QString& path, QVector<SlideLibItem>* items)
{
    items->clear();
    ImageList head{};
    const std::wstring widePath = path.toStdWString();
    const int listed = GetSlideLibList(widePath.c_str(), &head);
    if (listed) {
        const qint64 fileSize = QFileInfo(path).size();
        for (const ImageList* node = &head; node; node = node->next) {
            SlideLibItem item;
            item.name = CKtString::fromEightBit(node->name);
            item.offset = node->offset;
            const uint64_t end = node->next ? uint64_t(node->next->offset) : uint64_t(fileSize);
            item.length = uint32_t(end - node->offset);
            if (node->offset > uint64_t(fileSize))
                item.damage = QStringLiteral("starts past the end of the file");
            else if (end < node->offset)
                item.damage = QStringLiteral("the next entry starts before it");
            else if (end > uint64_t(fileSize))
                item.damage = QStringLiteral("runs past the end of the file");
            else if (end - node->offset < uint64_t(kInfoHeaderSize))
                item.damage = QStringLiteral("shorter than a slide header");
            items->append(item);
        }
    }
    DelEntryLibList(&head);
    return listed != 0;
}

QString notALibraryReason(const QString& path)
{
    const QString problem = readProblem(path);
    if (!problem.isEmpty())
        return problem;
    return QStringLiteral("not a slide library or image library");
}

QString slideLibEntryProblem(const QString& path, const QString& name)
{
    QVector<SlideLibItem> items;
    if (!listSlideLibrary(path, &items))
        return QStringLiteral("the slide library holds no slides, or its directory is damaged");
    for (const SlideLibItem& item : items) {
        if (CKtString(item.name).compareNoCase(CKtString(name)) != 0)
            continue;
        if (!item.damage.isEmpty())
            return QStringLiteral("the slide %1 is damaged: it %2").arg(item.name, item.damage);
        return QStringLiteral("the entry %1 is not a readable slide").arg(item.name);
    }
    return QStringLiteral("no slide named %1").arg(name);
}

QString imageLibEntryProblem(const QString& path, const QString& name)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return readProblem(path);
    const ImageLibDirectory dir = readImageLibDirectory(&file);
    if (!dir.readable || !dir.directoryComplete)
        return dir.problem;
    const int found = dir.find(name, Qt::CaseInsensitive);
    if (found < 0)
        return QStringLiteral("no entry named %1").arg(name);
    const ImageLibItem& item = dir.items.at(found);
    if (item.entry.type > kImageTypeSlide)
        return QStringLiteral("the entry %1 has the unknown type code %2").arg(entryName(item)).arg(item.entry.type);
    if (!item.dataComplete)
        return QStringLiteral("the data of the entry %1 run past the end of the file").arg(entryName(item));
    return QString();
}

QString slideFileProblem(const QString& path)
{
    const QString problem = readProblem(path);
    if (!problem.isEmpty())
        return problem;
    const unsigned short kind = KTLB_GetLibraryType(CKtString(path));
    if (kind == kLibraryKindSlide || kind == kLibraryKindImage)
        return QStringLiteral("is a %1, not a slide; name the entry after the library")
            .arg(kind == kLibraryKindSlide ? QStringLiteral("slide library") : QStringLiteral("image library"));
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return readProblem(path);
    if (file.size() > std::numeric_limits<int32_t>::max())
        return QStringLiteral("too large to be a slide (%1 bytes)").arg(file.size());
    const SlideInfo header = describeSlide(file.read(kInfoHeaderSize));
    if (!header.isSlide)
        return header.problem;
    return QStringLiteral("cannot read the slide: %1").arg(file.errorString());
}

} // namespace dztool
