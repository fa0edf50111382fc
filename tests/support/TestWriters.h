#ifndef DOZUVOZE_TESTWRITERS_H
#define DOZUVOZE_TESTWRITERS_H

// Writers of slide, slide library and image library bytes for tests, so that each
// test builds its fixture in a few lines and shows the bytes that matter.

#include "DzDrawing.h"
#include "Slide.h"

#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QList>
#include <QPixmap>
#include <QRandomGenerator>
#include <QPair>
#include <QString>
#include <cstdint>

namespace testwriters {

// A slide built record by record. Words are written in the chosen byte order.
class SlideWriter
{
public:
    explicit SlideWriter(uint16_t highX = 639, uint16_t highY = 349, bool bigEndian = false);

    SlideWriter& vector(int fromX, int fromY, int toX, int toY);            // K 0..127
    SlideWriter& offsetVector(int dx1, int dy1, int dx2, int dy2);          // K 251
    SlideWriter& commonEndpoint(int dx, int dy);                            // K 254
    SlideWriter& fillVertex(int x, int y);                                  // K 253, y >= 0
    SlideWriter& fillMarker(int x = 0, int y = -1);                         // K 253, y < 0
    SlideWriter& fill(const QList<QPair<int, int>>& vertices);              // start, vertices, end
    SlideWriter& colour(int number);                                        // K 255
    SlideWriter& end();                                                     // K 252
    SlideWriter& word(uint16_t w);                                          // raw record word
    SlideWriter& raw(const QByteArray& bytes);                              // raw bytes
    // The header's aspect ratio (default high X / high Y, square units).
    SlideWriter& aspectRatio(double ratio);

    QByteArray header() const;   // the 31 header bytes
    QByteArray data() const { return m_data; }
    QByteArray bytes() const { return header() + m_data; }
    // The old (level 1) format: the 34-byte header (aspect ratio as a double, no
    // test number) in the writer's byte order, then the same records.
    QByteArray oldHeader() const;
    QByteArray oldFormatBytes() const { return oldHeader() + m_data; }

private:
    void put16(uint16_t value);
    uint16_t m_highX;
    uint16_t m_highY;
    bool m_bigEndian;
    double m_aspect = -1; // < 0: high X / high Y
    QByteArray m_data;
};

// A level-2 slide file rewritten in the other layout, record by record: every
// 16-bit quantity of header and records in the chosen byte order, single bytes
// as they are. withByteOrder keeps the level-2 header; asOldFormat writes the
// 34-byte old header (the aspect ratio as the double of the stored x 10^7 value,
// the hardware fill, a zero filler). Bytes after an end record, and a cut-short
// last record, are carried over as they stand.
QByteArray withByteOrder(const QByteArray& level2Slide, bool bigEndian);
QByteArray asOldFormat(const QByteArray& level2Slide, bool bigEndian);

// A slide record over a copy of a whole slide file's bytes (header, then data),
// for the functions that take a SlideStruct; it borrows nothing.
struct SlideOnBytes
{
    explicit SlideOnBytes(const QByteArray& bytes);
    SlideOnBytes(const SlideOnBytes&) = delete;
    SlideOnBytes& operator=(const SlideOnBytes&) = delete;
    QByteArray data;
    SlideStruct record;
};
// The bytes of the slide file that holds the record's header and data.
QByteArray slideFileBytes(const SlideStruct& record);

// The name with every other letter in upper case, the rest in lower case
// ("DoOr" for DOOR), for lookups that ignore letter case.
QString mixedCase(const QString& name);

struct NamedBytes
{
    QByteArray name;   // 8-bit name as stored
    QByteArray bytes;
    uint16_t type = 2; // image library entry type (ignored by slide libraries)
};

// An entry of either kind of library (type 2, a slide, unless given).
NamedBytes entry(const QByteArray& name, const QByteArray& bytes, uint16_t type = 2);

// A slide library as the format lays it out: header, entries, end entry, slides.
QByteArray slideLibrary(const QList<NamedBytes>& slides);

// An image library: header (signature, version, count), entries, data.
// count < 0 means "the number of entries".
QByteArray imageLibrary(const QList<NamedBytes>& entries, int32_t count = -1,
                        const QByteArray& signature = QByteArray("IMGLIB \0", 8), int32_t version = 1);
// One 272-byte directory entry.
QByteArray imageLibEntry(const QByteArray& name, int32_t index, uint32_t size, uint16_t type);

// A BMP file of the image, or of a size filled with one colour.
QByteArray bmpFile(const QImage& image);
QByteArray bmpFile(const QSize& size, QRgb colour);
// An Aldus placeable metafile header (key, bounding box, units) and a little after it.
QByteArray placeableMetafile();

// A few small slide files, named as files (suffix, letter case, a space and a dot
// in the base name), for tests that build libraries from files: a frame, a
// big-endian slide with a common-endpoint vector, a filled triangle, an empty slide.
QList<QPair<QString, QByteArray>> sampleSlideFiles();
// A random slide of about this many records of every kind, in either byte order,
// with now and then a fill of more than 10 vertices, an unfinished fill, a
// cut-short record or a trailing byte at the end. local keeps coordinates near a
// wandering centre, as in real drawings; else they spread over the slide and now
// and then far beyond it.
QByteArray randomSlide(QRandomGenerator& random, int records, bool local = false);
// A pixmap filled with transparency, any colour, or a slide colour (so that the
// renderer's complement comes into play).
QPixmap randomPixmap(QRandomGenerator& random, QSize size);
// An RGB32, ARGB32_Premultiplied or ARGB32 image filled with any colour.
QImage randomImage(QRandomGenerator& random, QSize size);
// Drawing options of every kind for the target rectangle: both fittings, every
// colour rule, backgrounds that are slide colours or any colour, sampled or given,
// transparency, filled targets.
dz::SlideDrawOptions randomDrawOptions(QRandomGenerator& random, const QRect& target);

// Little-endian helpers.
QByteArray le16(uint16_t v);
QByteArray le32(uint32_t v);

// Writes bytes to path; false on failure.
bool writeFile(const QString& path, const QByteArray& bytes);
QByteArray readFile(const QString& path);
// What a file descriptor (a FIFO's reading end, say) delivers up to its end,
// after which it is closed; nothing for -1.
QByteArray readToEndAndClose(int descriptor);

} // namespace testwriters

#endif
