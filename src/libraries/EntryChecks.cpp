// The checks before an entry is stored (DzEntryChecks.h).

#include "DzEntryChecks.h"

#include "DzLibraries.h"
#include "DzReading.h"
#include "DzSlide.h"
#include "DzSlideLibraryChange.h"
#include "DzSlideLibraryWriter.h"
#include "ImageLibrary.h"
#include "KtKernel.h"

#include <QCoreApplication>
#include <QFile>
#include <QImageReader>

#include <cstdint>

namespace dz {
namespace {

// Checks an entry's name and content before it is stored, and converts between type numbers and
// their words. The problem functions return a translated reason, or an empty string when they find
// nothing wrong. Both name checks start with the shared test for empty and NUL-holding names, then
// apply the byte limit of their own library kind. The content check looks only at the start of a
// slide or metafile and leaves bitmaps to the Qt image reader.
constexpr uint32_t kAldusKey = 0x9AC6CDD7;

// What both kinds refuse in any name.
QString commonNameProblem(const QString& name)
{
    if (name.isEmpty())
        return QCoreApplication::translate("dozuvoze", "the entry name is empty");
    if (name.contains(QChar(0)))
        return QCoreApplication::translate("dozuvoze", "the entry name holds a NUL character");
    return QString();
}

} // namespace

QString entryTypeName(unsigned int type)
{
    switch (type) {
    case kEntryTypeBitmap:
        return QStringLiteral("bitmap");
    case kEntryTypeMetafile:
        return QStringLiteral("metafile");
    case kEntryTypeSlide:
        return QStringLiteral("slide");
    default:
        return QCoreApplication::translate("dozuvoze", "unknown %1").arg(type);
    }
}

// The match is exact, letter case included, against untranslated words. On false *type keeps its
// old value.
bool entryTypeFromName(const QString& word, unsigned short* type)
{
    if (word == QLatin1String("bitmap"))
        *type = kImageTypeBitmap;
    else if (word == QLatin1String("metafile"))
        *type = kImageTypeMetafile;
    else if (word == QLatin1String("slide"))
        *type = kImageTypeSlide;
    else
        return false;
    return true;
}

QString imageEntryNameProblem(const QString& name)
{
    const QString problem = commonNameProblem(name);
    if (!problem.isEmpty())
        return problem;
    // The limit counts bytes after the eight-bit conversion, not characters; a name of exactly
    // kImageLibMaxNameBytes bytes passes.
    if (CKtString::toEightBit(name).size() > kImageLibMaxNameBytes)
        return QCoreApplication::translate("dozuvoze", "the entry name is longer than %1 bytes").arg(kImageLibMaxNameBytes);
    return QString();
}

QString slideEntryNameProblem(const QString& name)
{
    const QString problem = commonNameProblem(name);
    if (!problem.isEmpty())
        return problem;
    const QByteArray bytes = CKtString::toEightBit(name);
    // A character without an eight-bit form does not survive the round trip, so a changed string
    // shows that the stored name would differ from the one asked for.
    if (CKtString::fromEightBit(bytes.constData(), bytes.size()) != name)
        return QCoreApplication::translate("dozuvoze", "the entry name %1 holds characters that a library name cannot hold")
            .arg(name);
    if (slideLibraryStoredName(name).isEmpty())
        return QCoreApplication::translate("dozuvoze",
                                           "the entry name %1 is longer than %2 bytes; a slide library's names are 1 "
                                           "to %2 bytes")
            .arg(name)
            .arg(kMaxSlideEntryNameBytes);
    return QString();
}

QString entryContentProblem(QFile& file, unsigned short type)
{
    if (type == kImageTypeSlide)
        return slideHeaderReason(file.peek(kMaxSlideHeaderSize));
    if (type == kImageTypeMetafile) {
        const QByteArray key = file.peek(4);
        // Unsigned bytes keep values above 127 from being sign-extended. The key is stored low
        // byte first: D7 CD C6 9A gives 0x9AC6CDD7. A file shorter than four bytes fails the size
        // test before any byte is combined.
        const auto* b = reinterpret_cast<const unsigned char*>(key.constData());
        const bool placeable = key.size() == 4
            && (uint32_t(b[0]) | (uint32_t(b[1]) << 8) | (uint32_t(b[2]) << 16) | (uint32_t(b[3]) << 24)) == kAldusKey;
        return placeable ? QString()
                         : QCoreApplication::translate("dozuvoze", "not an Aldus placeable metafile (its first four "
                                                                   "bytes are not the key 0x9AC6CDD7)");
    }
    // The image reader peeks at the format; what it read of a file is given back.
    const qint64 start = file.pos();
    QImageReader reader(&file);
    // The image plugin, where Qt finds it, reads slides and slide libraries too:
    // they are no bitmaps.
    const bool bitmap = reader.canRead() && reader.format() != "sld" && reader.format() != "slb";
    // A sequential device cannot seek, so the position is restored only on a random-access file.
    if (!file.isSequential())
        file.seek(start);
    return bitmap ? QString() : QCoreApplication::translate("dozuvoze", "not an image file that can be read as a bitmap");
}

} // namespace dz
