// The tool's own byte readers: the slide record walk, the image library
// directory parser (from bytes and from a device), and the checks that name the
// reason when the library answers only 0.

#include "FuzzSupport.h"

#include "ImageLibReader.h"
#include "LibraryInspect.h"
#include "SlideInfo.h"

#include <QBuffer>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzzsupport::setUp(false);
    const QByteArray bytes(reinterpret_cast<const char*>(data), int(size));
    dztool::describeSlide(bytes);

    const dztool::ImageLibDirectory whole = dztool::parseImageLibDirectory(bytes, bytes.size());
    for (const dztool::ImageLibItem& item : whole.items)
        whole.find(dztool::entryName(item), Qt::CaseInsensitive);
    dztool::parseImageLibDirectory(bytes.left(bytes.size() / 2), bytes.size()); // the file's first bytes only
    QBuffer device;
    device.setData(bytes);
    if (device.open(QIODevice::ReadOnly))
        dztool::readImageLibDirectory(&device);

    const QString path = fuzzsupport::writeInput(data, size);
    QVector<dztool::SlideLibItem> items;
    dztool::listSlideLibrary(path, &items);
    dztool::notALibraryReason(path);
    dztool::slideFileProblem(path);
    QStringList names = fuzzsupport::namesFromInput(data, size, 2);
    names << QStringLiteral("DOOR");
    for (const QString& name : names) {
        dztool::slideLibEntryProblem(path, name);
        dztool::imageLibEntryProblem(path, name);
    }
    return 0;
}
