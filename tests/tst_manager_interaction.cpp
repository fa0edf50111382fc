// dozuvoze-manager's window as a user handles it, offscreen: files dropped onto
// the tiles of a writable library are added (one undo for the whole drop), onto
// a read-only one or beside the tiles they open; tiles dragged out are .sld files;
// entries are saved as slides and copied between open libraries; a new slide
// library is written; Enter, double-click and F11 show the slide over the whole
// window and Escape returns; thumbnails stay within their memory budget and are
// drawn again when they come back; damaged entries carry a mark and a banner;
// the filter takes wildcards, Escape clears it and the selection stays; the
// context menu, toolbar, About and the shortcut list are there; a file that does
// not exist gets its reason and no tab.

#include "CDoZuvoze.h"
#include "DocumentTab.h"
#include "DzLibraries.h"
#include "DzNameCodec.h"
#include "DzReading.h"
#include "LibraryModel.h"
#include "ManagerTestHelpers.h"
#include "MainWindow.h"
#include "SlideView.h"
#include "TestWriters.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QMimeData>
#include <QScrollBar>
#include <QStandardPaths>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QToolBar>
#include <QToolButton>
#include <QUndoStack>
#include <QtTest>

using namespace testwriters;
using namespace managertests;

namespace {

// The two vectors are the diagonals of the picture, corner to corner. Size and colour both go into
// the bytes, so slides with different arguments differ as files and a test can tell by a byte
// comparison which slide it got back. The sizes are narrowed to 16 bits, so arguments must stay
// within 0 to 65535.
QByteArray frameSlide(int highX, int highY, int colour)
{
    SlideWriter writer{uint16_t(highX), uint16_t(highY)};
    writer.colour(colour).vector(0, 0, highX, highY).vector(0, highY, highX, 0).end();
    return writer.bytes();
}

// A slide whose data end inside its last vector: drawn, the missing fields as 0.
QByteArray cutSlide()
{
    // There is no end() here: after one whole vector the data stop behind two 16-bit values, 10
    // and 5. damagedEntriesAreMarked expects the banner to speak of 45 bytes, so whatever is added
    // or taken away here changes that number too.
    return SlideWriter(99, 99).colour(7).vector(0, 50, 99, 50).word(10).raw(le16(5)).bytes();
}

// The path written, or empty when it could not be.
QString write(const QString& path, const QByteArray& bytes)
{
    // copyOf hands this empty path on to the tests, which can check it with isEmpty().
    return writeFile(path, bytes) ? path : QString();
}

// The names in the order the view has them, after filter and sort, because they are read from the
// view's own model and not from the document.
QStringList shownNames(const dzm::DocumentTab* tab)
{
    QStringList names;
    const QAbstractItemModel* shown = tab->tileView()->model();
    for (int row = 0; row < shown->rowCount(); ++row)
        names << shown->index(row, 0).data(dzm::LibraryModel::NameRole).toString();
    return names;
}

// The rows from selectedRows() index the document's entries directly, so the names stay right
// while the view is filtered or sorted. selectRow() takes the same kind of row.
QStringList selectedNames(const dzm::DocumentTab* tab)
{
    QStringList names;
    for (int row : tab->selectedRows())
        names << tab->document()->entries[row].name;
    return names;
}

// Drags urls over the window and drops them at point (window coordinates), to the
// widget Qt gives a drop there: the deepest child that takes drops, as the window
// system's drop reaches it. The widget that took the drop, or null.
QWidget* dropAt(QWidget* window, const QPoint& point, const QList<QUrl>& urls)
{
    // childAt gives null where no child covers the point; the window itself is then the first
    // candidate.
    QWidget* target = window->childAt(point);
    if (!target)
        target = window;
    // Climbs from the deepest child to the nearest ancestor that takes drops. Running out of
    // parents leaves null, which means that nothing here takes drops.
    while (target && !target->acceptDrops())
        target = target->parentWidget();
    if (!target)
        return nullptr;
    // The events keep only a pointer to the data, so this object has to live until the last of
    // them has been sent.
    QMimeData data;
    data.setUrls(urls);
    // A drag event carries its position in the coordinates of the widget that receives it.
    const QPoint at = target->mapFrom(window, point);
    const Qt::DropActions actions = Qt::CopyAction | Qt::MoveAction | Qt::LinkAction;
    // Enter, move and drop come in the order Qt delivers a real drag. A drop event starts out
    // ignored, so it counts as accepted only when a handler says so, and a refused enter ends the
    // drag before any drop.
    QDragEnterEvent enter(at, actions, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &enter);
    if (!enter.isAccepted())
        return nullptr;
    QDragMoveEvent move(at, actions, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &move);
    QDropEvent drop(at, actions, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &drop);
    return drop.isAccepted() ? target : nullptr;
}

// The reverse of the mapFrom in dropAt. mapTo needs window to be an ancestor of widget.
QPoint inWindow(QWidget* window, QWidget* widget, const QPoint& at)
{
    return widget->mapTo(window, at);
}

} // namespace

