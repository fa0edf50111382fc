/*
 * Holds a slide as a value: a shared pointer to a Data block with the record and, for slides made
 * from bytes, the array the record points into. The factories fill a fresh Data and hand it over
 * only on success, so a failed read gives a null slide and frees whatever was partly loaded. The
 * accessors go through record(), which supplies an empty record for a null slide, or test the
 * pointer themselves.
 */
#include "DzSlideValue.h"

#include "CDoZuvoze.h"

#include <QCoreApplication>
#include <QFile>
#include <cstring>
#include <limits>

namespace dz {

struct Slide::Data
{
    Data() { std::memset(&record, 0, sizeof record); }
    ~Data()
    {
        // A borrowed record points into bytes; a read one owns its block.
        if (!borrowed)
            CDoZuvoze::DestroySlideData(&record);
    }
    // Two copies of a record that was read would free the same block.
    Data(const Data&) = delete;
    Data& operator=(const Data&) = delete;

    SlideStruct record;
    // Backs record.data when borrowed is set, and must not be modified after that: a reallocation
    // would leave the pointer dangling.
    QByteArray bytes;
    bool borrowed = false;
};

namespace {

// All zero, so its test number is not a valid one: a null slide decodes as no slide and its walk
// visits no records.
const SlideStruct& emptyRecord()
{
    static const SlideStruct empty = [] {
        SlideStruct record;
        std::memset(&record, 0, sizeof record);
        return record;
    }();
    return empty;
}

} // namespace

Slide::Slide() = default;

Slide Slide::fromFileBytes(const QByteArray& slideFile)
{
    auto data = std::make_shared<Data>();
    // Shares the caller's buffer without copying it. If the caller changes its own array later,
    // that array detaches and this one keeps the old content.
    data->bytes = slideFile;
    data->borrowed = true;
    Slide slide;
    if (borrowSlideFile(data->bytes, &data->record))
        slide.d = std::move(data);
    return slide;
}

// Goes through the file form, so the new slide has its own copy of the data and does not depend on
// the record's lifetime.
Slide Slide::fromRecord(const SlideStruct& record)
{
    if (!record.data || !decodeSlideHeader(record).isSlide)
        return Slide();
    return fromFileBytes(slideFileBytes(record));
}

ReadStatus Slide::readFile(const QString& path, Slide* out, SlideFormats formats)
{
    auto data = std::make_shared<Data>();
    const ReadStatus read = loadSlideFile(path, &data->record, formats);
    *out = Slide();
    if (read.ok())
        out->d = std::move(data);
    return read;
}

ReadStatus Slide::read(QFile* file, qint64 size, Slide* out, SlideFormats formats)
{
    *out = Slide();
    if (size > std::numeric_limits<int32_t>::max()) {
        ReadStatus status;
        status.code = ReadCode::TooLarge;
        status.reason = QCoreApplication::translate("dozuvoze", "too large to be a slide (%1 bytes)").arg(size);
        return status;
    }
    auto data = std::make_shared<Data>();
    // Presets the total length for the reader. Zero or a negative size becomes 0, which stands for
    // no preset.
    data->record.dataSize = int32_t(std::max<qint64>(size, 0));
    const ReadStatus read = loadSlide(file, &data->record, formats);
    if (read.ok())
        out->d = std::move(data);
    return read;
}

ReadStatus Slide::readLibraryEntry(const QString& path, const QString& name, Slide* out, EntryTypes types)
{
    auto data = std::make_shared<Data>();
    const ReadStatus read = loadLibrarySlide(path, name, &data->record, types);
    *out = Slide();
    if (read.ok())
        out->d = std::move(data);
    return read;
}

bool Slide::isNull() const
{
    return !d;
}

// The reference is valid only as long as some Slide still holds this Data.
const SlideStruct& Slide::record() const
{
    return d ? d->record : emptyRecord();
}

SlideHeader Slide::header() const
{
    return decodeSlideHeader(record());
}

int32_t Slide::dataSize() const
{
    return d ? d->record.dataSize : 0;
}

// A slide made from bytes returns exactly those bytes. One that was read is rebuilt from its
// record, so an old-format header comes back with its aspect ratio rounded to seven decimals and a
// zero filler byte.
QByteArray Slide::fileBytes() const
{
    if (!d)
        return QByteArray();
    return d->borrowed ? d->bytes : slideFileBytes(d->record);
}

SlideDataEnd Slide::walk(SlideRecordVisitor& visitor) const
{
    return walkSlideRecords(record(), visitor);
}

SlideDescription Slide::describe(SlideAspect aspect) const
{
    return describeSlide(record(), aspect);
}

OwnSizeStatus Slide::ownSize(SlideAspect aspect, QSize* size) const
{
    return slideOwnSize(record(), aspect, size);
}

} // namespace dz
