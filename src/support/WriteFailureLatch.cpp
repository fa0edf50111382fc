#include "DzWriteFailureLatch.h"

namespace dz {

WriteFailureLatch::WriteFailureLatch(QIODevice* device) : m_device(device)
{
    open(QIODevice::WriteOnly | QIODevice::Unbuffered);
}

bool WriteFailureLatch::isSequential() const
{
    return m_device->isSequential();
}

qint64 WriteFailureLatch::size() const
{
    return m_device->size();
}

bool WriteFailureLatch::seek(qint64 position)
{
    QIODevice::seek(position);
    if (!m_failed && !m_device->seek(position))
        latch();
    return true;
}

qint64 WriteFailureLatch::readData(char*, qint64)
{
    return -1;
}

qint64 WriteFailureLatch::writeData(const char* data, qint64 length)
{
    if (!m_failed && m_device->write(data, length) != length)
        latch();
    // The bytes are claimed as taken even after a failure, so that the writer
    // finishes quietly; the failure is reported once it is done.
    return length;
}

void WriteFailureLatch::latch()
{
    m_failed = true;
    m_failure = m_device->errorString();
}

} // namespace dz
