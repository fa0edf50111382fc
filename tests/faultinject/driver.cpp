// Runs one writer of the library, so that a test can run it under the fault
// shim in a process of its own:
//   dozuvoze-faultdriver create LIBRARY SLIDE...
//   dozuvoze-faultdriver add LIBRARY NAME SOURCE TYPE
//   dozuvoze-faultdriver delete LIBRARY NAME
//   dozuvoze-faultdriver slide-add LIBRARY NAME SLIDE
//   dozuvoze-faultdriver slide-delete LIBRARY NAME
// Exit status 0 when the writer returned 1, 1 when it returned 0, 2 on bad use.
// The progress messages of creation go to standard output, one per line.

#include "DoZuvoze.h"
#include "DzSlideLibraryChange.h"

#include <QString>
#include <QStringList>
#include <cstdio>

namespace {

int printProgress(int code, QString message, void*)
{
    std::printf("%d %s\n", code, message.simplified().toLocal8Bit().constData());
    std::fflush(stdout);
    return 0;
}

int usage()
{
    std::fprintf(stderr, "usage: dozuvoze-faultdriver create LIBRARY SLIDE... | add LIBRARY NAME SOURCE TYPE"
                         " | delete LIBRARY NAME | slide-add LIBRARY NAME SLIDE | slide-delete LIBRARY NAME\n");
    return 2;
}

} // namespace

int main(int argc, char** argv)
{
    QStringList args;
    for (int i = 1; i < argc; ++i)
        args << QString::fromLocal8Bit(argv[i]);
    if (args.isEmpty())
        return usage();
    const QString command = args.takeFirst();
    int result = 0;
    if (command == QLatin1String("create") && args.size() >= 2) {
        const QString library = args.takeFirst();
        result = CDoZuvoze::createSlideLibrary(args, library, printProgress);
    } else if (command == QLatin1String("add") && args.size() == 4) {
        bool ok = false;
        const unsigned type = args.at(3).toUInt(&ok);
        if (!ok || type > 0xFFFF)
            return usage();
        result = CDoZuvoze::KTLB_AddImageLib(args.at(0), args.at(1), args.at(2), static_cast<unsigned short>(type));
    } else if (command == QLatin1String("delete") && args.size() == 2) {
        result = CDoZuvoze::KTLB_DelImageLib(args.at(0), args.at(1));
    } else if (command == QLatin1String("slide-add") && args.size() == 3) {
        result = dz::addSlideLibraryEntry(args.at(0), args.at(1), args.at(2)) == dz::ChangeCode::Done ? 1 : 0;
    } else if (command == QLatin1String("slide-delete") && args.size() == 2) {
        result = dz::deleteSlideLibraryEntry(args.at(0), args.at(1)) == dz::ChangeCode::Done ? 1 : 0;
    } else {
        return usage();
    }
    return result == 1 ? 0 : 1;
}
