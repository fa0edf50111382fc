#ifndef DOZUVOZE_PLUGIN_SLIDEIMAGEPLUGIN_H
#define DOZUVOZE_PLUGIN_SLIDEIMAGEPLUGIN_H

// The Qt image format plugin: formats "sld" and "slb" (see SlideImageHandler.h),
// read only. Keys and MIME types are in dozuvoze.json.

#include <QImageIOPlugin>

namespace dzplugin {

class SlideImagePlugin : public QImageIOPlugin
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID "org.qt-project.Qt.QImageIOHandlerFactoryInterface" FILE "dozuvoze.json")

public:
    Capabilities capabilities(QIODevice* device, const QByteArray& format) const override;
    QImageIOHandler* create(QIODevice* device, const QByteArray& format = QByteArray()) const override;
};

} // namespace dzplugin

#endif
