// dozuvoze.Image: the pixels of a drawn slide, and those pixels as an image file.

#include "PyImage.h"

#include "DzPictureFile.h"

#include <QBuffer>
#include <QImageWriter>

namespace dzpython {
namespace {

// The image file of the picture in format (a name QImageWriter knows: png, bmp,
// jpeg...), written as the tool writes it: PNG with a palette of its colours.
py::bytes encoded(const Image& image, const std::string& format)
{
    QByteArray name = QByteArray::fromStdString(format).toLower();
    if (!QImageWriter::supportedImageFormats().contains(name))
        raise(QString(), QStringLiteral("format %1: not a picture format Qt writes here; give one of %2")
                             .arg(fromUtf8(format), QString::fromLatin1(QImageWriter::supportedImageFormats().join(", "))));
    QByteArray written;
    QString problem;
    {
        py::gil_scoped_release released;
        // The tool's pictures are RGB32, or ARGB32 when drawn transparent.
        const QImage picture = image.image().convertToFormat(image.opaque() ? QImage::Format_RGB32
                                                                           : QImage::Format_ARGB32);
        QBuffer buffer(&written);
        buffer.open(QIODevice::WriteOnly);
        if (!dz::writePicture(picture, &buffer, name, dz::kDefaultPngLevel, &problem))
            written.clear();
    }
    if (written.isEmpty())
        raise(QString(), QStringLiteral("the picture cannot be written as %1: %2").arg(fromUtf8(format), problem));
    return py::bytes(written.constData(), size_t(written.size()));
}

} // namespace

void bindImage(py::module_& module)
{
    py::class_<Image>(module, "Image", py::buffer_protocol(),
                      "A rendered slide: height x width x 4 bytes, red, green, blue, alpha, row by row.\n\n"
                      "numpy.asarray(image) is an (height, width, 4) uint8 array viewing the image's own\n"
                      "memory (nothing is copied); memoryview(image) works too.")
        .def_buffer(&Image::buffer)
        .def_property_readonly("width", &Image::width, "The width in pixels.")
        .def_property_readonly("height", &Image::height, "The height in pixels.")
        .def_property_readonly("shape", [](const Image& image) {
            return py::make_tuple(image.height(), image.width(), 4);
        }, "(height, width, 4)")
        .def("encode", &encoded, py::arg("format") = "png",
             "The picture as the bytes of an image file in format (\"png\", or any other Qt writes:\n"
             "\"bmp\", \"jpeg\", \"ppm\"...), as dozuvoze render writes it: a PNG with a palette of\n"
             "exactly its colours, every pixel as drawn.")
        .def("__repr__", [](const Image& image) {
            return "<dozuvoze.Image " + std::to_string(image.width()) + "x" + std::to_string(image.height()) + ">";
        });
}

} // namespace dzpython
