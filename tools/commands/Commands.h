#ifndef DOZUVOZE_TOOL_COMMANDS_H
#define DOZUVOZE_TOOL_COMMANDS_H

// The commands of the dozuvoze tool: one function each, found by name in a table.

#include <QString>
#include <QStringList>

namespace dztool {

using CommandFunction = int (*)(const QStringList& arguments);

struct Command
{
    const char* name;
    const char* summary;
    bool needsGui;   // always makes pixmaps, so it starts with a QGuiApplication
    CommandFunction run;
};

int renderCommand(const QStringList& arguments);
int infoCommand(const QStringList& arguments);
int listCommand(const QStringList& arguments);
int createCommand(const QStringList& arguments);
int extractCommand(const QStringList& arguments);
int addCommand(const QStringList& arguments);
int deleteCommand(const QStringList& arguments);
int renameCommand(const QStringList& arguments);
int dumpCommand(const QStringList& arguments);
int composeCommand(const QStringList& arguments);
int typeCommand(const QStringList& arguments);
int sheetCommand(const QStringList& arguments);
int exportCommand(const QStringList& arguments);
int thumbnailCommand(const QStringList& arguments);

const Command* findCommand(const QString& name);

// Runs the tool on its arguments (without the program name); returns the exit code.
int runTool(const QStringList& arguments);

} // namespace dztool

#endif
