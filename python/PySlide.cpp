// dozuvoze.Slide, its records and how its data end: read, drawn and written
// by the library's functions with the drawing choice the tool's options make.

#include "PySlide.h"

#include "RgbaPixels.h"

#include "CDoZuvoze.h"
#include "DzLimits.h"
#include "DzReading.h"
#include "DzSlideFromSvg.h"
#include "DzSlidePainter.h"
#include "DzSlideText.h"

#include <pybind11/stl.h>

#include <QBuffer>
#include <QFile>

#include <climits>

namespace dzpython {

// Makes slides from Python arguments and hands back their records, pixels or files. File objects,
// bytes, slide text and SVG drawings are all turned into a slide file's bytes that pass through
// fromSlideBytes, while a path is read by the library directly; both ways end in a SlideData that
// the const methods then work from. Drawing methods convert their Python arguments first, release
// the GIL to settle the size and draw, and take it back to warn and build the result. Records and
// the data's end come from walking the record with a RecordCollector, and bindSlide registers it
// all with Python.
struct Record
{
    // Decides which of the fields below are filled; the others keep their empty values, which
    // Python sees as None or an empty list.
    std::string kind;
    int32_t offset = 0;
    std::optional<std::pair<int32_t, int32_t>> start;
    std::optional<std::pair<int32_t, int32_t>> end;
    std::vector<std::pair<int32_t, int32_t>> points;
    // Optional rather than 0 when absent, because 0 is itself a colour number. The same holds for
    // word, where 0 is a possible 16-bit value.
    std::optional<int> number;
    std::optional<int> word;

