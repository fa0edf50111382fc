#include "SlideImagePlugin.h"

#include "SlideImageHandler.h"

namespace dzplugin {

QImageIOPlugin::Capabilities SlideImagePlugin::capabilities(QIODevice* device, const QByteArray& format) const
{
    const bool ours = format == "sld" || format == "slb";
    if (!ours && !format.isEmpty())
        return {};
    // Without a device Qt asks which formats can be read at all.
    if (!device)
        return ours ? Capabilities(CanRead) : Capabilities();
    // With one, the content decides: a file named .sld may be something else, and
    // a slide may have any name. Only the bytes there already count (Qt asks every
    // plugin about every image), except where the caller named our format on a
    // pipe that has sent nothing yet: reading then waits for it.
    if (!device->isOpen())
        return {};
    if (SlideImageHandler::detect(device) != SlideContent::None)
        return CanRead;
    if (ours && device->isSequential() && SlideImageHandler::bufferedBytes(device) == 0)
        return CanRead;
    return {};
}

QImageIOHandler* SlideImagePlugin::create(QIODevice* device, const QByteArray& format) const
{
    auto* handler = new SlideImageHandler;
    handler->setDevice(device);
    handler->setFormat(format);
    return handler;
}

} // namespace dzplugin
