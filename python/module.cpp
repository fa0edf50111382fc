// The Python module dozuvoze: slides, slide libraries and image libraries.
//
// A thin client of the library's extension headers (DzSlide.h, DzDrawing.h,
// DzVector.h, DzLibraries.h, DzLibraryChange.h, DzSlideLibraryWriter.h) and of the
// tool's core, whose drawing choice, reason texts and change checks it uses, so
// that Python gets the pixels, bytes and reasons of the dozuvoze tool.
//
// Every failure is a dozuvoze.Error; the GIL is released while slides are drawn
// or written and while files are read or changed. A slide is never changed after
// it is made, so any number of threads may draw it at once.

#include <pybind11/eval.h>
#include <pybind11/pybind11.h>
#include <pybind11/stl.h>

#include "CDoZuvoze.h"
#include "DrawingChoice.h"
#include "DzDrawing.h"
#include "DzLibraries.h"
#include "DzNameCodec.h"
#include "DzSlide.h"
#include "DzVector.h"
#include "ImageLibrary.h"
#include "KtKernel.h"
#include "LibraryEdit.h"
#include "LibraryInspect.h"
#include "DzReading.h"
#include "OdRuntime.h"
#include "PictureEntries.h"
#include "RgbaPixels.h"
#include "RenderSource.h"
#include "SlideLibCreation.h"
#include "SlideLibrary.h"
#include "SlideRecord.h"
#include "ToolInput.h"
#include "ToolOptionValues.h"
#include "ToolReporting.h"
#include "VectorOutput.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <cstring>
#include <climits>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace py = pybind11;

namespace {

// ---- errors ----------------------------------------------------------------------

// A failure as the tool reports it: "<subject>: <reason>" (a subject may be empty).
struct Failure
{
    // The file or entry at fault, handed to Python as the error's filename; when it is empty,
    // filename is None and the message is the reason alone.
    QString subject;
    // Still in the tool's source wording, with forms like "5 byte(s)"; the exception translator
    // turns those into plain English before Python sees them.
    QString reason;
};

// A plain pointer holding one reference that is not given back, so no destructor touches Python
// while the process shuts down. It is set during module initialisation, before the exception
// translator that reads it is registered.
PyObject* g_errorType = nullptr;

// The tool speaks through its translation, whose English plural forms say "5 bytes"
// where the source text says "%n byte(s)". Without an application object no
// translation is looked up, so the module applies those forms itself.
QString englishPlurals(QString text)
{
    // Matches a number, one space, a word and "(s)" or "(ies)". So "5 byte(s)" becomes "5 bytes",
    // "3 entry(ies)" drops the y and becomes "3 entries", and "1 entry(ies)" becomes "1 entry". A
    // count of 0 takes the plural. A bracketed ending with no number before it stays as it is.
    static const QRegularExpression counted(QStringLiteral("\\b(\\d+) (\\w+)\\((s|ies)\\)"));
    QRegularExpressionMatch match;
    int from = 0;
    while ((match = counted.match(text, from)).hasMatch()) {
        const bool one = match.captured(1) == QLatin1String("1");
        QString word = match.captured(2);
        if (!one)
            word = match.captured(3) == QLatin1String("ies") ? word.left(word.size() - 1) + QStringLiteral("ies")
                                                             : word + QStringLiteral("s");
        const QString replacement = match.captured(1) + QLatin1Char(' ') + word;
        text.replace(match.capturedStart(), match.capturedLength(), replacement);
        // The search goes on after the replacement, counted by its new length, because the text
        // has just changed size. Offsets from the old match would no longer fit what follows.
        from = match.capturedStart() + replacement.size();
    }
    return text;
}

// Throws a C++ object made of QStrings alone, so it may be called with the GIL released. Unwinding
// runs the destructor of gil_scoped_release, which takes the GIL back before the exception
// translator builds the Python error. Throwing a Python exception type from such a block would
// touch Python objects without the GIL.
[[noreturn]] void raise(const QString& subject, const QString& reason)
{
    throw Failure{subject, reason};
}

// Meant for texts such as type words and warnings. Names and paths go through pyText,
// storedNameText or pathObject instead, because a lone surrogate standing for a raw byte does not
// survive the conversion to UTF-8.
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
    // Giving the order explicitly also keeps a leading U+FEFF in the text; with order 0 Python
    // would take it for a byte order mark and drop it.
    int byteOrder = -1; // little-endian, as QChar arrays are on every platform Qt 5 runs on
    // The length is in bytes, two for each UTF-16 unit, so a text of 5 units is passed as 10. The
    // call returns a new reference, which reinterpret_steal takes over below without counting it
    // again.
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
    // Decodes with the file system encoding and its error handler, so a byte that does not decode
    // becomes a surrogate and does not raise. The size is passed, so a zero byte within the name
    // does not end it early.
    PyObject* decoded = PyUnicode_DecodeFSDefaultAndSize(bytes.constData(), Py_ssize_t(bytes.size()));
    if (!decoded)
        throw py::error_already_set();
    return py::reinterpret_steal<py::str>(decoded);
}

// An entry name as Python gives it: bytes as they are stored, or a str turned
// into those bytes as os.fsencode does; then read as the library reads stored names.
QString nameArgument(const py::handle& name)
{
    // Holds the reference that keeps the bytes alive while data points into them below. The
    // borrowed case adds a reference to the caller's object, and the encoded case takes over the
    // new one.
    py::bytes bytes;
    if (PyBytes_Check(name.ptr())) {
        bytes = py::reinterpret_borrow<py::bytes>(name);
    } else if (PyUnicode_Check(name.ptr())) {
        // A str from names() goes back to its stored bytes here: surrogates made by storedNameText
        // are encoded as the single bytes they came from. A str that cannot be encoded raises
        // Python's own error, not a Failure.
        PyObject* encoded = PyUnicode_EncodeFSDefault(name.ptr());
        if (!encoded)
            throw py::error_already_set();
        bytes = py::reinterpret_steal<py::bytes>(encoded);
    } else {
        throw py::type_error("an entry name must be str or bytes");
    }
    char* data = nullptr;
    Py_ssize_t size = 0;
    // Asking for the size as well lets zero bytes within the name through; without it Python would
    // refuse them. The size check below comes before the cast to int that QByteArray needs.
    PyBytes_AsStringAndSize(bytes.ptr(), &data, &size);
    if (size > std::numeric_limits<int>::max())
        raise(QString(), QStringLiteral("the entry name is too long"));
    return dz::nameFromBytes(QByteArray(data, int(size)));
}

// A picture's width or height: None, or an int of any size, told as given when
// it is no size at all.
struct PictureSide
{
    // Empty when Python gave None, which pictureSize reads as a side not asked for.
    std::optional<qint64> value; // INT64_MIN or INT64_MAX stand for what is beyond
    // The digits as Python prints them, used in the refusal, so that 10**30 is told in full though
    // value holds only the clamped limit.
    QString text;
};

// Touches Python objects, so it has to run before the GIL is released; the PictureSide it returns
// holds none and can be used afterwards. It judges only the type and leaves the range to
// pictureSize.
PictureSide pictureSide(const py::object& value, const char* what)
{
    PictureSide side;
    if (value.is_none())
        return side;
    if (!PyLong_Check(value.ptr()))
        throw py::type_error(std::string(what) + " must be an int or None");
    int overflow = 0;
    // On overflow the call sets the flag to 1 or -1 and raises nothing, and the next line picks
    // the matching limit. So 10**30 gives LLONG_MAX, -10**30 gives LLONG_MIN and 640 stays 640;
    // both limits lie outside the int range and are refused later by pictureSize.
    const long long number = PyLong_AsLongLongAndOverflow(value.ptr(), &overflow);
    side.value = overflow > 0 ? LLONG_MAX : overflow < 0 ? LLONG_MIN : number;
    side.text = fromUtf8(py::str(value).cast<std::string>());
    return side;
}