// Qt Test runs the private slots in the order they are declared: initTestCase once at the start,
// init before each test function and again before each of its data rows. A slot ending in _data
// fills the table for the test of the same name and is not a test itself.
class ManagerInteractionTest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void dropsAddOrOpen_data();
    void dropsAddOrOpen();
    void tilesGoOutAsFiles();
    void copyBetweenLibraries();
    void reorderEntries();
    void newSlideLibrary();
    void fullView();
    void thumbnailsStayWithinTheirBudget();
    void damagedEntriesAreMarked_data();
    void damagedEntriesAreMarked();
    void filterAndSort();
    void menusToolbarAndHelp();
    void missingFileGetsNoTab();

private:
    QString copyOf(const QString& name, const QByteArray& bytes);
    // Holds the files of all the tests and is removed with them when the test object goes.
    QTemporaryDir m_dir;
    // Number of the last folder handed out by copyOf.
    int m_serial = 0;
};

// The handler in place before quietPlatform. Messages that are not dropped go on to it, so they
// still reach the log.
QtMessageHandler previousHandler = nullptr;
// The choice is made by the text alone, not by the type: a message with one of the two fragments
// anywhere in it is dropped.
void quietPlatform(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    // The offscreen platform tells that it cannot size windows to their hints, nor
    // raise a popup menu or give it the keyboard.
    if (message.contains(QLatin1String("propagateSizeHints")) || message.contains(QLatin1String("This plugin does not support")))
        return;
    previousHandler(type, context, message);
}

void ManagerInteractionTest::initTestCase()
{
    previousHandler = qInstallMessageHandler(quietPlatform);
    QVERIFY(dz::installByteExactNameCodec());
    // The tests look for English words in messages, such as "cannot be written", "cut short" and
    // "does not exist", so the language is fixed here and not left to the machine's locale.
    QVERIFY(dzm::installTranslations(QLocale(QLocale::English)));
    QStandardPaths::setTestModeEnabled(true);
    // A QSettings made without arguments finds its store by these two names. They have to be set
    // before init() first runs, because it clears that store.
    QApplication::setOrganizationName(QStringLiteral("DoZuvoze-tests"));
    QApplication::setApplicationName(QStringLiteral("dozuvoze-manager-interaction-test"));
    qApp->setProperty("dozuvozeManagerQuiet", true);
    QVERIFY(m_dir.isValid());
}

void ManagerInteractionTest::init()
{
    // What one test or data row stored in the default settings must not reach the next one.
    QSettings().clear();
}

// A fresh file in a folder of its own.
QString ManagerInteractionTest::copyOf(const QString& name, const QByteArray& bytes)
{
    // The number goes up with each call, so the same file name can be used again without
    // overwriting: two calls for "door.sld" give, say, 1/door.sld and 2/door.sld. newSlideLibrary
    // depends on this.
    const QString folder = m_dir.filePath(QString::number(++m_serial));
    if (!QDir().mkpath(folder))
        return QString();
    return write(QDir(folder).filePath(name), bytes);
}

// The values of a row follow the order of the columns, and the column names and types must match
// the QFETCH lines of the test. A drop adds entries only where the library is writable and the
// files land on the tiles; the last two rows each break one of these conditions.
void ManagerInteractionTest::dropsAddOrOpen_data()
{
    QTest::addColumn<bool>("imageLibrary");
    QTest::addColumn<bool>("readOnly");
    QTest::addColumn<bool>("ontoTiles");
    QTest::addColumn<bool>("adds");
    QTest::newRow("slide library, tiles") << false << false << true << true;
    QTest::newRow("image library, tiles") << true << false << true << true;
    QTest::newRow("read-only library, tiles") << false << true << true << false;
    QTest::newRow("slide library, viewer") << false << false << false << false;
}

