#ifndef DOZUVOZE_TOOL_TOOLINPUT_H
#define DOZUVOZE_TOOL_TOOLINPUT_H

// How a command reads its inputs: files, streams read once into a private copy.

#include "DzDeviceReading.h"
#include "DzDrawingChoice.h"

#include <QFile>
#include <QString>

namespace dztool {

// Why path cannot be read: "no such file", "is a directory", "cannot open: ...",
// or empty when it opens for reading.
using dz::readProblem;

// The file a reading command reads for path. A regular file (or anything that
// is not there) is path itself. A stream (a pipe, a FIFO, a device, standard
// input as "-") is read once, into a private copy that lives until the tool
// ends, and the copy's path is returned: the commands read their inputs more
// than once. Its first bytes are looked at before it is read on: a slide is read
// to at most 2 GiB, a library to what its format can hold, anything else only as
// far as the bytes that tell it is neither. Empty with *error set when reading
// failed. Messages that name the copy name path instead (fail, warn, shownPath).
QString readablePath(const QString& path, QString* error);
// The name to show for a path: the input it is a copy of, or path itself.
QString shownPath(const QString& path);

using dz::openInput;
using dz::regularFileSize;

} // namespace dztool

#endif
