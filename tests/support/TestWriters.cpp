/*
 * Builds slides, slide libraries, image libraries and bitmaps as bytes in memory, along with
 * random slides, pictures and drawing options. SlideWriter collects records through chained calls,
 * in the order they are to stand in the file, and its byte order applies to header and records
 * alike. withByteOrder and asOldFormat rewrite a finished level 2 slide instead. SlideOnBytes
 * turns file bytes into the library's record, and slideFileBytes goes the other way. The writer
 * checks nothing, so malformed slides can be made on purpose. The random functions draw from the
 * generator they are given.
 */
#include "TestWriters.h"

#include "DoZuvoze.h"

#include <QBuffer>
#include <QFile>
#include <QPixmap>
#include <QRandomGenerator>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <unistd.h>

namespace testwriters {

QList<QPair<QString, QByteArray>> sampleSlideFiles()
{
    return {
        {"Frame.sld", SlideWriter(200, 150).colour(1).vector(0, 0, 200, 150).vector(0, 150, 200, 0).end().bytes()},
        {"big end.sld", SlideWriter(100, 100, true).colour(3).vector(10, 10, 90, 10).commonEndpoint(-40, 60).end().bytes()},
        {"filled.triangle.sld", SlideWriter(50, 50).colour(5).fill({{0, 0}, {50, 0}, {25, 50}}).end().bytes()},
        {"empty.sld", SlideWriter().end().bytes()},
    };
}

// Low byte first whatever the machine's own order: 0x1234 becomes 34 12.
QByteArray le16(uint16_t v)
{
    QByteArray b(2, '\0');
    b[0] = char(v & 0xFF);
    b[1] = char(v >> 8);
    return b;
}

QByteArray le32(uint32_t v)
{
    QByteArray b(4, '\0');
    for (int i = 0; i < 4; ++i)
        b[i] = char((v >> (8 * i)) & 0xFF);
    return b;
}

SlideWriter::SlideWriter(uint16_t highX, uint16_t highY, bool bigEndian)
    : m_highX(highX), m_highY(highY), m_bigEndian(bigEndian)
{
}

void SlideWriter::put16(uint16_t value)
{
    if (m_bigEndian) {
        m_data.append(char(value >> 8));
        m_data.append(char(value & 0xFF));
    } else {
        m_data.append(char(value & 0xFF));
        m_data.append(char(value >> 8));
    }
}

// The first word doubles as the record's kind, read from its high byte, so fromX must lie between
// 0 and 32767 for this to be a vector. A fromX of -1 would be written as 0xFFFF, which is a colour
// record.
SlideWriter& SlideWriter::vector(int fromX, int fromY, int toX, int toY)
{
    put16(uint16_t(fromX));
    put16(uint16_t(fromY));
    put16(uint16_t(toX));
    put16(uint16_t(toY));
    return *this;
}

// dx1 shares the first word with the kind and so moves with the byte order; the other three
// offsets are single bytes in fixed places. Offsets must fit a signed byte, -128 to 127, as higher
// bits are cut off.
SlideWriter& SlideWriter::offsetVector(int dx1, int dy1, int dx2, int dy2)
{
    put16(uint16_t(0xFB00 | (dx1 & 0xFF)));
    m_data.append(char(dy1));
    m_data.append(char(dx2));
    m_data.append(char(dy2));
    return *this;
}

// A dx of -40 is 0xD8 as a byte, which makes the word 0xFED8; dy follows as one byte.
SlideWriter& SlideWriter::commonEndpoint(int dx, int dy)
{
    put16(uint16_t(0xFE00 | (dx & 0xFF)));
    m_data.append(char(dy));
    return *this;
}

SlideWriter& SlideWriter::fillVertex(int x, int y)
{
    put16(0xFD00);
    put16(uint16_t(int16_t(x)));
    put16(uint16_t(int16_t(y)));
    return *this;
}

// A marker has the same layout as a vertex. What sets it apart is the negative y, with x carrying
// the number of corners at the start.
SlideWriter& SlideWriter::fillMarker(int x, int y)
{
    return fillVertex(x, y);
}

// A triangle gives the marker (3, -1), three vertices and the marker (0, -1): five records of 6
// bytes, 30 bytes in all.
SlideWriter& SlideWriter::fill(const QList<QPair<int, int>>& vertices)
{
    fillMarker(vertices.size(), -1);
    for (const auto& v : vertices)
        fillVertex(v.first, v.second);
    return fillMarker(0, -1);
}

// Only the low byte is kept, so 256 would be written as colour 0.
SlideWriter& SlideWriter::colour(int number)
{
    put16(uint16_t(0xFF00 | (number & 0xFF)));
    return *this;
}

// Adds the end record but does not close the writer: later calls still append bytes behind it.
SlideWriter& SlideWriter::end()
{
    put16(0xFC00);
    return *this;
}

SlideWriter& SlideWriter::word(uint16_t w)
{
    put16(w);
    return *this;
}

// The bytes go in as given; the writer's byte order is not applied to them.
SlideWriter& SlideWriter::raw(const QByteArray& bytes)
{
    m_data.append(bytes);
    return *this;
}

// A ratio below zero makes the headers work it out from the two high values; zero is taken as
// given.
SlideWriter& SlideWriter::aspectRatio(double ratio)
{
    m_aspect = ratio;
    return *this;
}

namespace {

QByteArray ordered16(uint16_t value, bool bigEndian)
{
    QByteArray b(2, '\0');
    b[bigEndian ? 1 : 0] = char(value & 0xFF);
    b[bigEndian ? 0 : 1] = char(value >> 8);
    return b;
}

QByteArray orderedDouble(double value, bool bigEndian)
{
    uint64_t bits;
    // Copying the bits into an integer lets the shifts below pick bytes by value, independent of
    // the machine's byte order.
    std::memcpy(&bits, &value, sizeof bits);
    QByteArray b(8, '\0');
    for (int i = 0; i < 8; ++i)
        b[bigEndian ? 7 - i : i] = char((bits >> (8 * i)) & 0xFF);
    return b;
}

uint16_t read16(const QByteArray& bytes, int at, bool bigEndian)
{
    // The casts to uint8_t matter where char is signed: the byte 0xFB would otherwise be -5 and
    // spoil the combined value.
    const auto low = uint8_t(bytes.at(at + (bigEndian ? 1 : 0)));
    const auto high = uint8_t(bytes.at(at + (bigEndian ? 0 : 1)));
    return uint16_t(low | (high << 8));
}

// The records of data (in fromBig order) with their 16-bit quantities in toBig order.
QByteArray reorderedRecords(const QByteArray& data, bool fromBig, bool toBig)
{
    QByteArray out;
    int at = 0;
    while (at + 2 <= data.size()) {
        const uint16_t word = read16(data, at, fromBig);
        // The high byte tells how much follows: kinds up to 127 have three more words, 253 has
        // two, 251 has three single bytes and 254 has one. For other kinds the word is the whole
        // record.
        const unsigned kind = word >> 8;
        out.append(ordered16(word, toBig));
        at += 2;
        if (kind == 252)
            break; // what follows an end record is not records
        if (kind <= 127 || kind == 253) {
            for (int field = 0; field < (kind <= 127 ? 3 : 2) && at + 2 <= data.size(); ++field, at += 2)
                out.append(ordered16(read16(data, at, fromBig), toBig));
        } else if (kind == 251 || kind == 254) {
            // Single bytes have no order and are copied as they are. The limit keeps a record cut
            // short at the end of the data from moving past it.
            const int bytes = std::min(kind == 251 ? 3 : 1, int(data.size()) - at);
            out.append(data.mid(at, bytes));
            at += bytes;
        }
    }
    // Takes over unchanged what the loop left: bytes behind an end record, or an odd last byte.
    out.append(data.mid(at));
    return out;
}

} // namespace

QByteArray withByteOrder(const QByteArray& level2Slide, bool bigEndian)
{
    Q_ASSERT(level2Slide.size() >= 31);
    // The test number 0x1234 stands at bytes 29 and 30, so the first of them is 0x12 in a
    // big-endian slide and 0x34 in a little-endian one.
    const bool fromBig = uint8_t(level2Slide.at(29)) == 0x12;
    QByteArray out = level2Slide.left(19);
    out.append(ordered16(read16(level2Slide, 19, fromBig), bigEndian));
    out.append(ordered16(read16(level2Slide, 21, fromBig), bigEndian));
    // The aspect ratio is low byte first in both byte orders, as header() writes it, so it must
    // not be swapped.
    out.append(level2Slide.mid(23, 4));
    out.append(ordered16(read16(level2Slide, 27, fromBig), bigEndian));
    out.append(ordered16(0x1234, bigEndian));
    out.append(reorderedRecords(level2Slide.mid(31), fromBig, bigEndian));
    return out;
}

// The result is three bytes longer than the source: the ratio grows from 4 to 8 bytes, a filler is
// added and the two-byte test number is dropped. Without that number the old header does not tell
// its byte order.
QByteArray asOldFormat(const QByteArray& level2Slide, bool bigEndian)
{
    Q_ASSERT(level2Slide.size() >= 31);
    const bool fromBig = uint8_t(level2Slide.at(29)) == 0x12;
    QByteArray out = level2Slide.left(17);
    out.append(char(56)); // type
    out.append(char(1));  // level
    out.append(ordered16(read16(level2Slide, 19, fromBig), bigEndian));
    out.append(ordered16(read16(level2Slide, 21, fromBig), bigEndian));
    uint32_t raw = 0;
    for (int i = 0; i < 4; ++i)
        raw |= uint32_t(uint8_t(level2Slide.at(23 + i))) << (8 * i);
    // The scaled integer becomes a real number: 13333333 turns into 1.3333333.
    out.append(orderedDouble(raw / 10000000.0, bigEndian));
    out.append(ordered16(read16(level2Slide, 27, fromBig), bigEndian));
    out.append('\0'); // filler
    Q_ASSERT(out.size() == 34);
    out.append(reorderedRecords(level2Slide.mid(31), fromBig, bigEndian));
    return out;
}

QByteArray SlideWriter::header() const
{
    // The length 17 takes in the zero byte that ends the string literal; the visible signature has
    // 16 characters.
    QByteArray h("AutoCAD Slide\r\n\x1a", 17);
    h.append(char(0x56)); // type
    h.append(char(2));    // level
    auto order16 = [this](uint16_t v) {
        QByteArray b = le16(v);
        if (m_bigEndian) {
            const char low = b.at(0);
            b[0] = b.at(1);
            b[1] = low;
        }
        return b;
    };
    h.append(order16(m_highX));
    h.append(order16(m_highY));
    // Aspect ratio x 1e7, capped so that very wide test slides still convert cleanly.
    const double given = m_aspect >= 0 ? m_aspect * 10000000.0 : -1.0;
    // A given ratio is rounded, a derived one loses its fraction in the cast: 200 by 150 gives
    // 13333333. The cap is the largest 32-bit value, since converting a larger double would be
    // undefined. A high Y of 0 gives 0 instead of a division by zero.
    const double ratio = given >= 0 ? std::min(std::round(given), 4294967295.0)
                                    : m_highY ? std::min(m_highX * 10000000.0 / m_highY, 4294967295.0) : 0.0;
    h.append(le32(uint32_t(ratio)));
    h.append(order16(2));       // hardware fill
    h.append(order16(0x1234));  // test number in the writer's byte order
    Q_ASSERT(h.size() == 31);
    return h;
}

QByteArray SlideWriter::oldHeader() const
{
    QByteArray h("AutoCAD Slide\r\n\x1a", 17);
    h.append(char(56)); // type
    h.append(char(1));  // level
    h.append(ordered16(m_highX, m_bigEndian));
    h.append(ordered16(m_highY, m_bigEndian));
    // Stored as a plain double, so it needs neither the scaling nor the cap of header().
    const double aspect = m_aspect >= 0 ? m_aspect : m_highY ? double(m_highX) / m_highY : 0.0;
    h.append(orderedDouble(aspect, m_bigEndian));
    h.append(ordered16(2, m_bigEndian)); // hardware fill
    h.append('\0');                      // filler
    Q_ASSERT(h.size() == 34);
    return h;
}

QByteArray slideLibrary(const QList<NamedBytes>& slides)
{
    QByteArray out("AutoCAD Slide Library 1.0\r\n\x1a\0\0\0\0", 32);
    // Each directory entry takes 36 bytes, a 32-byte name and a 4-byte offset, and one more closes
    // the list. Two slides put the data at 32 + 36 * 3 = 140; the second slide then starts at 140
    // plus the first one's size.
    const uint32_t dataStart = uint32_t(32 + 36 * (slides.size() + 1));
    uint32_t offset = dataStart;
    for (const NamedBytes& s : slides) {
        // Longer names are cut; one of exactly 32 bytes fills the field with no zero after it.
        QByteArray name = s.name.left(32);
        name.append(QByteArray(32 - name.size(), '\0'));
        out.append(name);
        out.append(le32(offset));
        offset += uint32_t(s.bytes.size());
    }
    out.append(QByteArray(32, '\0'));
    out.append(le32(dataStart));
    for (const NamedBytes& s : slides)
        out.append(s.bytes);
    return out;
}

NamedBytes entry(const QByteArray& name, const QByteArray& bytes, uint16_t type)
{
    NamedBytes e;
    e.name = name;
    e.bytes = bytes;
    e.type = type;
    return e;
}

// An entry is always 272 bytes long: 256 for the name, 4 for the index, 4 for the size, 2 for the
// type and 6 zeros.
QByteArray imageLibEntry(const QByteArray& name, int32_t index, uint32_t size, uint16_t type)
{
    QByteArray e = name.left(256);
    e.append(QByteArray(256 - e.size(), '\0'));
    e.append(le32(uint32_t(index)));
    e.append(le32(size));
    e.append(le16(type));
    e.append(QByteArray(6, '\0'));
    return e;
}

QByteArray imageLibrary(const QList<NamedBytes>& entries, int32_t count, const QByteArray& signature,
                        int32_t version)
{
    QByteArray out = signature.left(8);
    out.append(QByteArray(8 - out.size(), '\0'));
    out.append(le32(uint32_t(version)));
    // A negative count means the real number of entries. Any other value is written as it is, even
    // when it does not match the entries that follow.
    out.append(le32(uint32_t(count < 0 ? entries.size() : count)));
    // Indexes start at 1. Entries hold no offsets, so the pictures below must follow in the same
    // order as their entries.
    int index = 1;
    for (const NamedBytes& e : entries)
        out.append(imageLibEntry(e.name, index++, uint32_t(e.bytes.size()), e.type));
    for (const NamedBytes& e : entries)
        out.append(e.bytes);
    return out;
}

QByteArray bmpFile(const QImage& image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "BMP");
    return bytes;
}