void ManagerInteractionTest::dropsAddOrOpen()
{
    QFETCH(bool, imageLibrary);
    QFETCH(bool, readOnly);
    QFETCH(bool, ontoTiles);
    QFETCH(bool, adds);
    // Kept to the end of the test, as both outcomes are checked against these bytes: after an undo
    // where the drop adds, and straight away where it opens.
    const QByteArray original = imageLibrary ? testwriters::imageLibrary({entry("door", frameSlide(200, 300, 2), 2)})
                                             : slideLibrary({entry("FRAME", frameSlide(400, 300, 1))});
    const QString library = copyOf(imageLibrary ? "pictures.lib" : "symbols.slb", original);
    const QString first = copyOf("wide.sld", frameSlide(900, 100, 3));
    const QString second = copyOf("tall.sld", frameSlide(100, 700, 5));
    QVERIFY(!library.isEmpty() && !first.isEmpty() && !second.isEmpty());
    if (readOnly)
        QVERIFY(QFile::setPermissions(library, QFile::ReadOwner | QFile::ReadGroup));

    dzm::MainWindow window;
    window.show();
    // The drop point is worked out from the laid-out widgets, so the window has to be exposed
    // before their geometry is used.
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    window.openPaths({library});
    dzm::DocumentTab* tab = window.currentTab();
    // The viewport, not the view around it, is the child that lies over the tiles, and the test
    // expects that same widget back from dropAt when entries are added.
    QWidget* onto = ontoTiles ? tab->tileView()->viewport() : static_cast<QWidget*>(tab->slideView());
    QWidget* took = dropAt(&window, inWindow(&window, onto, onto->rect().center()),
                           {QUrl::fromLocalFile(first), QUrl::fromLocalFile(second)});
    QVERIFY(took);
    if (adds) {
        QCOMPARE(took, tab->tileView()->viewport());
        QCOMPARE(window.tabCount(), 1);
        // The library began with one entry, so mid(1) leaves the two dropped ones, in the order of
        // the drop. Upper case lets one comparison serve both kinds of library, as a slide library
        // turns door.sld into DOOR (see newSlideLibrary).
        const QStringList names = entryNames(tab);
        QCOMPARE(names.size(), 3);
        QCOMPARE(names.mid(1).join(',').toUpper(), QStringLiteral("WIDE,TALL"));
        QCOMPARE(entryData(library, "tall"), frameSlide(100, 700, 5));
        // One undo takes the whole drop back, byte for byte.
        QCOMPARE(tab->undoStack()->count(), 1);
        tab->undoStack()->undo();
        QCOMPARE(fileBytes(library), original);
    } else {
        // One tab for the library and one for each dropped file. The file opened last is the
        // current tab.
        QCOMPARE(window.tabCount(), 3);
        QCOMPARE(fileBytes(library), original);
        QCOMPARE(window.currentTab()->path(), QFileInfo(second).absoluteFilePath());
    }
    // Gives the write permission back before m_dir comes to delete the file.
    if (readOnly)
        QFile::setPermissions(library, QFile::ReadOwner | QFile::WriteOwner);
}

void ManagerInteractionTest::tilesGoOutAsFiles()
{
    const QString library
        = copyOf("pictures.lib", imageLibrary({entry("door", frameSlide(200, 300, 2), 2),
                                               entry("logo", bmpFile(QSize(40, 30), qRgb(200, 30, 30)), 0)}));
    dzm::MainWindow window;
    window.show();
    window.openPaths({library});
    dzm::DocumentTab* tab = window.currentTab();
    QItemSelectionModel* selection = tab->tileView()->selectionModel();
    // ClearAndSelect starts a new selection and the plain Select after it adds to that, so both
    // entries are chosen, door first.
    selection->select(tab->tileView()->model()->index(0, 0), QItemSelectionModel::ClearAndSelect);
    selection->select(tab->tileView()->model()->index(1, 0), QItemSelectionModel::Select);

    // Thumbnails are drawn in the background. The picture in the drag data is compared with the
    // thumbnail size further down, so both have to be ready first.
    QTRY_COMPARE(tab->model()->thumbnailsReady(), 2);
    // What a drag out carries: each entry as its own file.
    std::unique_ptr<QMimeData> data(tab->dragData());
    QVERIFY(data);
    const QList<QUrl> urls = data->urls();
    QCOMPARE(urls.size(), 2);
    QCOMPARE(QFileInfo(urls[0].toLocalFile()).fileName(), QStringLiteral("door.sld"));
    QCOMPARE(fileBytes(urls[0].toLocalFile()), frameSlide(200, 300, 2));
    SlideStruct slide{};
    // Equal bytes are not enough here: the file must also load as a slide. What the loader filled
    // into the struct is given back through DestroySlideData.
    QVERIFY(dz::loadSlideFile(urls[0].toLocalFile(), &slide).ok());
    CDoZuvoze::DestroySlideData(&slide);
    QCOMPARE(QFileInfo(urls[1].toLocalFile()).fileName(), QStringLiteral("logo.bmp"));
    QImage picture(urls[1].toLocalFile());
    QCOMPARE(picture.size(), QSize(40, 30));
    QCOMPARE(QColor(picture.pixel(5, 5)), QColor(200, 30, 30));
    // With a slide first in the selection, the picture that goes along has the size of a
    // thumbnail. When the bitmap alone is selected below, it has the bitmap's own 40 by 30.
    QCOMPARE(data->imageData().value<QImage>().size(), tab->model()->thumbnailSize());
    // A bitmap first: the picture is the bitmap itself.
    selection->select(tab->tileView()->model()->index(0, 0), QItemSelectionModel::Deselect);
    std::unique_ptr<QMimeData> bitmap(tab->dragData());
    QVERIFY(bitmap);
    QCOMPARE(bitmap->urls().size(), 1);
    QCOMPARE(bitmap->imageData().value<QImage>().size(), QSize(40, 30));

    // Export as Slide: one entry to the file named, several into a folder.
    selection->select(tab->tileView()->model()->index(0, 0), QItemSelectionModel::ClearAndSelect);
    const QString one = m_dir.filePath("exported-door.sld");
    // An empty string means success and other text is the reason for the failure. QString()
    // compares equal to an empty string as well.
    QCOMPARE(window.saveSelectedEntries(one), QString());
    QCOMPARE(fileBytes(one), frameSlide(200, 300, 2));
    selection->select(tab->tileView()->model()->index(1, 0), QItemSelectionModel::Select);
    const QString folder = m_dir.filePath("exported");
    // With two entries selected, the path names a folder. It is made here first, because a folder
    // that does not exist is an error, as the last check of this test shows.
    QVERIFY(QDir().mkpath(folder));
    QCOMPARE(window.saveSelectedEntries(folder), QString());
    QCOMPARE(fileBytes(QDir(folder).filePath("door.sld")), frameSlide(200, 300, 2));
    QCOMPARE(fileBytes(QDir(folder).filePath("logo.bmp")), bmpFile(QSize(40, 30), qRgb(200, 30, 30)));
    QVERIFY(window.saveSelectedEntries(m_dir.filePath("no/such/folder")).contains("cannot be written"));
}

