#ifndef DOZUVOZE_PYTHON_PYSLIDE_H
#define DOZUVOZE_PYTHON_PYSLIDE_H

// dozuvoze.Slide: a slide read from a file, bytes or a library entry, never
// changed after it is made, so any number of threads may draw it at once.

#include "PyCommon.h"
#include "PyImage.h"

#include "DzDrawingChoice.h"
#include "DzSlideValue.h"
#include "DzVector.h"

#include <memory>

namespace dzpython {

// A slide the module holds; never changed after it is read.
class SlideData
{
public:
    dz::Slide slide;
    QString origin; // the file messages name, or empty for bytes
};

struct DataEnd;

class Slide
{
public:
    explicit Slide(std::shared_ptr<const SlideData> data) : m_data(std::move(data)) {}

    static Slide read(const py::object& path);
    static Slide fromBytes(const py::buffer& buffer);
    static Slide fromText(const py::object& text);
    static Slide fromSvg(const py::object& dataOrPath, const py::object& size);

    const SlideStruct& record() const { return m_data->slide.record(); }
    dz::SlideHeader header() const { return m_data->slide.header(); }
    const QString& origin() const { return m_data->origin; }

    py::bytes bytes() const;
    py::str text() const;
    py::list records() const;
    DataEnd dataEnd() const;
    std::vector<std::string> warnings() const;
    Image render(const py::object& width, const py::object& height, const std::string& background,
                 bool transparent, bool hostView, const std::optional<std::string>& aspect) const;
    std::pair<int, int> ownPictureSize(bool hostView, const std::optional<std::string>& aspect) const;
    py::bytes vector(dz::VectorFormat format, const py::object& width, const py::object& height,
                     const std::string& background, bool transparent, bool hostView,
                     const std::optional<std::string>& aspect) const;

private:
    QSize pictureSize(const PictureSide& width, const PictureSide& height, const dz::DrawingChoice& choice,
                      bool limitOwnSize) const;

    std::shared_ptr<const SlideData> m_data;
};

} // namespace dzpython

#endif
