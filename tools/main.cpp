#include "Commands.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QStringList>

#include <cstdio>
#include <memory>

#if defined(__SANITIZE_ADDRESS__)
#define DOZUVOZE_TOOL_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define DOZUVOZE_TOOL_ASAN 1
#endif
#endif

#ifdef DOZUVOZE_TOOL_ASAN
// Qt's offscreen platform plugin never frees its screen. Sanitizer builds of the
// tool leave that out of their leak report (whole stacks, so that only
// allocations made from the plugin match) and keep their error line the only one.
extern "C" __attribute__((used, visibility("default"))) const char* __asan_default_options()
{
    return "fast_unwind_on_malloc=0";
}
extern "C" __attribute__((used, visibility("default"))) const char* __lsan_default_options()
{
    return "print_suppressions=0";
}
extern "C" __attribute__((used, visibility("default"))) const char* __lsan_default_suppressions()
{
    return "leak:libqoffscreen.so\n";
}
#endif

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
        chooseOffscreenPlatform();
        app = std::make_unique<QGuiApplication>(qtArgc, qtArgv);
    } else {
        app = std::make_unique<QCoreApplication>(qtArgc, qtArgv);
    }
    QCoreApplication::setApplicationName(QStringLiteral("dozuvoze"));
    QCoreApplication::setApplicationVersion(QStringLiteral(DOZUVOZE_TOOL_VERSION));
    return dztool::runTool(arguments);
}
