#include "Commands.h"
#include "ToolApplication.h"
#include "ToolReporting.h"

#include "DzFileReplacement.h"
#include "DzNameCodec.h"

#include <QStringList>

#include <cstdio>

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

} // namespace

int main(int argc, char** argv)
{
    // Ctrl-C, kill and a closed terminal leave no temporary file or backup behind.
    dz::removeRegisteredFilesOnSignals();
    // Names are bytes: arguments, file names and entry names keep every byte.
    dz::installByteExactNameCodec();
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);

    qInstallMessageHandler(quietMessageHandler);
    const dztool::Command* command = arguments.isEmpty() ? nullptr : dztool::findCommand(arguments.first());
    dztool::startToolApplication(DOZUVOZE_TOOL_VERSION, command && command->needsGui);
    const int exitCode = dztool::finishStandardStreams(dztool::runTool(arguments));
    dztool::stopToolApplication();
    return exitCode;
}
