#ifndef DOZUVOZE_FIXTURES_H
#define DOZUVOZE_FIXTURES_H

// Fixtures that several test files build alike: the letter slide of a dark
// screen, a device that delivers its bytes a few at a time, files with the MIME
// types the desktop must give them, and the real data files of a kind.

#include <QByteArray>
#include <QIODevice>
#include <QStringList>
#include <QVector>

namespace testsupport {

// A slide made on a dark screen, 10 by 10 dots: a sheet filled in colour 0, a
// square letter filled in colour 7 on it (2..7), and the letter's hole filled in
// colour 0 again (4..5).
QByteArray letterSlide();

// A pipe, open for reading from the start: sequential, no size, no seeking, and
// its bytes arrive at most seven at a time, as a slow writer delivers them.
class TrickleDevice : public QIODevice
{
public:
    explicit TrickleDevice(const QByteArray& bytes);
    bool isSequential() const override { return true; }
    qint64 bytesAvailable() const override;
    // Brings the first count bytes into QIODevice's buffer, as the event loop does
    // with what reaches a socket or a process: all that a format probe, which
    // never reads, can see.
    void bufferFirst(int count);

protected:
    qint64 readData(char* data, qint64 maxSize) override;
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    QByteArray m_bytes;
    qint64 m_delivered = 0;
};

// A file as a file manager meets it: its name, its bytes and the MIME type the
// shared MIME package must give it. Slides of both header formats, slide
// libraries and image libraries are told by content whatever their names; an
// OGC style descriptor named .sld stays XML.
struct MimeSample
{
    QString name;
    QByteArray bytes;
    QString type;
    bool byContentAgainstAGlob; // another type's glob matches the name
};
QVector<MimeSample> mimeSamples();

// The absolute paths of the files in realDataDir() whose suffix is one of
// suffixes (lower case; the files' suffixes in any letter case), by name.
QStringList realDataFiles(const QStringList& suffixes);

} // namespace testsupport

#endif
