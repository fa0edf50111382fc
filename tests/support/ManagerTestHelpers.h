#ifndef DOZUVOZE_TESTS_MANAGERTESTHELPERS_H
#define DOZUVOZE_TESTS_MANAGERTESTHELPERS_H

// What the manager's widget tests share: a file's bytes, an entry's data as the
// file holds it, and the entry names a tab shows. Header-only, since only the
// tests that link the manager's core include it.

#include "DocumentTab.h"
#include "DzLibraries.h"
#include "ManagerCore.h"

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QStringList>

namespace managertests {

inline QByteArray fileBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The data of the entry name as the file holds it; empty when there is none.
inline QByteArray entryData(const QString& path, const QString& name)
{
    const dz::LibraryDirectory directory = dz::readLibraryDirectory(path);
    const int found = directory.find(name);
    if (found < 0)
        return QByteArray();
    const dz::LibraryEntry& entry = directory.entries.at(found);
    return fileBytes(path).mid(int(entry.dataOffset), int(entry.size));
}

inline QStringList entryNames(const dzm::DocumentTab* tab)
{
    QStringList names;
    for (const dzm::Entry& entry : tab->document()->entries)
        names << entry.name;
    return names;
}

} // namespace managertests

#endif
