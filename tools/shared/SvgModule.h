#ifndef DOZUVOZE_TOOL_SVGMODULE_H
#define DOZUVOZE_TOOL_SVGMODULE_H

// compose draws SVG drawings through a module of its own (dozuvoze-svg), the one
// part of the tool that links Qt Svg and, through it, Qt Widgets: every other
// command starts without loading them. The tool loads the module when it reads
// an SVG drawing, from its own folder (the build tree) or from the install's
// module folder, found relative to the tool.

#include <QByteArray>
#include <QSize>
#include <QString>

namespace dztool {

// The module's entry point, looked up by the name below (C linkage). Draws the
// SVG drawing onto a slide of the requested size (the drawing's own when empty);
// false with the reason in *error when it cannot. The caller has made the
// application a QGuiApplication.
using SlideFromSvgEntry = bool (*)(const QByteArray* svg, const QSize* requested, QByteArray* slide, QString* error);
constexpr const char kSlideFromSvgEntryName[] = "dozuvozeSlideFromSvg";

// The module's file name on this system.
QString svgModuleFileName();

// Draws the SVG drawing onto a slide through the module. Empty bytes and the
// reason in *error when it cannot, also when the module is missing.
QByteArray slideFromSvg(const QByteArray& svg, const QSize& requested, QString* error);

} // namespace dztool

#endif
