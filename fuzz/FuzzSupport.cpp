/*
 * Turns one raw fuzz input into a file path and candidate entry names, after preparing Qt.
 * Function-local statics carry the handler flag, application arguments and temporary file across
 * calls in a process.
 */
#include "FuzzSupport.h"

#include "DoZuvoze.h"

#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <cstring>

namespace fuzzsupport {

namespace {

void discardMessage(QtMsgType, const QMessageLogContext&, const QString&) {}

QString nameAt(const uint8_t* data, size_t size, size_t offset, size_t field)
{
    if (offset >= size)
        return QString();
    // The check above keeps this subtraction from wrapping; with size 20 and offset 16, a 256-byte
    // field yields 4 bytes.
    const size_t available = std::min(field, size - offset);
    const char* start = reinterpret_cast<const char*>(data + offset);
    const void* nul = std::memchr(start, 0, available);
    // Without a terminator, all the available bytes form the name.
    const size_t length = nul ? size_t(static_cast<const char*>(nul) - start) : available;
    return CKtString::fromEightBit(start, int(length));
}

} // namespace

void setUp(bool needsPixmaps)
{
    static bool quiet = false;
    if (!quiet) {
        qInstallMessageHandler(discardMessage);
        quiet = true;
    }
    if (needsPixmaps && !QCoreApplication::instance()) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        // Static because QGuiApplication keeps using argc and argv after its constructor returns.
        static int argc = 1;
        static char name[] = "dozuvoze-fuzz";
        static char* argv[] = {name, nullptr};
        new QGuiApplication(argc, argv); // lives as long as the process
    }
}

QString writeInput(const uint8_t* data, size_t size)
{
    static QTemporaryDir directory;
    static const QString path = directory.filePath(QStringLiteral("input"));
    QFile file(path);
    // Truncate drops the tail a longer earlier input would leave.
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        file.write(reinterpret_cast<const char*>(data), qint64(size));
    return path;
}

QStringList namesFromInput(const uint8_t* data, size_t size, int max)
{
    QStringList names;
    for (int i = 0; i < max; ++i) {
        // Both layouts are tried whatever the input's kind; for i = 1 the offsets are 288 and 68.
        const QString imageName = nameAt(data, size, 16 + 272 * size_t(i), 256);
        if (!imageName.isEmpty() && !names.contains(imageName))
            names << imageName;
        const QString slideName = nameAt(data, size, 32 + 36 * size_t(i), 32);
        if (!slideName.isEmpty() && !names.contains(slideName))
            names << slideName;
    }
    return names;
}

} // namespace fuzzsupport