void ManagerInteractionTest::copyBetweenLibraries()
{
    const QString from = copyOf("from.slb", slideLibrary({entry("FRAME", frameSlide(400, 300, 1)),
                                                          entry("WIDE", frameSlide(900, 100, 3))}));
    const QString to = copyOf("to.lib", imageLibrary({entry("door", frameSlide(200, 300, 2), 2)}));
    dzm::MainWindow window;
    window.show();
    // The file opened last becomes the current tab, so from.slb is the source and to.lib, opened
    // first, is tab 0.
    window.openPaths({to, from});
    dzm::DocumentTab* source = window.currentTab();
    dzm::DocumentTab* target = window.tab(0);
    source->tileView()->selectionModel()->select(source->tileView()->model()->index(1, 0),
                                                 QItemSelectionModel::ClearAndSelect);
    QCOMPARE(window.copySelectionTo(target), QString());
    QCOMPARE(entryNames(target), QStringList({"door", "WIDE"}));
    QCOMPARE(entryData(to, "WIDE"), frameSlide(900, 100, 3));
    QCOMPARE(entryNames(source).size(), 2);
    // The same name again is the library's refusal, told; nothing changes.
    const QByteArray before = fileBytes(to);
    QVERIFY(!window.copySelectionTo(target).isEmpty());
    QCOMPARE(fileBytes(to), before);
    // One undo is enough to remove WIDE, which also shows that the refused copy left no step on
    // the stack; otherwise this undo would have been spent on that step.
    target->undoStack()->undo();
    QCOMPARE(entryNames(target), QStringList({"door"}));

    // A move: there, then gone here; each library undoes its own part.
    source->tileView()->selectionModel()->select(source->tileView()->model()->index(0, 0),
                                                 QItemSelectionModel::ClearAndSelect);
    // The second argument makes it a move: the entry is added to the target and then deleted from
    // the source.
    QCOMPARE(window.copySelectionTo(target, true), QString());
    QCOMPARE(entryNames(target), QStringList({"door", "FRAME"}));
    QCOMPARE(entryNames(source), QStringList({"WIDE"}));
    source->undoStack()->undo();
    // FRAME comes back to its old place before WIDE, not to the end.
    QCOMPARE(entryNames(source), QStringList({"FRAME", "WIDE"}));
}

