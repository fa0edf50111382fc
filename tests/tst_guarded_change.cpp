// The guarded changes of both library kinds (EntryGuard, DzLibraryChange.h):
// what they find and leave, read under their lock, the old bytes they hand back,
// and that an expectation that no longer holds refuses the change and leaves the
// library byte for byte.

#include "DzLibraries.h"
#include "DzSlideLibraryChange.h"
#include "TestWriters.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QTemporaryDir>
#include <QtTest>

using namespace testwriters;

namespace {

// Builds slide bytes that depend on seed, both through the first constructor argument and through
// the loop, which draws seed + 1 coloured vectors. slide(2) holds three vectors and slide(5) six,
// so the old, new and unrelated contents used in the tests can't be mistaken for one another.
QByteArray slide(int seed)
{
    SlideWriter writer(100 + seed, 80);
    for (int i = 0; i <= seed; ++i)
        writer.colour(i + 1).vector(i, 0, 90 - i, 70);
    return writer.end().bytes();
}

QByteArray libraryBytes(bool slides, const QList<NamedBytes>& entries)
{
    return slides ? slideLibrary(entries) : imageLibrary(entries);
}

// The state of the entry named name, as the test reads the file itself.
dz::EntryState stateOf(const QString& path, const QString& name)
{
    dz::EntryState state;
    const dz::LibraryDirectory directory = dz::readLibraryDirectory(path);
    const int found = directory.find(name);
    if (found < 0)
        return state;
    const dz::LibraryEntry& entry = directory.entries.at(found);
    state.present = true;
    state.storedName = entry.storedName;
    state.type = entry.type;
    state.size = entry.size;
    state.sha256 = QCryptographicHash::hash(readFile(path).mid(int(entry.dataOffset), int(entry.size)),
                                            QCryptographicHash::Sha256);
    state.position = found;
    return state;
}

// Maps a table row to one library call. Except for "add", which brings in "new", the operations
// work on "two", so both names must match the entries the test writes. Whatever is not one of the
// four named operations falls through to the move, which exists here for slide libraries alone;
// the table therefore offers "move" just for those. The move takes "two" from position 1 to 0.
dz::ChangeStatus change(bool slideLibrary, const QString& op, const QString& path, const QString& source,
                        dz::EntryGuard& guard)
{
    if (op == "add")
        return slideLibrary ? dz::addSlideLibraryEntry(path, "new", source, guard)
                            : dz::addImageLibEntry(path, "new", source, 2, dz::TakenNames::IgnoringCase, guard);
    if (op == "delete")
        return slideLibrary ? dz::deleteSlideLibraryEntry(path, "two", guard) : dz::deleteImageLibEntry(path, "two", guard);
    if (op == "replace")
        return slideLibrary ? dz::replaceSlideLibraryEntry(path, "two", source, guard)
                            : dz::replaceImageLibEntry(path, "two", source, 2, guard);
    if (op == "rename")
        return slideLibrary ? dz::renameSlideLibraryEntry(path, "two", "renamed", guard)
                            : dz::renameImageLibEntry(path, "two", "renamed", dz::TakenNames::IgnoringCase, guard);
    return dz::moveSlideLibraryEntry(path, "two", 0, guard);
}

} // namespace

class GuardedChangeTest : public QObject
{
    Q_OBJECT
private slots:
    void changeOnItsCondition_data();
    void changeOnItsCondition();
};

void GuardedChangeTest::changeOnItsCondition_data()
{
    QTest::addColumn<bool>("slideLibrary");
    QTest::addColumn<QString>("op");
    QTest::addColumn<QString>("condition"); // none, held, changed (other bytes), gone (no such entry), taken (add)
    for (bool slideLibrary : {false, true}) {
        QStringList ops{"add", "delete", "replace", "rename"};
        if (slideLibrary)
            ops << "move";
        for (const QString& op : ops) {
            // An add has no earlier entry that could be changed or gone; its counterpart is
            // "taken", where the new name is already there. That makes 3 + 3 * 4 = 15 rows for
            // image libraries and 3 + 4 * 4 = 19 for slide libraries.
            const QStringList conditions = op == "add" ? QStringList{"none", "held", "taken"}
                                                       : QStringList{"none", "held", "changed", "gone"};
            for (const QString& condition : conditions)
                QTest::addRow("%s %s, %s", slideLibrary ? "slide library" : "image library", qPrintable(op),
                              qPrintable(condition))
                    << slideLibrary << op << condition;
        }
    }
}

