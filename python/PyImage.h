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
    explicit Image(QImage image) : m_image(std::move(image)) {}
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

private:
    QImage m_image;
};
} // namespace dzpython

#endif