// A path as Python gives it (str, bytes or os.PathLike), in the file system's encoding.
QString pathArgument(const py::object& path)
{
    // os.fsencode does the type check: it takes str, bytes and os.PathLike and raises TypeError
    // for anything else, which reaches the caller as it is. The GIL must be held.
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
    // The copy below reads one straight run of memory, so a view with steps or gaps, such as
    // memoryview(b)[::2], is refused here.
    if (!PyBuffer_IsContiguous(info.view(), 'C'))
        raise(QString(), QStringLiteral("the data must be contiguous bytes"));
    // The size counts elements, not bytes: a numpy array of 10 uint16 values gives 10 * 2 = 20
    // bytes. The product is made in 64 bits and checked before it is narrowed to the int a
    // QByteArray takes.
    const qint64 size = qint64(info.size) * info.itemsize;
    if (size > std::numeric_limits<int>::max())
        raise(QString(), QStringLiteral("the data are too large (%1 bytes)").arg(size));
    // This copies the data, so the caller may change or free the buffer afterwards, and the copy
    // can be used with the GIL released.
    return QByteArray(static_cast<const char*>(info.ptr), int(size));
}

// ---- slides ----------------------------------------------------------------------

// A slide record owned by the module; never changed after it is read.
class SlideData
{
public:
    // Filled while the object is still a shared_ptr to non-const in the function that makes it.
    // Once it is handed to a Slide it is reached only through a pointer to const.
    dztool::SlideRecord record;
    QString origin; // the file messages name, or empty for bytes
};

// One type for the four sorts of record; kind tells which of the optional fields are filled. Lines
// set start and end, a fill sets points, a colour sets number and a skipped word sets word. An
// empty optional is None in Python.
struct Record
{
    std::string kind;
    int32_t offset = 0;
    std::optional<std::pair<int32_t, int32_t>> start;
    std::optional<std::pair<int32_t, int32_t>> end;
    std::vector<std::pair<int32_t, int32_t>> points;
    std::optional<int> number;
    std::optional<int> word;

    // Prints only the fields that are set, for example Record(kind='colour', offset=12, number=7).
    // Points are tied to the kind and not to being non-empty, so a fill shows its list in any case
    // and other records do not show one.
    std::string repr() const
    {
        std::string text = "Record(kind='" + kind + "', offset=" + std::to_string(offset);
        auto point = [](const std::pair<int32_t, int32_t>& p) {
            return "(" + std::to_string(p.first) + ", " + std::to_string(p.second) + ")";
        };
        if (start)
            text += ", start=" + point(*start);
        if (end)
            text += ", end=" + point(*end);
        if (kind == "fill") {
            text += ", points=[";
            for (size_t i = 0; i < points.size(); ++i)
                text += (i ? ", " : "") + point(points[i]);
            text += "]";
        }
        if (number)
            text += ", number=" + std::to_string(*number);
        if (word)
            text += ", word=" + std::to_string(*word);
        return text + ")";
    }
};

// The end of the data in a form Python can read: dz::SlideDataEnd with its enum turned into a word
// and its drawable() verdict stored as a plain field.
struct DataEnd
{
    std::string how;
    int32_t offset = 0;
    int32_t bytesAfterEnd = 0;
    bool lastRecordCut = false;
    bool strayTrailingByte = false;
    bool unfinishedFill = false;
    bool drawable = false;
};

DataEnd dataEndOf(const dz::SlideDataEnd& end)
{
    DataEnd result;
    // The switch has no default, so how stays empty for a value not listed here. A new way to end
    // needs its word here and in the docstring of DataEnd.how.
    switch (end.how) {
    case dz::SlideDataEnd::How::EndRecord: result.how = "end_record"; break;
    case dz::SlideDataEnd::How::EndOfData: result.how = "end_of_data"; break;
    case dz::SlideDataEnd::How::CutShort: result.how = "cut_short"; break;
    case dz::SlideDataEnd::How::NotWalked: result.how = "not_walked"; break;
    }
    result.offset = end.offset;
    result.bytesAfterEnd = end.bytesAfterEnd;
    result.lastRecordCut = end.lastRecordCut;
    result.strayTrailingByte = end.strayTrailingByte;
    result.unfinishedFill = end.unfinishedFill;
    result.drawable = end.drawable();
    return result;
}

// Gathers what dz::walkSlideRecords reports through its callbacks, in the order they come. It
// builds plain C++ records and no Python objects; Slide::records converts them after the walk.
struct RecordCollector : dz::SlideRecordVisitor
{
    std::vector<Record> records;
    dz::SlideDataEnd dataEnd;

    // The points are stored as the visitor is given them, start and end both, so a Record can be
    // read without the one before it whatever the kind of line.
    void line(dz::SlideLineKind kind, int32_t offset, dz::SlidePoint from, dz::SlidePoint to) override
    {
        Record record;
        switch (kind) {
        case dz::SlideLineKind::Vector: record.kind = "vector"; break;
        case dz::SlideLineKind::OffsetVector: record.kind = "offset_vector"; break;
        case dz::SlideLineKind::CommonEndpoint: record.kind = "common_endpoint"; break;
        }
        record.offset = offset;
        record.start = std::make_pair(from.x, from.y);
        record.end = std::make_pair(to.x, to.y);
        records.push_back(std::move(record));
    }
    // The vertices are copied into the record, because the pointer belongs to the caller of this
    // callback and is not kept beyond it.
    void fillPolygon(int32_t offset, const dz::SlidePoint* vertices, int count) override
    {
        Record record;
        record.kind = "fill";
        record.offset = offset;
        for (int i = 0; i < count; ++i)
            record.points.emplace_back(vertices[i].x, vertices[i].y);
        records.push_back(std::move(record));
    }
    void colour(int32_t offset, int number) override
    {
        Record record;
        record.kind = "colour";
        record.offset = offset;
        record.number = number;
        records.push_back(std::move(record));
    }
    void skipped(int32_t offset, uint16_t word) override
    {
        Record record;
        record.kind = "skipped";
        record.offset = offset;
        record.word = word;
        records.push_back(std::move(record));
    }
    void end(const dz::SlideDataEnd& end) override { dataEnd = end; }
};

