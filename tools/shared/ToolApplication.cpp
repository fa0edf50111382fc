#include "ToolApplication.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QList>
#include <QString>
#include <QTranslator>

#include <memory>

namespace dztool {
namespace {

// The application sees only the program name, so that Qt never takes one of the
// tool's arguments (-platform, -reverse, ...) for its own.
char programName[] = "dozuvoze";
char* qtArgv[] = {programName, nullptr};
int qtArgc = 1;

struct ToolApplicationState
{
    std::unique_ptr<QCoreApplication> application;
    bool gui = false;
    QString version;
    QList<QTranslator*> translators;
};

ToolApplicationState& state()
{
    static ToolApplicationState instance;
    return instance;
}

void describeApplication()
{
    QCoreApplication::setApplicationName(QStringLiteral("dozuvoze"));
    QCoreApplication::setApplicationVersion(state().version);
    for (QTranslator* translator : state().translators)
        QCoreApplication::installTranslator(translator);
}

// The tool never shows a window, so it always draws offscreen unless told
// otherwise: without a display, and also with a DISPLAY that names a server
// which is gone, where the X11 platform would abort.
void chooseOffscreenPlatform()
{
#if defined(Q_OS_UNIX) && !defined(Q_OS_MACOS)
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
#endif
}

} // namespace

void startToolApplication(const char* version, bool gui)
{
    state().version = QString::fromLatin1(version);
    if (gui) {
        requireGuiApplication();
        return;
    }
    state().application = std::make_unique<QCoreApplication>(qtArgc, qtArgv);
    describeApplication();
}

bool requireGuiApplication()
{
    ToolApplicationState& current = state();
    if (current.gui)
        return true;
    // Only one application may exist at a time; the core one holds nothing the
    // commands keep (translators are installed again).
    current.application.reset();
    chooseOffscreenPlatform();
    current.application = std::make_unique<QGuiApplication>(qtArgc, qtArgv);
    current.gui = true;
    describeApplication();
    return QGuiApplication::instance() != nullptr;
}

void installToolTranslator(QTranslator* translator)
{
    state().translators.append(translator);
    QCoreApplication::installTranslator(translator);
}

void stopToolApplication()
{
    state().application.reset();
}

} // namespace dztool