QByteArray bmpFile(const QSize& size, QRgb colour)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    return bmpFile(image);
}

QByteArray placeableMetafile()
{
    return QByteArray("\xD7\xCD\xC6\x9A", 4) + QByteArray(40, '\0');
}

// record.data points into the member data, so the record can be used only while this object lives
// and data is left unchanged. Bytes shorter than a header leave the rest of the header zero and
// the data empty.
SlideOnBytes::SlideOnBytes(const QByteArray& bytes) : data(bytes.mid(kSlideHeaderSize))
{
    std::memset(&record, 0, sizeof record);
    std::memcpy(record.header, bytes.constData(), size_t(qMin(bytes.size(), kSlideHeaderSize)));
    record.data = reinterpret_cast<unsigned char*>(data.data());
    record.dataSize = data.size();
}

QByteArray slideFileBytes(const SlideStruct& record)
{
    return QByteArray(reinterpret_cast<const char*>(record.header), kSlideHeaderSize)
        + QByteArray(reinterpret_cast<const char*>(record.data), record.dataSize);
}

QString mixedCase(const QString& name)
{
    // Characters at even positions become capitals, so "frame.sld" gives "FrAmE.SlD".
    QString mixed = name.toLower();
    for (int i = 0; i < mixed.size(); i += 2)
        mixed[i] = mixed.at(i).toUpper();
    return mixed;
}

