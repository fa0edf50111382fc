#include "LibraryInspect.h"

#include "DzLimits.h"

#include "ToolInput.h"
#include "ToolText.h"

#include "DzLibraries.h"
#include "DzSlide.h"
#include "ImageLibrary.h"
#include "KtKernel.h"
#include "Slide.h"
#include "SlideLibrary.h"

#include <QFile>
#include <climits>
#include <limits>

namespace dztool {

namespace {

int countForText(qint64 value)
{
    return int(qBound<qint64>(0, value, INT_MAX));
}

QString typeNamed(const dz::LibraryEntry& entry)
{
    switch (entry.type) {
    case dz::kEntryTypeBitmap:
        return Text::tr("the entry %1 is a bitmap, not a slide").arg(entry.name);
    case dz::kEntryTypeMetafile:
        return Text::tr("the entry %1 is a metafile, not a slide").arg(entry.name);
    default:
        return Text::tr("the entry %1 has the unknown type code %2").arg(entry.name).arg(entry.type);
    }
}

} // namespace

QString notALibraryReason(const QString& path)
{
    const QString problem = readProblem(path);
    if (!problem.isEmpty())
        return problem;
    const dz::LibraryDirectory directory = dz::readLibraryDirectory(path);
    if (directory.notALibrary == dz::NotALibraryReason::TooShort)
        return Text::tr("not a slide library or image library: only %n byte(s) long", nullptr,
                        countForText(directory.fileSize));
    return Text::tr("not a slide library or image library");
}

QString entryDamage(const dz::LibraryDirectory& directory, int index)
{
    const dz::LibraryEntry& entry = directory.entries.at(index);
    const unsigned damage = entry.damage;
    if (damage & dz::EntryDamage::StartsPastEnd)
        return Text::tr("its data start at byte %1, past the end of the file at %2")
            .arg(entry.dataOffset)
            .arg(directory.fileSize);
    if (damage & dz::EntryDamage::NextEntryBeforeIt)
        return Text::tr("the next entry starts at byte %1, before its own start at %2")
            .arg(entry.dataOffset + entry.size)
            .arg(entry.dataOffset);
    if (damage & dz::EntryDamage::RunsPastEnd)
        return Text::tr("its data end at byte %1, past the end of the file at %2")
            .arg(entry.dataOffset + entry.size)
            .arg(directory.fileSize);
    if (damage & dz::EntryDamage::ShorterThanSlideHeader)
        return Text::tr("a slide of %n byte(s), shorter than the 31-byte slide header", nullptr, countForText(entry.size));
    if (damage & dz::EntryDamage::NameWithoutNul)
        return Text::tr("its 256-byte name field holds no terminating NUL");
    return QString();
}

QString slideLibEntryProblem(const QString& path, const QString& name)
{
    const dz::LibraryDirectory directory = dz::readLibraryDirectory(path);
    if (directory.kind != dz::LibraryKind::SlideLibrary)
        return notALibraryReason(path);
    if (directory.entries.isEmpty())
        return Text::tr("the slide library holds no slides");
    const int found = directory.find(name, Qt::CaseInsensitive);
    if (found < 0)
        return Text::tr("no slide named %1").arg(name);
    const QString damage = entryDamage(directory, found);
    const QString stored = directory.entries.at(found).name;
    if (!damage.isEmpty())
        return Text::tr("the slide %1 is damaged: %2").arg(stored, damage);
    QFile file(path);
    if (file.open(QIODevice::ReadOnly) && file.seek(directory.entries.at(found).dataOffset)) {
        const QString headerProblem = slideHeaderProblem(file.read(dz::kMaxSlideHeaderSize));
        if (!headerProblem.isEmpty())
            return Text::tr("the entry %1: %2").arg(stored, headerProblem);
    }
    return Text::tr("the entry %1 is not a readable slide").arg(stored);
}

bool isEmptiedImageLibrary(const dz::LibraryDirectory& directory)
{
    return directory.kind == dz::LibraryKind::ImageLibrary && directory.signatureExact && directory.count == 0
        && directory.fileSize == kImageLibHeaderSize;
}

QString imageLibraryProblem(const dz::LibraryDirectory& directory)
{
    if (directory.kind != dz::LibraryKind::ImageLibrary)
        return directory.notALibrary == dz::NotALibraryReason::TooShort
            ? Text::tr("not an image library: shorter than its 16-byte header")
            : Text::tr("not an image library");
    if (directory.count == 0) {
        if (directory.fileSize > kImageLibHeaderSize)
            return Text::tr("has no entries, but %n byte(s) follow its header", nullptr,
                            countForText(directory.fileSize - kImageLibHeaderSize));
        return Text::tr("has no entries");
    }
    if (!directory.readable)
        return Text::tr("its header gives a negative number of entries (%1)").arg(directory.count);
    if (!directory.directoryComplete)
        return Text::tr("the directory ends early: %1 of its %2 entries are in the file")
            .arg(directory.entries.size())
            .arg(directory.count);
    return QString();
}

namespace {

enum class AcceptedTypes { Known, SlideOnly };

// Opens the image library of file and finds the named entry in it: empty, with
// the directory and the entry's index, when the entry is of an accepted type and
// nothing the tool can see is wrong; otherwise why it cannot be read.
QString findImageLibEntry(QFile& file, const QString& name, AcceptedTypes accepted, dz::LibraryDirectory* directory,
                          int* index)
{
    if (!file.open(QIODevice::ReadOnly))
        return readProblem(file.fileName());
    *directory = dz::readLibraryDirectory(&file);
    const QString problem = imageLibraryProblem(*directory);
    if (!problem.isEmpty())
        return problem;
    *index = directory->find(name, Qt::CaseInsensitive);
    if (*index < 0)
        return Text::tr("no entry named %1").arg(name);
    const dz::LibraryEntry& entry = directory->entries.at(*index);
    if (accepted == AcceptedTypes::SlideOnly ? entry.type != dz::kEntryTypeSlide : entry.type > dz::kEntryTypeSlide)
        return typeNamed(entry);
    const QString damage = entryDamage(*directory, *index);
    if (!damage.isEmpty())
        return Text::tr("the entry %1 is damaged: %2").arg(entry.name, damage);
    return QString();
}

} // namespace

QString imageLibEntryProblem(const QString& path, const QString& name)
{
    QFile file(path);
    dz::LibraryDirectory directory;
    int index = -1;
    return findImageLibEntry(file, name, AcceptedTypes::Known, &directory, &index);
}

QString imageLibSlideProblem(const QString& path, const QString& name)
{
    QFile file(path);
    dz::LibraryDirectory directory;
    int index = -1;
    const QString problem = findImageLibEntry(file, name, AcceptedTypes::SlideOnly, &directory, &index);
    if (!problem.isEmpty())
        return problem;
    const dz::LibraryEntry& entry = directory.entries.at(index);
    if (file.seek(entry.dataOffset)) {
        const QString headerProblem = slideHeaderProblem(file.read(qMin<qint64>(entry.size, dz::kMaxSlideHeaderSize)));
        if (!headerProblem.isEmpty())
            return Text::tr("the entry %1: %2").arg(entry.name, headerProblem);
    }
    return QString();
}

QString slideHeaderProblem(const QByteArray& firstBytes)
{
    const dz::SlideHeader header = dz::decodeSlideHeader(firstBytes);
    switch (header.problem) {
    case dz::SlideHeaderProblem::None:
        return QString();
    case dz::SlideHeaderProblem::TooShort:
        if (header.oldFormat)
            return Text::tr("not a whole slide: %n byte(s), shorter than the 34-byte header of an old-format "
                            "(level 1) slide", nullptr, countForText(header.availableBytes));
        return Text::tr("not a slide: %n byte(s), shorter than the 31-byte slide header", nullptr,
                        countForText(header.availableBytes));
    case dz::SlideHeaderProblem::BadTestNumber:
        break;
    }
    // The identification of both formats, whose type and level are neither's.
    if (firstBytes.startsWith(dz::kSlideIdentification) && firstBytes.size() > 18
        && !firstBytes.startsWith("AutoCAD Slide Library"))
        return Text::tr("a slide header of a kind not known: type %1, level %2, byte-order test number 0x%3 "
                        "(a level-2 slide has 0x1234 or 0x3412; an old-format slide has type 56 and level 1)")
            .arg(uint8_t(firstBytes.at(17)))
            .arg(uint8_t(firstBytes.at(18)))
            .arg(header.testNumber, 4, 16, QLatin1Char('0'));
    return Text::tr("not a slide: byte-order test number 0x%1, expected 0x1234 or 0x3412, and not an old-format "
                    "slide either")
        .arg(header.testNumber, 4, 16, QLatin1Char('0'));
}

QString slideFileProblem(const QString& path)
{
    const QString problem = readProblem(path);
    if (!problem.isEmpty())
        return problem;
    const unsigned short kind = KTLB_GetLibraryType(CKtString(path));
    if (kind == kLibraryKindSlide)
        return Text::tr("is a slide library, not a slide; name the entry after the library");
    if (kind == kLibraryKindImage)
        return Text::tr("is an image library, not a slide; name the entry after the library");
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return readProblem(path);
    if (file.size() > std::numeric_limits<int32_t>::max())
        return Text::tr("too large to be a slide (%1 bytes)").arg(file.size());
    const QString headerProblem = slideHeaderProblem(file.read(dz::kMaxSlideHeaderSize));
    if (!headerProblem.isEmpty())
        return headerProblem;
    return Text::tr("cannot read the slide: %1").arg(file.errorString());
}

QString entryTypeName(unsigned int type)
{
    switch (type) {
    case dz::kEntryTypeBitmap:
        return QStringLiteral("bitmap");
    case dz::kEntryTypeMetafile:
        return QStringLiteral("metafile");
    case dz::kEntryTypeSlide:
        return QStringLiteral("slide");
    default:
        return Text::tr("unknown %1").arg(type);
    }
}

} // namespace dztool
