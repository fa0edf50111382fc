#ifndef DOZUVOZE_PYTHON_PYCOMMON_H
#define DOZUVOZE_PYTHON_PYCOMMON_H

// What the module's classes share: failures, and the arguments and results as
// Python gives and takes them (paths and names as bytes, sizes as ints).

#include <pybind11/pybind11.h>

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>
#include <string>

namespace dzpython {

namespace py = pybind11;

// A failure as it is raised: "<subject>: <reason>" (a subject may be empty).
struct Failure
{
    QString subject;
    QString reason;
    int systemError = 0; // the errno behind it, 0 when none: picks the OSError subclass
};

[[noreturn]] void raise(const QString& subject, const QString& reason, int systemError = 0);

std::string utf8(const QString& text);
QString fromUtf8(const std::string& text);
// Text for Python, lone surrogates of names kept (surrogatepass).
py::str pyText(const QString& text);
// A stored name's bytes as os.fsdecode shows them.
py::str storedNameText(const QByteArray& bytes);
// An entry name as Python gives it (bytes, or a str os.fsencode turns into them).
QString nameArgument(const py::handle& name);

// A picture's width or height: None, or an int of any size, told as given when
// it is no size at all.
struct PictureSide
{
    std::optional<qint64> value; // INT64_MIN or INT64_MAX stand for what is beyond
    QString text;
};
PictureSide pictureSide(const py::object& value, const char* what);

// A path as Python gives it (str, bytes or os.PathLike), and back.
QString pathArgument(const py::object& path);
py::object pathObject(const QString& path);
// The bytes of any object with the buffer protocol.
QByteArray bytesArgument(const py::buffer& data);
// Tells Python's warnings machinery each of a slide's warnings (SlideWarning);
// raises what a warnings filter turned into an error.
void warnSlide(const QStringList& warnings);

// The classes' bindings, in the order the module makes them.
void bindErrors(py::module_& module);
void bindImage(py::module_& module);
void bindSlide(py::module_& module);
void bindLibrary(py::module_& module);

} // namespace dzpython

#endif
