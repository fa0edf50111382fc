// dozuvoze.Library and dozuvoze.Entry: slide libraries and image libraries,
// read through the library's readers and changed by its changes at a path
// (DzLibraryEdit.h), as the tool's commands make them.

#include "PyCommon.h"
#include "PySlide.h"

#include "DzEntryChecks.h"
#include "DzLibraries.h"
#include "DzLibraryEdit.h"
#include "DzReading.h"
#include "DzSlideLibraryWriter.h"
#include "ImageLibrary.h"

#include <pybind11/stl.h>

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <limits>
#include <memory>
#include <vector>

namespace dzpython {
namespace {

// A copy of one directory entry, taken at the time of a listing, so it does not follow later
// changes to the file. It holds Python objects (name, storedName), so it may be made, copied or
// destroyed only while the GIL is held.
struct Entry
{
    py::str name;
    py::bytes storedName;
    std::string type;
    int typeCode = 0;
    int index = 0;
    qint64 offset = 0;
    qint64 size = 0;
    // Empty for a sound entry, otherwise the library's reason as text.
    std::string damage;
};

// Gives back the word as the caller wrote it and puts its code in *code, because an EntryAdd takes
// both. An unknown word raises with no subject, so the Python error has the reason alone as its
// message and None as its filename.
QString typeWord(const std::string& type, unsigned short* code)
{
    const QString word = fromUtf8(type);
    if (!dz::entryTypeFromName(word, code))
        raise(QString(), QStringLiteral("type %1: give \"bitmap\", \"metafile\" or \"slide\"").arg(word));
    return word;
}

// An entry's data handed to the library's add: a path as it is, bytes through a file of
// our own, which messages name "<data>".
struct SourceFile
{
    // The file the library is to read: the caller's own, or the temporary copy.
    QString path;
    // What messages say in place of the temporary path; empty where the caller gave a path to
    // sourceFile().
    QString shown;
    // Equal to path when the data came as bytes, empty when the caller gave a path. change() tells
    // the two cases apart by it.
    QString temporary;
    // Owns the temporary directory, which is deleted with its file when this struct goes. A
    // SourceFile must therefore outlive the library call that reads path.
    std::unique_ptr<QTemporaryDir> directory;
};

// Must be called with the GIL held: it inspects a Python object first and releases the GIL itself
// for the disk work. fileName must be a single path component, since it is joined to the temporary
// directory.
SourceFile sourceFile(const py::object& data, const QString& fileName)
{
    SourceFile source;
    // Only a str or an os.PathLike is a path here. pathArgument() would take bytes as a path too,
    // but bytes given as data are the entry's contents, so they must not get that far.
    if (py::isinstance<py::str>(data) || py::hasattr(data, "__fspath__")) {
        source.path = pathArgument(data);
        return source;
    }
    if (!PyObject_CheckBuffer(data.ptr()))
        throw py::type_error("data must be bytes-like, or a path");
    // The bytes are copied while the GIL is still held; after that the caller's buffer is no
    // longer needed and no Python object is touched. The raises below are fine without the GIL, as
    // a Failure holds only Qt strings and an int.
    const QByteArray bytes = bytesArgument(py::reinterpret_borrow<py::buffer>(data));
    py::gil_scoped_release released;
    source.directory = std::make_unique<QTemporaryDir>();
    if (!source.directory->isValid())
        raise(QString(), QStringLiteral("cannot make a temporary directory for the data: %1")
                             .arg(source.directory->errorString()));
    source.path = source.directory->filePath(fileName);
    QFile file(source.path);
    // A short write counts as a failure, and the flush brings out errors that buffering would hide
    // until the file is closed, so the library is not handed a truncated copy.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.flush())
        raise(QString(), QStringLiteral("cannot store the data in a temporary file: %1").arg(file.errorString()));
    source.temporary = source.path;
    source.shown = QStringLiteral("<data>");
    return source;
}

// Makes an entry name usable as the temporary file's name: "a/b" becomes "a_b", while "", "." and
// ".." become "data". The entry itself keeps its real name, which goes to the library separately,
// and the directory is the file's own, so two names giving the same result do not collide.
QString safeFileName(const QString& name)
{
    QString safe = name;
    safe.replace(QLatin1Char('/'), QLatin1Char('_'));
    safe.replace(QChar(0), QLatin1Char('_'));
    return safe.isEmpty() || safe == QLatin1String(".") || safe == QLatin1String("..") ? QStringLiteral("data") : safe;
}

// A path the library's changes take as a file: "-" would be standard output there.
QString asFilePath(const QString& path)
{
    return path == QLatin1String("-") ? QStringLiteral("./-") : path;
}

// Makes a change through the library's changes at a path (which print nothing:
// they end in a status), and raises its reason; the caller's data are named as
// the caller knows them.
template <typename Change>
void change(Change&& makeChange, const SourceFile* source = nullptr)
{
    // The callers have released the GIL by now, so makeChange must not touch Python objects. It
    // runs at once, which is why the lambdas may capture locals by reference.
    const dz::ChangeStatus status = makeChange();
    if (status.ok())
        return;
    Failure failure{status.file, status.reason, status.systemError};
    // The test for an empty temporary path matters: QString::replace with an empty search string
    // would insert the replacement around every character of the reason.
    if (source && !source->temporary.isEmpty()) {
        // The subject is swapped only when it is the temporary file itself; a failure of the
        // library file keeps the library's path. In the reason the path may stand anywhere in the
        // text, hence the replace below.
        if (failure.subject == source->temporary)
            failure.subject = source->shown;
        failure.reason.replace(source->temporary, source->shown);
    }
    throw failure;
}

// Holds nothing but the path. Each method turns its Python arguments into Qt values first,
// releases the GIL for the file work, and builds Python results only after the inner scope has
// taken the GIL back. Two calls may see two states of the file, so a method that needs a
// consistent answer must work from one listing.
class Library
{
public:
    explicit Library(const py::object& path) : m_path(pathArgument(path))
    {
        py::gil_scoped_release released;
        // The listing is thrown away; the check holds for this moment only, and later calls make
        // it again for themselves.
        directory(); // raises for what is not a library
    }

