#ifndef DOZUVOZE_DZSLIDEVALUE_H
#define DOZUVOZE_DZSLIDEVALUE_H

// Extension API: a slide as a value that owns its bytes.
//
// dz::Slide holds one slide of either format, read by the library's readers or
// taken from a slide file's bytes, and hands out the record the drawing functions
// take (DzDrawing.h), its header fields, its record walk and its description.
// Copies share the bytes, as QImage's do: copying is cheap, and the record of any
// copy stays valid while one copy lives. A value is never changed after it is
// made, so copies may be used from several threads at once. The host API's
// SlideStruct (Slide.h) is unchanged; a record from here must not be released.

#include "DoZuvozeExport.h"
#include "DzDrawing.h"
#include "DzReading.h"
#include "DzSlide.h"
#include "DzSlideDescription.h"
#include "Slide.h"

#include <QByteArray>
#include <QSize>
#include <QString>
#include <memory>

class QFile;

namespace dz {

// A slide of either format, its bytes shared: read once, drawn, walked and described.
class DOZUVOZE_EXPORT Slide
{
public:
    // A null slide: no header, no data.
    Slide();

    // The bytes of a whole slide file of either format (shared, not copied); a null
    // slide when they do not begin with a slide header.
    static Slide fromFileBytes(const QByteArray& slideFile);
    // A copy of a record as a reader left it; a null slide when it holds no slide.
    static Slide fromRecord(const SlideStruct& record);

    // The slide file at path, as loadSlideFile (DzReading.h) reads it.
    static ReadStatus readFile(const QString& path, Slide* out, SlideFormats formats = SlideFormats::Both);
    // size bytes of a slide at the open file's current position, as loadSlide
    // reads them (size 0 or less: the whole file from offset 0).
    static ReadStatus read(QFile* file, qint64 size, Slide* out, SlideFormats formats = SlideFormats::Both);
    // The entry name of a library, as loadLibrarySlide reads it.
    static ReadStatus readLibraryEntry(const QString& path, const QString& name, Slide* out,
                                       EntryTypes types = EntryTypes::Any);

    bool isNull() const; // no slide
    // The record the drawing functions take: its header in the level-2 form (see
    // DzSlide.h), its data the vector data. An empty record for a null slide.
    const SlideStruct& record() const;
    // The decoded header, and from it the high X and Y dot and the format.
    SlideHeader header() const;
    uint16_t highX() const { return header().highX; }
    uint16_t highY() const { return header().highY; }
    bool oldFormat() const { return header().oldFormat; }
    // 31, or 34 for the old format: where the vector data start in the slide's file.
    int headerSize() const { return header().headerSize; }
    // The bytes of vector data.
    int32_t dataSize() const;
    // The slide as its file holds it: header and vector data.
    QByteArray fileBytes() const;

    // The renderer's record walk (walkSlideRecords) over the slide.
    SlideDataEnd walk(SlideRecordVisitor& visitor) const;
    // The header, record counts and data end that info shows.
    SlideDescription describe(SlideAspect aspect = SlideAspect::Square) const;
    // The picture size of the slide at its own size (slidePictureSize), or why it has none.
    OwnSizeStatus ownSize(SlideAspect aspect, QSize* size) const;

private:
    struct Data;
    std::shared_ptr<const Data> d;
};

} // namespace dz

#endif
