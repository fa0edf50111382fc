#include "Fixtures.h"

#include "TestRequirements.h"
#include "TestWriters.h"

#include <QDir>

#include <algorithm>
#include <cstring>

namespace testsupport {

QByteArray letterSlide()
{
    testwriters::SlideWriter w(9, 9);
    w.colour(0).fill({{0, 0}, {9, 0}, {9, 9}, {0, 9}});
    w.colour(7).fill({{2, 2}, {7, 2}, {7, 7}, {2, 7}});
    w.colour(0).fill({{4, 4}, {5, 4}, {5, 5}, {4, 5}});
    return w.end().bytes();
}

TrickleDevice::TrickleDevice(const QByteArray& bytes) : m_bytes(bytes)
{
    open(QIODevice::ReadOnly);
}

qint64 TrickleDevice::bytesAvailable() const
{
    return m_bytes.size() - m_delivered + QIODevice::bytesAvailable();
}

void TrickleDevice::bufferFirst(int count)
{
    // Each peek past the buffer reads one more piece.
    while (peek(count).size() < count && m_delivered < m_bytes.size()) {
    }
}

qint64 TrickleDevice::readData(char* data, qint64 maxSize)
{
    const qint64 count = std::min<qint64>({maxSize, 7, m_bytes.size() - m_delivered});
    std::memcpy(data, m_bytes.constData() + m_delivered, size_t(count));
    m_delivered += count;
    return count;
}

QStringList realDataFiles(const QStringList& suffixes)
{
    QStringList files;
    const QDir dir(realDataDir());
    for (const QFileInfo& info : dir.entryInfoList(QDir::Files, QDir::Name)) {
        if (suffixes.contains(info.suffix().toLower()))
            files << info.absoluteFilePath();
    }
    return files;
}

} // namespace testsupport
