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
    // The order matters: the letter must follow the sheet, and the hole the letter, to lie on top.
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
    // The base class adds what it has already buffered.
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
    // Sixteen bytes arrive as 7, 7 and 2; after that the count is 0.
    const qint64 count = std::min<qint64>({maxSize, 7, m_bytes.size() - m_delivered});
    std::memcpy(data, m_bytes.constData() + m_delivered, size_t(count));
    m_delivered += count;
    return count;
}

namespace {

QByteArray ogcStyle(const QByteArray& prefix)
{
    const QByteArray element = prefix.isEmpty() ? QByteArray("StyledLayerDescriptor") : prefix + ":StyledLayerDescriptor";
    const QByteArray xmlns = prefix.isEmpty() ? QByteArray("xmlns") : "xmlns:" + prefix;
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<" + element + " version=\"1.0.0\" " + xmlns
        + "=\"http://www.opengis.net/sld\">\n  <NamedLayer><Name>roads</Name></NamedLayer>\n</" + element + ">\n";
}

} // namespace

QVector<MimeSample> mimeSamples()
{
    using testwriters::asOldFormat;
    const QByteArray slide = testwriters::SlideWriter(99, 49).colour(2).vector(0, 0, 99, 49).end().bytes();
    const QByteArray bigEndian = testwriters::SlideWriter(99, 49, true).colour(2).vector(0, 0, 99, 49).end().bytes();
    const QByteArray library = testwriters::slideLibrary({{"DOOR", slide}, {"DOOR-BE", bigEndian}});
    const QByteArray images = testwriters::imageLibrary({testwriters::entry("door", slide)});
    const QString sld = QStringLiteral("image/vnd.sld");
    const QString slb = QStringLiteral("application/x-slide-library");
    const QString lib = QStringLiteral("application/x-image-library");
    const QString ogc = QStringLiteral("application/vnd.ogc.sld+xml");
    return {
        {"door.sld", slide, sld, false},
        {"door.dat", slide, sld, false},
        {"door-be.dat", bigEndian, sld, false},
        {"door", slide, sld, false},
        {"door.txt", slide, sld, true},
        {"old.sld", asOldFormat(slide, false), sld, false},
        {"old-be.sld", asOldFormat(slide, true), sld, false},
        {"old.dat", asOldFormat(slide, false), sld, false},
        {"old-be", asOldFormat(slide, true), sld, false},
        {"plans.slb", library, slb, false},
        {"PLANS.SLB", library, slb, false},
        {"plans.bin", library, slb, false},
        {"plans.png", library, slb, true},
        {"pictures.lib", images, lib, false},
        {"PICTURES.LIB", images, lib, false},
        {"pictures", images, lib, false},
        {"pictures.sld", images, lib, true},
        {"roads.sld", ogcStyle(""), ogc, false},
        {"roads-prefixed.sld", ogcStyle("sld"), ogc, false},
    };
}

QStringList realDataFiles(const QStringList& suffixes)
{
    QStringList files;
    const QDir dir(realDataDir());
    for (const QFileInfo& info : dir.entryInfoList(QDir::Files, QDir::Name)) {
        // Only the file's suffix is lowered, so an upper-case entry in suffixes would match
        // nothing.
        if (suffixes.contains(info.suffix().toLower()))
            files << info.absoluteFilePath();
    }
    return files;
}

} // namespace testsupport