// Takes over the descriptor and closes it. On a pipe it blocks until all write ends are closed, so
// the caller must close its own first. A negative descriptor gives an empty result, and a read
// error ends the loop with what has arrived so far.
QByteArray readToEndAndClose(int descriptor)
{
    QByteArray received;
    char buffer[4096];
    for (ssize_t got = 0; descriptor >= 0 && (got = ::read(descriptor, buffer, sizeof buffer)) > 0;)
        received.append(buffer, int(got));
    if (descriptor >= 0)
        ::close(descriptor);
    return received;
}

bool writeFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    // QFile buffers what it writes; without the flush a full disk would go unnoticed, as the
    // destructor reports nothing.
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size() && f.flush();
}

QByteArray readFile(const QString& path)
{
    QFile f(path);
    // A file that cannot be opened and an empty one give the same empty result.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

namespace {

// Mostly inside the slide's area, now and then anywhere a field can reach. Local
// coordinates stay near a wandering centre, as in real drawings, which keeps large
// slides quick to draw.
struct Coordinates
{
    QRandomGenerator& random;
    bool local;
    int centre = 0;

    int operator()(int high)
    {
        // One value in 2000 for local drawings, one in 20 otherwise, is taken from the full 16-bit
        // range of 0 to 65535.
        if (random.bounded(local ? 2000 : 20) == 0)
            return random.bounded(65536);
        if (!local)
            return random.bounded(high + 1);
        // The centre moves by at most 40 per call and the point lies within 20 of it, both held in
        // 0 to high. x and y calls share this one centre.
        centre = qBound(0, centre + random.bounded(-40, 41), high);
        return qBound(0, centre + random.bounded(-20, 21), high);
    }
};

} // namespace

QByteArray randomSlide(QRandomGenerator& random, int records, bool local)
{
    // The upper bound is exclusive: sizes run from 1, or 1000 for local slides, to 3999. Neither
    // is 0, so the derived aspect ratio has a divisor.
    const int highX = random.bounded(local ? 1000 : 1, 4000);
    const int highY = random.bounded(local ? 1000 : 1, 4000);
    SlideWriter writer(uint16_t(highX), uint16_t(highY), random.bounded(2) == 1);
    Coordinates coordinate{random, local};
    for (int i = 0; i < records; ++i) {
        // Out of 100 records about 30 are vectors, 15 offset vectors, 20 common endpoints, 13
        // fills, 17 colours and 5 words of other kinds.
        const int choice = random.bounded(100);
        if (choice < 30) {
            // The cap keeps the high byte at 127 or below. A fromX of 40000 is 0x9C40 and would be
            // read as kind 156 instead of a vector.
            writer.vector(qMin(coordinate(highX), 32767), coordinate(highY), coordinate(highX),
                          coordinate(highY));
        } else if (choice < 45) {
            writer.offsetVector(random.bounded(-128, 128), random.bounded(-128, 128), random.bounded(-128, 128),
                                random.bounded(-128, 128));
        } else if (choice < 65) {
            writer.commonEndpoint(random.bounded(-128, 128), random.bounded(-128, 128));
        } else if (choice < 78) {
            const int corners = random.bounded(1, 13);
            writer.fillMarker(corners, -1);
            // One corner in eight is moved 20000 to the left, mostly to a negative x. y is kept
            // below 32768, because a negative y would turn the corner into a marker: 40000 becomes
            // 7232.
            for (int c = 0; c < corners; ++c)
                writer.fillVertex(coordinate(highX) - (random.bounded(8) == 0 ? 20000 : 0),
                                  coordinate(highY) % 32768);
            // One fill in ten is left without its closing marker.
            if (random.bounded(10) != 0)
                writer.fillMarker(0, -random.bounded(1, 32768));
        } else if (choice < 95) {
            writer.colour(random.bounded(256));
        } else {
            // High bytes from 128 to 250 belong to none of the record kinds that SlideWriter has a
            // method for.
            writer.word(uint16_t(random.bounded(128, 251) << 8 | random.bounded(256)));
        }
    }
    // Seven slides in ten finish with an end record; in the other three cases the data stop
    // without one.
    switch (random.bounded(10)) {
    case 0: break;                                               // no end record
    case 1: writer.raw(QByteArray("\x05\xFB\x01\x02\x03", 5)); break; // cut-short offset vector
    case 2: writer.raw(QByteArray("\x07", 1)); break;            // a trailing byte
    default: writer.end(); break;
    }
    return writer.bytes();
}

// A quarter are fully transparent, a quarter have any colour and opacity, and half take a colour
// from the library's table. Like any QPixmap, this needs a running QGuiApplication.
QPixmap randomPixmap(QRandomGenerator& random, QSize size)
{
    QPixmap pixmap(size);
    switch (random.bounded(4)) {
    case 0: pixmap.fill(Qt::transparent); break;
    case 1: pixmap.fill(QColor(random.bounded(256), random.bounded(256), random.bounded(256), random.bounded(256))); break;
    default: {
        // Colours that the slide may use, so that the complement comes into play.
        const unsigned int c = KTDR_ColorRef(short(random.bounded(256)));
        // The library's colour has red in the low byte, the reverse of QRgb, so it is taken apart
        // here instead of being passed on as a number.
        pixmap.fill(QColor(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF)));
        break;
    }
    }
    return pixmap;
}