    // Shows only the fields the record has. A colour record at offset 12 with number 7 gives
    // Record(kind='colour', offset=12, number=7).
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
        // Fills are told by kind and not by a non-empty list, so a fill shows its points even when
        // there are none, and other kinds never show an empty list.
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

// A plain copy of the library's SlideDataEnd with the enumeration spelled out as text, so that
// Python can compare how with a string.
struct DataEnd
{
    std::string how;
    int32_t offset = 0;
    int32_t bytesAfterEnd = 0;
    bool lastRecordCut = false;
    bool strayTrailingByte = false;
    bool unfinishedFill = false;
    // The answer of the library's drawable() at the time of copying. It is stored, not worked out
    // again from the fields above.
    bool drawable = false;
};

// Every field is copied by hand, so a field added to SlideDataEnd reaches Python only when it is
// added here, in DataEnd and in bindSlide.
DataEnd dataEndOf(const dz::SlideDataEnd& end)
{
    DataEnd result;
    // There is no default case: an enumerator without a line here would leave how empty. The texts
    // are part of the Python interface and are listed again in the doc string of how.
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

// Receives the library's walk over the vector data: one callback for each record, in the order the
// walk meets them, and end for how the data stopped. A collector serves one walk, since nothing
// clears records between two.
struct RecordCollector : dz::SlideRecordVisitor
{
    std::vector<Record> records;
    dz::SlideDataEnd dataEnd;

    // The three line kinds share this callback and differ only in the text of kind. Both points
    // arrive already worked out by the walk, so a Python caller need not add offsets or follow the
    // previous line's endpoint.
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
    // The vertices come as a pointer and a count, so they are copied one by one into the record,
    // which outlives the callback.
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
    // Words the walk passes over are kept as records too, so that a caller sees where they lie in
    // the data. The 16-bit word is widened to int.
    void skipped(int32_t offset, uint16_t word) override
    {
        Record record;
        record.kind = "skipped";
        record.offset = offset;
        record.word = word;
        records.push_back(std::move(record));
    }
    // The parameter hides the method's own name inside the body. Only the last value given is
    // kept, which dataEnd() reads after the walk.
    void end(const dz::SlideDataEnd& end) override { dataEnd = end; }
};


namespace {

// The drawing choice from render's keyword arguments: the background (a colour,
// or "transparent"), transparency, the host's view and the aspect.
dz::DrawingChoice drawingChoice(const std::string& background, bool transparent, bool hostView,
                                const std::optional<std::string>& aspect)
{
    // Starts from the library's defaults. What the arguments leave unsaid, such as the aspect when
    // it is None or "true", stays as DrawingChoice sets it.
    dz::DrawingChoice choice;
    choice.hostView = hostView;
    // The header's aspect (true shape) or square units; the host's view is square
    // and takes no aspect.
    if (aspect) {
        // An aspect together with host_view is refused even when it is "true", because passing
        // None is the only way to say that none was chosen.
        if (hostView)
            raise(QString(), QStringLiteral("host_view draws slide units square, as the host application does; "
                                            "it takes no aspect"));
        if (*aspect == "square")
            choice.aspect = dz::SlideAspect::Square;
        else if (*aspect != "true")
            raise(QString(), QStringLiteral("aspect %1: give \"true\" (the header's aspect) or \"square\"")
                                 .arg(fromUtf8(*aspect)));
    }
    const QString colour = fromUtf8(background);
    // "transparent": transparent, colours kept visible as on white.
    if (colour.compare(QLatin1String("transparent"), Qt::CaseInsensitive) == 0) {
        // parseColour is not called on this branch, so choice.background keeps its default. The
        // comparison ignores case, unlike the one for aspect, so "Transparent" works here while
        // "Square" is refused above.
        transparent = true;
    } else if (!dz::parseColour(colour, &choice.background) || choice.background.alpha() != 255) {
        // Reached by text that is no colour and also by a colour that parses but is partly
        // see-through: the alpha must be 255, since transparency is asked for by its own argument.
        raise(QString(), QStringLiteral("background %1: not a colour; give a name such as white, #rrggbb, or "
                                        "\"transparent\"")
                             .arg(colour));
    }
    // Must come after the background is read, because background="transparent" sets the flag as
    // well. Testing the argument earlier would let that spelling through with host_view.
    if (transparent && hostView)
        raise(QString(), QStringLiteral("host_view draws over a background and samples it, as the host application "
                                        "does; it cannot be transparent"));
    choice.transparent = transparent;
    return choice;
}

// The slide a slide file's bytes hold (either format), shared, not copied.
std::shared_ptr<SlideData> fromSlideBytes(const QByteArray& bytes, const QString& origin)
{
    // The header is judged first because it yields a precise reason, where a null slide below can
    // only say "not a slide". Only the first kMaxSlideHeaderSize bytes are passed; left() gives
    // the whole array when it is shorter.
    const QString problem = dz::slideHeaderReason(bytes.left(dz::kMaxSlideHeaderSize));
    if (!problem.isEmpty())
        raise(origin, problem);
    auto data = std::make_shared<SlideData>();
    // Kept for later error messages: methods such as render raise with it long after the reading
    // is done. It is empty when the bytes came from no named file.
    data->origin = origin;
    data->slide = dz::Slide::fromFileBytes(bytes);
    if (data->slide.isNull())
        raise(origin, QStringLiteral("not a slide"));
    return data;
}

} // namespace

Slide Slide::read(const py::object& path)
{
    // A binary file object: its bytes, named as the object names its file.
    if (py::hasattr(path, "read") && !py::hasattr(path, "__fspath__")) {
        // An object that has both read and __fspath__ is taken as a path instead. read() without a
        // size starts at the object's current position, so a file that was partly read gives only
        // its remainder.
        const py::object data = path.attr("read")();
        // A file opened in text mode returns str, which has no buffer interface, and is turned
        // away here. The test looks at what read() returned, so any object whose read() gives
        // bytes-like data will do.
        if (!PyObject_CheckBuffer(data.ptr()))
            throw py::type_error("the file object must be opened in binary mode");
        // The name is optional and need not be text: io.BytesIO has none, and a file opened from a
        // descriptor has an int. In both cases the origin stays empty.
        const py::object name = py::getattr(path, "name", py::none());
        const QString origin = py::isinstance<py::str>(name) || py::isinstance<py::bytes>(name)
                                   ? pathArgument(name) : QString();
        return Slide(fromSlideBytes(bytesArgument(py::reinterpret_borrow<py::buffer>(data)), origin));
    }
    const QString file = pathArgument(path);
    auto data = std::make_shared<SlideData>();
    data->origin = file;
    {
        // The path is converted before this block, since no Python object may be touched inside
        // it. An exception thrown here unwinds through the guard, which takes the GIL back before
        // pybind11 translates the error.
        py::gil_scoped_release released;
        // Either format, as the tool's render and info read a slide file.
        const dz::ReadStatus read = dz::Slide::readFile(file, &data->slide);
        if (!read.ok())
            raise(file, read.reason, read.systemError);
    }
    return Slide(std::move(data));
}

Slide Slide::fromBytes(const py::buffer& buffer)
{
    const QByteArray bytes = bytesArgument(buffer);
    return Slide(fromSlideBytes(bytes, QString()));
}

Slide Slide::fromText(const py::object& text)
{
    QByteArray bytes;
    if (PyUnicode_Check(text.ptr())) {
        // Goes through UTF-8, so a str and its UTF-8 bytes make the same slide.
        const std::string utf8Text = text.cast<std::string>();
        bytes = QByteArray(utf8Text.data(), int(utf8Text.size()));
    } else if (PyObject_CheckBuffer(text.ptr())) {
        bytes = bytesArgument(py::reinterpret_borrow<py::buffer>(text));
    } else {
        throw py::type_error("the slide text must be str or bytes");
    }
    dz::SlideTextStatus composed;
    {
        // Only the composing runs without the GIL; the argument was turned into a QByteArray
        // beforehand, and the status is read after the block.
        py::gil_scoped_release released;
        composed = dz::slideFromText(bytes);
    }
    if (!composed.ok())
        raise(QString(), composed.reason);
    // The composed bytes take the same header check as bytes from outside. The origin is empty
    // because the slide belongs to no file.
    return Slide(fromSlideBytes(composed.bytes, QString()));
}

namespace {

// A str is the drawing itself when it starts as XML does, otherwise a path.
bool isSvgText(const py::object& value)
{
    if (!PyUnicode_Check(value.ptr()))
        return false;
    // Only the start matters, so at most 4096 bytes are converted instead of a whole drawing. A
    // character split by the cut can only be the last one.
    const QString text = fromUtf8(value.cast<std::string>().substr(0, 4096));
    for (const QChar c : text) {
        // White space and a byte order mark may stand before the markup. "\n <svg" therefore
        // counts as a drawing, while "art.svg" stops at its "a" and is a path.
        if (c.isSpace() || c == QChar(0xFEFF))
            continue;
        return c == QLatin1Char('<');
    }
    // An empty str, or one with nothing but white space in the part looked at, is treated as a
    // path.
    return false;
}

// The bytes of an SVG file as the library reads a drawing (readSvgDrawing).
QByteArray svgFileBytes(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        int error = 0;
        // Asked right after the failed open, so that the error carries the system's code as well
        // as a readable reason.
        const QString why = dz::readProblem(path, &error);
        raise(path, why, error);
    }
    QByteArray text;
    QString readError;
    if (!dz::readSvgDrawing(&file, &text, &readError))
        raise(path, QStringLiteral("cannot read: %1").arg(readError));
    return text;
}

// A slide side as Python gives it, within int; the library judges its value.
int svgSide(const py::handle& value)
{
    // bool is a subclass of int in Python, so True would pass as the side 1 without the second
    // test.
    if (!PyLong_Check(value.ptr()) || PyBool_Check(value.ptr()))
        throw py::type_error("size must be a (width, height) tuple of ints, or None");
    int overflow = 0;
    // On overflow the call returns -1 and sets overflow to the sign, so the sign must be looked at
    // before the number. 2**70 gives INT_MAX, while -5 and -2**70 both give 0.
    const long long number = PyLong_AsLongLongAndOverflow(value.ptr(), &overflow);
    if (overflow > 0 || number > INT_MAX)
        return INT_MAX;
    // Below 0 is as far from a slide's side as 0 (QSize() stands for the drawing's own).
    return overflow < 0 || number < 0 ? 0 : int(number);
}

} // namespace

Slide Slide::fromSvg(const py::object& dataOrPath, const py::object& size)
{
    // QSize() is -1 by -1 and means the drawing's own size. This is why svgSide never returns a
    // negative side: a size of (-1, -1) from Python would otherwise be taken as no size at all.
    QSize requested;
    if (!size.is_none()) {
        if (!py::isinstance<py::tuple>(size) || py::len(size) != 2)
            throw py::type_error("size must be a (width, height) tuple of ints, or None");
        const py::tuple sides = py::reinterpret_borrow<py::tuple>(size);
        requested = QSize(svgSide(sides[0]), svgSide(sides[1]));
    }
    QString origin;
    QByteArray svg;
    if (isSvgText(dataOrPath)) {
        const std::string text = dataOrPath.cast<std::string>();
        // A longer text is cut to one byte over kMaxSvgBytes. It still exceeds the limit, so it
        // cannot pass for a complete shorter drawing, and its length no longer depends on the
        // caller when it is narrowed to int.
        svg = QByteArray(text.data(), int(qMin<size_t>(text.size(), size_t(dz::kMaxSvgBytes) + 1)));
    } else if (PyObject_CheckBuffer(dataOrPath.ptr())) {
        svg = bytesArgument(py::reinterpret_borrow<py::buffer>(dataOrPath));
    } else {
        // Only recorded here; the file is read below, once the GIL is released. A non-empty origin
        // is what marks this case.
        origin = pathArgument(dataOrPath);
    }
    QByteArray slide;
    dz::SvgSlideStatus drawn;
    {
        py::gil_scoped_release released;
        if (!origin.isEmpty())
            svg = svgFileBytes(origin);
        drawn = dz::slideFromSvg(svg, requested, &slide);
    }
    if (!drawn.ok())
        raise(origin, drawn.reason);
    // The new slide gets an empty origin: the path named the SVG drawing, which is not the file of
    // this slide.
    return Slide(fromSlideBytes(slide, QString()));
}

py::str Slide::text() const
{
    // Declared outside the block so that the str can be built from it once the GIL is held again.
    QByteArray text;
    {
        py::gil_scoped_release released;
        bool ok = false;
        text = dz::slideToText(m_data->slide.fileBytes(), &ok);
        if (!ok)
            raise(origin(), QStringLiteral("not a slide"));
    }
    return py::str(text.constData(), size_t(text.size()));
}

py::bytes Slide::bytes() const
{
    const QByteArray all = m_data->slide.fileBytes();
    // The length is given explicitly because slide bytes may contain zeros, at which a plain C
    // string would end.
    return py::bytes(all.constData(), size_t(all.size()));
}

py::list Slide::records() const
{
    // Each call walks the data anew and builds fresh Python objects, so a caller that needs the
    // records several times should keep the list.
    RecordCollector collector;
    dz::walkSlideRecords(record(), collector);
    py::list list;
    // The records are moved out, which leaves the collector spent; it is local and not used again.
    for (Record& record : collector.records)
        list.append(py::cast(std::move(record)));
    return list;
}

DataEnd Slide::dataEnd() const
{
    RecordCollector collector;
    // Runs the whole walk, records included, and keeps only how it ended.
    dz::walkSlideRecords(record(), collector);
    return dataEndOf(collector.dataEnd);
}

std::vector<std::string> Slide::warnings() const
{
    std::vector<std::string> texts;
    // Describes the slide in its default aspect. render and vector pass the aspect they draw in,
    // so their warnings can differ from these.
    for (const QString& warning : m_data->slide.describe().warnings)
        texts.push_back(utf8(warning));
    return texts;
}

Image Slide::render(const py::object& width, const py::object& height, const std::string& background,
                    bool transparent, bool hostView, const std::optional<std::string>& aspect) const
{
    const dz::DrawingChoice choice = drawingChoice(background, transparent, hostView, aspect);
    // Both sides are read from Python here, while the GIL is held; the block below works on the
    // converted values.
    const PictureSide w = pictureSide(width, "width"), h = pictureSide(height, "height");
    QImage image;
    QStringList warnings;
    bool opaque = false;
    {
        py::gil_scoped_release released;
        // The last argument is true because this picture is held in pixels, so the slide's own
        // size must keep within a picture's limits.
        const QSize size = pictureSize(w, h, choice, true);
        const QString problem = dz::drawSlideInto(record(), size, choice, &image);
        if (!problem.isEmpty())
            raise(origin(), problem);
        warnings = m_data->slide.describe(choice.drawnAspect()).warnings;
        // Asked before toRgba reworks the image in place, so that it tells of the picture as it
        // was drawn.
        opaque = !image.hasAlphaChannel();
        // Qt's 32-bit formats hold blue first in memory; the buffer gives red first.
        toRgba(image);
    }
    warnSlide(warnings);
    return Image(std::move(image), opaque);
}

py::bytes Slide::vector(dz::VectorFormat format, const py::object& width, const py::object& height,
                        const std::string& background, bool transparent, bool hostView,
                        const std::optional<std::string>& aspect) const
{
    const dz::DrawingChoice choice = drawingChoice(background, transparent, hostView, aspect);
    const PictureSide w = pictureSide(width, "width"), h = pictureSide(height, "height");
    QByteArray written;
    QStringList warnings;
    {
        py::gil_scoped_release released;
        // Described before anything is written, so that a slide the library refuses fails with
        // that reason and not with a writer's error.
        const dz::SlideDescription description = m_data->slide.describe(choice.drawnAspect());
        if (!description.refusal.isEmpty())
            raise(origin(), description.refusal);
        warnings = description.warnings;
        // The page is settled before writing because both the writer and vectorOptions need the
        // same size. False lets a page exceed a picture's limits when it is the slide's own size.
        const QSize page = pictureSize(w, h, choice, false);
        // The file is built in memory: the buffer writes straight into written, which must live
        // until it is copied into the Python bytes.
        QBuffer buffer(&written);
        buffer.open(QIODevice::WriteOnly);
        const dz::VectorWriteStatus status =
            dz::writeSlideVector(format, record(), page, choice.vectorOptions(page), buffer);
        if (!status.ok())
            raise(origin(), QStringLiteral("the slide cannot be written as %1: %2")
                                .arg(dz::vectorFormatSuffix(format).toUpper(), status.reason));
    }
    warnSlide(warnings);
    return py::bytes(written.constData(), size_t(written.size()));
}

std::pair<int, int> Slide::ownPictureSize(bool hostView, const std::optional<std::string>& aspect) const
{
    // The background and transparency are placeholders that satisfy the checks. Going through
    // drawingChoice and pictureSize as render does gives the same size, and the same errors for a
    // wrong aspect.
    const dz::DrawingChoice choice = drawingChoice("white", false, hostView, aspect);
    const QSize size = pictureSize(PictureSide(), PictureSide(), choice, true);
    return {size.width(), size.height()};
}

// The size asked for, or the slide's own: one pixel more than its high X and Y dot.
QSize Slide::pictureSize(const PictureSide& width, const PictureSide& height, const dz::DrawingChoice& choice,
                         bool limitOwnSize) const
{
    // A single side is refused instead of deriving the other from the slide's proportions.
    if (width.value.has_value() != height.value.has_value())
        raise(QString(), QStringLiteral("give both width and height, or neither"));
    if (width.value) {
        // The sides arrive as 64-bit values and are checked before they are narrowed to int.
        // Without this, 4294967297 would wrap to 1 and pass as a valid side.
        const auto inIntRange = [](qint64 side) { return side >= INT_MIN && side <= INT_MAX; };
        const bool fits = inIntRange(*width.value) && inIntRange(*height.value);
        // Out-of-range sides leave an invalid QSize, and the message quotes the text of the sides,
        // so the caller sees the numbers as given.
        const QSize size = fits ? QSize(int(*width.value), int(*height.value)) : QSize();
        if (!fits || !dz::pictureSizeFits(size))
            raise(QString(), QStringLiteral("%1x%2: not a picture size; give a width and height each 1 to %3, "
                                            "at most %4 pixels in all")
                                 .arg(width.text, height.text)
                                 .arg(dz::kMaxPictureSide)
                                 .arg(dz::kMaxPicturePixels));
        return size;
    }
    QSize size;
    // Reached only when neither side was given. Every problem but TooLarge is an error for
    // pictures and vector pages alike.
    const dz::OwnSizeStatus own = m_data->slide.ownSize(choice.drawnAspect(), &size);
    // A vector page is not held in pixels: it takes an own size beyond a picture's.
    if (!own.ok() && (limitOwnSize || own.code != dz::OwnSizeProblem::TooLarge))
        raise(origin(), own.reason);
    // Falls back to the choice's own calculation only for a vector page whose own size is too
    // large for a picture; in all other cases size is filled.
    return own.ok() ? size : choice.pictureSize(record());
}

void bindSlide(py::module_& module)
{
    // Record and DataEnd are registered before Slide, so that pybind11 can name them in the
    // signatures of Slide's methods. Casting a Record in records() fails unless its class is
    // registered. The optional and vector fields rely on pybind11/stl.h to become None, tuples and
    // lists.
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


    // Shared by the doc strings of render, to_svg and to_pdf. Each joins it to its own first line
    // in a temporary string, which is enough because pybind11 copies the text during def. to_dxf
    // has its own text, as it takes neither size nor background.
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

    py::class_<Slide>(module, "Slide", "An AutoCAD slide: its header and vector records, drawn as dozuvoze render draws it.")
        .def_static("read", &Slide::read, py::arg("path"),
                    "Reads the slide file at path, a path or a binary file object read to its end (level 2, or\n"
                    "the old level-1 format). Raises Error with the reason when it is none: NotFoundError\n"
                    "(a FileNotFoundError) for a missing file, PermissionDeniedError for a denied one.")
        .def_static("from_bytes", &Slide::fromBytes, py::arg("data"),
                    "The slide whose file holds these bytes (bytes, bytearray, memoryview, ...).")
        .def_static("from_text", &Slide::fromText, py::arg("text"),
                    "The slide that slide text (str, or its UTF-8 bytes) makes, byte for byte, as dozuvoze\n"
                    "compose makes it; Error with the line at fault and why when it makes none.")
        .def_static("from_svg", &Slide::fromSvg, py::arg("data_or_path"), py::arg("size") = py::none(),
                    "The slide dozuvoze compose paints from an SVG drawing, byte for byte: data_or_path is\n"
                    "the drawing (bytes, or a str that starts with \"<\") or the path of its file (str or\n"
                    "os.PathLike). size: (width, height) of the slide in pixels, each 2 to 32768, or None for\n"
                    "the drawing's own size. Nothing outside the drawing is opened (images are left out).\n"
                    "Raises Error with the reason when it makes none: a drawing refused or unreadable, or\n"
                    "the library's SVG module missing. The first call in a process without a Qt\n"
                    "application starts a QGuiApplication on the offscreen platform (Qt Svg draws text\n"
                    "through the font database); make your own first if you want one.")
        .def("picture_size", [](const Slide& s, bool hostView, const std::optional<std::string>& aspect) {
            // Returns a C++ pair, which pybind11 turns into a tuple.
            return s.ownPictureSize(hostView, aspect);
        }, py::arg("host_view") = false, py::arg("aspect") = py::none(),
             "(width, height): the size render() draws at when given no width and height; Error where\n"
             "it draws at none (an empty drawing area, a size beyond a picture's).")
        .def("to_text", &Slide::text,
             "The slide as slide text, one record a line, as dozuvoze decompose writes it:\n"
             "Slide.from_text(slide.to_text()) holds the same bytes.")
        .def(py::pickle([](const Slide& s) { return py::make_tuple(s.bytes()); },
                        [](const py::tuple& state) {
                            // The state is one bytes object holding the whole slide file. Anything
                            // else is a TypeError, and the bytes then pass the same header check
                            // as any others. The origin is not part of the state, so errors from
                            // an unpickled slide name no file.
                            if (state.size() != 1 || !py::isinstance<py::bytes>(state[0]))
                                throw py::type_error("a pickled dozuvoze.Slide holds its bytes");
                            return Slide::fromBytes(py::reinterpret_borrow<py::buffer>(state[0]));
                        }))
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
            // Held in a local so the bytes stay alive while they are copied. The explicit size
            // keeps any zero among them.
            const QByteArray id = s.header().identification;
            return py::bytes(id.constData(), size_t(id.size()));
        }, "The 17 identification bytes, as stored.")
        .def_property_readonly("hardware_fill", [](const Slide& s) { return s.header().hardwareFill; },
                               "The header's hardware-fill word.")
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
            // With no width or height the page takes the slide's own size, without a picture's
            // limit. White and not transparent are fixed here, so only the host's view and the
            // aspect are left to the caller.
            return s.vector(dz::VectorFormat::Dxf, py::none(), py::none(), "white", false, v, a);
        }, py::arg("host_view") = false, py::arg("aspect") = py::none(),
             "The DXF drawing dozuvoze render writes, in slide units, as bytes. host_view: colour 0 does not "
             "erase (no wipeouts).")
        .def("__repr__", [](const Slide& s) {
            // Shows the highest dots as stored, not the picture's size: a slide shown as 1023x767
            // is 1024 by 768 dots.
            const dz::SlideHeader header = s.header();
            return "<dozuvoze.Slide " + std::to_string(header.highX) + "x" + std::to_string(header.highY) + ">";
        });
}

} // namespace dzpython