void ManagerInteractionTest::reorderEntries()
{
    const QByteArray original = slideLibrary({entry("FRAME", frameSlide(400, 300, 1)),
                                              entry("WIDE", frameSlide(900, 100, 3)), entry("TALL", frameSlide(100, 700, 5))});
    const QString library = copyOf("symbols.slb", original);
    const QString pictures = copyOf("pictures.lib", imageLibrary({entry("door", frameSlide(200, 300, 2), 2),
                                                                  entry("plan", frameSlide(20, 30, 2), 2)}));
    dzm::MainWindow window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    window.openPaths({library});
    dzm::DocumentTab* tab = window.currentTab();
    // Row 2 is TALL. The first move swaps it with WIDE, the second with FRAME.
    tab->selectRow(2);
    tab->tileView()->setFocus();
    window.action("moveUp")->trigger();
    QCOMPARE(entryNames(tab), QStringList({"FRAME", "TALL", "WIDE"}));
    // The selection follows the entry and not the row number; that is what lets the next trigger
    // move TALL again.
    QCOMPARE(selectedNames(tab), QStringList({"TALL"}));
    window.action("moveUp")->trigger();
    QCOMPARE(entryNames(tab), QStringList({"TALL", "FRAME", "WIDE"}));
    QCOMPARE(entryData(library, "TALL"), frameSlide(100, 700, 5));
    // Past the first place nothing moves.
    window.action("moveUp")->trigger();
    QCOMPARE(entryNames(tab), QStringList({"TALL", "FRAME", "WIDE"}));
    // Three triggers but two undos: the one at the first place pushed no step. If it had, the file
    // would still be one move away from the original here.
    tab->undoStack()->undo();
    tab->undoStack()->undo();
    QCOMPARE(fileBytes(library), original);

    window.openPaths({pictures});
    dzm::DocumentTab* image = window.currentTab();
    image->selectRow(1);
    // Only a slide library can be reordered in this way; an image library answers with a reason
    // and keeps its order.
    QVERIFY(image->moveSelected(-1).contains("slide library"));
    QCOMPARE(entryNames(image), QStringList({"door", "plan"}));
}

void ManagerInteractionTest::newSlideLibrary()
{
    const QString first = copyOf("door.sld", frameSlide(200, 300, 2));
    const QString second = copyOf("wide.sld", frameSlide(900, 100, 3));
    dzm::MainWindow window;
    window.show();
    const QString target = m_dir.filePath("new.slb");
    QCOMPARE(window.createSlideLibrary(target, {first, second}), QString());
    QCOMPARE(window.tabCount(), 1);
    dzm::DocumentTab* tab = window.currentTab();
    // Cast to int so that QCOMPARE can print both values when they differ.
    QCOMPARE(int(tab->document()->kind), int(dzm::Document::Kind::SlideLibrary));
    // The entry names come from the file names, without the suffix and in upper case.
    QCOMPARE(entryNames(tab), QStringList({"DOOR", "WIDE"}));
    QCOMPARE(entryData(target, "WIDE"), frameSlide(900, 100, 3));
    // Two slides of one name: the writer's refusal, no file, no tab.
    const QString twice = copyOf("door.sld", frameSlide(20, 30, 4));
    const QString refused = m_dir.filePath("refused.slb");
    const QString problem = window.createSlideLibrary(refused, {first, twice});
    // The message has to name the entry that clashes, here DOOR from both files, although they lie
    // in different folders and hold different slides.
    QVERIFY2(problem.contains("DOOR"), qPrintable(problem));
    QVERIFY(!QFileInfo::exists(refused));
    QCOMPARE(window.tabCount(), 1);
    QVERIFY(window.action("newLibrary"));
}

void ManagerInteractionTest::fullView()
{
    const QString library = copyOf("symbols.slb", slideLibrary({entry("FRAME", frameSlide(400, 300, 1)),
                                                                entry("WIDE", frameSlide(900, 100, 3))}));
    const QString slide = copyOf("frame.sld", frameSlide(400, 300, 1));
    dzm::MainWindow window;
    // A fixed size keeps the width checks comparable. At 1200 pixels the slide has to be wider
    // than 1200 * 9 / 10 = 1080 to count as filling the window.
    window.resize(1200, 800);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    window.openPaths({library});
    dzm::DocumentTab* tab = window.currentTab();
    const int before = tab->slideView()->width();
    QVERIFY(tab->tileView()->isVisible());

    // Full view needs all of this at once: the window's own state, tiles and toolbar out of sight,
    // and the slide over nearly the whole width. The state alone could be set before the layout
    // has followed, so the tests wait for the whole condition.
    auto full = [&]() {
        return window.fullView() && !tab->tileView()->isVisible() && !window.toolBar()->isVisible()
            && tab->slideView()->width() > window.width() * 9 / 10;
    };
    // Enter on a tile.
    tab->tileView()->setFocus();
    tab->tileView()->setCurrentIndex(tab->tileView()->model()->index(1, 0));
    QTest::keyClick(tab->tileView(), Qt::Key_Return);
    QTRY_VERIFY(full());
    QCOMPARE(tab->slideView()->slide()->name, QStringLiteral("WIDE"));
    QVERIFY(tab->slideView()->width() > before);
    // The tiles are hidden now, so the key goes to the slide view, as it would for a user.
    QTest::keyClick(tab->slideView(), Qt::Key_Escape);
    QTRY_VERIFY(!window.fullView());
    QVERIFY(tab->tileView()->isVisible() && window.toolBar()->isVisible());
    // Double-click on a tile.
    const QRect tile = tab->tileView()->visualRect(tab->tileView()->model()->index(0, 0));
    // As the window system gives it: a click, then the second press as a double-click.
    QTest::mouseClick(tab->tileView()->viewport(), Qt::LeftButton, Qt::NoModifier, tile.center());
    QTest::mouseDClick(tab->tileView()->viewport(), Qt::LeftButton, Qt::NoModifier, tile.center());
    QTRY_VERIFY(full());
    QTest::keyClick(tab->slideView(), Qt::Key_Escape);
    QTRY_VERIFY(!window.fullView());
    // F11 there and back.
    QTest::keyClick(&window, Qt::Key_F11);
    QTRY_VERIFY(full());
    QTest::keyClick(&window, Qt::Key_F11);
    QTRY_VERIFY(!window.fullView());
    QVERIFY(tab->tileView()->isVisible());

    // A slide file has no tiles: its slide is all there is.
    window.openPaths({slide});
    dzm::DocumentTab* single = window.currentTab();
    QVERIFY(!single->tileView()->isVisible());
    QVERIFY(single->slideView()->slide());
    // With the tiles gone, the slide must also get their room and not just its usual share.
    QVERIFY(single->slideView()->width() > single->width() / 2);
}

