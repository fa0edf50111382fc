#ifndef DOZUVOZE_TOOL_TOOLAPPLICATION_H
#define DOZUVOZE_TOOL_TOOLAPPLICATION_H

// The Qt application the tool runs under. Every command starts under a
// QCoreApplication: files, translations and drawing slides into a QImage need no
// more, and it starts without a platform plugin or a font database. Only a command
// that must make a QPixmap (a bitmap entry loaded by the library's pixmap
// function) asks for a QGuiApplication, which then replaces the core application.

class QTranslator;

namespace dztool {

// Creates the application, named and versioned: a QGuiApplication when gui is
// true (a command that always makes pixmaps), else a QCoreApplication. Call once,
// from main().
void startToolApplication(const char* version, bool gui);

// Makes the application a QGuiApplication, on Qt's offscreen platform unless
// QT_QPA_PLATFORM names another, keeping its name, version and translators. Call
// it before the first QPixmap and before any QObject that belongs to the
// application is made; harmless when it already is one. False when it failed.
bool requireGuiApplication();

// Installs a translator that lives as long as the tool and that survives the
// change to a QGuiApplication. Translators are installed through this only.
void installToolTranslator(QTranslator* translator);

// Destroys the application; main() calls it after the command has run.
void stopToolApplication();

} // namespace dztool

#endif
