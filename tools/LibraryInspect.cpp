/*
 * Finds a wording for why a library, a library entry or a slide file could not be used, by opening
 * the file again and testing it from the coarsest fault to the finest. Entry damage comes from the
 * flags that dz::readLibraryDirectory sets, slide faults from decoding the header bytes. The
 * functions return text and print nothing, so the caller decides where it goes. Those that explain
 * a read that has already failed end in a general sentence when no finer test matches, while the
 * pure checks return an empty string.
 */
#include "LibraryInspect.h"

#include "ToolSupport.h"

#include "DzLibraries.h"
#include "DzSlide.h"
#include "KtKernel.h"
#include "Slide.h"
#include "SlideLibrary.h"

#include <QFile>
#include <limits>

namespace dztool {

namespace {

// Tests the bits in a fixed order and names the first one set, so an entry with several faults
// gets one reason. Each text is a predicate without a subject, because slideLibEntryProblem puts
// it after "it". Bits other than these four give an empty string.
QString slideLibDamageText(unsigned damage)
{
    if (damage & dz::EntryDamage::StartsPastEnd)
        return QStringLiteral("starts past the end of the file");
    if (damage & dz::EntryDamage::NextEntryBeforeIt)
        return QStringLiteral("the next entry starts before it");
    if (damage & dz::EntryDamage::RunsPastEnd)
        return QStringLiteral("runs past the end of the file");
    if (damage & dz::EntryDamage::ShorterThanSlideHeader)
        return QStringLiteral("shorter than a slide header");
    return QString();
}

} // namespace

// The list is cleared first, so it is empty whenever this returns false. Damaged entries are
// listed as well, with their reason in damage, and count towards the true result.
bool listSlideLibrary(const QString& path, QVector<SlideLibItem>* items)
{
    items->clear();
    const dz::LibraryDirectory directory = dz::readLibraryDirectory(path);
    if (directory.kind != dz::LibraryKind::SlideLibrary)
        return false;
    for (const dz::LibraryEntry& entry : directory.entries) {
        SlideLibItem item;
        item.name = entry.name;
        item.offset = uint32_t(entry.dataOffset);
        item.length = uint32_t(entry.size);
        item.damage = slideLibDamageText(entry.damage);
        items->append(item);
    }
    return !items->isEmpty();
}

QString notALibraryReason(const QString& path)
{
    // A file that cannot be read also fails to be a library, so that more exact reason is looked
    // for first.
    const QString problem = readProblem(path);
    if (!problem.isEmpty())
        return problem;
    return QStringLiteral("not a slide library or image library");
}

// Meant for use after a lookup has failed: even an entry that is found and shows no damage gets a
// reason here, never an empty string.
QString slideLibEntryProblem(const QString& path, const QString& name)
{
    QVector<SlideLibItem> items;
    if (!listSlideLibrary(path, &items))
        return QStringLiteral("the slide library holds no slides, or its directory is damaged");
    for (const SlideLibItem& item : items) {
        // Names match without regard to case, and the first match decides; a later entry of the
        // same name is not looked at.
        if (CKtString(item.name).compareNoCase(CKtString(name)) != 0)
            continue;
        if (!item.damage.isEmpty())
            return QStringLiteral("the slide %1 is damaged: it %2").arg(item.name, item.damage);
        return QStringLiteral("the entry %1 is not a readable slide").arg(item.name);
    }
    return QStringLiteral("no slide named %1").arg(name);
}

QString imageLibraryProblem(const dz::LibraryDirectory& directory)
{
    // The later tests read fields that describe an image library, so any other kind has to leave
    // here.
    if (directory.kind != dz::LibraryKind::ImageLibrary)
        return directory.notALibrary == dz::NotALibraryReason::TooShort
            ? QStringLiteral("not an image library: shorter than its 16-byte header")
            : QStringLiteral("not an image library");
    if (!directory.readable)
        return QStringLiteral("the image library holds no entries (count %1)").arg(directory.count);
    if (!directory.directoryComplete)
        return QStringLiteral("the directory ends early: %1 of %2 entries are in the file")
            .arg(directory.entries.size())
            .arg(directory.count);
    return QString();
}

QString imageLibEntryDamage(const dz::LibraryEntry& entry)
{
    if (entry.damage & dz::EntryDamage::RunsPastEnd)
        return QStringLiteral("runs past the end of the file");
    return QString();
}

QString imageLibEntryProblem(const QString& path, const QString& name)
{
    // The file is opened here and not by path in the reader, so that a failure to open gets its
    // own reason instead of passing for a foreign header.
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return readProblem(path);
    const dz::LibraryDirectory directory = dz::readLibraryDirectory(&file);
    const QString problem = imageLibraryProblem(directory);
    if (!problem.isEmpty())
        return problem;
    const int found = directory.find(name, Qt::CaseInsensitive);
    if (found < 0)
        return QStringLiteral("no entry named %1").arg(name);
    const dz::LibraryEntry& entry = directory.entries.at(found);
    // This relies on dz::kEntryTypeSlide being the highest of the known type codes.
    if (entry.type > dz::kEntryTypeSlide)
        return QStringLiteral("the entry %1 has the unknown type code %2").arg(entry.name).arg(entry.type);
    if (entry.damage & dz::EntryDamage::RunsPastEnd)
        return QStringLiteral("the data of the entry %1 run past the end of the file").arg(entry.name);
    // An empty result means that library, name, type and extent all passed; renderImageLibEntry
    // then puts a general sentence of its own in its place.
    return QString();
}

QString slideHeaderProblem(const QByteArray& firstBytes)
{
    const dz::SlideHeader header = dz::decodeSlideHeader(firstBytes);
    switch (header.problem) {
    case dz::SlideHeaderProblem::None:
        return QString();
    case dz::SlideHeaderProblem::TooShort:
        return QStringLiteral("not a slide: %1 bytes, shorter than the 31-byte slide header").arg(header.availableBytes);
    // Leaves the switch for the message below it, where the number is padded to four hex digits:
    // 0x12 shows as 0x0012.
    case dz::SlideHeaderProblem::BadTestNumber:
        break;
    }
    return QStringLiteral("not a slide: byte-order test number 0x%1, expected 0x1234 or 0x3412")
        .arg(header.testNumber, 4, 16, QLatin1Char('0'));
}

QString slideFileProblem(const QString& path)
{
    const QString problem = readProblem(path);
    if (!problem.isEmpty())
        return problem;
    // Asked before the header is decoded, because a library would otherwise be reported as a slide
    // with a bad header, which hides the likely mistake of leaving out the entry name.
    const unsigned short kind = KTLB_GetLibraryType(CKtString(path));
    if (kind == kLibraryKindSlide || kind == kLibraryKindImage)
        return QStringLiteral("is a %1, not a slide; name the entry after the library")
            .arg(kind == kLibraryKindSlide ? QStringLiteral("slide library") : QStringLiteral("image library"));
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return readProblem(path);
    // The limit is 2147483647 bytes, the largest length a signed 32-bit number can hold.
    if (file.size() > std::numeric_limits<int32_t>::max())
        return QStringLiteral("too large to be a slide (%1 bytes)").arg(file.size());
    const QString headerProblem = slideHeaderProblem(file.read(kSlideHeaderSize));
    if (!headerProblem.isEmpty())
        return headerProblem;
    return QStringLiteral("cannot read the slide: %1").arg(file.errorString());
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
    // The number is kept in the text, so code 7 would show as "unknown 7" if it is none of the
    // three above.
    default:
        return QStringLiteral("unknown %1").arg(type);
    }
}

} // namespace dztool
