#include "CDoZuvoze.h"
#include "KtKernel.h"
#include "OdRuntime.h"
#include "SlideFormat_p.h"

#include <QByteArray>
#include <QFile>
#include <cstdint>
#include <cstring>

namespace {

using namespace dz::slides;

// A pipe or other sequential file cannot say what it still holds. Collect its bytes
// in bounded chunks, so that a corrupt length costs no more memory than the data
// that really arrives; a short read still leaves what arrived in the record.
constexpr int kSequentialChunk = 1 << 20;

int readSequentialData(QFile* file, SlideStruct* slide, int32_t dataLength)
{
    QByteArray arrived;
    while (arrived.size() < dataLength) {
        const int before = arrived.size();
        const int chunk = qMin(dataLength - before, kSequentialChunk);
        arrived.resize(before + chunk);
        const qint64 got = file->read(arrived.data() + before, chunk);
        arrived.resize(before + int(qMax<qint64>(got, 0)));
        if (got <= 0)
            break;
    }
    slide->data = static_cast<unsigned char*>(odrxAlloc(size_t(arrived.size())));
    if (!slide->data)
        return 0;
    std::memcpy(slide->data, arrived.constData(), size_t(arrived.size()));
    if (arrived.size() != dataLength)
        return 0;
    slide->dataSize = dataLength;
    return 1;
}

void clearRecord(SlideStruct* slide)
{
    std::memset(slide, 0, sizeof *slide);
}

} // namespace

C_SLD::C_SLD()
{
    clearRecord(&slide);
}

C_SLD::~C_SLD()
{
    if (slide.data)
        odrxFree(slide.data);
    clearRecord(&slide);
}

int C_SLD::IsValid()
{
    return slide.data ? 1 : 0;
}

int C_SLD::OpenSLD(QString path)
{
    return CDoZuvoze::OpenSlideFile(path, &slide);
}

int C_SLD::OpenSLD(QFile* file)
{
    return OpenSlideFileHandle(file, &slide);
}

CDoZuvoze::CDoZuvoze() = default;
CDoZuvoze::~CDoZuvoze() = default;

int CDoZuvoze::OpenSlideFile(QString path, SlideStruct* slide)
{
    const CKtString slidePath(path);
    // QFile warns about an empty name; the library never prints.
    if (slidePath.isEmpty())
        return 0;
    QFile file(slidePath.text());
    if (!file.open(QIODevice::ReadOnly))
        return 0;
    const int result = OpenSlideFileHandle(&file, slide);
    file.close();
    return result;
}

void CDoZuvoze::DestroySlideData(SlideStruct* slide)
{
    if (slide->data)
        odrxFree(slide->data);
    clearRecord(slide);
}

int OpenSlideFileHandle(QFile* file, SlideStruct* slide)
{
    if (!file || !slide)
        return 0;

    // The total length, header included: preset by a library lookup, or else the
    // whole file, which must then fit a signed 32-bit count.
    int32_t totalLength = slide->dataSize;
    qint64 fileSize = -1;
    if (totalLength <= 0) {
        fileSize = file->size();
        if (fileSize < 0 || fileSize > INT32_MAX)
            return 0;
        totalLength = int32_t(fileSize);
    }

    if (file->read(reinterpret_cast<char*>(slide->header), kSlideHeaderSize) != kSlideHeaderSize)
        return 0;
    if (!isSlideTestNumber(testNumber(*slide)))
        return 0;

    const int32_t dataLength = totalLength - kSlideHeaderSize;
    slide->data = nullptr;
    if (dataLength < 0)
        return 0;
    if (file->isSequential())
        return readSequentialData(file, slide, dataLength);

    // Never allocate for bytes that the file cannot supply.
    if (fileSize < 0)
        fileSize = file->size();
    if (qint64(dataLength) > fileSize - file->pos())
        return 0;
    slide->data = static_cast<unsigned char*>(odrxAlloc(size_t(dataLength)));
    if (!slide->data)
        return 0;
    if (file->read(reinterpret_cast<char*>(slide->data), dataLength) != dataLength)
        return 0;
    slide->dataSize = dataLength;
    return 1;
}
