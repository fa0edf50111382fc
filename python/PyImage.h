#ifndef DOZUVOZE_PYTHON_PYIMAGE_H
#define DOZUVOZE_PYTHON_PYIMAGE_H

#include "PyCommon.h"

#include <QImage>

namespace dzpython {

// Pixels of a rendered slide, rows of RGBA bytes, exposed through the buffer
// protocol: numpy.asarray(image) is a view of this memory, not a copy.
class Image
{
public:
    Image(QImage image, bool opaque) : m_image(std::move(image)), m_opaque(opaque) {}
    int width() const { return m_image.width(); }
    int height() const { return m_image.height(); }
    py::buffer_info buffer()
    {
        // bits() does not detach: the image's data are shared with nothing else.
        return py::buffer_info(m_image.bits(), 1, py::format_descriptor<uint8_t>::format(), 3,
                               {py::ssize_t(m_image.height()), py::ssize_t(m_image.width()), py::ssize_t(4)},
                               {py::ssize_t(m_image.bytesPerLine()), py::ssize_t(4), py::ssize_t(1)});
    }
    const QImage& image() const { return m_image; }
    // Drawn without transparency: written, as the tool writes it, from an RGB picture.
    bool opaque() const { return m_opaque; }

private:
    QImage m_image;
    bool m_opaque = true;
};
} // namespace dzpython

#endif
