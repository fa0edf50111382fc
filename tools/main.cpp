#include "Commands.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QStringList>

#include <cstdio>
#include <memory>

namespace {

// Qt's own warnings (platform plugins, fonts, runtime directories) would break the
// tool's promise of one error line; the tool reports everything itself.
void quietMessageHandler(QtMsgType type, const QMessageLogContext&, const QString& message)
{
    if (type == QtFatalMsg) {
        fprintf(stderr, "dozuvoze: %s\n", qPrintable(message));
        fflush(stderr);
    }
}

// The tool never shows a window: without a display it draws offscreen.
void chooseOffscreenWithoutDisplay()
{
#if defined(Q_OS_UNIX) && !defined(Q_OS_MACOS)
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY")
        && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
#endif
}

} // namespace

int main(int argc, char** argv)
{
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);

    qInstallMessageHandler(quietMessageHandler);
    // The application sees only the program name, so that Qt never takes one of
    // the tool's arguments (-platform, -reverse, ...) for its own.
    static char programName[] = "dozuvoze";
    static char* qtArgv[] = {programName, nullptr};
    static int qtArgc = 1;

    const dztool::Command* command = arguments.isEmpty() ? nullptr : dztool::findCommand(arguments.first());
    std::unique_ptr<QCoreApplication> app;
    if (command && command->needsGui) {
        chooseOffscreenWithoutDisplay();
        app = std::make_unique<QGuiApplication>(qtArgc, qtArgv);
    } else {
        app = std::make_unique<QCoreApplication>(qtArgc, qtArgv);
    }
    QCoreApplication::setApplicationName(QStringLiteral("dozuvoze"));
    QCoreApplication::setApplicationVersion(QStringLiteral(DOZUVOZE_TOOL_VERSION));
    return dztool::runTool(arguments);
}