    std::string kind() const
    {
        py::gil_scoped_release released;
        // directory() has already raised for Neither, so whatever is not a slide library here is
        // an image library.
        return directory().kind == dz::LibraryKind::SlideLibrary ? "slide" : "image";
    }

    py::object path() const { return pathObject(m_path); }

    py::list names() const
    {
        dz::LibraryDirectory listed;
        {
            py::gil_scoped_release released;
            // The listing is kept outside the scope because the strings below are Python objects
            // and need the GIL back.
            listed = directory();
        }
        py::list names;
        // Nothing is filtered: damaged entries and repeated names are listed too, so the list is
        // as long as size() says for the same file.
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
        for (int i = 0; i < listed.entries.size(); ++i)
            entries.push_back(entryOf(listed, i));
        return entries;
    }

    // The mapping of names to entries, read once a call.
    int size() const
    {
        py::gil_scoped_release released;
        return directory().entries.size();
    }

    // Iterates over a list made once, so changing the library inside a for loop does not disturb
    // the loop.
    py::iterator iterate() const { return py::iter(names()); }

    // The entry the readers find under the name: letter case ignored, the first
    // in directory order.
    std::optional<Entry> lookUp(const py::object& entryName) const
    {
        const QString name = nameArgument(entryName);
        dz::LibraryDirectory listed;
        int found = -1;
        {
            py::gil_scoped_release released;
            listed = directory();
            // The position is valid only in this very listing, so the entry is taken from the same
            // one below and the file is not read again.
            found = listed.find(name);
        }
        if (found < 0)
            return std::nullopt;
        return entryOf(listed, found);
    }

    Entry item(const py::object& entryName) const
    {
        // Only a name that is not found becomes a KeyError. A library that cannot be read raises
        // Error from directory(), and a name that is neither str nor bytes raises TypeError from
        // nameArgument().
        std::optional<Entry> entry = lookUp(entryName);
        if (!entry)
            throw py::key_error(py::repr(entryName).cast<std::string>());
        return std::move(*entry);
    }

    bool contains(const py::object& entryName) const
    {
        // Without this test nameArgument() would raise TypeError; with it, "5 in library" is
        // simply False, as for a dict. The file is not read in that case.
        if (!PyUnicode_Check(entryName.ptr()) && !PyBytes_Check(entryName.ptr()))
            return false;
        return lookUp(entryName).has_value();
    }

    py::list items() const
    {
        // One listing serves all pairs. Repeated names stay separate pairs, so
        // dict(library.items()) keeps the last of two equal names, where library[name] finds the
        // first.
        const std::vector<Entry> all = entries();
        py::list pairs;
        for (const Entry& entry : all)
            pairs.append(py::make_tuple(entry.name, py::cast(entry)));
        return pairs;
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
            data->origin = m_path;
            // The lookup reads any entry of the name as a slide; a bitmap is not one.
            const dz::ReadStatus read = dz::Slide::readLibraryEntry(m_path, name, &data->slide, dz::EntryTypes::SlideOnly);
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
        // Names are converted before the GIL is released, as the conversion reads Python objects;
        // rename() does the same.
        const QString name = nameArgument(entryName);
        py::gil_scoped_release released;
        change([&] { return dz::deleteEntry(m_path, name); });
    }

