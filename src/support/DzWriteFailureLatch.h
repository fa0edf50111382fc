#ifndef DOZUVOZE_DZWRITEFAILURELATCH_H
#define DOZUVOZE_DZWRITEFAILURELATCH_H

// Internal helper (dozuvoze-support, not exported): a device between a writer
// that does not tell of refused bytes (an image writer, QPdfWriter) and the
// device it writes to.

#include <QIODevice>
#include <QString>

namespace dz {

// Passes writes on to a device. After the first failure it keeps the device's
// reason and takes what follows without writing it: writers then finish normally
// instead of reporting a failure of their own (libpng prints its own "libpng
// error" line), and the caller reports the system's reason once. Writers that
// seek (TIFF) seek the device.
class WriteFailureLatch : public QIODevice
{
public:
    explicit WriteFailureLatch(QIODevice* device);
    bool failed() const { return m_failed; }
    // The device's reason for the first failure.
    const QString& failure() const { return m_failure; }
    bool isSequential() const override;
    qint64 size() const override;
    bool seek(qint64 position) override;

protected:
    qint64 readData(char*, qint64) override;
    qint64 writeData(const char* data, qint64 length) override;

private:
    void latch();

    QIODevice* m_device;
    QString m_failure;
    bool m_failed = false;
};

} // namespace dz

#endif