// Pixels of a rendered slide, rows of RGBA bytes, exposed through the buffer
// protocol: numpy.asarray(image) is a view of this memory, not a copy.
class Image
{
public:
    // The QImage is moved in, not copied. QImage shares its pixels between copies, and a second
    // holder would make the next call of bits() copy them, so that buffers handed out earlier and
    // later would show different memory.
    explicit Image(QImage image) : m_image(std::move(image)) {}
    int width() const { return m_image.width(); }
    int height() const { return m_image.height(); }
    // Describes three dimensions: rows, pixels, channels. For a picture 640 wide and 480 high the
    // shape is (480, 640, 4) and, at 4 bytes a pixel, the strides are (2560, 4, 1). The row stride
    // is taken from the image and not worked out from the width.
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

// The drawing choice the tool's options make, from render's keyword arguments.
dztool::DrawingChoice drawingChoice(const std::string& background, bool transparent, bool hostView,
                                    const std::optional<std::string>& aspect)
{
    dztool::DrawingChoice choice;
    choice.hostView = hostView;
    // As the tool's --aspect: the header's aspect (true shape) or square units; the
    // host's view is square and takes no aspect.
    if (aspect) {
        // Judged before the value of aspect, so with host_view even "true", which is the default
        // in other cases, is refused.
        if (hostView)
            raise(QString(), QStringLiteral("host_view draws slide units square, as the host application does; "
                                            "it takes no aspect"));
        // "true" changes nothing in choice, because it names the default. The comparison is exact,
        // so "Square" is refused, while "transparent" as a background is matched in any letter
        // case.
        if (*aspect == "square")
            choice.aspect = dz::SlideAspect::Square;
        else if (*aspect != "true")
            raise(QString(), QStringLiteral("aspect %1: give \"true\" (the header's aspect) or \"square\"")
                                 .arg(fromUtf8(*aspect)));
    }
    const QString colour = fromUtf8(background);
    // As the tool's --background transparent: transparent, colours kept visible as on white.
    if (colour.compare(QLatin1String("transparent"), Qt::CaseInsensitive) == 0) {
        // Sets the flag and leaves choice.background at its default, so background="transparent"
        // ends up the same as transparent=True without a background. It also falls under the
        // host_view check below, which is why that check comes after this one.
        transparent = true;
    } else if (!dztool::parseColour(colour, &choice.background) || choice.background.alpha() != 255) {
        // Reached when the text does not parse and also when it parses to a colour that is not
        // fully opaque. A half transparent background is thus refused; transparency is asked for
        // only through the flag or the word.
        raise(QString(), QStringLiteral("background %1: not a colour; give a name such as white, #rrggbb, or "
                                        "\"transparent\"")
                             .arg(colour));
    }
    if (transparent && hostView)
        raise(QString(), QStringLiteral("host_view draws over a background and samples it, as the host application "
                                        "does; it cannot be transparent"));
    choice.transparent = transparent;
    return choice;
}

// The Python Slide and its drawing methods. It holds one shared pointer to data that are const
// from here on, so copies are cheap and share the record, and methods can read it with the GIL
// released and no lock. Slides come from read, fromBytes or Library::slide.
class Slide
{
public:
    explicit Slide(std::shared_ptr<const SlideData> data) : m_data(std::move(data)) {}

    static Slide read(const py::object& path)
    {
        // Converted before the GIL is released, because it calls into Python's os module.
        const QString file = pathArgument(path);
        auto data = std::make_shared<SlideData>();
        data->origin = file;
        {
            // Reading may take long and touches no Python object, so other Python threads run
            // meanwhile. The block ends before the Slide is returned, and a failure inside it
            // takes the GIL back while it unwinds.
            py::gil_scoped_release released;
            // As CDoZuvoze::OpenSlideFile reads it: level 2 only.
            const dz::ReadStatus read = dz::loadSlideFile(file, data->record.get(), dz::SlideFormats::Level2Only);
            if (!read.ok())
                raise(file, read.reason);
        }
        return Slide(std::move(data));
    }

    static Slide fromBytes(const py::buffer& buffer)
    {
        const QByteArray bytes = bytesArgument(buffer);
        return Slide(fromSlideBytes(bytes, QString()));
    }

    // A slide record of the bytes of a slide file, as OpenSlideFileHandle reads a file:
    // the 31 header bytes, then all the rest as vector data.
    static std::shared_ptr<SlideData> fromSlideBytes(const QByteArray& bytes, const QString& origin)
    {
        // left() gives fewer bytes when the input is shorter than a header, so the check sees the
        // true length. The lines below count on a whole header: the memcpy reads kSlideHeaderSize
        // bytes, and the data length is what remains after them.
        const QString problem = dz::slideHeaderReason(bytes.left(kSlideHeaderSize));
        if (!problem.isEmpty())
            raise(origin, problem);
        auto data = std::make_shared<SlideData>();
        data->origin = origin;
        SlideStruct* slide = data->record.get();
        std::memcpy(slide->header, bytes.constData(), kSlideHeaderSize);
        const int32_t dataLength = int32_t(bytes.size() - kSlideHeaderSize);
        // A file that is only a header leaves a data length of 0. The allocator may then return
        // null without that being a failure, and the copy below is skipped.
        slide->data = static_cast<unsigned char*>(odrxAlloc(size_t(dataLength)));
        if (!slide->data && dataLength > 0)
            raise(origin, QStringLiteral("cannot allocate %1 bytes for the slide").arg(dataLength));
        if (dataLength > 0)
            std::memcpy(slide->data, bytes.constData() + kSlideHeaderSize, size_t(dataLength));
        // Set last, once the data are in place, so the record does not claim bytes it does not
        // hold if the allocation fails.
        slide->dataSize = dataLength;
        return data;
    }

    const SlideStruct& record() const { return m_data->record.record(); }
    // Decoded anew at each call from the record's bytes; the header properties of the Python class
    // all come through here.
    dz::SlideHeader header() const { return dz::decodeSlideHeader(record()); }
    const QString& origin() const { return m_data->origin; }

    // Builds the file's bytes from the record and copies them into a Python object, so what the
    // caller gets does not depend on the Slide living on.
    py::bytes bytes() const
    {
        const QByteArray all = m_data->record.bytes();
        return py::bytes(all.constData(), size_t(all.size()));
    }

    // Walks the data at each call and returns a new list, so a caller may change the list without
    // touching the slide. The GIL stays held; the records are first collected whole and then moved
    // into Python objects one by one.
    py::list records() const
    {
        RecordCollector collector;
        dz::walkSlideRecords(record(), collector);
        py::list list;
        for (Record& record : collector.records)
            list.append(py::cast(std::move(record)));
        return list;
    }

    // Does the same full walk as records() and keeps only the end. The result is not cached, so
    // code that reads several fields should take the DataEnd once.
    DataEnd dataEnd() const
    {
        RecordCollector collector;
        dz::walkSlideRecords(record(), collector);
        return dataEndOf(collector.dataEnd);
    }

    // The texts come from the same examination whose refusal vector() checks before it writes.
    // They are no failures and so do not pass the exception translator, which is why the plural
    // forms are applied here.
    std::vector<std::string> warnings() const
    {
        std::vector<std::string> texts;
        for (const QString& warning : dztool::examineSlide(m_data->record).warnings)
            texts.push_back(utf8(englishPlurals(warning)));
        return texts;
    }

    Image render(const py::object& width, const py::object& height, const std::string& background,
                 bool transparent, bool hostView, const std::optional<std::string>& aspect) const
    {
        // This line and the next read the arguments and must stay before the GIL is released,
        // since pictureSide looks at Python objects. They also refuse bad arguments before any
        // drawing starts.
        const dztool::DrawingChoice choice = drawingChoice(background, transparent, hostView, aspect);
        const PictureSide w = pictureSide(width, "width"), h = pictureSide(height, "height");
        QImage image;
        {
            py::gil_scoped_release released;
            // The true means that a slide whose own size is beyond the picture limits is refused,
            // because pixels have to be allocated for it. vector() passes false here.
            const QSize size = pictureSize(w, h, choice, true);
            const QString problem = dztool::drawSlideInto(m_data->record, size, choice, &image);
            if (!problem.isEmpty())
                raise(origin(), problem);
            // Qt's 32-bit formats hold blue first in memory; the buffer gives red first.
            dzpython::toRgba(image);
        }
        return Image(std::move(image));
    }

