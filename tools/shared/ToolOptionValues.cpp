/*
 * Checks option values that describe pictures: a size in pixels and an image format taken from a
 * file's suffix. Format questions go to a fixed list of built-in names first and to Qt's own list
 * only when that does not settle them.
 */
#include "ToolOptionValues.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageWriter>

#include <algorithm>
#include <cstdlib>
#include <limits>
#include <vector>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace dztool {

bool parseSize(const QString& text, QSize* size)
{
    const QStringList parts = text.split(QLatin1Char('x'));
    // Exactly two parts are needed: "800x600" passes, while "800" and "800x600x2" are refused
    // before any number is read.
    if (parts.size() != 2)
        return false;
    bool okWidth = false;
    bool okHeight = false;
    const int width = parts.at(0).toInt(&okWidth);
    const int height = parts.at(1).toInt(&okHeight);
    if (!okWidth || !okHeight)
        return false;
    *size = QSize(width, height);
    // *size is already set here even when the limits refuse it, so callers go by the return value.
    return sizeFits(*size);
}

bool imageFormatWritable(const QByteArray& format)
{
    // Qt's list of formats loads every image plugin to ask it.
    return imageFormatIsBuiltIn(format) || (!format.isEmpty() && QImageWriter::supportedImageFormats().contains(format));
}

QByteArray imageFormatFor(const QString& path)
{
    // Only the part after the last dot counts, in lower case: "plan.v2.PNG" gives "png". A path
    // without a suffix gives an empty name, which is not writable.
    const QByteArray suffix = QFileInfo(path).suffix().toLower().toLatin1();
    return imageFormatWritable(suffix) ? suffix : QByteArray();
}

bool imageFormatIsBuiltIn(const QByteArray& format)
{
    static const char* const kBuiltIn[] = {"bmp", "pbm", "pgm", "png", "ppm", "xbm", "xpm"};
    for (const char* builtIn : kBuiltIn) {
        if (format == builtIn)
            return true;
    }
    return false;
}

void leaveOutImagePlugins()
{
    QCoreApplication::setLibraryPaths({});
}

QString supportedImageSuffixes()
{
    QStringList names;
    for (const QByteArray& format : QImageWriter::supportedImageFormats())
        names << QString::fromLatin1(format);
    return names.join(QLatin1String(", "));
}

} // namespace dztool
