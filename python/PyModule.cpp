// The Python module dozuvoze: slides, slide libraries and image libraries.
//
// A thin client of the library's extension headers: every failure is a
// dozuvoze.Error with the library's reason; the GIL is released while slides are
// drawn or written and while files are read or changed.

#include "PyCommon.h"

#include "DzNameCodec.h"

PYBIND11_MODULE(_dozuvoze, module)
{
    namespace py = pybind11;
    module.doc() = "Slides, slide libraries and image libraries, drawn and read as the dozuvoze tool does.";
    // Names and paths are bytes, here as in Python's os module: the library reads
    // them byte for byte, as os.fsencode gives them.
    dz::installByteExactNameCodec();

    // The project's version, as CMake's project() gives it.
    module.attr("__version__") = DOZUVOZE_PYTHON_VERSION;
    dzpython::bindErrors(module);
    dzpython::bindImage(module);
    dzpython::bindSlide(module);
    dzpython::bindLibrary(module);

    for (const char* name : {"Record", "DataEnd", "Image", "Slide", "Entry", "Library"})
        module.attr(name).attr("__module__") = "dozuvoze";
}
