#ifndef DOZUVOZE_PLUGINSUPPORT_H
#define DOZUVOZE_PLUGINSUPPORT_H

// What the tests of the Qt image plugin share: finding the plugin in the build
// tree, and the picture the plugin must give, drawn by the library itself.

#include "Slide.h"

#include <QColor>
#include <QImage>
#include <QSize>
#include <QString>

namespace testsupport {

// Empty when the image plugin was built, otherwise why its tests cannot run.
QString pluginMissing();
// The folder Qt is to search for plugins in the build tree (the plugin lies in its
// imageformats/ folder).
QString pluginBuildDir();
// Puts the build tree's plugin folder first on this process's plugin path.
void usePluginFromBuildTree();

// Installs the build tree into prefix (cmake --install); empty on success,
// otherwise what went wrong.
QString installBuildTree(const QString& prefix);
// Qt's plugin folder under an install prefix, as QT_PLUGIN_PATH wants it.
QString installedPluginDir(const QString& prefix);

// A slide's own picture size in true shape (dz::slidePictureSize).
QSize slideOwnSize(const SlideStruct& slide);
// The library's readable drawing of the slide (whole extent, colour 0 erasing,
// colours kept visible) into a new image of that size, as the plugin and
// `dozuvoze render` draw it; a null image when it cannot be drawn.
QImage readableDrawing(const SlideStruct& slide, const QSize& size, const QColor& background = Qt::white,
                       bool transparent = false);
// The same for a slide file read with the library's reader; at its own size when
// size is not valid.
QImage readableDrawingOfFile(const QString& path, const QSize& size = QSize(), const QColor& background = Qt::white,
                             bool transparent = false);

// Equal pixels, whatever the two images' formats.
bool samePixels(const QImage& a, const QImage& b);

} // namespace testsupport

#endif
