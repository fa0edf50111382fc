#include "PluginSupport.h"

#include "CDoZuvoze.h"
#include "DzDrawing.h"
#include "DzSlide.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QProcess>

namespace testsupport {

QString pluginBuildDir()
{
#ifdef DOZUVOZE_PLUGIN_BUILD_DIR
    return QStringLiteral(DOZUVOZE_PLUGIN_BUILD_DIR);
#else
    return QString();
#endif
}

// Returns the reason the plugin cannot be used, or an empty string when a matching file exists.
QString pluginMissing()
{
    const QString dir = pluginBuildDir();
    if (dir.isEmpty())
        return QStringLiteral("the image plugin is not built (DOZUVOZE_BUILD_IMAGE_PLUGIN is off)");
    if (QDir(dir + QStringLiteral("/imageformats")).entryList({QStringLiteral("dozuvoze_slides.*")}, QDir::Files).isEmpty())
        return QStringLiteral("no image plugin in %1/imageformats").arg(dir);
    return QString();
}

void usePluginFromBuildTree()
{
    // Qt searches the imageformats subdirectory of a library path, so its parent is added.
    QCoreApplication::addLibraryPath(pluginBuildDir());
}

QString installBuildTree(const QString& prefix)
{
#if defined(DOZUVOZE_CMAKE_COMMAND) && defined(DOZUVOZE_BUILD_TREE)
    QProcess install;
    // Puts error output into the same stream, so readAll() below returns both for the message.
    install.setProcessChannelMode(QProcess::MergedChannels);
    install.start(QStringLiteral(DOZUVOZE_CMAKE_COMMAND),
                  {QStringLiteral("--install"), QStringLiteral(DOZUVOZE_BUILD_TREE), QStringLiteral("--prefix"), prefix});
    // The limit is in milliseconds: five minutes.
    if (!install.waitForFinished(300000))
        return QStringLiteral("cmake --install did not finish: %1").arg(install.errorString());
    if (install.exitStatus() != QProcess::NormalExit || install.exitCode() != 0)
        return QStringLiteral("cmake --install failed:\n%1").arg(QString::fromLocal8Bit(install.readAll()));
    return QString();
#else
    Q_UNUSED(prefix);
    return QStringLiteral("the tests were built without the install command");
#endif
}

QString installedPluginDir(const QString& prefix)
{
#ifdef DOZUVOZE_QT_PLUGIN_DIR
    return prefix + QLatin1Char('/') + QStringLiteral(DOZUVOZE_QT_PLUGIN_DIR);
#else
    return prefix + QStringLiteral("/lib/qt5/plugins");
#endif
}

QSize slideOwnSize(const SlideStruct& slide)
{
    return dz::slidePictureSize(slide, dz::SlideAspect::Header);
}

QImage readableDrawing(const SlideStruct& slide, const QSize& size, const QColor& background, bool transparent)
{
    QImage image(size, transparent ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32);
    const dz::SlideDrawOptions options =
        dz::SlideDrawOptions::readable(QRect(QPoint(0, 0), size), background, transparent);
    if (image.isNull() || dz::drawSlide(slide, image, options) != dz::SlideDrawCode::Drawn)
        return QImage();
    return image;
}

QImage readableDrawingOfFile(const QString& path, const QSize& size, const QColor& background, bool transparent)
{
    // Zeroed first, because the slide is destroyed below even when reading fails.
    SlideStruct slide{};
    QImage image;
    // A default QSize is invalid and selects the slide's own size; 0 by 0 is valid and ends in a
    // null image.
    if (dz::readSlideFile(path, &slide))
        image = readableDrawing(slide, size.isValid() ? size : slideOwnSize(slide), background, transparent);
    CDoZuvoze::DestroySlideData(&slide);
    return image;
}

bool samePixels(const QImage& a, const QImage& b)
{
    // Two failed drawings must not pass as equal, so null images never match.
    if (a.isNull() || b.isNull() || a.size() != b.size())
        return false;
    // One common format lets an opaque drawing be compared with a premultiplied one.
    return a.convertToFormat(QImage::Format_ARGB32) == b.convertToFormat(QImage::Format_ARGB32);
}

} // namespace testsupport
