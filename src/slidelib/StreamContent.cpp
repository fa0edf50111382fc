// What a stream holds, judged by its first bytes (DzReading.h).

#include "DzReading.h"
#include "DzSlide.h"
#include "ImageLibrary.h"
#include "SlideLibrary.h"
#include "libraries/ImageLibFormat_p.h"
#include "libraries/SlideLibFormat_p.h"

#include <QtEndian>

#include <limits>

namespace dz {

// With a smaller head, the size guards in judgeStream would skip a format even when the stream is
// long enough to hold its header.
static_assert(kStreamHeadSize >= kMaxSlideHeaderSize && kStreamHeadSize >= kSlideLibraryHeaderSize
                  && kStreamHeadSize >= kImageLibHeaderSize,
              "the first bytes of a stream hold every format's header");

StreamJudgement judgeStream(const QByteArray& head)
{
    StreamJudgement judged;
    // Stays the limit when no format matches, and for an image library whose count is not
    // positive.
    judged.limit = head.size();
    // The kind rule of KTLB_GetLibraryTypeHandle: the version at offset 8 first.
    if (head.size() >= kImageLibHeaderSize
        && qFromLittleEndian<quint32>(head.constData() + imagelib::kVersionOffset) == quint32(imagelib::kVersion)) {
        judged.content = StreamContent::ImageLibrary;
        // Read as signed, so a corrupt count such as 0xFFFFFFFF becomes -1 and adds nothing to the
        // limit; held in 64 bits, so a huge positive one cannot overflow the product below.
        const qint64 count = qFromLittleEndian<qint32>(head.constData() + imagelib::kCountOffset);
        if (count > 0)
            judged.limit = kImageLibHeaderSize + kImageLibEntrySize * count + imagelib::kMaxDataAreaSize;
        return judged;
    }
    if (head.size() >= kSlideLibraryHeaderSize && slidelib::signatureMatches(head.constData())) {
        judged.content = StreamContent::SlideLibrary;
        judged.limit = slidelib::kLargestLibrary;
        return judged;
    }
    if (decodeSlideHeader(head).problem == SlideHeaderCode::None) {
        judged.content = StreamContent::Slide;
        // SlideStruct keeps its dataSize in an int32_t, so no longer slide could be recorded.
        judged.limit = std::numeric_limits<int32_t>::max();
    }
    return judged;
}

} // namespace dz
