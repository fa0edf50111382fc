/*
 * Takes the tool's arguments, finds the subcommand named by the first one and runs it. Help,
 * version and the list of names are answered here; any other word is looked up in one table, and
 * the function found there gets the remaining arguments and supplies the exit code. The help text
 * and the name list are built from the same table, so a new row shows up in both without further
 * changes.
 */
#include "Commands.h"

#include "ToolSupport.h"

#include <QCoreApplication>

namespace dztool {
namespace {

// Help and --commands show the rows in this order. Names must be unique, because the lookup stops
// at the first match.
const Command kCommands[] = {
    {"render", "draw a slide, or a slide or bitmap of a library, into an image file", false, renderCommand},
    {"info", "show a slide's header and count its records", false, infoCommand},
    {"list", "list the entries of a slide library or image library", false, listCommand},
    {"create", "build a slide library from slide files", false, createCommand},
    {"extract", "write one entry of a library to a file, byte for byte", false, extractCommand},
    {"add", "add a bitmap, metafile or slide to an image library", false, addCommand},
    {"delete", "remove an entry from an image library", false, deleteCommand},
    {"type", "tell whether a library entry is a bitmap, metafile or slide", false, typeCommand},
    {"sheet", "draw every picture of libraries as thumbnails in a grid (PNG or PDF)", false, sheetCommand},
    {"export", "write every entry of libraries into a file of its own", false, exportCommand},
};

QString toolHelp()
{
    QString help = QStringLiteral(
        "Usage: dozuvoze COMMAND [options] [arguments]\n"
        "Draws AutoCAD slides and works with slide libraries and image libraries.\n\n"
        "Commands:\n");
    // The width -10 pads names on the right to ten characters, so that the summaries line up:
    // "add" gets seven spaces. A name of ten or more would run into its summary.
    for (const Command& command : kCommands)
        help += QStringLiteral("  %1%2\n").arg(QLatin1String(command.name), -10).arg(QLatin1String(command.summary));
    help += QStringLiteral(
        "\nOptions:\n"
        "  -h, --help     Show this help; 'dozuvoze COMMAND --help' shows a command's.\n"
        "  -v, --version  Show the version.\n\n"
        "Errors are reported on one line; the exit code is 1 for a failure and 2 for\n"
        "a usage error.\n");
    return help;
}

} // namespace

// The match is exact and case-sensitive. The pointer leads into the static table, so it stays
// valid and is not to be deleted; an unknown name gives null.
const Command* findCommand(const QString& name)
{
    for (const Command& command : kCommands) {
        if (name == QLatin1String(command.name))
            return &command;
    }
    return nullptr;
}

int runTool(const QStringList& arguments)
{
    // Must come before first(), which requires a list that is not empty.
    if (arguments.isEmpty())
        return usageError(QStringLiteral("no command given (see dozuvoze --help)"));
    const QString& first = arguments.first();
    if (first == QLatin1String("-h") || first == QLatin1String("--help") || first == QLatin1String("help")) {
        // The help text already ends in a newline, and printLine ends the line itself; without
        // chopped(1) an empty line would follow.
        printLine(toolHelp().chopped(1));
        return 0;
    }
    // Hidden query for shell completion and the manual page: the command names,
    // one per line.
    if (first == QLatin1String("--commands") && arguments.size() == 1) {
        for (const Command& command : kCommands)
            printLine(QLatin1String(command.name));
        return 0;
    }
    if (first == QLatin1String("-v") || first == QLatin1String("--version")) {
        printLine(QStringLiteral("dozuvoze %1").arg(QCoreApplication::applicationVersion()));
        return 0;
    }
    // Whatever was not handled above counts as a command name, so --commands followed by another
    // argument ends as an unknown command.
    const Command* command = findCommand(first);
    if (!command)
        return usageError(QStringLiteral("unknown command '%1' (see dozuvoze --help)").arg(first));
    return command->run(arguments.mid(1));
}

} // namespace dztool
