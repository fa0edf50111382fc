#ifndef DOZUVOZE_DZSLIDEDESCRIPTION_H
#define DOZUVOZE_DZSLIDEDESCRIPTION_H

// Extension API: what a slide holds and whether it draws, told once for every
// program that shows it (the tool's info, the manager's info panel, the image
// plugin), in the words of the translation context "dozuvoze".
//
// Byte offsets here are offsets in the slide's file: the header (31 bytes, 34
// for the old format) comes first. Nothing throws, prints or logs.

#include "DoZuvozeExport.h"
#include "DzDrawing.h"
#include "DzSlide.h"
#include "DzStatus.h"
#include "Slide.h"

#include <QSize>
#include <QString>
#include <QStringList>
#include <QVector>

namespace dz {

// The records of a slide as the renderer meets them.
struct SlideRecordCounts
{
    qint64 vectors = 0; // vector records
    qint64 offsetVectors = 0; // offset vector records
    qint64 commonEndpointVectors = 0; // common-endpoint vector records
    qint64 fillPolygons = 0; // fill polygons (a start record and its vertices)
    qint64 colourRecords = 0; // colour records
    qint64 skippedWords = 0; // words the renderer skips
    QVector<int> colours;  // the colour numbers the colour records name, ascending, once each
};

// What info shows of a slide: its header, record counts and how its data end.
struct SlideDescription
{
    SlideHeader header; // the decoded header
    SlideRecordCounts counts; // the records the renderer meets
    SlideDataEnd end; // how the vector data end
    qint64 dataLength = 0;  // the bytes after the header
    qint64 endByte = 0;     // end.offset as a file offset
    // How the data end: "end record at byte 60", "no end record; the data simply end".
    QString endText;
    // Short notes on oddities (a header not as slide writers write it, a cut
    // last record, a stray byte, an unclosed fill polygon).
    QStringList notes;
    // Why it cannot be drawn (an empty drawing area, data cut short inside a
    // vector, a wrong test number); empty when it can.
    QString refusal;
    // What deserves a warning when it is drawn, each a line's text: a header not
    // as slide writers write it, data that may be cut short, and with
    // SlideAspect::Header an aspect ratio that cannot be used.
    QStringList warnings;
    // The one of warnings that tells the data are cut short inside a record
    // (what a viewer marks as damage); empty when they are not.
    QString damage;
};

// Describes the slide of a record as a reader left it (either format).
DOZUVOZE_EXPORT SlideDescription describeSlide(const SlideStruct& slide, SlideAspect aspect = SlideAspect::Square);

// Why a slide has no own picture size.
enum class OwnSizeProblem {
    None,
    EmptyArea,  // high X or high Y is 0, or the record holds no slide
    TooLarge    // more than kMaxPictureSide a side or kMaxPicturePixels in all (DzLimits.h)
};
using OwnSizeStatus = Status<OwnSizeProblem>;

// The slide's own picture size (slidePictureSize) in the aspect, into *size, when
// a picture of it may be drawn. Never scaled: a slide too large at its own size
// is refused, with the size in the reason, and is drawn only at a size given.
DOZUVOZE_EXPORT OwnSizeStatus slideOwnSize(const SlideStruct& slide, SlideAspect aspect, QSize* size);

// "the slide's drawing area is empty (high X dot 0, high Y dot 480)".
DOZUVOZE_EXPORT QString emptyAreaReason(const SlideHeader& header);
// Why an image library's metafile entry is not drawn.
DOZUVOZE_EXPORT QString metafileEntryReason();

} // namespace dz

#endif
