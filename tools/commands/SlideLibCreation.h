#ifndef DOZUVOZE_TOOL_SLIDELIBCREATION_H
#define DOZUVOZE_TOOL_SLIDELIBCREATION_H

// Building a slide library by create's rules, apart from its command line: every
// input read once and checked (a slide, a name the library can be read by), the
// target refused where it would lose a file, locked and opened; then the
// library's writer (DzSlideLibraryWriter.h) writes into it, and the target is
// replaced or dropped. The create command and the Python module both build
// libraries so; each step ends in a status whose reason is the library's or the
// tool's, on the line of the file at fault.

#include "DzLibraries.h"
#include "DzLibraryChange.h"
#include "DzSlideLibraryWriter.h"

#include <QString>
#include <QStringList>

#include <memory>

class QIODevice;

namespace dztool {

class SlideLibraryCreation
{
public:
    SlideLibraryCreation();
    ~SlideLibraryCreation();
    SlideLibraryCreation(const SlideLibraryCreation&) = delete;
    SlideLibraryCreation& operator=(const SlideLibraryCreation&) = delete;

    // Reads the inputs and opens library for writing (a new file, a slide library
    // to replace, a device, or - for standard output).
    dz::ChangeStatus prepare(const QString& library, const QStringList& inputs);
    // What the writer takes, once prepared.
    const QVector<dz::SlideLibraryInput>& inputs() const;
    QIODevice* device() const;
    bool toStandardOutput() const;
    // After dz::writeSlideLibrary into device(): puts the library in place, or
    // drops it when written failed.
    dz::ChangeStatus finish(const dz::SlideLibraryWriteStatus& written);

private:
    struct State;
    std::unique_ptr<State> m_state;
};

} // namespace dztool

#endif