QImage randomImage(QRandomGenerator& random, QSize size)
{
    static const QImage::Format formats[] = {QImage::Format_RGB32, QImage::Format_ARGB32_Premultiplied,
                                             QImage::Format_ARGB32};
    QImage image(size, formats[random.bounded(3)]);
    image.fill(QColor(random.bounded(256), random.bounded(256), random.bounded(256), random.bounded(256)));
    return image;
}

// The target stays as the caller gave it; the other options set here are drawn independently of
// each other, so unusual combinations occur too.
dz::SlideDrawOptions randomDrawOptions(QRandomGenerator& random, const QRect& target)
{
    dz::SlideDrawOptions options;
    options.target = target;
    options.fitting = random.bounded(2) ? dz::SlideFitting::WholeExtent : dz::SlideFitting::Host;
    // The numbers 0 to 2 are cast to the enum, here and in the next line; a value above 2 would
    // not be reached without raising the bound.
    options.colourZero = dz::ColourZero(random.bounded(3));
    options.visibility = dz::ColourVisibility(random.bounded(3));
    options.sampleBackground = random.bounded(4) == 0;
    const unsigned c = KTDR_ColorRef(short(random.bounded(256)));
    options.background = random.bounded(2) ? QColor(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF))
                                           : QColor(random.bounded(256), random.bounded(256), random.bounded(256));
    options.transparentBackground = random.bounded(2) == 1;
    options.fillTarget = random.bounded(2) == 1;
    return options;
}

} // namespace testwriters
