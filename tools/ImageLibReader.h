#ifndef DOZUVOZE_TOOL_IMAGELIBREADER_H
#define DOZUVOZE_TOOL_IMAGELIBREADER_H

// The tool's own reader of an image library's directory (the library exports no
// lister). Pure and bounds-checked: it works on the bytes it is given plus the
// file's total size, and never reads or trusts more than those hold.

#include "ImageLibrary.h"

#include <QByteArray>
#include <QString>
#include <QVector>

class QIODevice;

namespace dztool {

struct ImageLibItem
{
    ImageLibEntry entry{};
    QByteArray storedName;   // the name bytes before the first NUL, at most 256
    qint64 dataOffset = 0;   // absolute file offset of the entry's data
    bool dataComplete = false; // all of its size bytes lie inside the file
};

struct ImageLibDirectory
{
    bool headerRead = false;      // 16 header bytes were there
    ImageLibHeader header{};
    bool signatureExact = false;  // "IMGLIB " with the NUL in byte 7
    bool readable = false;        // version 1 and count > 0: what the readers accept
    bool directoryComplete = false; // all count entries were there
    qint64 dataStart = 0;         // 16 + 272 x count
    QVector<ImageLibItem> items;  // the entries that were there, in directory order
    QString problem;              // first reason the library cannot be read, empty if none

    // First entry whose name matches, or -1. Readers match ignoring letter case on
    // the decoded name; writers match the exact name.
    int find(const QString& name, Qt::CaseSensitivity sensitivity) const;
};

// headAndDirectory: the file's first bytes (at least the header and as much of the
// directory as the file holds); fileSize: the whole file's length.
ImageLibDirectory parseImageLibDirectory(const QByteArray& headAndDirectory, qint64 fileSize);

// Reads header and directory from the start of device (no more than the device
// holds) and parses them. The device must be open and random-access.
ImageLibDirectory readImageLibDirectory(QIODevice* device);

// The records as the file holds them, little-endian; used to write a new library.
QByteArray encodeHeader(const ImageLibHeader& header);
QByteArray encodeEntry(const ImageLibEntry& entry);

// The entry's name as the library's readers see it.
QString entryName(const ImageLibItem& item);

// "bitmap", "metafile", "slide" or "unknown N".
QString entryTypeName(unsigned int type);

} // namespace dztool

#endif