    py::bytes vector(dz::VectorFormat format, const py::object& width, const py::object& height,
                     const std::string& background, bool transparent, bool hostView,
                     const std::optional<std::string>& aspect) const
    {
        // Takes the same arguments as render and reads them the same way, so a wrong colour or
        // aspect gives the same reason for a picture and for a vector file.
        const dztool::DrawingChoice choice = drawingChoice(background, transparent, hostView, aspect);
        const PictureSide w = pictureSide(width, "width"), h = pictureSide(height, "height");
        QByteArray written;
        {
            py::gil_scoped_release released;
            // Asked first so that a slide that cannot be drawn gives its plain reason, not one
            // wrapped in "the slide cannot be written as ...".
            const QString refusal = dztool::examineSlide(m_data->record).refusal;
            if (!refusal.isEmpty())
                raise(origin(), refusal);
            // False lets a slide's own size pass the limits set for pixel pictures, as no pixels
            // are allocated for it here. A width and height the caller gives are held to the
            // limits all the same.
            const QSize page = pictureSize(w, h, choice, false);
            // Writes into the byte array declared outside this block. The status declared next is
            // also called written and hides that array until the block ends, so the return below
            // means the bytes again. Keep the QBuffer line above the status.
            QBuffer buffer(&written);
            buffer.open(QIODevice::WriteOnly);
            const dz::VectorWriteStatus written = dz::writeSlideVector(
                format, record(), page, dztool::vectorDrawOptions(page, choice), buffer);
            if (!written.ok())
                raise(origin(), QStringLiteral("the slide cannot be written as %1: %2")
                                    .arg(dz::vectorFormatSuffix(format).toUpper(), written.reason));
        }
        return py::bytes(written.constData(), size_t(written.size()));
    }

private:
    // The size asked for, or the slide's own: one pixel more than its high X and Y dot.
    QSize pictureSize(const PictureSide& width, const PictureSide& height, const dztool::DrawingChoice& choice,
                      bool limitOwnSize) const
    {
        // One side alone is refused and not completed from the slide's proportions; width=640
        // without a height raises this.
        if (width.value.has_value() != height.value.has_value())
            raise(QString(), QStringLiteral("give both width and height, or neither"));
        if (width.value) {
            // Both sides are checked against the int range before the casts, because a narrowed
            // value could look like a fitting size: 4294967297 cast to a 32-bit int would
            // typically give 1. Out of range sides leave an invalid QSize and go to the same
            // refusal.
            const auto inIntRange = [](qint64 side) { return side >= INT_MIN && side <= INT_MAX; };
            const bool fits = inIntRange(*width.value) && inIntRange(*height.value);
            const QSize size = fits ? QSize(int(*width.value), int(*height.value)) : QSize();
            if (!fits || !dztool::sizeFits(size))
                raise(QString(), QStringLiteral("%1x%2: not a picture size; give a width and height each 1 to %3, "
                                                "at most %4 pixels in all")
                                     .arg(width.text, height.text)
                                     .arg(dztool::kMaxImageSide)
                                     .arg(dztool::kMaxImagePixels));
            return size;
        }
        QSize size;
        const QString problem = dztool::ownSlideSize(m_data->record, choice, &size);
        // ownSlideSize can give a reason and still fill in a size. With limitOwnSize any reason is
        // raised; without it the size is used despite the reason, as long as it is not empty. A
        // reason with an empty size is raised in both cases.
        if (!problem.isEmpty() && (limitOwnSize || size.isEmpty()))
            raise(origin(), problem);
        return size;
    }

    // Pointing to const is what keeps the record unchanged after it is made, and so lets several
    // threads draw from it without a lock.
    std::shared_ptr<const SlideData> m_data;
};

// ---- libraries -------------------------------------------------------------------

struct Entry
{
    // The Python objects in this struct mean that an Entry may be made, copied and destroyed only
    // while the GIL is held. Library::entries therefore fills them after its reading block has
    // ended.
    py::str name;
    py::bytes storedName;
    std::string type;
    int typeCode = 0;
    int index = 0;
    qint64 offset = 0;
    qint64 size = 0;
    // Empty for a sound entry, otherwise the reason with its plurals already written out.
    std::string damage;
};

// Checks the word and gives both forms the tool's add takes: the code through the pointer and the
// word as the result. The match is exact, so "Bitmap" is refused, and code is not written on a
// refusal.
QString typeWord(const std::string& type, unsigned short* code)
{
    const QString word = fromUtf8(type);
    if (word == QLatin1String("bitmap"))
        *code = kImageTypeBitmap;
    else if (word == QLatin1String("metafile"))
        *code = kImageTypeMetafile;
    else if (word == QLatin1String("slide"))
        *code = kImageTypeSlide;
    else
        raise(QString(), QStringLiteral("type %1: give \"bitmap\", \"metafile\" or \"slide\"").arg(word));
    return word;
}

// An entry's data handed to the tool's add: a path as it is, bytes through a file of
// our own, which messages name "<data>".
struct SourceFile
{
    // The file the tool's add reads: the caller's own, or the one made in directory.
    QString path;
    // What messages say in place of temporary. It stays empty for data given as a path.
    QString shown;
    // Empty for a path; otherwise equal to path. change() uses it to tell whether a message has to
    // be reworded.
    QString temporary;
    // Removes the temporary directory with its file when the struct goes, so the struct must
    // outlive the change that reads path. Being a unique_ptr, it lets the struct be moved into a
    // vector but not copied.
    std::unique_ptr<QTemporaryDir> directory;
};

// Tells a path from contents by type: a str or an object with __fspath__ is a path, while bytes
// are contents and never a file name, unlike in pathArgument.
SourceFile sourceFile(const py::object& data, const QString& fileName)
{
    SourceFile source;
    if (py::isinstance<py::str>(data) || py::hasattr(data, "__fspath__")) {
        source.path = pathArgument(data);
        return source;
    }
    if (!PyObject_CheckBuffer(data.ptr()))
        throw py::type_error("data must be bytes-like, or a path");
    // Copied while the GIL is held; the release on the next line then lets the file be written
    // without holding up other threads.
    const QByteArray bytes = bytesArgument(py::reinterpret_borrow<py::buffer>(data));
    py::gil_scoped_release released;
    source.directory = std::make_unique<QTemporaryDir>();
    if (!source.directory->isValid())
        raise(QString(), QStringLiteral("cannot make a temporary directory for the data: %1")
                             .arg(source.directory->errorString()));
    source.path = source.directory->filePath(fileName);
    QFile file(source.path);
    // A write that stores fewer bytes than asked counts as a failure, and the flush brings out
    // errors of data still held in Qt's buffer, such as a full disk, before the tool reads the
    // file.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.flush())
        raise(QString(), QStringLiteral("cannot store the data in a temporary file: %1").arg(file.errorString()));
    source.temporary = source.path;
    source.shown = QStringLiteral("<data>");
    return source;
}

// Makes one path component of an entry name, for the temporary file only; the entry's real name
// goes to the tool separately. So "a/b" becomes "a_b", and an empty name, "." and ".." become
// "data", since those would name a directory.
QString safeFileName(const QString& name)
{
    QString safe = name;
    safe.replace(QLatin1Char('/'), QLatin1Char('_'));
    safe.replace(QChar(0), QLatin1Char('_'));
    return safe.isEmpty() || safe == QLatin1String(".") || safe == QLatin1String("..") ? QStringLiteral("data") : safe;
}

// A path the tool's commands take as a file: "-" would be standard output there.
QString asFilePath(const QString& path)
{
    return path == QLatin1String("-") ? QStringLiteral("./-") : path;
}

// Makes a change through the tool's checks and the library's change functions, and
// raises its reason; the caller's data are named as the caller knows them. Whatever
// the tool's parts would print is held back.
template <typename Change>
void change(Change&& makeChange, const SourceFile* source = nullptr)
{
    // Declared outside the inner block, so that the output is held back only while the change runs
    // and the status can be read after the capture has ended.
    dz::ChangeStatus status;
    {
        dztool::ToolReportCapture quiet;
        status = makeChange();
    }
    if (status.ok())
        return;
    // Built as an object and not raised at once, because the temporary file's name may have to be
    // taken out of both parts first. The function uses no Python objects, and its callers run it
    // with the GIL released.
    Failure failure{dztool::shownPath(status.file), status.reason};
    // For data given as bytes the caller does not know the temporary file, so its path gives way
    // to "<data>" both as the subject and inside the reason. For a path, temporary is empty and
    // the message already names the caller's file.
    if (source && !source->temporary.isEmpty()) {
        if (failure.subject == source->temporary)
            failure.subject = source->shown;
        failure.reason.replace(source->temporary, source->shown);
    }
    throw failure;
}

// Holds only the path. Each method opens and reads the file anew, so no state has to be kept in
// step with changes made by this object or by other programs. The private helpers directory() and
// entryBytes() run without the GIL; changeEntry() needs it on entry.
class Library
{
public:
    explicit Library(const py::object& path) : m_path(pathArgument(path))
    {
        py::gil_scoped_release released;
        // The result is dropped; the call is there for its failure, so a Library that exists has
        // been readable as one of the two kinds at least once. The file may still change or vanish
        // later, and then the methods raise.
        directory(); // raises for what is not a library
    }