void GuardedChangeTest::changeOnItsCondition()
{
    QFETCH(bool, slideLibrary);
    QFETCH(QString, op);
    QFETCH(QString, condition);
    QTemporaryDir dir;
    const QString path = dir.filePath(slideLibrary ? "guarded.slb" : "guarded.lib");
    QList<NamedBytes> entries{entry("one", slide(1)), entry("two", slide(2)), entry("three", slide(3))};
    if (condition == "taken")
        entries << entry("new", slide(4));
    QVERIFY(writeFile(path, libraryBytes(slideLibrary, entries)));
    const QString source = dir.filePath("source.sld");
    QVERIFY(writeFile(source, slide(5)));
    // Must be read before the "gone" branch rewrites the library, since that branch needs the
    // state of an entry that no longer exists. For an add without "taken" it is the state of an
    // absent name, so "held" then means that "new" is still free.
    const dz::EntryState found = stateOf(path, op == "add" ? "new" : "two");

    dz::EntryGuard guard;
    QBuffer oldData;
    QVERIFY(oldData.open(QIODevice::WriteOnly));
    guard.oldData = &oldData;
    // With "none" the expectation stays unset and the change goes ahead unconditionally. With
    // "taken" the expectation describes the present "new" exactly, and the add must still be
    // refused.
    if (condition == "held" || condition == "taken")
        guard.expected = found;
    if (condition == "changed") {
        guard.expected = found;
        // Just the hash is altered; name, type, size and position still match, so a refusal here
        // must come from comparing contents.
        guard.expected->sha256 = QCryptographicHash::hash(slide(9), QCryptographicHash::Sha256);
    }
    if (condition == "gone") {
        guard.expected = found;
        QVERIFY(writeFile(path, libraryBytes(slideLibrary, {entries[0], entries[2]})));
    }
    // Taken after the "gone" rewrite, because that rewritten file is what a refused change has to
    // leave alone.
    const QByteArray unchanged = readFile(path);
    const dz::ChangeStatus status = change(slideLibrary, op, path, source, guard);

    if (condition == "none" || condition == "held") {
        QVERIFY2(status.ok(), qPrintable(status.reason));
        QVERIFY(dz::sameEntry(guard.found, found));
        QCOMPARE(guard.found.position, found.position);
        const QString leftName = op == "add" ? "new" : op == "rename" ? "renamed" : "two";
        const dz::EntryState left = stateOf(path, leftName);
        QCOMPARE(guard.left.present, op != "delete");
        if (op != "delete") {
            QVERIFY(dz::sameEntry(guard.left, left));
            QCOMPARE(guard.left.position, left.position);
        }
        // Old bytes are handed back where an entry's data leave the library. An add has none, and
        // a rename or move keeps the data in place under the entry, so the buffer must stay empty.
        const bool keepsOld = op == "delete" || op == "replace";
        QCOMPARE(oldData.data(), keepsOld ? slide(2) : QByteArray());
        return;
    }
    QCOMPARE(status.code, dz::ChangeCode::EntryChanged);
    QCOMPARE(readFile(path), unchanged);
    QCOMPARE(status.file, path);
    QVERIFY2(status.reason.contains(op == "add" ? "new" : "two"), qPrintable(status.reason));
    // The two files are the library and source.sld: a refused change leaves no backup beside them.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files).size(), 2);
}

QTEST_MAIN(GuardedChangeTest)
#include "tst_guarded_change.moc"