void ManagerInteractionTest::thumbnailsStayWithinTheirBudget()
{
    QList<NamedBytes> slides;
    // The widths run from 40 to 89 and the colours from 1 to 7, so neighbouring tiles look
    // different. 900 entries are far more than the 200 thumbnails the budget below has room for.
    for (int i = 0; i < 900; ++i)
        slides << entry(QByteArray("S") + QByteArray::number(i), frameSlide(40 + i % 50, 30, 1 + i % 7));
    const QString library = copyOf("many.slb", slideLibrary(slides));
    dzm::MainWindow window;
    window.resize(1100, 720);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    window.openPaths({library});
    dzm::DocumentTab* tab = window.currentTab();
    dzm::LibraryModel* model = tab->model();
    // The default, 128 shifted left by 20, is 134217728 bytes or 128 MiB.
    QCOMPARE(model->thumbnailBudget(), qint64(128) << 20);
    tab->sizeSlider()->setValue(64);
    // A thumbnail at slider value 64 is 64 by 48 pixels of 4 bytes, which makes 12288 bytes; 200
    // of them make a budget of 2457600 bytes.
    const qint64 perThumbnail = 64 * 48 * 4;
    const qint64 budget = 200 * perThumbnail;
    model->setThumbnailBudget(budget);

    QScrollBar* bar = tab->tileView()->verticalScrollBar();
    // The maximum stays 0 until the tiles are laid out, and the loop below would then look at the
    // first page only.
    QTRY_VERIFY(bar->maximum() > 0);
    QTRY_COMPARE(model->thumbnailsWaiting(), 0);
    // A repaint asks for the tiles in view at once.
    tab->tileView()->viewport()->repaint();
    QTRY_COMPARE(model->thumbnailsWaiting(), 0);
    // Asked of the library's model, not the view's, so row 0 is the entry S0. QImage shares its
    // data, so this copy stays whole when the model drops its own thumbnail.
    const QImage firstDrawn = model->index(0).data(Qt::DecorationRole).value<QImage>();
    QVERIFY(!firstDrawn.isNull());
    int seen = 0;
    // Steps one page at a time, so the tiles come into view from the first to near the last, and
    // the budget is checked after each page is drawn.
    for (int value = 0; value <= bar->maximum(); value += bar->pageStep()) {
        bar->setValue(value);
        tab->tileView()->viewport()->repaint();
        QTRY_COMPARE(model->thumbnailsWaiting(), 0);
        QVERIFY2(model->thumbnailCost() <= budget, qPrintable(QString::number(model->thumbnailCost())));
        // Adds up what is ready after each page, so a thumbnail kept over several pages counts
        // each time.
        seen += model->thumbnailsReady();
    }
    // The steps of the loop need not land exactly on the maximum, so the last page is asked for by
    // itself.
    bar->setValue(bar->maximum());
    tab->tileView()->viewport()->repaint();
    QTRY_COMPARE(model->thumbnailsWaiting(), 0);
    QVERIFY(seen > 200);
    QVERIFY(model->thumbnailsReady() <= 200);
    // The first tiles went long ago; back in view, they are drawn again.
    QVERIFY(model->index(0).data(Qt::DecorationRole).isNull());
    bar->setValue(0);
    tab->tileView()->viewport()->repaint();
    QTRY_VERIFY(!model->index(0).data(Qt::DecorationRole).isNull());
    // QImage compares the pixels, so the thumbnail drawn again must look the same as the first
    // one.
    QCOMPARE(model->index(0).data(Qt::DecorationRole).value<QImage>(), firstDrawn);
    QVERIFY(model->thumbnailCost() <= budget);
}

