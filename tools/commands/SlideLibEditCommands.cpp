// dozuvoze rename: the entries of slide libraries and image libraries.

#include "Commands.h"
#include "LibraryEdit.h"
#include "ToolCommandLine.h"
#include "ToolText.h"

#include "DzLibraryEdit.h"

namespace dztool {

// Hands three command-line arguments to the library's rename and turns its outcome into the exit
// code. The naming rules in the help text are not checked here: a refused name comes back in the
// status that dz::renameEntry returns, and reportChange makes the exit code from it.
int renameCommand(const QStringList& arguments)
{
    CommandParser command(QStringLiteral("rename"), QStringLiteral("rename LIBRARY OLD NEW"),
                          dozuvoze::tr("Gives the entry OLD of a slide library or image library the name NEW; its "
                                   "data and place stay. A slide library finds OLD ignoring letter case, an image "
                                   "library only as spelt. NEW must differ, ignoring letter case, from every other "
                                   "entry's name. LIBRARY is taken as given, never looked for on a search path."));
    QCommandLineParser& parser = command.parser();
    parser.addPositionalArgument(QStringLiteral("LIBRARY"), dozuvoze::tr("The slide library or image library."));
    parser.addPositionalArgument(QStringLiteral("OLD"), dozuvoze::tr("The entry to rename."));
    parser.addPositionalArgument(QStringLiteral("NEW"),
                                 dozuvoze::tr("Its new name: 1 to 31 bytes in a slide library, 1 to 255 in an image library."));
    // Zero or more is an exit code to return at once; a negative result means the arguments were
    // accepted and the rename goes ahead.
    const int parsed = command.parse(arguments, 3, 3);
    if (parsed >= 0)
        return parsed;
    // The fixed count of three given to parse is what makes these three at() calls valid.
    return reportChange(dz::renameEntry(command.positional().at(0), command.positional().at(1),
                                    command.positional().at(2)));
}

} // namespace dztool
