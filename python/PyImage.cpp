// dozuvoze.Image: the pixels of a drawn slide.

#include "PyImage.h"

namespace dzpython {

void bindImage(py::module_& module)
{
    py::class_<Image>(module, "Image", py::buffer_protocol(),
                      "A rendered slide: height x width x 4 bytes, red, green, blue, alpha, row by row.\n\n"
                      "numpy.asarray(image) is an (height, width, 4) uint8 array viewing the image's own\n"
                      "memory (nothing is copied); memoryview(image) works too.")
        .def_buffer(&Image::buffer)
        .def_property_readonly("width", &Image::width)
        .def_property_readonly("height", &Image::height)
        .def_property_readonly("shape", [](const Image& image) {
            return py::make_tuple(image.height(), image.width(), 4);
        }, "(height, width, 4)")
        .def("__repr__", [](const Image& image) {
            return "<dozuvoze.Image " + std::to_string(image.width()) + "x" + std::to_string(image.height()) + ">";
        });
}

} // namespace dzpython