void ManagerInteractionTest::damagedEntriesAreMarked_data()
{
    QTest::addColumn<bool>("inLibrary");
    QTest::newRow("slide file") << false;
    QTest::newRow("slide of a library") << true;
}

void ManagerInteractionTest::damagedEntriesAreMarked()
{
    QFETCH(bool, inLibrary);
    // The damaged entry comes first, so it is the one shown on opening. WHOLE, in row 1, is there
    // to show that an undamaged entry gets no mark.
    const QString path = inLibrary ? copyOf("cut.slb", slideLibrary({entry("CUT", cutSlide()),
                                                                    entry("WHOLE", frameSlide(40, 30, 1))}))
                                   : copyOf("cut.sld", cutSlide());
    dzm::MainWindow window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    window.openPaths({path});
    dzm::DocumentTab* tab = window.currentTab();
    QVERIFY(tab->slideView()->slide());
    // isHidden() asks for the banner's own state, whatever its parents are doing.
    QVERIFY(!tab->entryBanner()->isHidden());
    QVERIFY2(tab->entryBanner()->text().contains("the slide is cut short: its 45 bytes end inside a record"),
             qPrintable(tab->entryBanner()->text()));
    if (inLibrary) {
        // The tile's mark: its thumbnail tells the damage once drawn.
        QTRY_VERIFY(!tab->model()->index(0).data(dzm::LibraryModel::WarningRole).toString().isEmpty());
        QVERIFY(tab->model()->index(0).data(Qt::ToolTipRole).toString().contains("cut short"));
        // An empty warning on WHOLE tells something only once its thumbnail is drawn; before that,
        // it would be empty in any case.
        QTRY_COMPARE(tab->model()->thumbnailsWaiting(), 0);
        QVERIFY(tab->model()->index(1).data(dzm::LibraryModel::WarningRole).toString().isEmpty());
        tab->selectRow(1);
        QVERIFY(tab->entryBanner()->isHidden());
    }
}

void ManagerInteractionTest::filterAndSort()
{
    // The slides from frameSlide all have the same length. A has a single vector and no colour, so
    // it is the smallest; sorting by size relies on this.
    const QString library = copyOf("switches.slb", slideLibrary({entry("S01_ON", frameSlide(40, 30, 1)),
                                                                 entry("S01_OFF", frameSlide(40, 30, 2)),
                                                                 entry("S02_OFF", frameSlide(40, 30, 3)),
                                                                 entry("LAMP_OFF2", frameSlide(40, 30, 4)),
                                                                 entry("A", SlideWriter(40, 30).vector(0, 0, 9, 9).end().bytes())}));
    // Z comes first in the directory but B, without any vector, is smaller, so the directory's
    // order and the sorted one differ.
    const QString library2 = copyOf("two.slb", slideLibrary({entry("Z", frameSlide(40, 30, 1)),
                                                             entry("B", SlideWriter(40, 30).end().bytes())}));
    dzm::MainWindow window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    window.openPaths({library});
    dzm::DocumentTab* tab = window.currentTab();
    tab->selectRow(2);
    QCOMPARE(selectedNames(tab), QStringList({"S02_OFF"}));

    struct Case { const char* text; QStringList shown; };
    const QList<Case> cases{
        {"S0*_OFF", {"S01_OFF", "S02_OFF"}},
        {"s0?_o*", {"S01_ON", "S01_OFF", "S02_OFF"}},
        {"_off", {"S01_OFF", "S02_OFF", "LAMP_OFF2"}}, // no wildcard: anywhere in the name
        {"*OFF", {"S01_OFF", "S02_OFF"}},
        {"S01*", {"S01_ON", "S01_OFF"}},
    };
    // Letter case does not matter. A pattern with a wildcard has to match the whole name: "*OFF"
    // leaves out LAMP_OFF2 because of the 2 at its end, while plain "_off" finds it.
    for (const Case& c : cases) {
        tab->filterEdit()->setText(c.text);
        QCOMPARE(shownNames(tab), c.shown);
    }
    // S02_OFF went out of view with the last filter; it comes back chosen.
    QVERIFY(tab->selectedRows().isEmpty());
    // Escape is sent to the filter field itself, so the field gets the focus first.
    tab->filterEdit()->setFocus();
    QTest::keyClick(tab->filterEdit(), Qt::Key_Escape);
    QCOMPARE(tab->filterEdit()->text(), QString());
    QCOMPARE(shownNames(tab).size(), 5);
    QCOMPARE(selectedNames(tab), QStringList({"S02_OFF"}));
    // This pattern keeps S02_OFF in view, so the selection and the slide shown must not change.
    tab->filterEdit()->setText("*OFF");
    QCOMPARE(selectedNames(tab), QStringList({"S02_OFF"}));
    QCOMPARE(tab->slideView()->slide()->name, QStringLiteral("S02_OFF"));
    tab->filterEdit()->clear();

    // Sorting (equal sizes in the directory's order), and back to the directory's order.
    window.action("sortName")->trigger();
    QCOMPARE(shownNames(tab), QStringList({"A", "LAMP_OFF2", "S01_OFF", "S01_ON", "S02_OFF"}));
    window.action("sortSize")->trigger();
    QCOMPARE(shownNames(tab), QStringList({"A", "S01_ON", "S01_OFF", "S02_OFF", "LAMP_OFF2"}));
    // Opened while sorting by size is on: the new tab must start sorted, B before Z, and not in
    // the directory's order.
    window.openPaths({library2});
    QCOMPARE(shownNames(window.currentTab()), QStringList({"B", "Z"}));
    window.openPaths({library});
    window.action("sortDirectory")->trigger();
    QCOMPARE(shownNames(tab), QStringList({"S01_ON", "S01_OFF", "S02_OFF", "LAMP_OFF2", "A"}));
    QCOMPARE(selectedNames(tab), QStringList({"S02_OFF"}));
    // The clear button fades out, then hides; a fading that outlives its window is lost.
    for (QToolButton* button : tab->filterEdit()->findChildren<QToolButton*>())
        QTRY_VERIFY(!button->isVisible());
}