    std::string kind() const
    {
        py::gil_scoped_release released;
        // Only two outcomes are left, because directory() raises for a file that is neither kind.
        return directory().kind == dz::LibraryKind::SlideLibrary ? "slide" : "image";
    }

    py::object path() const { return pathObject(m_path); }

    py::list names() const
    {
        dz::LibraryDirectory listed;
        {
            py::gil_scoped_release released;
            // The listing is carried out of the block as plain C++ data, and the Python strings
            // are made after it with the GIL held. entries() works the same way.
            listed = directory();
        }
        py::list names;
        for (const dz::LibraryEntry& entry : listed.entries)
            names.append(storedNameText(entry.storedName));
        return names;
    }

    std::vector<Entry> entries() const
    {
        dz::LibraryDirectory listed;
        {
            py::gil_scoped_release released;
            listed = directory();
        }
        std::vector<Entry> entries;
        for (int i = 0; i < listed.entries.size(); ++i) {
            const dz::LibraryEntry& entry = listed.entries.at(i);
            Entry item;
            item.name = storedNameText(entry.storedName);
            item.storedName = py::bytes(entry.storedName.constData(), size_t(entry.storedName.size()));
            item.type = utf8(dztool::entryTypeName(entry.type));
            item.typeCode = entry.type;
            item.index = entry.index;
            item.offset = entry.dataOffset;
            item.size = entry.size;
            // The reason is asked for by position in the listing, i, and not by entry.index,
            // because the function takes the whole listing. A sound entry is not asked about and
            // gets an empty text.
            item.damage = entry.isSound() ? std::string() : utf8(englishPlurals(dz::entryDamageReason(listed, i)));
            entries.push_back(std::move(item));
        }
        return entries;
    }

    // The entry's bytes as the tool's extract writes them.
    py::bytes readBytes(const py::object& entryName) const
    {
        const QString name = nameArgument(entryName);
        QByteArray bytes;
        {
            py::gil_scoped_release released;
            bytes = entryBytes(name);
        }
        return py::bytes(bytes.constData(), size_t(bytes.size()));
    }

    // The slide entry, as the tool's info and render read it.
    Slide slide(const py::object& entryName) const
    {
        const QString name = nameArgument(entryName);
        auto data = std::make_shared<SlideData>();
        {
            py::gil_scoped_release released;
            // The origin is the library's path, so a later drawing failure names the library file,
            // as a slide read from a file names its own.
            data->origin = m_path;
            // The lookup reads any entry of the name as a slide; a bitmap is not one.
            const dz::ReadStatus read = dz::loadLibrarySlide(m_path, name, data->record.get(), dz::EntryTypes::SlideOnly);
            if (!read.ok())
                raise(m_path, read.reason);
        }
        return Slide(std::move(data));
    }

    // Changes go as the tool's add, delete and rename make them, telling the
    // library's kind by content.
    void add(const py::object& entryName, const py::object& data, const std::optional<std::string>& type)
    {
        changeEntry(false, nameArgument(entryName), data, type);
    }

    void remove(const py::object& entryName)
    {
        // Names are turned into the library's form before the GIL is released; rename does the
        // same with both of its names before it starts.
        const QString name = nameArgument(entryName);
        py::gil_scoped_release released;
        change([&] { return dztool::deleteEntry(m_path, name); });
    }

    void rename(const py::object& oldName, const py::object& newName)
    {
        const QString from = nameArgument(oldName);
        const QString to = nameArgument(newName);
        py::gil_scoped_release released;
        change([&] { return dztool::renameEntry(m_path, from, to); });
    }

    void replace(const py::object& entryName, const py::object& data, const std::optional<std::string>& type)
    {
        changeEntry(true, nameArgument(entryName), data, type);
    }

    static Library createImageLibrary(const py::object& path, const py::object& entryName, const py::object& data,
                                      const std::string& type)
    {
        const QString library = asFilePath(pathArgument(path));
        unsigned short code = 0;
        // The type and the name are checked before sourceFile runs, so a wrong argument does not
        // cost a temporary file.
        const QString typeName = typeWord(type, &code);
        const QString name = nameArgument(entryName);
        const SourceFile source = sourceFile(data, safeFileName(name));
        {
            py::gil_scoped_release released;
            // exists() follows links and says false for a link whose target is missing, so the
            // second test is needed to refuse such a link as well. The test runs before the tool's
            // add, which is then told to create the file.
            if (QFileInfo::exists(library) || QFileInfo(library).isSymLink())
                raise(library, QStringLiteral("exists already; a new image library is made where no file is"));
            dztool::EntryAdd add;
            add.library = library;
            add.name = name;
            add.source = source.path;
            add.type = code;
            add.typeWord = typeName;
            add.create = true;
            QString made;
            // source is passed along so that a refusal of the content names "<data>". It is
            // declared outside the block and so lives, with its temporary file, until after the
            // change.
            change([&] { return dztool::addEntry(add, &made); }, &source);
        }
        // Opens the file just written through the constructor, which reads its directory again.
        // This needs the GIL, so it stands after the block.
        return Library(pathObject(library));
    }

