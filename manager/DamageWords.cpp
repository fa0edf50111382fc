/*
 * Words the end state of a slide's record walk as one translated warning; a slide that is not
 * drawable gets an empty string here.
 */
#include "DamageWords.h"

#include "DzSlide.h"
#include "ManagerCore.h"

namespace dzm {

QString slideWarning(const dz::SlideDataEnd& end)
{
    if (!end.drawable())
        return QString();
    // The count takes in the 31-byte header.
    const qint64 bytes = qint64(end.offset) + kSlideHeaderSize;
    if (end.lastRecordCut)
        return Text::tr("the slide is cut short: its %1 bytes end inside a record, whose missing fields were taken as 0")
            .arg(bytes);
    if (end.strayTrailingByte)
        return Text::tr("the slide is cut short: its %1 bytes end one byte into a record").arg(bytes);
    return QString();
}

} // namespace dzm