void ManagerInteractionTest::menusToolbarAndHelp()
{
    const QString library = copyOf("symbols.slb", slideLibrary({entry("FRAME", frameSlide(400, 300, 1))}));
    dzm::MainWindow window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    window.openPaths({library});
    dzm::DocumentTab* tab = window.currentTab();

    // One set of actions behind the menu bar, the toolbar and the context menu.
    const QList<QAction*> tools = window.toolBar()->actions();
    // contains() compares pointers, so the toolbar must hold the very same action objects, not
    // others with the same text. On failure the name tells which one is missing.
    for (const char* name : {"open", "newLibrary", "add", "delete", "export", "fullView"})
        QVERIFY2(tools.contains(window.action(name)), name);
    QVERIFY(window.tileMenu()->actions().contains(window.action("exportSlide")));
    QVERIFY(window.tileMenu()->actions().contains(window.action("rename")));
    const QRect tile = tab->tileView()->visualRect(tab->tileView()->model()->index(0, 0));
    // The signal is sent by hand in place of a right click. Its position is in viewport
    // coordinates, as visualRect gives them.
    emit tab->tileView()->customContextMenuRequested(tile.center());
    QTRY_VERIFY(window.tileMenu()->isVisible());
    window.tileMenu()->close();

    window.action("about")->trigger();
    auto* about = window.findChild<QMessageBox*>("aboutBox");
    // trigger() has to return while the box is still open, so the box must not run an event loop
    // of its own; otherwise the test would hang in the line before.
    QVERIFY(about && about->isVisible());
    QVERIFY(about->text().contains("DoZuvoze Manager"));
    about->close();
    window.action("shortcuts")->trigger();
    auto* shortcuts = window.findChild<QDialog*>("shortcutsDialog");
    QVERIFY(shortcuts && shortcuts->isVisible());
    QStringList keys;
    auto* table = shortcuts->findChild<QTableWidget*>();
    // Column 1 of the table holds the keys as text.
    for (int row = 0; row < table->rowCount(); ++row)
        keys << table->item(row, 1)->text();
    QVERIFY(keys.contains("F11"));
    QVERIFY(keys.contains("F2"));
    shortcuts->close();

    // File dialogs start where the last file came from.
    QCOMPARE(window.dialogFolder(), QFileInfo(library).absolutePath());
}

void ManagerInteractionTest::missingFileGetsNoTab()
{
    dzm::MainWindow window;
    window.show();
    const QString missing = m_dir.filePath("nosuch.sld");
    window.openPaths({missing});
    QCOMPARE(window.tabCount(), 0);
    QVERIFY2(window.lastMessage().contains("nosuch.sld") && window.lastMessage().contains("does not exist"),
             qPrintable(window.lastMessage()));
    // A folder is no file to open either, so it gets no tab.
    window.openPaths({m_dir.path()});
    QCOMPARE(window.tabCount(), 0);
}

// Supplies main() with a QApplication, which the widgets need. The class with Q_OBJECT is declared
// in a .cpp, so its moc output has to be included here, after the class.
QTEST_MAIN(ManagerInteractionTest)
#include "tst_manager_interaction.moc"
