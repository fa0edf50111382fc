// Arguments and results as Python gives and takes them.

#include "PyCommon.h"

#include "DzNameCodec.h"

#include <QFile>

#include <climits>
#include <limits>

namespace dzpython {

std::string utf8(const QString& text)
{
    return text.toStdString();
}

QString fromUtf8(const std::string& text)
{
    return QString::fromStdString(text);
}

// Text for Python. Under the byte-exact codec a name's bytes that are not UTF-8
// are lone surrogates U+DC80..U+DCFF, which Python's surrogateescape reads as
// those bytes again; surrogatepass keeps them, where UTF-8 would make them '?'.
py::str pyText(const QString& text)
{
    int byteOrder = -1; // little-endian, as QChar arrays are on every platform Qt 5 runs on
    PyObject* decoded = PyUnicode_DecodeUTF16(reinterpret_cast<const char*>(text.utf16()),
                                              Py_ssize_t(text.size()) * 2, "surrogatepass", &byteOrder);
    if (!decoded)
        throw py::error_already_set();
    return py::reinterpret_steal<py::str>(decoded);
}

// A stored name's bytes as Python shows names: os.fsdecode's str, which
// os.fsencode gives back byte for byte (surrogateescape).
py::str storedNameText(const QByteArray& bytes)
{
    PyObject* decoded = PyUnicode_DecodeFSDefaultAndSize(bytes.constData(), Py_ssize_t(bytes.size()));
    if (!decoded)
        throw py::error_already_set();
    return py::reinterpret_steal<py::str>(decoded);
}

// An entry name as Python gives it: bytes as they are stored, or a str turned
// into those bytes as os.fsencode does; then read as the library reads stored names.
QString nameArgument(const py::handle& name)
{
    py::bytes bytes;
    if (PyBytes_Check(name.ptr())) {
        bytes = py::reinterpret_borrow<py::bytes>(name);
    } else if (PyUnicode_Check(name.ptr())) {
        PyObject* encoded = PyUnicode_EncodeFSDefault(name.ptr());
        if (!encoded)
            throw py::error_already_set();
        bytes = py::reinterpret_steal<py::bytes>(encoded);
    } else {
        throw py::type_error("an entry name must be str or bytes");
    }
    char* data = nullptr;
    Py_ssize_t size = 0;
    PyBytes_AsStringAndSize(bytes.ptr(), &data, &size);
    if (size > std::numeric_limits<int>::max())
        raise(QString(), QStringLiteral("the entry name is too long"));
    return dz::nameFromBytes(QByteArray(data, int(size)));
}

PictureSide pictureSide(const py::object& value, const char* what)
{
    PictureSide side;
    if (value.is_none())
        return side;
    if (!PyLong_Check(value.ptr()))
        throw py::type_error(std::string(what) + " must be an int or None");
    int overflow = 0;
    const long long number = PyLong_AsLongLongAndOverflow(value.ptr(), &overflow);
    side.value = overflow > 0 ? LLONG_MAX : overflow < 0 ? LLONG_MIN : number;
    side.text = fromUtf8(py::str(value).cast<std::string>());
    return side;
}

// A path as Python gives it (str, bytes or os.PathLike), in the file system's encoding.
QString pathArgument(const py::object& path)
{
    const py::bytes encoded = py::module_::import("os").attr("fsencode")(path);
    const std::string bytes = encoded;
    return QFile::decodeName(QByteArray(bytes.data(), int(bytes.size())));
}

py::object pathObject(const QString& path)
{
    const QByteArray encoded = QFile::encodeName(path);
    return py::module_::import("os").attr("fsdecode")(py::bytes(encoded.constData(), size_t(encoded.size())));
}

// The bytes of any object with the buffer protocol (bytes, bytearray, memoryview, numpy).
QByteArray bytesArgument(const py::buffer& data)
{
    const py::buffer_info info = data.request();
    if (!PyBuffer_IsContiguous(info.view(), 'C'))
        raise(QString(), QStringLiteral("the data must be contiguous bytes"));
    const qint64 size = qint64(info.size) * info.itemsize;
    if (size > std::numeric_limits<int>::max())
        raise(QString(), QStringLiteral("the data are too large (%1 bytes)").arg(size));
    return QByteArray(static_cast<const char*>(info.ptr), int(size));
}

} // namespace dzpython
