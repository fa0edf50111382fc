/*
 * Turns the command line of the tool into one call: a constant table pairs each command's name
 * with a summary and the function that runs it, and the help text, the list of names and the
 * lookup all read that table. An entry added there is therefore listed and found without further
 * changes here. The first argument decides what happens, the options being tried before the table,
 * and the result is the exit code.
 */
#include "Commands.h"

#include "ToolReporting.h"
#include "ToolText.h"

#include <QCoreApplication>

namespace dztool {
namespace {

// The summaries are translated where they are shown.
const Command kCommands[] = {
    {"render", QT_TRANSLATE_NOOP("dozuvoze", "draw a slide, or a slide or bitmap of a library, into an image file"), false,
     renderCommand},
    {"info", QT_TRANSLATE_NOOP("dozuvoze", "show a slide's header and count its records"), false, infoCommand},
    {"list", QT_TRANSLATE_NOOP("dozuvoze", "list the entries of a slide library or image library"), false, listCommand},
    {"create", QT_TRANSLATE_NOOP("dozuvoze", "build a slide library from slide files"), false, createCommand},
    {"extract", QT_TRANSLATE_NOOP("dozuvoze", "write one entry of a library to a file, byte for byte"), false,
     extractCommand},
    {"add", QT_TRANSLATE_NOOP("dozuvoze", "add a bitmap, metafile or slide to an image library, or a slide to a slide library"),
     false, addCommand},
    {"delete", QT_TRANSLATE_NOOP("dozuvoze", "remove an entry from an image library or slide library"), false,
     deleteCommand},
    {"rename", QT_TRANSLATE_NOOP("dozuvoze", "give an entry of an image library or slide library another name"), false,
     renameCommand},
    {"type", QT_TRANSLATE_NOOP("dozuvoze", "tell whether a library entry is a bitmap, metafile or slide"), false,
     typeCommand},
    {"dump", QT_TRANSLATE_NOOP("dozuvoze", "write a slide as text, one record a line"), false, dumpCommand},
    {"compose", QT_TRANSLATE_NOOP("dozuvoze", "make a slide from its text"), false, composeCommand},
    {"sheet", QT_TRANSLATE_NOOP("dozuvoze", "draw every picture of libraries as thumbnails in a grid (PNG or PDF)"), false,
     sheetCommand},
    {"export", QT_TRANSLATE_NOOP("dozuvoze", "write every entry of libraries into a file of its own"), false,
     exportCommand},
    {"thumbnail", QT_TRANSLATE_NOOP("dozuvoze", "draw the thumbnail of a slide or library that file managers show"),
     false, thumbnailCommand},
};

// Builds the text afresh on each call, so the summaries come out in the language loaded by then;
// runTool loads it first.
QString toolHelp()
{
    QStringList lines{dozuvoze::tr("Usage: dozuvoze COMMAND [options] [arguments]"),
                      dozuvoze::tr("Draws AutoCAD slides and works with slide libraries and image libraries."), QString(),
                      dozuvoze::tr("Commands:")};
    // The width -10 pads a name on the right to ten characters: "add" gets seven spaces,
    // "thumbnail" one. A name of ten or more would run into its summary, so the width has to grow
    // with it.
    for (const Command& command : kCommands)
        lines << QStringLiteral("  %1%2").arg(QLatin1String(command.name), -10).arg(dozuvoze::tr(command.summary));
    lines << QString() << dozuvoze::tr("Options:")
          << QStringLiteral("  -h, --help     %1").arg(dozuvoze::tr("Show this help; 'dozuvoze COMMAND --help' shows a command's."))
          << QStringLiteral("  -v, --version  %1").arg(dozuvoze::tr("Show the version.")) << QString()
          << dozuvoze::tr("Errors are reported on one line; the exit code is 1 for a failure and 2 for\n"
                      "a usage error.");
    // No line feed follows the last line; printLine ends it.
    return lines.join(QLatin1Char('\n'));
}

} // namespace

// The match is exact, letter case included. The pointer leads into the constant table, so it stays
// valid and is not to be deleted; it is null for an unknown name.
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
    loadTranslations();
    if (arguments.isEmpty())
        return usageError(dozuvoze::tr("no command given (see dozuvoze --help)"));
    // first() needs a list that is not empty, which the check above ensures.
    const QString& first = arguments.first();
    if (first == QLatin1String("-h") || first == QLatin1String("--help") || first == QLatin1String("help")) {
        printLine(toolHelp());
        return 0;
    }
    // Hidden query for shell completion and the manual page: the command names,
    // one per line.
    if (first == QLatin1String("--commands") && arguments.size() == 1) {
        // With a further argument, --commands gets past this test, matches no command and ends as
        // a usage error.
        for (const Command& command : kCommands)
            printLine(QLatin1String(command.name));
        return 0;
    }
    if (first == QLatin1String("-v") || first == QLatin1String("--version")) {
        printLine(QStringLiteral("dozuvoze %1").arg(QCoreApplication::applicationVersion()));
        return 0;
    }
    const Command* command = findCommand(first);
    if (!command)
        return usageError(dozuvoze::tr("unknown command '%1' (see dozuvoze --help)").arg(first));
    // The command's own name is dropped: for "create out.slb a.sld" createCommand gets out.slb as
    // its first argument. Its exit code is passed on unchanged.
    return command->run(arguments.mid(1));
}

} // namespace dztool
