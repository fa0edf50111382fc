#include "CDoZuvoze.h"
#include "ImageLibrary.h"
#include "KtKernel.h"
#include "OdRuntime.h"
#include "SlideLibrary.h"
#include "imagelib/ImageLibFormat_p.h"

#include <QByteArray>
#include <QFile>
#include <QPixmap>
#include <cstring>
#include <limits>

using namespace dz::imagelib;

namespace {

// The largest entry a QByteArray can take in one piece, with room for its header.
constexpr qint64 kMaxBitmapBytes = std::numeric_limits<int>::max() - 64;

// Both loaders take image libraries only, by path and name; opens file on one.
bool openImageLibrary(QFile& file, const QString& path, const QString& name)
{
    if (path.isEmpty() || name.isEmpty())
        return false;
    if (KTLB_GetLibraryType(CKtString(path)) != kLibraryKindImage)
        return false;
    file.setFileName(path);
    return file.open(QIODevice::ReadOnly);
}

} // namespace

int CDoZuvoze::KTLB_DrawBMPFromILB(QPixmap& pixmap, QString path, QString name)
{
    QFile file;
    if (!openImageLibrary(file, path, name))
        return 0;

    // One walk gives the entry's type (a bitmap is required) and where its data lie;
    // the first entry carrying the name decides both.
    EntryMatch match;
    if (!findEntry(&file, name, &match) || !match.found || match.entry.type != kImageTypeBitmap)
        return 0;
    const qint64 start = file.pos() + match.runningSum;
    const qint64 size = match.entry.size;
    if (size > kMaxBitmapBytes || start + size > file.size() || !file.seek(start))
        return 0;
    QByteArray bytes(int(size), Qt::Uninitialized);
    if (file.read(bytes.data(), size) != size)
        return 0;
    // The format is told by the bytes; whether they decode does not change the result.
    pixmap.loadFromData(bytes);
    return 1;
}

int CDoZuvoze::KTLB_GetSlideStructFromILB(SlideStruct* out, QString path, QString name)
{
    QFile file;
    if (!out || !openImageLibrary(file, path, name))
        return 0;

    C_SLD sld;
    std::memset(out, 0, sizeof *out);
    if (KTLB_GetSLDwithHandle(sld, &file, name) == 1 && sld.slide.data) {
        *out = sld.slide;
        std::memset(&sld.slide, 0, sizeof sld.slide);
        return 1;
    }
    if (sld.slide.data) {
        odrxFree(sld.slide.data);
        sld.slide.data = nullptr;
    }
    return 0;
}
