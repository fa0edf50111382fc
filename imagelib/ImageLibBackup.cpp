#include "imagelib/ImageLibBackup_p.h"

#include <QByteArray>
#include <QFileInfo>
#include <algorithm>

namespace dz {
namespace imagelib {

QString backupPathFor(const QString& canonicalPath)
{
    const int suffixLength = QFileInfo(canonicalPath).suffix().length();
    return canonicalPath.left(canonicalPath.length() - suffixLength) + QStringLiteral("bak");
}

bool copyBytes(QIODevice& from, QIODevice& to, qint64 count)
{
    if (count < 0)
        return false;
    QByteArray chunk(int(std::min(count, kCopyChunkSize)), Qt::Uninitialized);
    while (count > 0) {
        const qint64 want = std::min(count, qint64(chunk.size()));
        if (from.read(chunk.data(), want) != want)
            return false;
        if (to.write(chunk.constData(), want) != want)
            return false;
        count -= want;
    }
    return true;
}

bool LibraryChange::openLibrary(const QString& libraryPath)
{
    const QFileInfo info(libraryPath);
    if (!info.exists())
        return false;
    m_canonicalPath = info.canonicalFilePath();
    if (m_canonicalPath.isEmpty())
        return false;
    // A link's own name says nothing about the file it points to: the backup
    // belongs beside the target and is named after it.
    m_backupPath = backupPathFor(m_canonicalPath);
    m_library.setFileName(m_canonicalPath);
    return m_library.open(QIODevice::ReadWrite);
}

bool LibraryChange::makeBackup()
{
    const qint64 librarySize = m_library.size();
    // QFile::copy closes the library first and refuses an existing destination,
    // so a backup left by an interrupted change is never overwritten.
    if (!m_library.copy(m_backupPath))
        return false;
    // Qt's in-kernel copy (sendfile) does not check how much it copied: a backup
    // that came out short must not stand in for the library. It is our own file.
    if (QFileInfo(m_backupPath).size() != librarySize) {
        QFile::remove(m_backupPath);
        return false;
    }
    return true;
}

bool LibraryChange::openBackup()
{
    m_backup.setFileName(m_backupPath);
    return m_backup.open(QIODevice::ReadOnly);
}

bool LibraryChange::reopenLibrary()
{
    return m_library.open(QIODevice::ReadWrite);
}

bool LibraryChange::recreateLibrary()
{
    m_library.close();
    QFile::remove(m_canonicalPath);
    if (!m_library.open(QIODevice::WriteOnly))
        return false;
    // The backup carries the library's permissions (QFile::copy keeps them).
    m_library.setPermissions(m_backup.permissions());
    return true;
}

int LibraryChange::restore()
{
    m_library.close();
    m_backup.close();
    QFile::remove(m_canonicalPath);
    // The backup goes only when the library is whole again.
    if (QFile::copy(m_backupPath, m_canonicalPath)
        && QFileInfo(m_canonicalPath).size() == QFileInfo(m_backupPath).size())
        QFile::remove(m_backupPath);
    return 0;
}

int LibraryChange::finish()
{
    const bool flushed = m_library.flush();
    m_library.close();
    if (!flushed || m_library.error() != QFileDevice::NoError)
        return restore();
    m_backup.close();
    QFile::remove(m_backupPath);
    return 1;
}

} // namespace imagelib
} // namespace dz