    static Library createSlideLibrary(const py::object& path, const py::iterable& slides)
    {
        const QString library = asFilePath(pathArgument(path));
        QStringList inputs;
        // Keeps the temporary directories alive until the function returns. inputs holds only
        // paths, so dropping an element before finish() would take the file away from the writer.
        std::vector<SourceFile> held;
        // The iterable may be a generator and run Python code at each step, so all of it is
        // consumed with the GIL held before any writing starts. A first bad item ends the call
        // with the target untouched.
        for (const py::handle item : slides) {
            const py::object slide = py::reinterpret_borrow<py::object>(item);
            // Only a tuple of length 2 counts as a pair. A list of two goes to pathArgument, where
            // os.fsencode raises TypeError.
            if (py::isinstance<py::tuple>(slide) && py::len(slide) == 2) {
                const py::tuple pair = slide;
                const QString name = nameArgument(pair[0]);
                // The name becomes part of a file name in the temporary directory, so a slash or a
                // zero character is refused here. safeFileName is not used, because replacing
                // characters would change the name the slide is stored under.
                if (name.isEmpty() || name.contains(QLatin1Char('/')) || name.contains(QChar(0)))
                    raise(name, QStringLiteral("not a name a slide can be stored under"));
                // The writer is given files, and takes the stored name from the file name. Bytes
                // paired with the name "door" are thus put in a file door.sld and stored as DOOR.
                held.push_back(sourceFile(pair[1], name + QStringLiteral(".sld")));
                held.back().shown = name;
                inputs << held.back().path;
            } else {
                inputs << asFilePath(pathArgument(slide));
            }
        }
        {
            py::gil_scoped_release released;
            if (inputs.isEmpty())
                raise(library, QStringLiteral("no slides given; a slide library holds one or more"));
            // The tool's create, without its progress display: its checks and
            // target, the library's writer, the status's reason raised.
            dztool::SlideLibraryCreation creation;
            // Nothing is written when prepare refuses. Otherwise writeSlideLibrary runs first, as
            // the argument, and its status is handed to finish even if it failed, so finish
            // decides on the outcome knowing how the writing went.
            dz::ChangeStatus status = creation.prepare(library, inputs);
            if (status.ok())
                status = creation.finish(dz::writeSlideLibrary(creation.inputs(), creation.device()));
            if (!status.ok()) {
                Failure failure{status.file, status.reason};
                for (const SourceFile& source : held) {
                    if (failure.subject == source.temporary)
                        failure.subject = source.shown;
                    failure.reason.replace(source.temporary, source.shown);
                }
                throw failure;
            }
        }
        return Library(pathObject(library));
    }

private:
    // add, or add --replace: the type word is needed for an image library, and in a
    // slide library must be "slide" when given.
    void changeEntry(bool replace, const QString& name, const py::object& data,
                     const std::optional<std::string>& type) const
    {
        // Filled step by step and handed to the tool's add. The checks that need no data come
        // first, so data are copied to a temporary file only when the type is settled.
        dztool::EntryAdd add;
        add.library = m_path;
        add.name = name;
        add.replace = replace;
        if (type) {
            // The word is checked here only for being one of the three. Whether it suits this
            // library is left to the tool's add.
            add.typeWord = typeWord(*type, &add.type);
        } else if (kind() != "slide") {
            // Reached only without a type, so the extra reading of the directory that kind() does
            // is spared when a type is given. kind() releases the GIL itself and must be called
            // while it is held, so this test has to stay above the release below.
            raise(m_path, QStringLiteral("an image library's entry needs its type: \"bitmap\", \"metafile\" or "
                                         "\"slide\""));
        }
        // Declared before the release and so destroyed after it, once the change is done; the
        // temporary file is there for the whole of addEntry. sourceFile also needs the GIL on
        // entry.
        const SourceFile source = sourceFile(data, safeFileName(name));
        add.source = source.path;
        py::gil_scoped_release released;
        QString made;
        change([&] { return dztool::addEntry(add, &made); }, &source);
    }

    // The directory as the tool's list reads it; raises for what is not a library.
    dz::LibraryDirectory directory() const
    {
        // Called with the GIL released, so it must not touch Python objects. The listing it
        // returns is a snapshot, and the file is closed again when the function returns.
        QFile file(m_path);
        if (!file.open(QIODevice::ReadOnly))
            raise(m_path, dztool::readProblem(m_path));
        const dz::LibraryDirectory listed = dz::readLibraryDirectory(&file);
        if (listed.kind == dz::LibraryKind::Neither)
            raise(m_path, dz::notALibraryReason(listed));
        return listed;
    }

    // A slide entry's bytes as extract writes them: an old-format slide as stored
    // (its record holds the level-2 form of the header), any other from its record.
    QByteArray slideEntryBytes(const dztool::SlideRecord& slide, const QString& name) const
    {
        // An old-format slide cannot be taken from its record, as that holds a converted header,
        // so its bytes are fetched from the file again. The library is opened a second time for
        // this.
        if (!dz::decodeSlideHeader(slide.record()).oldFormat)
            return slide.bytes();
        QFile file(m_path);
        if (!file.open(QIODevice::ReadOnly))
            raise(m_path, dztool::readProblem(m_path));
        const dz::LibraryDirectory listed = dz::readLibraryDirectory(&file);
        const int found = listed.find(name); // the entry the slide was read from, as the readers match
        if (found < 0)
            raise(m_path, QStringLiteral("no entry named %1").arg(name));
        const dz::LibraryEntry& entry = listed.entries.at(found);
        QByteArray stored;
        // Never more than the file holds after the offset, whatever the entry says.
        if (entry.dataOffset >= 0 && entry.size <= file.size() - entry.dataOffset && file.seek(entry.dataOffset))
            stored = file.read(entry.size);
        // Also catches the case where the test above failed and nothing was read: stored is then
        // empty and does not match the entry's size.
        if (stored.size() != entry.size)
            raise(m_path, QStringLiteral("cannot read the entry %1: %2").arg(name, file.errorString()));
        return stored;
    }

    QByteArray entryBytes(const QString& name) const
    {
        dztool::SlideRecord slide;
        // Tries the entry as a slide first, which settles slides in both kinds of library. What
        // does not load as a slide is sorted by the code of the status.
        const dz::ReadStatus read = dz::loadLibrarySlide(m_path, name, slide.get(), dz::EntryTypes::SlideOnly);
        if (read.ok())
            return slideEntryBytes(slide, name);
        // Only an entry of another known kind, a bitmap or a metafile, goes on. A missing name, a
        // damaged slide or an entry of unknown type ends here with the reader's own reason.
        if (read.code != dz::ReadCode::WrongType || dz::entryKind(read.entryType) == dz::EntryKind::Unknown)
            raise(m_path, read.reason);
        // Bitmaps and metafiles: the bytes as stored.
        QFile file(m_path);
        if (!file.open(QIODevice::ReadOnly))
            raise(m_path, dztool::readProblem(m_path));
        const dz::LibraryDirectory listed = dz::readLibraryDirectory(&file);
        const int found = listed.find(name, Qt::CaseInsensitive);
        if (found < 0)
            raise(m_path, QStringLiteral("no entry named %1").arg(name));
        const dz::LibraryEntry& entry = listed.entries.at(found);
        // Tests one flag among the damage bits, so an entry with some other damage is still read.
        // The seek and read below count on the offset and size being usable.
        if (entry.damage & dz::EntryDamage::Unreadable)
            raise(m_path, QStringLiteral("the entry %1 is damaged: %2").arg(entry.name, dz::entryDamageReason(listed, found)));
        // QByteArray counts its bytes in an int, so a larger entry is refused before the read
        // instead of being cut.
        if (entry.size > std::numeric_limits<int>::max())
            raise(m_path, QStringLiteral("the entry %1 is too large to be read into memory").arg(name));
        if (!file.seek(entry.dataOffset))
            raise(m_path, dztool::readProblem(m_path));
        const QByteArray bytes = file.read(entry.size);
        // A short read raises instead of returning part of the entry, for example when the file
        // shrank after the directory was read.
        if (bytes.size() != entry.size)
            raise(m_path, QStringLiteral("cannot read: %1").arg(file.errorString()));
        return bytes;
    }

    QString m_path;
};

} // namespace

