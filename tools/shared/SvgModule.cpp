/*
 * Hands an SVG drawing to a module loaded at run time and returns the slide bytes it makes.
 * slideFromSvg finds the module's file, makes sure of a QGuiApplication, loads the module,
 * resolves its entry point and calls it; a step that fails ends the call with empty bytes. Without
 * DOZUVOZE_TOOL_SVG it does nothing but report that.
 */
#include "SvgModule.h"

#include "ToolApplication.h"
#include "ToolText.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLibrary>
#include <QStringList>

namespace dztool {

QString svgModuleFileName()
{
    return QStringLiteral(DOZUVOZE_TOOL_SVG_MODULE_FILE);
}

#ifdef DOZUVOZE_TOOL_SVG
namespace {

// Beside the tool in the build tree; in the install's module folder, whose place
// relative to the tool's folder the build knows, wherever the prefix lies.
QStringList svgModulePlaces()
{
    // applicationDirPath() needs an existing application, so startToolApplication must have run.
    const QDir toolDir(QCoreApplication::applicationDirPath());
    return {toolDir.filePath(svgModuleFileName()),
            QDir::cleanPath(toolDir.filePath(QStringLiteral(DOZUVOZE_TOOL_MODULE_DIR "/") + svgModuleFileName()))};
}

} // namespace
#endif

QByteArray slideFromSvg(const QByteArray& svg, const QSize& requested, QString* error)
{
#ifdef DOZUVOZE_TOOL_SVG
    QString path;
    const QStringList places = svgModulePlaces();
    // The first file found wins: a module beside the tool is taken before an installed one.
    for (const QString& place : places) {
        if (QFileInfo(place).isFile()) {
            path = place;
            break;
        }
    }
    if (path.isEmpty()) {
        *error = dozuvoze::tr("cannot draw SVG drawings: their module %1 is not installed (looked for %2)")
                     .arg(svgModuleFileName(), places.join(QLatin1String(", ")));
        return QByteArray();
    }
    // Asked for only once the module's file is found, so a missing module leaves the application
    // as it was.
    if (!requireGuiApplication()) {
        *error = dozuvoze::tr("cannot start the drawing of an SVG drawing");
        return QByteArray();
    }
    // Never unloaded: Qt Svg stays in use until the tool ends.
    QLibrary module(path);
    if (!module.load()) {
        *error = dozuvoze::tr("cannot draw SVG drawings: their module %1 does not load: %2").arg(path, module.errorString());
        return QByteArray();
    }
    // resolve() knows only the name, so the cast is unchecked: the module's function and
    // SlideFromSvgEntry must change together.
    const auto entry = reinterpret_cast<SlideFromSvgEntry>(module.resolve(kSlideFromSvgEntryName));
    if (!entry) {
        *error = dozuvoze::tr("cannot draw SVG drawings: %1 is not their module").arg(path);
        return QByteArray();
    }
    QByteArray slide;
    // Whatever the module put into slide before failing is dropped.
    if (!entry(&svg, &requested, &slide, error))
        return QByteArray();
    return slide;
#else
    Q_UNUSED(svg)
    Q_UNUSED(requested)
    *error = dozuvoze::tr("this dozuvoze was built without Qt Svg, so it cannot draw SVG drawings");
    return QByteArray();
#endif
}

} // namespace dztool
