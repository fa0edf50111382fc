#ifndef DOZUVOZE_TOOL_LIBRARYEDIT_H
#define DOZUVOZE_TOOL_LIBRARYEDIT_H

// The changes of add, delete and rename that are not an image library's add or
// delete: slide libraries (SlideLibEditCommands.cpp), and replacing and renaming
// image library entries (ImageLibCommands.cpp). Each returns the exit code.

#include <QString>

namespace dztool {

// Whether an add to library goes to a slide library: one that exists and is one by
// content, or none yet at a path ending in .slb (any letter case). When a file is
// there whose kind cannot be told, *kindProblem says why.
bool addsToSlideLibrary(const QString& library, QString* kindProblem);
// Whether library exists and is a slide library by content.
bool isSlideLibraryFile(const QString& library);

int addToSlideLibrary(const QString& library, const QString& name, const QString& source, bool replace, bool create);
int deleteFromSlideLibrary(const QString& library, const QString& name);
int renameInSlideLibrary(const QString& library, const QString& oldName, const QString& newName);

int replaceInImageLibrary(const QString& library, const QString& name, const QString& source, unsigned short type);
int renameInImageLibrary(const QString& library, const QString& oldName, const QString& newName);

} // namespace dztool

#endif