// Runs once, when Python first imports the extension. The order matters: the name codec goes in
// before any path or name is converted, and the Error class is made before the translator that
// uses it. The classes come later, with their __module__ set at the end.
PYBIND11_MODULE(_dozuvoze, module)
{
    module.doc() = "Slides, slide libraries and image libraries, drawn and read as the dozuvoze tool does.";
    // Names and paths are bytes, here as in Python's os module: the library reads
    // them byte for byte, as os.fsencode gives them.
    dz::installByteExactNameCodec();

    // An OSError with a filename would show "[Errno None] None: 'file'": the message is the tool's line.
    py::dict scope;
    // The class below looks up OSError, ValueError, str and len through this entry, as the scope
    // starts out empty.
    scope["__builtins__"] = py::module_::import("builtins");
    // A class statement takes its __module__ from the __name__ in its globals, so the error is
    // shown as dozuvoze.Error and not under the extension's own name.
    scope["__name__"] = "dozuvoze";
    py::exec(R"(
class Error(OSError, ValueError):
    """A failure of dozuvoze, with the reason the dozuvoze tool gives.

    str(error) is "<file>: <reason>", or the reason alone where no file is at
    fault; filename is the file at fault or None, reason the reason alone. A
    subclass of both OSError (files that do not open or cannot be changed) and
    ValueError (bytes that are not what they should be, unusable arguments).
    """

    def __str__(self):
        return str(self.args[0]) if len(self.args) == 1 else OSError.__str__(self)
)", scope);
    // Kept for the life of the process, as the module is.
    g_errorType = py::object(scope["Error"]).release().ptr();
    module.attr("Error") = py::handle(g_errorType);

    // pybind11 calls this, with the GIL held, for a C++ exception that leaves a bound function.
    // Only Failure is caught; anything else leaves the lambda again and pybind11 tries its other
    // translators, which is how py::type_error becomes TypeError.
    py::register_exception_translator([](std::exception_ptr pointer) {
        if (!pointer)
            return;
        try {
            std::rethrow_exception(pointer);
        } catch (const Failure& failure) {
            // Applied to the reason only, so a file whose name happens to contain something like
            // "3 file(s)" keeps its name in the subject.
            const QString reason = englishPlurals(failure.reason);
            const QString message = failure.subject.isEmpty() ? reason : failure.subject + QStringLiteral(": ") + reason;
            // The error is made with the message as its one argument, which the class's __str__
            // then shows. File and reason are added as attributes afterwards, as OSError would
            // read two or more arguments as an errno and its text.
            py::object error = py::handle(g_errorType)(pyText(message));
            error.attr("filename") = failure.subject.isEmpty() ? py::object(py::none()) : pathObject(failure.subject);
            error.attr("reason") = pyText(reason);
            PyErr_SetObject(g_errorType, error.ptr());
        }
    });

    // The fields are read-only in Python. The optionals and the vector are converted by
    // pybind11/stl.h when they are read, so points gives a new list at each access and changing
    // that list does not change the record.
    py::class_<Record>(module, "Record", "One record of a slide's vector data, as the renderer reads it.")
        .def_readonly("kind", &Record::kind,
                      "\"vector\", \"offset_vector\", \"common_endpoint\", \"fill\", \"colour\" or \"skipped\".")
        .def_readonly("offset", &Record::offset,
                      "Where the record starts, counted from the first byte after the 31-byte header.")
        .def_readonly("start", &Record::start, "Lines: the point (x, y) the line starts at; else None.")
        .def_readonly("end", &Record::end, "Lines: the point (x, y) the line ends at; else None.")
        .def_readonly("points", &Record::points,
                      "Fills: the polygon's 1 to 10 vertices (x, y), filled odd-even; else empty.")
        .def_readonly("number", &Record::number, "Colour records: the colour number 0 to 255; else None.")
        .def_readonly("word", &Record::word, "Skipped words: the 16-bit word; else None.")
        .def("__repr__", &Record::repr);

    py::class_<DataEnd>(module, "DataEnd", "How a slide's vector data end.")
        .def_readonly("how", &DataEnd::how,
                      "\"end_record\", \"end_of_data\" (no end record), \"cut_short\" (inside an offset or "
                      "common-endpoint vector: not drawable) or \"not_walked\".")
        .def_readonly("offset", &DataEnd::offset, "Where, counted from the first byte after the header.")
        .def_readonly("bytes_after_end", &DataEnd::bytesAfterEnd, "Bytes after the end record, unread.")
        .def_readonly("last_record_cut", &DataEnd::lastRecordCut,
                      "The last record was cut by the end of the data; its missing fields were taken as 0.")
        .def_readonly("stray_trailing_byte", &DataEnd::strayTrailingByte, "One byte was left over.")
        .def_readonly("unfinished_fill", &DataEnd::unfinishedFill, "Fill vertices were never closed.")
        .def_readonly("drawable", &DataEnd::drawable, "Whether the slide can be drawn.");

    // The buffer_protocol tag is needed for def_buffer to work. A view made through it holds a
    // reference to the Image, so the pixels stay valid after the caller drops the image itself.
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

    // Shared by the docstrings of render, to_svg and to_pdf, so their arguments are described
    // once. Each is joined in a temporary std::string; pybind11 copies the text while the function
    // is being defined, so the temporary need not last longer.
    static const char* const drawingArguments =
        "width, height: the picture's size in pixels (both or neither; default one pixel more than the\n"
        "high X and Y dot in true shape: the height kept, the width scaled by the pixel aspect). The\n"
        "slide's whole extent is fitted in, proportions kept, centred.\n"
        "background: a colour name or \"#rrggbb\" the picture is seen on (default white), or\n"
        "\"transparent\". Colour 0 erases to it; other colours are kept visible against it.\n"
        "transparent: leave the ground and what colour 0 erases transparent, colours kept visible\n"
        "as on background.\n"
        "host_view: draw exactly what the host application's functions draw (their fitting, colour 0\n"
        "as black, only a colour equal to the background in its complement); never transparent.\n"
        "aspect: \"true\" (the default: the header's aspect ratio tells how wide the pixels of the\n"
        "screen the slide was made on were) or \"square\" (slide units square); not with host_view.\n";

    // There is no init, so Python gets a Slide only from read, from_bytes or Library.slide, and
    // none exists without data. The drawing methods share their keywords and defaults; a change to
    // one default has to be made for render, to_svg and to_pdf alike.
    py::class_<Slide>(module, "Slide", "An AutoCAD slide: its header and vector records, drawn as dozuvoze render draws it.")
        .def_static("read", &Slide::read, py::arg("path"),
                    "Reads the slide file at path. Raises Error with the tool's reason when it is none.")
        .def_static("from_bytes", &Slide::fromBytes, py::arg("data"),
                    "The slide whose file holds these bytes (bytes, bytearray, memoryview, ...).")
        .def_property_readonly("high_x", [](const Slide& s) { return s.header().highX; },
                               "The largest x of the drawing area.")
        .def_property_readonly("high_y", [](const Slide& s) { return s.header().highY; },
                               "The largest y of the drawing area.")
        .def_property_readonly("aspect", [](const Slide& s) { return s.header().aspectRatio(); },
                               "The aspect ratio the header stores (width / height of the screen).")
        .def_property_readonly("aspect_raw", [](const Slide& s) { return s.header().aspectRatioRaw; },
                               "The aspect ratio as stored, times 10,000,000.")
        .def_property_readonly("level", [](const Slide& s) { return s.header().levelIndicator; },
                               "The header's level indicator (2 for slides that writers write).")
        .def_property_readonly("type_indicator", [](const Slide& s) { return s.header().typeIndicator; },
                               "The header's type indicator (86 for slides that writers write).")
        .def_property_readonly("byte_order", [](const Slide& s) {
            return s.header().bigEndian() ? "big" : "little";
        }, "\"little\" or \"big\": the order of the slide's 16-bit values.")
        .def_property_readonly("identification", [](const Slide& s) {
            const QByteArray id = s.header().identification;
            return py::bytes(id.constData(), size_t(id.size()));
        }, "The 17 identification bytes, as stored.")
        .def_property_readonly("hardware_fill", [](const Slide& s) { return s.header().hardwareFill; })
        .def_property_readonly("writers_header", [](const Slide& s) { return s.header().isWritersLevel2Header(); },
                               "Whether the header is the level-2 header slide writers write.")
        .def_property_readonly("data_size", [](const Slide& s) { return s.record().dataSize; },
                               "The number of bytes of vector data after the header.")
        .def_property_readonly("data_end", &Slide::dataEnd, "How the vector data end (a DataEnd).")
        .def_property_readonly("warnings", &Slide::warnings,
                               "What dozuvoze render warns about when it draws the slide: one text each.")
        .def("to_bytes", &Slide::bytes, "The slide as a file holds it: the header and the vector data.")
        .def("records", &Slide::records, "The records as the renderer reads them: a list of Record, in order.")
        .def("render", &Slide::render, py::arg("width") = py::none(), py::arg("height") = py::none(),
             py::arg("background") = "white", py::arg("transparent") = false, py::arg("host_view") = false,
             py::arg("aspect") = py::none(),
             (std::string("Draws the slide as dozuvoze render draws it: an Image with the same pixels.\n\n")
              + drawingArguments)
                 .c_str())
        .def("to_svg", [](const Slide& s, const py::object& w, const py::object& h, const std::string& b, bool t,
                          bool v, const std::optional<std::string>& a) { return s.vector(dz::VectorFormat::Svg, w, h, b, t, v, a); },
             py::arg("width") = py::none(), py::arg("height") = py::none(), py::arg("background") = "white",
             py::arg("transparent") = false, py::arg("host_view") = false, py::arg("aspect") = py::none(),
             (std::string("The SVG file dozuvoze render writes, as bytes.\n\n") + drawingArguments).c_str())
        .def("to_pdf", [](const Slide& s, const py::object& w, const py::object& h, const std::string& b, bool t,
                          bool v, const std::optional<std::string>& a) { return s.vector(dz::VectorFormat::Pdf, w, h, b, t, v, a); },
             py::arg("width") = py::none(), py::arg("height") = py::none(), py::arg("background") = "white",
             py::arg("transparent") = false, py::arg("host_view") = false, py::arg("aspect") = py::none(),
             (std::string("The PDF file dozuvoze render writes, as bytes.\n\n") + drawingArguments).c_str())
        .def("to_dxf", [](const Slide& s, bool v, const std::optional<std::string>& a) {
            // Without a width and height the slide's own size is used, and as vector() does not
            // limit that size, a slide too large for a picture can still be written. Background
            // and transparency are fixed, as this method offers no arguments for them.
            return s.vector(dz::VectorFormat::Dxf, py::none(), py::none(), "white", false, v, a);
        }, py::arg("host_view") = false, py::arg("aspect") = py::none(),
             "The DXF drawing dozuvoze render writes, in slide units, as bytes. host_view: colour 0 does not "
             "erase (no wipeouts).")
        .def("__repr__", [](const Slide& s) {
            const dz::SlideHeader header = s.header();
            return "<dozuvoze.Slide " + std::to_string(header.highX) + "x" + std::to_string(header.highY) + ">";
        });

    // The repr is formatted by Python and not joined as a std::string, because a name may hold
    // surrogates standing for raw bytes, and those cannot be encoded as UTF-8.
    py::class_<Entry>(module, "Entry", "One entry of a library's directory.")
        .def_readonly("name", &Entry::name,
                      "The stored name as os.fsdecode reads bytes: os.fsencode(name) == stored_name.")
        .def_readonly("stored_name", &Entry::storedName, "The name's bytes as stored.")
        .def_readonly("type", &Entry::type, "\"bitmap\", \"metafile\", \"slide\" or \"unknown N\".")
        .def_readonly("type_code", &Entry::typeCode)
        .def_readonly("index", &Entry::index)
        .def_readonly("offset", &Entry::offset, "The file offset of the entry's first byte.")
        .def_readonly("size", &Entry::size, "Its length in bytes (negative where it cannot be right).")
        .def_readonly("damage", &Entry::damage, "What is wrong with it, as dozuvoze list says; empty when sound.")
        .def("__repr__", [](const Entry& e) { return py::str("<dozuvoze.Entry {} {}>").format(e.name, e.type); });

    // The method called delete in Python is Library::remove in C++, where delete is a keyword.
    // None of the changing methods returns anything; the next call simply reads the changed file.
    py::class_<Library>(module, "Library",
                        "A slide library or an image library, told by its content.\n\n"
                        "The directory is read afresh by every call, so a Library sees the file as it is now.\n"
                        "Names are bytes: every name argument takes the stored bytes, or a str that\n"
                        "os.fsencode turns into them, so the names names() gives find their own entry.\n"
                        "Changes go through the tool's path: a lock on the library, a backup beside it, a new\n"
                        "file renamed into place.")
        .def(py::init<const py::object&>(), py::arg("path"),
             "Opens the library at path (taken as given). Raises Error when it is neither kind.")
        .def_property_readonly("path", &Library::path)
        .def_property_readonly("kind", &Library::kind, "\"slide\" or \"image\".")
        .def("names", &Library::names,
             "The entries' names in directory order, as dozuvoze list --names gives them (os.fsdecode of\n"
             "the stored bytes).")
        .def("entries", &Library::entries, "The directory's entries (Entry), with their damage.")
        .def("read_bytes", &Library::readBytes, py::arg("name"),
             "The entry's bytes exactly as dozuvoze extract writes them (letter case ignored).")
        .def("slide", &Library::slide, py::arg("name"), "The slide entry as a Slide (letter case ignored).")
        .def("add", &Library::add, py::arg("name"), py::arg("data"), py::arg("type") = py::none(),
             "Adds data (bytes, or a path) as the entry name at the end of the library, as dozuvoze add\n"
             "does: in an image library of type \"bitmap\", \"metafile\" or \"slide\" (needed there), in a\n"
             "slide library a slide (type, when given, \"slide\"). Refuses a name taken ignoring letter\n"
             "case and content that is not of the type; a refusal leaves the library as it was.")
        .def("delete", &Library::remove, py::arg("name"),
             "Deletes the entry, as dozuvoze delete does: in an image library the entry named exactly\n"
             "name, in a slide library the first named so ignoring letter case.")
        .def("rename", &Library::rename, py::arg("old"), py::arg("new"),
             "Gives the entry old the name new, as dozuvoze rename does; its data and place stay.")
        .def("replace", &Library::replace, py::arg("name"), py::arg("data"), py::arg("type") = py::none(),
             "Puts data in place of the entry's data, as dozuvoze add --replace does; the entry keeps its\n"
             "name and place. type as for add.")
        .def_static("create_image_library", &Library::createImageLibrary, py::arg("path"), py::arg("name"),
                    py::arg("data"), py::arg("type"),
                    "Makes a new image library at path holding one entry, as dozuvoze add --create does;\n"
                    "refused where a file stands. Returns the Library.")
        .def_static("create_slide_library", &Library::createSlideLibrary, py::arg("path"), py::arg("slides"),
                    "Writes a slide library at path, as dozuvoze create does, from slides: paths of slide\n"
                    "files (stored under the file name without suffix, in upper case) or (name, data)\n"
                    "pairs (stored under name in upper case). Replaces only a slide library. Returns the Library.")
        .def("__repr__", [](const Library& library) {
            // kind() reads the file, so even the repr raises Error when the library has since been
            // removed or is no longer a library.
            return py::str("<dozuvoze.Library {} {}>").format(library.kind(), library.path());
        });

    // Without this the classes would show the name of the extension module, _dozuvoze. A class
    // bound above has to be added to this list by hand; Error is not in it, since it got its
    // module name from the scope it was made in.
    for (const char* name : {"Record", "DataEnd", "Image", "Slide", "Entry", "Library"})
        module.attr(name).attr("__module__") = "dozuvoze";
}