    void rename(const py::object& oldName, const py::object& newName)
    {
        const QString from = nameArgument(oldName);
        const QString to = nameArgument(newName);
        py::gil_scoped_release released;
        change([&] { return dz::renameEntry(m_path, from, to); });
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
        // Type, name and data are all converted before the target is looked at, so an unusable
        // argument is reported without anything having been made at path.
        const QString typeName = typeWord(type, &code);
        const QString name = nameArgument(entryName);
        const SourceFile source = sourceFile(data, safeFileName(name));
        {
            py::gil_scoped_release released;
            // exists() follows links and is false for a link whose target is missing; isSymLink()
            // catches that case, so a dangling link is refused as well.
            if (QFileInfo::exists(library) || QFileInfo(library).isSymLink())
                raise(library, QStringLiteral("exists already; a new image library is made where no file is"));
            dz::EntryAdd add;
            add.library = library;
            add.name = name;
            add.source = source.path;
            add.type = code;
            add.typeWord = typeName;
            add.create = true;
            QString made;
            change([&] { return dz::addEntry(add, &made); }, &source);
        }
        // Goes back through the constructor, which reads the new file and raises if it is no
        // library. The path is the adjusted one: a library made at "-" reports "./-".
        return Library(pathObject(library));
    }

    // Collects the inputs in the order the iterable gives them, with the GIL held, then checks and
    // writes them in one go with it released. The iterable is walked once, so a generator will do.
    static Library createSlideLibrary(const py::object& path, const py::iterable& slides)
    {
        const QString library = asFilePath(pathArgument(path));
        QStringList inputs;
        // Keeps the temporary copies alive until the writer is done; dropping an element earlier
        // would delete a file that inputs still names.
        std::vector<SourceFile> held;
        for (const py::handle item : slides) {
            const py::object slide = py::reinterpret_borrow<py::object>(item);
            // Only a tuple of exactly two is a (name, data) pair. Anything else, a two-item list
            // included, goes to pathArgument(), where os.fsencode raises TypeError for what is not
            // a path.
            if (py::isinstance<py::tuple>(slide) && py::len(slide) == 2) {
                const py::tuple pair = slide;
                const QString name = nameArgument(pair[0]);
                // For data given as bytes the name becomes a file name: ("door", data) is written
                // as "door.sld". A slash would point into another directory and a NUL cannot stand
                // in a file name, so both are refused here and not replaced as safeFileName()
                // does.
                if (name.isEmpty() || name.contains(QLatin1Char('/')) || name.contains(QChar(0)))
                    raise(name, QStringLiteral("not a name a slide can be stored under"));
                held.push_back(sourceFile(pair[1], name + QStringLiteral(".sld")));
                // Several slides may come as data, so messages use the slide's own name, where
                // "<data>" would not tell them apart.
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
            // create's checks and target, the library's writer, without a
            // progress display; the status's reason raised.
            dz::SlideLibraryCreation creation;
            // The order is fixed: the writer takes its inputs and its device from creation, so it
            // runs only after prepare() succeeded. Its result passes through finish(), whose
            // status is the one tested below.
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
        // Must be entered with the GIL held, and the release must stay at the end: typeWord()
        // aside, both kind() and sourceFile() release the GIL themselves, which requires holding
        // it.
        dz::EntryAdd add;
        add.library = m_path;
        add.name = name;
        add.replace = replace;
        // A type that is given is passed on without looking at the library's kind. Only when it is
        // left out is the file read to find the kind, and in a slide library the type fields then
        // keep their defaults.
        if (type) {
            add.typeWord = typeWord(*type, &add.type);
        } else if (kind() != "slide") {
            raise(m_path, QStringLiteral("an image library's entry needs its type: \"bitmap\", \"metafile\" or "
                                         "\"slide\""));
        }
        // Stays in scope until the change has returned, because its end deletes the temporary copy
        // that add.source names.
        const SourceFile source = sourceFile(data, safeFileName(name));
        add.source = source.path;
        py::gil_scoped_release released;
        QString made;
        change([&] { return dz::addEntry(add, &made); }, &source);
    }

    // Needs the GIL, as it makes Python objects. i is the position in listed.entries, which
    // entryDamageReason() takes as well; it is not the index the directory itself records, which
    // is copied to item.index.
    static Entry entryOf(const dz::LibraryDirectory& listed, int i)
    {
        const dz::LibraryEntry& entry = listed.entries.at(i);
        Entry item;
        item.name = storedNameText(entry.storedName);
        item.storedName = py::bytes(entry.storedName.constData(), size_t(entry.storedName.size()));
        item.type = utf8(dz::entryTypeName(entry.type));
        item.typeCode = entry.type;
        item.index = entry.index;
        item.offset = entry.dataOffset;
        item.size = entry.size;
        item.damage = entry.isSound() ? std::string() : utf8(dz::entryDamageReason(listed, i));
        return item;
    }

    // The directory as the tool's list reads it; raises for what is not a library.
    dz::LibraryDirectory directory() const
    {
        // Opened anew by each call and closed on return, so no handle is kept between calls.
        // Nothing here touches Python, so callers may run it with the GIL released.
        QFile file(m_path);
        if (!file.open(QIODevice::ReadOnly)) {
            // The errno chooses the Python class: ENOENT gives NotFoundError, EACCES or EPERM
            // gives PermissionDeniedError, anything else plain Error. Content that is no library
            // is raised below without one, hence as plain Error.
            int error = 0;
            const QString why = dz::readProblem(m_path, &error);
            raise(m_path, why, error);
        }
        const dz::LibraryDirectory listed = dz::readLibraryDirectory(&file);
        if (listed.kind == dz::LibraryKind::Neither)
            raise(m_path, dz::notALibraryReason(listed));
        return listed;
    }

    // A slide entry's bytes as extract writes them: an old-format slide as stored
    // (its record holds the level-2 form of the header), any other from its record.
    QByteArray slideEntryBytes(const dz::Slide& slide, const QString& name) const
    {
        if (!slide.oldFormat())
            return slide.fileBytes();
        // The library is opened and listed a second time here, after the slide was read from it,
        // so the entry may have gone in between; that is why the search below can fail.
        QFile file(m_path);
        if (!file.open(QIODevice::ReadOnly))
            raise(m_path, dz::readProblem(m_path));
        const dz::LibraryDirectory listed = dz::readLibraryDirectory(&file);
        const int found = listed.find(name); // the entry the slide was read from, as the readers match
        if (found < 0)
            raise(m_path, QStringLiteral("no entry named %1").arg(name));
        const dz::LibraryEntry& entry = listed.entries.at(found);
        QByteArray stored;
        // Never more than the file holds after the offset, whatever the entry says.
        if (entry.dataOffset >= 0 && entry.size <= file.size() - entry.dataOffset && file.seek(entry.dataOffset))
            stored = file.read(entry.size);
        // Stays empty when one of the tests above fails, so this one comparison covers every case.
        // With offset 1000 and size 500 in a file of 1200 bytes, 500 <= 200 is false, nothing is
        // read, and 0 != 500 raises. A negative size can never equal the length read, so it raises
        // too.
        if (stored.size() != entry.size)
            raise(m_path, QStringLiteral("cannot read the entry %1: %2").arg(name, file.errorString()));
        return stored;
    }

    // Tries the entry as a slide first and falls back to the stored bytes only when the reader
    // says it is of another, known type. It deals in Qt types alone, so readBytes() can run it
    // without the GIL.
    QByteArray entryBytes(const QString& name) const
    {
        dz::Slide slide;
        const dz::ReadStatus read = dz::Slide::readLibraryEntry(m_path, name, &slide, dz::EntryTypes::SlideOnly);
        if (read.ok())
            return slideEntryBytes(slide, name);
        // Everything but a bitmap or metafile ends here with the reader's own reason: a missing
        // name, a damaged slide, an entry of unknown type.
        if (read.code != dz::ReadCode::WrongType || dz::entryKind(read.entryType) == dz::EntryKind::Unknown)
            raise(m_path, read.reason);
        // Bitmaps and metafiles: the bytes as stored.
        QFile file(m_path);
        if (!file.open(QIODevice::ReadOnly))
            raise(m_path, dz::readProblem(m_path));
        const dz::LibraryDirectory listed = dz::readLibraryDirectory(&file);
        const int found = listed.find(name, Qt::CaseInsensitive);
        if (found < 0)
            raise(m_path, QStringLiteral("no entry named %1").arg(name));
        const dz::LibraryEntry& entry = listed.entries.at(found);
        // Only the Unreadable flags stop the read; an entry with other damage is still given out
        // as stored.
        if (entry.damage & dz::EntryDamage::Unreadable)
            raise(m_path, QStringLiteral("the entry %1 is damaged: %2").arg(entry.name, dz::entryDamageReason(listed, found)));
        // The limit is the largest int, 2147483647 bytes, the same that bytesArgument() sets for
        // data coming in.
        if (entry.size > std::numeric_limits<int>::max())
            raise(m_path, QStringLiteral("the entry %1 is too large to be read into memory").arg(name));
        if (!file.seek(entry.dataOffset))
            raise(m_path, dz::readProblem(m_path));
        const QByteArray bytes = file.read(entry.size);
        // A short read is an error, so a caller does not get part of an entry as if it were whole.
        if (bytes.size() != entry.size)
            raise(m_path, QStringLiteral("cannot read: %1").arg(file.errorString()));
        return bytes;
    }

    QString m_path;
};


} // namespace

void bindLibrary(py::module_& module)
{
    // Registered before Library so that the signatures pybind11 writes into Library's docstrings
    // can name Entry. It has no constructor for Python: entries come only from a Library's
    // methods.
    py::class_<Entry>(module, "Entry", "One entry of a library's directory.")
        .def_readonly("name", &Entry::name,
                      "The stored name as os.fsdecode reads bytes: os.fsencode(name) == stored_name.")
        .def_readonly("stored_name", &Entry::storedName, "The name's bytes as stored.")
        .def_readonly("type", &Entry::type, "\"bitmap\", \"metafile\", \"slide\" or \"unknown N\".")
        .def_readonly("type_code", &Entry::typeCode, "The type as stored: 0 bitmap, 1 metafile, 2 slide.")
        .def_readonly("index", &Entry::index, "The index the directory gives the entry.")
        .def_readonly("offset", &Entry::offset, "The file offset of the entry's first byte.")
        .def_readonly("size", &Entry::size, "Its length in bytes (negative where it cannot be right).")
        .def_readonly("damage", &Entry::damage, "What is wrong with it, as dozuvoze list says; empty when sound.")
        .def("__repr__", [](const Entry& e) { return py::str("<dozuvoze.Entry {} {}>").format(e.name, e.type); });

    // pybind11/stl.h does the conversions here: None for type arrives as an empty optional, and
    // the vector of entries() becomes a list. The method named delete is bound to remove(), as
    // delete is a C++ keyword.
    py::class_<Library>(module, "Library",
                        "A slide library or an image library, told by its content.\n\n"
                        "The directory is read afresh by every call, so a Library sees the file as it is now.\n"
                        "Names are bytes: every name argument takes the stored bytes, or a str that\n"
                        "os.fsencode turns into them, so the names names() gives find their own entry.\n"
                        "Changes go through the tool's path: a lock on the library, a backup beside it, a new\n"
                        "file renamed into place.")
        .def(py::init<const py::object&>(), py::arg("path"),
             "Opens the library at path (taken as given). Raises Error when it is neither kind.")
        .def_property_readonly("path", &Library::path, "The library's path, as given.")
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
            // Telling the kind takes a read of the file, so repr() can raise like the other calls.
            return py::str("<dozuvoze.Library {} {}>").format(library.kind(), library.path());
        })
        .def("__len__", &Library::size, "The number of entries in the directory.")
        .def("__iter__", &Library::iterate, "The entries' names in directory order, as names() gives them.")
        .def("__getitem__", &Library::item, py::arg("name"),
             "The Entry the readers find under name (str or bytes): letter case ignored, the first in\n"
             "directory order. KeyError when none is named so.")
        .def("__contains__", &Library::contains, py::arg("name"),
             "Whether an entry is named so, as library[name] finds it.")
        .def("get", [](const Library& library, const py::object& name, const py::object& otherwise) {
            // The default stands in only for a name that is not found; failures to read the
            // library and names of a wrong type still raise.
            std::optional<Entry> entry = library.lookUp(name);
            return entry ? py::cast(std::move(*entry)) : otherwise;
        }, py::arg("name"), py::arg("default") = py::none(), "library[name], or default when no entry is named so.")
        .def("keys", [](const py::object& self) {
            // KeysView keeps the library object and asks it for length, membership and iteration
            // each time, so the view follows later changes to the file, unlike the lists from
            // values() and items(). It takes the Python object, not the C++ one, so that it keeps
            // the library alive.
            return py::module_::import("collections.abc").attr("KeysView")(self);
        }, "A view of the names, in directory order.")
        .def("values", &Library::entries, "The entries (Entry) in directory order: a list, read at once.")
        .def("items", &Library::items, "(name, Entry) pairs in directory order: a list, read at once.")
        .def("__enter__", [](const py::object& self) { return self; },
             "The library itself: with dozuvoze.Library(path) as library: ...")
        .def("__exit__", [](const Library&, const py::object&, const py::object&, const py::object&) { return false; },
             "Ends the with block; a Library holds no file open between calls, so nothing is left to close.");

}

} // namespace dzpython
