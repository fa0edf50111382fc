#ifndef DOZUVOZE_TOOL_TOOLSEARCHRULE_H
#define DOZUVOZE_TOOL_TOOLSEARCHRULE_H

// The one rule by which commands find a library.

#include <QCommandLineOption>
#include <QString>
#include <QStringList>

namespace dztool {

// One search rule for every command that reads a library:
//  1. the path itself, when it opens;
//  2. otherwise NAME.slb and then NAME.SLB, where NAME is the path without a
//     suffix "slb" in any letter case (so that "symbols.slb" is looked for as
//     symbols.slb, never as symbols.slb.slb; a path spelt "Symbols.Slb" is looked
//     for in that spelling first): where the path points, then below each
//     directory of the search path in order (an absolute path by its file name).
// The search path: the directories given with --search-path, in their order, then
// those of DOZUVOZE_SEARCH_PATH (separated by ':'). applySearchPath sets it, also
// for the library's own ".slb" fallback.
void applySearchPath(const QStringList& directories);
// The file a command reads for path by the rule above; empty when nothing opens.
QString resolveLibraryPath(const QString& path);
// Why resolveLibraryPath found nothing for path: the reason path does not open,
// and the names that were looked for.
QString libraryNotFoundReason(const QString& path);
// The --search-path DIR option, with the same text for every command.
QCommandLineOption searchPathOption();

} // namespace dztool

#endif
