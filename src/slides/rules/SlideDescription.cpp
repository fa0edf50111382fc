/*
 * Turns a slide into facts and sentences that can be shown to a user. One walk over the records
 * feeds a visitor that tallies them and keeps how the data ended; describeSlide then combines that
 * tally with the decoded header into notes, a possible refusal, and warnings. A separate function
 * works out the slide's own picture size from the header, without walking the records. Both share
 * the wording for an empty drawing area, so a slide without one gets the same reason from either.
 */
#include "DzSlideDescription.h"

#include "DzDrawingChoice.h"
#include "DzLimits.h"

#include <QCoreApplication>

namespace dz {
namespace {

// Collects what one walk reports, so an instance serves a single slide: nothing here resets the
// tallies. They are complete only once walkSlideRecords has returned.
struct Counting : SlideRecordVisitor
{
    SlideRecordCounts counts;
    // Flags rather than a list, so a colour set many times is still reported once.
    bool used[256] = {};
    // Keeps its default value unless the walk calls end().
    SlideDataEnd dataEnd;

    void line(SlideLineKind kind, int32_t, SlidePoint, SlidePoint) override
    {
        // There is no default case, so a line kind added to the enum is counted nowhere until it
        // gets a case here.
        switch (kind) {
        case SlideLineKind::Vector: ++counts.vectors; break;
        case SlideLineKind::OffsetVector: ++counts.offsetVectors; break;
        case SlideLineKind::CommonEndpoint: ++counts.commonEndpointVectors; break;
        }
    }
    void fillPolygon(int32_t, const SlidePoint*, int) override { ++counts.fillPolygons; }
    void colour(int32_t, int number) override
    {
        ++counts.colourRecords;
        // The mask keeps the index inside the 256 flags; a number of 263, for example, would mark
        // colour 7.
        used[number & 0xFF] = true;
    }
    void skipped(int32_t, uint16_t) override { ++counts.skippedWords; }
    void end(const SlideDataEnd& end) override { dataEnd = end; }
};

// The header's identification as it would be written in C: "AutoCAD Slide\r\n^Z\0".
QString identificationText(const QByteArray& identification)
{
    QString text;
    for (const char c : identification) {
        // Plain char may be signed, and a byte such as 0xE9 would then be negative; as unsigned it
        // is 233, fails the printable test and comes out as \xe9.
        const auto byte = static_cast<unsigned char>(c);
        if (byte == '\r')
            text += QLatin1String("\\r");
        else if (byte == '\n')
            text += QLatin1String("\\n");
        else if (byte == 0x1A)
            text += QLatin1String("^Z");
        else if (byte == 0)
            text += QLatin1String("\\0");
        else if (byte >= 0x20 && byte < 0x7F)
            text += QLatin1Char(c);
        else
            text += QStringLiteral("\\x%1").arg(byte, 2, 16, QLatin1Char('0'));
    }
    return text;
}

// fileOffset counts from the start of the slide's header, not of its data; describeSlide passes
// its endByte.
QString endText(const SlideDataEnd& end, qint64 fileOffset)
{
    switch (end.how) {
    case SlideDataEnd::How::EndRecord:
        // The number of bytes left over selects the plural form; the offset goes into %1 last.
        return end.bytesAfterEnd > 0
            ? countedText(QCoreApplication::translate("dozuvoze", "end record at byte %1, %n byte(s) after it", nullptr,
                                                      end.bytesAfterEnd),
                          end.bytesAfterEnd)
                  .arg(fileOffset)
            : QCoreApplication::translate("dozuvoze", "end record at byte %1").arg(fileOffset);
    case SlideDataEnd::How::CutShort:
        return QCoreApplication::translate("dozuvoze", "the record at byte %1 runs past the data; the slide cannot be drawn").arg(fileOffset);
    case SlideDataEnd::How::EndOfData:
    case SlideDataEnd::How::NotWalked:
        break;
    }
    return QCoreApplication::translate("dozuvoze", "no end record; the data simply end");
}

} // namespace

QString emptyAreaReason(const SlideHeader& header)
{
    return QCoreApplication::translate("dozuvoze", "the slide's drawing area is empty (high X dot %1, high Y dot %2)").arg(header.highX).arg(header.highY);
}

QString metafileEntryReason()
{
    return QCoreApplication::translate("dozuvoze", "metafile entries cannot be drawn");
}

// The order matters: facts and notes are filled in before the first refusal can return, so a
// refused slide still has them, while warnings and damage are set only for a slide that gets past
// the refusals.
SlideDescription describeSlide(const SlideStruct& slide, SlideAspect aspect)
{
    SlideDescription description;
    const SlideHeader header = decodeSlideHeader(slide);
    description.header = header;
    Counting counting;
    walkSlideRecords(slide, counting);
    // Going through the flags by number lists the colours in ascending order, whatever their order
    // in the slide.
    for (int number = 0; number < 256; ++number) {
        if (counting.used[number])
            counting.counts.colours.append(number);
    }
    description.counts = counting.counts;
    const SlideDataEnd& end = counting.dataEnd;
    description.end = end;
    const int32_t dataSize = slide.dataSize; // a packed field binds no reference
    // Missing data or a negative size counts as length 0.
    description.dataLength = slide.data ? std::max<int32_t>(0, dataSize) : 0;
    // The walk's offset is relative to the data, so the header's size is added: offset 100 behind
    // a 34-byte header is byte 134. Widening first keeps the sum from overflowing 32 bits.
    description.endByte = qint64(end.offset) + header.headerSize;
    description.endText = endText(end, description.endByte);

    if (!header.isWritersLevel2Header() && !header.oldFormat)
        description.notes << QCoreApplication::translate("dozuvoze", "the header is not the level-2 header that slide writers write");
    if (end.lastRecordCut)
        description.notes << QCoreApplication::translate("dozuvoze", "the last record is cut short");
    if (end.strayTrailingByte)
        description.notes << QCoreApplication::translate("dozuvoze", "one stray byte after the last record");
    if (end.unfinishedFill)
        description.notes << QCoreApplication::translate("dozuvoze", "a fill polygon is never closed");

    // The first refusal that applies wins, so an empty area is reported even when the data are cut
    // short as well.
    if (header.highX == 0 || header.highY == 0) {
        description.refusal = emptyAreaReason(header);
        return description;
    }
    if (end.how == SlideDataEnd::How::CutShort) {
        description.refusal = QCoreApplication::translate("dozuvoze", "the slide cannot be drawn: its data stop at the offset or common-endpoint "
                                 "vector at byte %1 (cut inside it, or ending with it without an end record)")
                                  .arg(description.endByte);
        return description;
    }
    if (end.how == SlideDataEnd::How::NotWalked) {
        description.refusal = QCoreApplication::translate("dozuvoze", "not a slide: its byte-order test number is wrong");
        return description;
    }
    // An unusable ratio matters only when the caller asked for the header's aspect.
    if (aspect == SlideAspect::Header && !header.pixelAspectUsable())
        description.warnings << QCoreApplication::translate("dozuvoze", "the header's aspect ratio %1 makes no sense (slide units %2 times as wide "
                                   "as high); drawn with square units")
                                    .arg(header.aspectRatio())
                                    .arg(header.pixelAspect());
    if (!header.isWritersLevel2Header() && !header.oldFormat)
        description.warnings << QCoreApplication::translate("dozuvoze", "the header is not a level-2 slide header as slide writers write it: "
                                   "\"%1\", type %2, level %3 instead of \"AutoCAD Slide\\r\\n^Z\\0\", type 86, "
                                   "level 2; drawn as its data say")
                                    .arg(identificationText(header.identification))
                                    .arg(header.typeIndicator)
                                    .arg(header.levelIndicator);
    // Damage holds one sentence, and a cut record takes precedence over a stray byte.
    if (end.lastRecordCut)
        description.damage = QCoreApplication::translate("dozuvoze", "the slide is cut short: its %1 bytes end inside a record, whose missing "
                                                         "fields were taken as 0")
                                 .arg(description.endByte);
    else if (end.strayTrailingByte)
        description.damage = QCoreApplication::translate("dozuvoze", "the slide is cut short: its %1 bytes end one byte into a record")
                                 .arg(description.endByte);
    // Certain damage is repeated as a warning. Data that stop cleanly between records without an
    // end record leave damage empty and only get the weaker "may be cut short".
    if (!description.damage.isEmpty())
        description.warnings << description.damage;
    else if (end.how == SlideDataEnd::How::EndOfData)
        description.warnings << QCoreApplication::translate("dozuvoze", "the slide may be cut short: its %1 bytes end without an end record")
                                    .arg(description.endByte);
    return description;
}

// Writes *size only on success; after a failure the caller's value is unchanged and the status
// carries the reason.
OwnSizeStatus slideOwnSize(const SlideStruct& slide, SlideAspect aspect, QSize* size)
{
    const SlideHeader header = decodeSlideHeader(slide);
    if (!header.isSlide || header.highX == 0 || header.highY == 0)
        return OwnSizeStatus::failed(OwnSizeProblem::EmptyArea, emptyAreaReason(header));
    const QSize own = slidePictureSize(slide, aspect);
    if (!pictureSizeFits(own))
        return OwnSizeStatus::failed(OwnSizeProblem::TooLarge, QCoreApplication::translate("dozuvoze", "the slide's own size %1x%2 is too large")
                                                                   .arg(own.width())
                                                                   .arg(own.height()));
    *size = own;
    return OwnSizeStatus();
}

} // namespace dz
