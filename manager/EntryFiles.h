#ifndef DOZUVOZE_MANAGER_ENTRYFILES_H
#define DOZUVOZE_MANAGER_ENTRYFILES_H

// Entries as files of their own: a slide saved as a .sld file, a bitmap or a
// metafile as the picture file it holds (for Export as Slide, dragging tiles out
// and copying between libraries), and a new slide library written from slide
// files. Every file is put in place whole by the library's replacement module.

#include "ManagerCore.h"

#include <QStringList>

namespace dzm {

// The entry's name as a file name without suffix: path separators and control
// characters as '_', "entry" for a name no file may have.
QString entryBaseName(const Entry& entry);
// A file name for the entry: its name (without path separators) and the suffix
// of what it holds (.sld, .bmp, .wmf).
QString entryFileName(const Entry& entry);

// Writes the entry's bytes as stored to target; the reason when not written.
QString writeEntryFile(const Document& document, int row, const QString& target);

// Writes a new slide library at target holding the slide files, in their order,
// each under its file name in upper case; the reason when not written.
QString writeNewSlideLibrary(const QString& target, const QStringList& slides);

} // namespace dzm

#endif
