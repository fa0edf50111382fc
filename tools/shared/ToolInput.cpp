/*
 * Gives commands a path they can open as often as they like, even when the input can be read only
 * once. readablePath() hands a regular file, a directory or a missing path straight back, and
 * copies anything else into a temporary file. Each copy, or the reason there is none, is kept in
 * one process-wide list, which shownPath() searches in the other direction to name the input in
 * messages. The copies go when the process exits.
 */
#include "ToolInput.h"
#include "ToolReporting.h"
#include "ToolOutputTarget.h"
#include "DzSlideValue.h"
#include "DzDeviceReading.h"

#include "ToolText.h"

#include "DzReading.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

#include <algorithm>
#include <cstdlib>
#include <limits>
#include <memory>
#include <vector>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace dztool {

namespace {

// One stream that was asked for, kept whether or not copying it worked. copy stays empty when the
// source did not open, and slot stays -1 until the temporary file is registered for removal.
struct SpooledInput
{
    QString original;
    QString copy;
    QString error;
    std::shared_ptr<QTemporaryFile> file;
    int slot = -1;
};

std::vector<SpooledInput>& spooledInputs()
{
    static std::vector<SpooledInput> inputs;
    return inputs;
}

void removeSpooledInputs()
{
    // Each file leaves the registry before it is deleted, so the registry never lists a name that
    // is already gone.
    for (SpooledInput& input : spooledInputs()) {
        dz::unregisterRemovableFile(input.slot);
        input.file.reset();
    }
}

} // namespace

QString readablePath(const QString& path, QString* error)
{
    error->clear();
    // A stream cannot be read a second time, so a repeated path gets the recorded outcome, error
    // included. Paths are compared as text.
    for (const SpooledInput& input : spooledInputs()) {
        if (input.original == path) {
            *error = input.error;
            return input.copy;
        }
    }
    struct stat status;
    // When stat() fails the path does not count as a stream, so a missing file comes back
    // unchanged and its error arises where it is opened.
    const bool stream = path == QLatin1String("-")
        || (::stat(QFile::encodeName(path).constData(), &status) == 0 && !S_ISREG(status.st_mode) && !S_ISDIR(status.st_mode));
    if (!stream)
        return path;
    SpooledInput input;
    input.original = path;
    QFile source;
    input.error = openInput(path, &source);
    if (input.error.isEmpty()) {
        {
            // Signals are held from creating the file to registering it, so that none arrives
            // while the file exists but nobody knows to remove it.
            const dz::SignalsHeld held;
            input.file = std::make_shared<QTemporaryFile>(QDir(QDir::tempPath()).filePath(QStringLiteral("dozuvoze-input-XXXXXX")));
            if (input.file->open())
                input.slot = dz::registerRemovableFile(input.file->fileName());
        }
        if (!input.file->isOpen()) {
            input.error = dozuvoze::tr("cannot keep a copy of it: %1").arg(input.file->errorString());
        } else {
            // The first bytes tell how far it is read (the library judges them).
            QByteArray head;
            dz::DeviceReading first;
            first.limit = first.expected = dz::kStreamHeadSize;
            dz::readDevice(&source, first, &head); // fewer bytes are judged as they are
            qint64 copied = 0;
            bool targetFailed = false;
            // The limit counts from the first byte, so the head already written is taken off: with
            // a limit of 1000 and a head of 600, copyStream() may take 400 more.
            const qint64 limit = dz::judgeStream(head).limit;
            if (input.file->write(head) != head.size()
                || (head.size() < limit && !copyStream(&source, -1, limit - head.size(), input.file.get(), &copied,
                                                       &input.error, &targetFailed))) {
                if (input.error.isEmpty() || targetFailed)
                    input.error = dozuvoze::tr("cannot keep a copy of it: %1").arg(input.file->errorString());
            } else if (!input.file->flush()) {
                // The copy is reopened by name, so the bytes must have left this object's buffer
                // first.
                input.error = dozuvoze::tr("cannot keep a copy of it: %1").arg(input.file->errorString());
            }
            input.copy = input.file->fileName();
        }
    }
    // Registered once, with the first entry. The list was constructed before this, so the exit
    // handler runs before the list is destroyed.
    if (spooledInputs().empty())
        std::atexit(removeSpooledInputs);
    spooledInputs().push_back(input);
    *error = input.error;
    return input.error.isEmpty() ? input.copy : QString();
}

QString shownPath(const QString& path)
{
    for (const SpooledInput& input : spooledInputs()) {
        // An input that never opened has an empty copy, which would otherwise match an empty path.
        if (!input.copy.isEmpty() && path == input.copy)
            return input.original;
    }
    return path;
}

} // namespace dztool
