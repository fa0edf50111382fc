// dozuvoze-manager's window, offscreen: each kind of file opens in a tab with as
// many tiles as its directory has entries and thumbnails drawn off the GUI thread;
// what is wrong with a damaged file is shown in the window; a slide is selected,
// zoomed, panned and drawn again; image and slide libraries are changed (add,
// delete, rename, replace) and the changes undone and redone, on copies, undo
// giving the library back byte for byte; slide files and read-only files refuse
// changes with their reason; a change made by another program is noticed, and
// never undone or overwritten by an undo or redo, which then leaves the file as it
// is and names the entry; names that are not UTF-8 change their own entry and no
// other; and every text has its German translation, and English plural forms
// where a locale has none.

#include "DocumentTab.h"
#include "Exporting.h"
#include "DzLibraryChange.h"
#include "DzNameCodec.h"
#include "DzSlideLibraryChange.h"
#include "LibraryModel.h"
#include "ManagerTestHelpers.h"
#include "MainWindow.h"
#include "SlideView.h"
#include "TestRequirements.h"
#include "TestWriters.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QInputDialog>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPrinter>
#include <QProcess>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QUndoStack>
#include <QXmlStreamReader>
#include <QtTest>

using namespace testwriters;
using namespace managertests;

namespace {

#ifdef DOZUVOZE_LUPDATE_PATH
// The build sets this path when it knows of an lupdate program; otherwise the pointer is null and
// everyTextIsTranslated is skipped rather than failed.
const char* const kLupdatePath = DOZUVOZE_LUPDATE_PATH;
#else
const char* const kLupdatePath = nullptr;
#endif

// Draws a frame along the slide's edges and both its diagonals in one colour. Coordinates run from
// 0 to highX and highY inclusive, so a slide made with 200 and 300 is exported as 201 by 301
// pixels. Callers vary size and colour so that the entries' bytes and pictures can be told apart.
QByteArray frameSlide(int highX, int highY, int colour)
{
    SlideWriter writer{uint16_t(highX), uint16_t(highY)};
    writer.colour(colour).vector(0, 0, highX, highY).vector(0, highY, highX, 0);
    writer.vector(0, 0, highX, 0).vector(highX, 0, highX, highY).vector(highX, highY, 0, highY).vector(0, highY, 0, 0);
    writer.end();
    return writer.bytes();
}

// Gives back the path of the file it wrote, or an empty string when the file could not be opened
// or was written only in part. A file already there under that name is overwritten, which
// damagedFilesSayWhatIsWrong relies on for its rows.
QString write(const QTemporaryDir& dir, const QString& name, const QByteArray& bytes)
{
    const QString path = dir.filePath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        return QString();
    return path;
}

// Pixels other than the most common one.
int inkOf(const QImage& image)
{
    // The top-left pixel stands for the ground, and pixels that differ from it are counted. An
    // image of one colour therefore gives 0 whatever that colour is, which is what the checks for
    // "something was drawn" rest on.
    const QRgb ground = image.pixel(0, 0);
    int ink = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            ink += image.pixel(x, y) != ground;
    return ink;
}

// Maps each source text of a Qt translation file to its translated forms: one for a plain text,
// several for a text with plural forms, none when the translation is empty or unfinished. The key
// is the source text alone, so of two messages with the same source the later one counts. The flag
// read tells whether the file could be opened.
QHash<QString, QStringList> readCatalogue(const QString& path, bool* read)
{
    QHash<QString, QStringList> translations;
    QFile file(path);
    *read = file.open(QIODevice::ReadOnly);
    QXmlStreamReader xml(&file);
    QString source;
    QStringList forms;
    bool unfinished = false;
    bool inTranslation = false;
    // A file that did not open skips the loop and gives an empty map; atEnd also turns true at an
    // XML error, so broken XML cannot make it loop forever.
    while (*read && !xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement() && xml.name() == QLatin1String("source")) {
            // readElementText moves on to the closing tag, so the source's characters never reach
            // the branch that collects translation text.
            source = xml.readElementText();
        } else if (xml.isStartElement() && xml.name() == QLatin1String("translation")) {
            // The type belongs to the translation as a whole and is needed only when its message
            // closes, so it is kept until then.
            unfinished = xml.attributes().value(QLatin1String("type")) == QLatin1String("unfinished");
            forms.clear();
            inTranslation = true;
        } else if (xml.isEndElement() && xml.name() == QLatin1String("translation")) {
            inTranslation = false;
        } else if (inTranslation && xml.isCharacters() && !xml.isWhitespace()) {
            // Takes the text of a translation without plural forms. The line breaks and
            // indentation between numerusform elements arrive here as well and are dropped as
            // white space.
            forms << xml.text().toString();
        } else if (xml.isStartElement() && xml.name() == QLatin1String("numerusform")) {
            const QString form = xml.readElementText();
            // An empty plural form is left out, so a message with only one of its two forms filled
            // in has a list of size 1 and fails the check for two.
            if (!form.isEmpty())
                forms << form;
        } else if (xml.isEndElement() && xml.name() == QLatin1String("message")) {
            // An unfinished translation is stored as an empty list, which callers cannot tell from
            // a missing one: both count as untranslated. The key is still there, and that is all
            // everyTextIsTranslated needs from the freshly extracted catalogue.
            translations.insert(source, unfinished ? QStringList() : forms);
        }
    }
    return translations;
}

// Selects the tiles of these rows (the filter is empty: view rows are source rows).
void selectRows(dzm::DocumentTab* tab, const QList<int>& rows)
{
    // The old selection goes first, since Select only adds to what is selected; that is also how
    // several rows come together in one selection.
    QItemSelectionModel* selection = tab->tileView()->selectionModel();
    selection->clearSelection();
    for (int row : rows)
        selection->select(tab->tileView()->model()->index(row, 0), QItemSelectionModel::Select);
}

// Another program's change of the library at path, through the library's own
// change functions: replace, add or delete the entry name, or rename it to "other".
bool changeElsewhere(const QString& path, bool slideLibrary, const QString& how, const QString& name,
                     const QString& slide)
{
    // A how other than replace, add or delete means rename, and the slide is used by replace and
    // add only. The file is changed behind the window's back: no tab is told, so a tab knows of it
    // only once it reads the file again.
    dz::ChangeStatus status;
    if (how == "replace")
        status = slideLibrary ? dz::replaceSlideLibraryEntry(path, name, slide) : dz::replaceImageLibEntry(path, name, slide, 2);
    else if (how == "add")
        status = slideLibrary ? dz::addSlideLibraryEntry(path, name, slide) : dz::addImageLibEntry(path, name, slide, 2);
    else if (how == "delete")
        status = slideLibrary ? dz::deleteSlideLibraryEntry(path, name) : dz::deleteImageLibEntry(path, name);
    else
        status = slideLibrary ? dz::renameSlideLibraryEntry(path, name, "other") : dz::renameImageLibEntry(path, name, "other");
    return status.ok();
}

} // namespace

// QtTest runs initTestCase first and then the other slots in the order declared here; a slot with
// a _data partner runs once for each row that the partner adds. The files made in initTestCase are
// shared by the tests, so a test that changes a library works on a copy in a temporary directory
// of its own.
class ManagerWindowTest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void opensEachKind_data();
    void opensEachKind();
    void damagedFilesSayWhatIsWrong_data();
    void damagedFilesSayWhatIsWrong();
    void damagedEntryIsMarkedAndExplained();
    void selectZoomAndPan();
    void trueShapeOrSquareUnits();
    void editAndUndoOnCopies();
    void imageLibraryRenameAndReplace();
    void slideLibraryEditAndUndo();
    void slideFilesAndReadOnlyFilesRefuseChanges();
    void changeByAnotherProgramIsNoticed();
    void undoAndRedoRoundTrip_data();
    void undoAndRedoRoundTrip();
    void undoAndRedoLeaveAnotherProgramsChange_data();
    void undoAndRedoLeaveAnotherProgramsChange();
    void deleteRightAfterAnotherProgramsChange_data();
    void deleteRightAfterAnotherProgramsChange();
    void realLibrariesOpenWithTheirDirectory();
    void damagedBytesNeverStopTheWindow();
    void exportsCopiesAndPrints();
    void namesAreBytes_data();
    void namesAreBytes();
    void pluralFormsWithoutATranslation_data();
    void pluralFormsWithoutATranslation();
    void everyTextIsTranslated();

private:
    // Holds the shared files and the damaged ones that some tests write beside them; the directory
    // is removed along with the test object.
    QTemporaryDir m_dir;
    // Full paths of the three undamaged files, set once in initTestCase and only read afterwards.
    QString m_slide, m_slideLibrary, m_imageLibrary;
};

// The offscreen platform tells that it cannot size windows to their hints.
QtMessageHandler previousHandler = nullptr;
// Drops the one message about size hints and hands all others to the handler that was there
// before, so real warnings still show up in the test's output.
void quietPlatform(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (message.contains(QLatin1String("propagateSizeHints")))
        return;
    previousHandler(type, context, message);
}

void ManagerWindowTest::initTestCase()
{
    // The call returns the handler installed until now, and quietPlatform needs it to pass
    // messages on.
    previousHandler = qInstallMessageHandler(quietPlatform);
    // As the program's main does.
    QVERIFY(dz::installByteExactNameCodec());
    // The English plural forms, as the program loads them.
    QVERIFY(dzm::installTranslations(QLocale(QLocale::English)));
    // Test mode and the names set below lead standard paths, and settings opened under the
    // application's default names, to places of the tests' own instead of those of a manager the
    // user has installed.
    QStandardPaths::setTestModeEnabled(true);
    QApplication::setOrganizationName(QStringLiteral("DoZuvoze-tests"));
    QApplication::setApplicationName(QStringLiteral("dozuvoze-manager-test"));
    qApp->setProperty("dozuvozeManagerQuiet", true);
    QVERIFY(m_dir.isValid());
    m_slide = write(m_dir, "frame.sld", frameSlide(400, 300, 1));
    // Tests rely on this order and these shapes: row 1 is WIDE, and TALL is last, so its slide
    // ends the file. The names differ enough for the filter text "w" to match WIDE alone.
    m_slideLibrary = write(m_dir, "symbols.slb",
                           slideLibrary({entry("FRAME", frameSlide(400, 300, 1)), entry("WIDE", frameSlide(900, 100, 3)),
                                         entry("TALL", frameSlide(100, 700, 5))}));
    // One entry of each kind: a slide, a bitmap and a metafile, in this order. Tests take row 1
    // for the bitmap logo and row 2 for the metafile plan.
    m_imageLibrary = write(m_dir, "pictures.lib",
                           imageLibrary({entry("door", frameSlide(200, 300, 2), 2),
                                         entry("logo", bmpFile(QSize(40, 30), qRgb(200, 30, 30)), 0),
                                         entry("plan", placeableMetafile(), 1)}));
    // An empty path means that write failed; stopping here spares the later tests failures that
    // would be hard to trace.
    QVERIFY(!m_slide.isEmpty() && !m_slideLibrary.isEmpty() && !m_imageLibrary.isEmpty());
}

void ManagerWindowTest::opensEachKind_data()
{
    QTest::addColumn<QString>("file");
    // The enum travels as an int because a test data column needs a type that Qt's meta-type
    // system knows.
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("drawn"); // entries that get a thumbnail
    QTest::newRow("slide file") << "frame.sld" << int(dzm::Document::Kind::SlideFile) << 1;
    QTest::newRow("slide library") << "symbols.slb" << int(dzm::Document::Kind::SlideLibrary) << 3;
    // The library has three entries but only two get a thumbnail, so the test also shows that the
    // third is not left waiting.
    QTest::newRow("image library") << "pictures.lib" << int(dzm::Document::Kind::ImageLibrary) << 2;
}

// Opens one file and compares the tab with the directory that the library's own reader finds, then
// checks thumbnails, name filter, thumbnail size and opening the same file again.
void ManagerWindowTest::opensEachKind()
{
    QFETCH(QString, file);
    QFETCH(int, kind);
    QFETCH(int, drawn);
    dzm::MainWindow window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    const QString path = m_dir.filePath(file);
    window.openPaths({path});
    QCOMPARE(window.tabCount(), 1);
    QVERIFY(window.windowTitle().contains(file));
    dzm::DocumentTab* tab = window.currentTab();
    QCOMPARE(int(tab->document()->kind), kind);
    const dz::LibraryDirectory directory = dz::readLibraryDirectory(path);
    // A slide file has no directory to count; the tab is expected to show the slide itself as its
    // single entry.
    const int entries = kind == int(dzm::Document::Kind::SlideFile) ? 1 : directory.entries.size();
    QCOMPARE(tab->model()->rowCount(), entries);
    QCOMPARE(tab->tileView()->model()->rowCount(), entries);
    // A slide file shows no tiles: its thumbnail is drawn when asked for.
    if (kind == int(dzm::Document::Kind::SlideFile)) {
        QVERIFY(!tab->tileView()->isVisible());
        tab->model()->index(0).data(Qt::DecorationRole);
    }
    // Thumbnails come from another thread, so the test has to let the event loop run until they
    // arrive. That none is waiting afterwards shows that no further one is on its way and the
    // count is final.
    QTRY_COMPARE(tab->model()->thumbnailsReady(), drawn);
    QTRY_COMPARE(tab->model()->thumbnailsWaiting(), 0);
    const QImage thumbnail = tab->model()->index(0).data(Qt::DecorationRole).value<QImage>();
    QCOMPARE(thumbnail.size(), tab->model()->thumbnailSize());
    QVERIFY(inkOf(thumbnail) > 0);
    QVERIFY(tab->problemBanner()->isHidden());

    // The name filter and the size slider.
    if (kind != int(dzm::Document::Kind::SlideFile)) {
        // Each text differs in letter case from the one name it is to find, "w" from WIDE and "LO"
        // from logo, so this also shows that the filter ignores case.
        tab->filterEdit()->setText(kind == int(dzm::Document::Kind::SlideLibrary) ? "w" : "LO");
        QCOMPARE(tab->tileView()->model()->rowCount(), 1);
        tab->filterEdit()->clear();
        QCOMPARE(tab->tileView()->model()->rowCount(), entries);
    }
    // The slider gives the width and the height follows at 4 to 3: 200 makes 200 by 150. The
    // thumbnails have to be drawn again at that size, which the wait below allows for.
    tab->sizeSlider()->setValue(200);
    QCOMPARE(tab->model()->thumbnailSize(), QSize(200, 150));
    // With no tiles on show, nothing else asks for the thumbnail at its new size.
    if (kind == int(dzm::Document::Kind::SlideFile))
        tab->model()->index(0).data(Qt::DecorationRole);
    QTRY_COMPARE(tab->model()->thumbnailsReady(), drawn);
    QCOMPARE(tab->model()->index(0).data(Qt::DecorationRole).value<QImage>().size(), QSize(200, 150));

    // Several at once, each once.
    window.openPaths({m_slide, m_slideLibrary, m_imageLibrary, path});
    // Four paths are given, but path is one of the other three and is open already, so three tabs
    // result. As it comes last in the list, its tab is the current one and the title names it.
    QCOMPARE(window.tabCount(), 3);
    QVERIFY(window.windowTitle().contains(file));
}

// The expected text is only a part of what the window shows. In the first row the number can be
// checked by hand: bytes 29 and 30 of the text are "n" and "o", 0x6E and 0x6F, which read low byte
// first as 0x6f6e.
void ManagerWindowTest::damagedFilesSayWhatIsWrong_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("expected");
    // The library's reasons, as the tool gives them.
    QTest::newRow("not a slide") << QByteArray("hello, this is some text and not a slide at all")
                                 << "not a slide: byte-order test number 0x6f6e";
    QTest::newRow("three bytes") << QByteArray("abc") << "not a slide: 3 bytes";
    // After 70 bytes the file still has its one directory entry but no longer the whole entry that
    // closes the directory.
    QTest::newRow("cut library") << slideLibrary({entry("FRAME", frameSlide(40, 30, 1))}).left(70) << "no end entry";
    // The second argument makes the header claim nine entries, while the directory holds only the
    // one.
    QTest::newRow("count too large") << imageLibrary({entry("door", frameSlide(20, 30, 2))}, 9)
                                     << "the directory ends early: 1 of its 9 entries";
    QByteArray cut = frameSlide(40, 30, 1);
    // Takes off the two bytes that end the slide and starts another vector record that lacks its
    // last bytes. The header's 31 bytes, the colour's 2 and six vectors of 8 bytes come to 81, so
    // the cut record begins at byte 81, as the expected text says.
    cut.chop(2);
    cut.append("\x05\xFB\x01", 3);
    QTest::newRow("slide cut short") << cut << "its data stop at the offset or common-endpoint vector at byte 81";
}

void ManagerWindowTest::damagedFilesSayWhatIsWrong()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, expected);
    // Each row writes this same file anew; the window of the row before is gone by then.
    const QString path = write(m_dir, "damaged.dat", bytes);
    dzm::MainWindow window;
    window.show();
    window.openPaths({path});
    dzm::DocumentTab* tab = window.currentTab();
    QVERIFY(tab);
    // The reason may be shown in the banner above the tiles or in the slide view, depending on the
    // damage, so both texts are searched.
    const QString shown = tab->problemBanner()->text() + QLatin1Char('\n') + tab->slideView()->message();
    QVERIFY2(shown.contains(expected), qPrintable(shown));
    // A text in a hidden banner would help nobody: either the banner is visible or the slide view
    // has something to say.
    QVERIFY(!tab->problemBanner()->isHidden() || !tab->slideView()->message().isEmpty());
}

void ManagerWindowTest::damagedEntryIsMarkedAndExplained()
{
    // The second entry claims more bytes than the file holds.
    QByteArray library = imageLibrary({entry("door", frameSlide(20, 30, 2)), entry("gone", frameSlide(20, 30, 3))});
    // The last entry's data end the file, so the cut takes 20 bytes from "gone" only; the
    // directory and "door" stay whole.
    library.chop(20);
    const QString path = write(m_dir, "damaged.lib", library);
    dzm::MainWindow window;
    window.show();
    window.openPaths({path});
    dzm::DocumentTab* tab = window.currentTab();
    QCOMPARE(tab->model()->rowCount(), 2);
    // Damage is told for each entry: the sound first one must not be marked because its neighbour
    // is broken.
    QVERIFY(tab->model()->index(0).data(dzm::LibraryModel::DamageRole).toString().isEmpty());
    QVERIFY(tab->model()->index(1).data(dzm::LibraryModel::DamageRole).toString().contains("past the end"));
    QVERIFY(tab->problemBanner()->text().contains("1 entry damaged"));
    // Selecting the damaged entry must give a message in the slide view in place of a picture.
    tab->selectRow(1);
    QVERIFY2(tab->slideView()->message().contains("damaged"), qPrintable(tab->slideView()->message()));
}

void ManagerWindowTest::selectZoomAndPan()
{
    dzm::MainWindow window;
    // A fixed window size fixes the fitted picture too, which is compared pixel by pixel at the
    // end.
    window.resize(900, 600);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    window.openPaths({m_slideLibrary});
    dzm::DocumentTab* tab = window.currentTab();
    dzm::SlideView* view = tab->slideView();
    tab->selectRow(1);
    QCOMPARE(view->slide()->name, QString("WIDE"));
    // The picture is drawn apart from the selection, so frame may be an older one until
    // frameCurrent says otherwise. Every comparison of pictures here waits for it first.
    QTRY_VERIFY(view->frameCurrent());
    const QImage fitted = view->frame();
    QCOMPARE(fitted.size(), view->size());
    QVERIFY(inkOf(fitted) > 0);
    // Zoom is measured against the fitted picture: 1.0 means that the slide just fits, whatever
    // its own size is.
    QCOMPARE(view->zoom(), 1.0);

    window.action("zoomIn")->trigger();
    window.action("zoomIn")->trigger();
    QVERIFY(view->zoom() > 1.5);
    QTRY_VERIFY(view->frameCurrent());
    // Drawn again at the new zoom: lines stay one pixel wide, so the ink does not
    // grow with the square of the zoom as a scaled picture's would.
    const QImage zoomed = view->frame();
    QVERIFY(zoomed != fitted);
    QVERIFY(inkOf(zoomed) < inkOf(fitted) * 3);

    // The slide point under the centre stays there while zooming at it, to the
    // pixel or two that rounding the rectangle and centring the fit may move it.
    const QPointF centre(view->width() / 2.0, view->height() / 2.0);
    QPointF before, after, beside;
    QVERIFY(view->slidePointAt(centre, &before));
    QVERIFY(view->slidePointAt(centre + QPointF(100, 0), &beside));
    // Measured across 100 pixels before zooming, this turns the tolerance from pixels into slide
    // units. Zooming by 2 halves the units in a pixel, so the two pixels allowed below are four at
    // the new zoom.
    const double unitsPerPixel = (beside.x() - before.x()) / 100;
    view->zoomBy(2, centre);
    QVERIFY(view->slidePointAt(centre, &after));
    QVERIFY2(qAbs(before.x() - after.x()) < 2 * unitsPerPixel && qAbs(before.y() - after.y()) < 2 * unitsPerPixel,
             qPrintable(QString("%1 %2 %3 %4").arg(before.x()).arg(before.y()).arg(after.x()).arg(after.y())));

    // The left key moves the view towards the slide's left side, so the point under the centre
    // gets a smaller x than before.
    view->setFocus();
    QTest::keyClick(view, Qt::Key_Left);
    QPointF panned;
    QVERIFY(view->slidePointAt(centre, &panned));
    QVERIFY(panned.x() < after.x());
    QTRY_VERIFY(view->frameCurrent());

    // At actual size one slide unit takes one pixel: two points 100 pixels apart in the view must
    // lie 100 units apart on the slide.
    window.action("actualSize")->trigger();
    QTRY_VERIFY(view->frameCurrent());
    QPointF left, right;
    QVERIFY(view->slidePointAt(QPointF(10, 10), &left) && view->slidePointAt(QPointF(110, 10), &right));
    QVERIFY(qAbs(right.x() - left.x() - 100) < 0.01);
    // Fitting has to undo both the zoom and the pan, so the new picture must equal the first one
    // in every pixel.
    window.action("fit")->trigger();
    QCOMPARE(view->zoom(), 1.0);
    QTRY_VERIFY(view->frameCurrent());
    QCOMPARE(view->frame(), fitted);
}

// A slide whose header makes a slide unit twice as wide as high: in true shape
// (the default) the cursor's slide coordinates run half as fast across as down,
// in square units equally fast.
void ManagerWindowTest::trueShapeOrSquareUnits()
{
    SlideWriter writer{400, 300};
    // The header states the ratio of the whole picture's width to its height. Units as wide as
    // high would give 400 / 300, about 1.33; twice that, about 2.67, makes each unit twice as
    // wide.
    writer.aspectRatio(2.0 * 400 / 300).colour(1).vector(0, 0, 400, 300).vector(0, 300, 400, 0).end();
    const QString path = write(m_dir, "wide-pixels.sld", writer.bytes());
    QVERIFY(dzm::DrawSettings().trueShape);
    dzm::MainWindow window;
    window.resize(900, 600);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    window.openPaths({path});
    dzm::SlideView* view = window.currentTab()->slideView();
    // Slide units passed on a way of 100 pixels to the right, divided by those on 100 pixels down.
    // Slide y grows upwards and the view's y downwards, hence here minus down for a positive
    // result. A point that cannot be found gives 0, which neither of the expected values 0.5 and 1
    // accepts.
    auto unitsAcrossByDown = [&]() {
        const QPointF centre(view->width() / 2.0, view->height() / 2.0);
        QPointF here, across, down;
        if (!view->slidePointAt(centre, &here) || !view->slidePointAt(centre + QPointF(100, 0), &across)
            || !view->slidePointAt(centre + QPointF(0, 100), &down))
            return 0.0;
        return (across.x() - here.x()) / (here.y() - down.y());
    };
    // True shape is the default already, so this also shows that choosing it again leaves it
    // checked instead of switching it off.
    window.action("trueShape")->trigger();
    QTRY_VERIFY(view->frameCurrent());
    const QImage trueShape = view->frame();
    QVERIFY(window.action("trueShape")->isChecked());
    QVERIFY2(qAbs(unitsAcrossByDown() - 0.5) < 0.01, qPrintable(QString::number(unitsAcrossByDown())));

    // The two actions exclude each other: choosing one has to take the check mark off the other.
    window.action("squareUnits")->trigger();
    QVERIFY(!window.action("trueShape")->isChecked());
    QTRY_VERIFY(view->frameCurrent());
    QVERIFY(view->frame() != trueShape);
    QVERIFY2(qAbs(unitsAcrossByDown() - 1.0) < 0.01, qPrintable(QString::number(unitsAcrossByDown())));
    window.action("trueShape")->trigger();
    QTRY_VERIFY(view->frameCurrent());
    QCOMPARE(view->frame(), trueShape);

    // Exported at its own size: the height kept, the width scaled, in true shape.
    QTemporaryDir dir;
    const std::shared_ptr<const dzm::Document> document = dzm::Document::open(path);
    dzm::DrawSettings settings;
    QCOMPARE(dzm::exportEntry(*document, 0, dir.filePath("true.png"), settings), QString());
    // With units twice as wide, 400 units across become 800 pixels and the 300 down stay 300; the
    // end point adds one each way, giving 801 by 301. In square units the same slide gives 401 by
    // 301.
    QCOMPARE(QImage(dir.filePath("true.png")).size(), QSize(801, 301));
    settings.trueShape = false;
    QCOMPARE(dzm::exportEntry(*document, 0, dir.filePath("square.png"), settings), QString());
    QCOMPARE(QImage(dir.filePath("square.png")).size(), QSize(401, 301));
}

// Runs add and delete through the tab, and undo and redo through the window's actions, and looks
// at the model and at the file on disk after the steps.
void ManagerWindowTest::editAndUndoOnCopies()
{
    QTemporaryDir dir;
    const QString library = dir.filePath("copy.lib");
    QVERIFY(QFile::copy(m_imageLibrary, library));
    // A copied file takes over the permissions of its source, so they are set here to be sure that
    // it can be written.
    QFile::setPermissions(library, QFile::ReadOwner | QFile::WriteOwner);
    const QByteArray original = fileBytes(library);
    const QString added = write(dir, "window.sld", frameSlide(300, 200, 4));
    dzm::MainWindow window;
    window.show();
    window.openPaths({library});
    dzm::DocumentTab* tab = window.currentTab();
    QVERIFY(window.action("add")->isEnabled());
    QCOMPARE(tab->model()->rowCount(), 3);

    // The changing calls return the reason for a refusal, and an empty string when the change was
    // made.
    QCOMPARE(tab->addFiles({added}), QString());
    QCOMPARE(tab->model()->rowCount(), 4);
    // The entry takes its name from the file without the suffix: window.sld becomes "window",
    // added at the end.
    QCOMPARE(tab->document()->entries.last().name, QString("window"));
    QCOMPARE(int(tab->document()->entries.last().kind), int(dzm::EntryKind::Slide));
    window.action("undo")->trigger();
    QCOMPARE(tab->model()->rowCount(), 3);
    QCOMPARE(fileBytes(library), original);
    window.action("redo")->trigger();
    QCOMPARE(tab->model()->rowCount(), 4);
    // The same name again is refused, ignoring letter case.
    const QString again = write(dir, "WINDOW.sld", frameSlide(30, 20, 4));
    QVERIFY(tab->addFiles({again}).contains("exists already"));
    // A refused change must not be put on the undo stack, or the next undo would take back
    // something that never happened.
    QCOMPARE(tab->undoStack()->count(), 1);

    tab->selectRow(1); // logo
    QCOMPARE(tab->deleteSelected(), QString());
    QCOMPARE(tab->model()->rowCount(), 3);
    QCOMPARE(tab->document()->entries[1].name, QString("plan"));
    window.action("undo")->trigger();
    QCOMPARE(tab->model()->rowCount(), 4);
    // An image library takes a restored entry back at its end, so the order is now door, plan,
    // window, logo. Its kind has to come back as well as its bytes.
    QCOMPARE(tab->document()->entries.last().name, QString("logo"));
    QCOMPARE(int(tab->document()->entries.last().kind), int(dzm::EntryKind::Bitmap));
    window.action("undo")->trigger();
    QCOMPARE(tab->model()->rowCount(), 3);
    // This undo takes back the add. The file is not compared with the original here, since logo
    // now stands behind plan; find gives a negative number for a name that is not there.
    QVERIFY(dz::readLibraryDirectory(library).find("window") < 0);
    QVERIFY(!tab->undoStack()->canUndo());
    // No backup is left beside the library.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files).size(), 3);
}

void ManagerWindowTest::imageLibraryRenameAndReplace()
{
    QTemporaryDir dir;
    const QString library = dir.filePath("copy.lib");
    QVERIFY(QFile::copy(m_imageLibrary, library));
    QFile::setPermissions(library, QFile::ReadOwner | QFile::WriteOwner);
    const QByteArray original = fileBytes(library);
    dzm::MainWindow window;
    window.show();
    window.openPaths({library});
    dzm::DocumentTab* tab = window.currentTab();
    QVERIFY(window.action("rename")->isEnabled());
    QVERIFY(window.action("replace")->isEnabled());

    // Edit > Rename asks for the name in a dialog.
    tab->selectRow(1);
    // The dialog runs its own event loop inside trigger, which does not return before the dialog
    // is closed. The timer therefore has to be set first; it fires in that inner loop, checks that
    // the old name is offered and accepts the new one.
    QTimer::singleShot(0, [&]() {
        auto* dialog = qobject_cast<QInputDialog*>(QApplication::activeModalWidget());
        QVERIFY(dialog);
        QCOMPARE(dialog->textValue(), QString("logo"));
        dialog->setTextValue("emblem");
        dialog->accept();
    });
    window.action("rename")->trigger();
    QCOMPARE(entryNames(tab), QStringList({"door", "emblem", "plan"}));
    tab->selectRow(1);
    // The name belongs to another entry, door, and differs from it in letter case only, which is
    // not enough.
    QVERIFY(tab->renameSelected("DOOR").contains("exists already"));
    QCOMPARE(tab->undoStack()->count(), 1);

    // The slide door becomes a bitmap in its place; the metafile is not a slide.
    const QString bitmap = write(dir, "door.bmp", bmpFile(QSize(20, 10), qRgb(0, 90, 200)));
    tab->selectRow(0);
    QCOMPARE(tab->replaceSelected(bitmap), QString());
    QCOMPARE(entryNames(tab), QStringList({"door", "emblem", "plan"}));
    QCOMPARE(int(tab->document()->entries[0].kind), int(dzm::EntryKind::Bitmap));
    // The whole bitmap file is stored, so the entry is as long as the file.
    QCOMPARE(tab->document()->entries[0].size, fileBytes(bitmap).size());
    const QString junk = write(dir, "junk.bin", QByteArray("nothing known"));
    tab->selectRow(2);
    // A file of no known kind is refused, and the stack keeps its two commands, the rename and the
    // replace.
    QVERIFY(!tab->replaceSelected(junk).isEmpty());
    QCOMPARE(tab->undoStack()->count(), 2);

    window.action("undo")->trigger();
    QCOMPARE(int(tab->document()->entries[0].kind), int(dzm::EntryKind::Slide));
    window.action("undo")->trigger();
    QCOMPARE(fileBytes(library), original);
    // Going forward through both commands and back once more shows that a redone command can be
    // undone just like a fresh one.
    window.action("redo")->trigger();
    window.action("redo")->trigger();
    QCOMPARE(int(tab->document()->entries[0].kind), int(dzm::EntryKind::Bitmap));
    window.action("undo")->trigger();
    window.action("undo")->trigger();
    QCOMPARE(fileBytes(library), original);
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files).size(), 3);
}

void ManagerWindowTest::slideLibraryEditAndUndo()
{
    QTemporaryDir dir;
    const QString library = dir.filePath("copy.slb");
    QVERIFY(QFile::copy(m_slideLibrary, library));
    QFile::setPermissions(library, QFile::ReadOwner | QFile::WriteOwner);
    const QByteArray original = fileBytes(library);
    const QString added = write(dir, "window.sld", frameSlide(300, 200, 4));
    const QString bitmap = write(dir, "logo.bmp", bmpFile(QSize(20, 10), qRgb(0, 90, 200)));
    dzm::MainWindow window;
    window.show();
    window.openPaths({library});
    dzm::DocumentTab* tab = window.currentTab();
    for (const char* name : {"add", "delete", "rename", "replace"})
        QVERIFY2(window.action(name)->isEnabled(), name);
    const QStringList names{"FRAME", "WIDE", "TALL"};
    QCOMPARE(entryNames(tab), names);
    // Works for any number of commands, so the callers need not know how many steps a change was
    // split into.
    auto undoAll = [&]() {
        while (tab->undoStack()->canUndo())
            window.action("undo")->trigger();
    };

    // Add: only slides, names as the library stores them.
    QCOMPARE(tab->addFiles({added}), QString());
    QCOMPARE(entryNames(tab), names + QStringList{"window"});
    QVERIFY(tab->addFiles({bitmap}).contains("not a slide"));
    // The file's name gives "wide", which collides with WIDE because letter case is ignored; its
    // different picture does not matter.
    const QString wide = write(dir, "wide.sld", frameSlide(30, 20, 4));
    QVERIFY(tab->addFiles({wide}).contains("exists already"));
    // A name of 32 letters is more than the library can store. It must be refused and not
    // shortened, as a shortened name could meet another entry's.
    const QString longName = write(dir, QString(32, QLatin1Char('n')) + ".sld", frameSlide(30, 20, 4));
    QVERIFY(tab->addFiles({longName}).contains("cannot be stored"));
    QCOMPARE(tab->undoStack()->count(), 1);
    window.action("undo")->trigger();
    QCOMPARE(fileBytes(library), original);

    // Delete: undone, each entry goes back to its place; the last may go too.
    struct Case
    {
        // The rows to delete in one go, followed by the names that must be left, in their order.
        QList<int> rows;
        QStringList left;
    };
    // The middle entry alone, the first and last together, and all three. The second case shows
    // that entries from separate places each find their own way back, the third that an empty
    // library can be filled again.
    for (const Case& deletion : {Case{{1}, {"FRAME", "TALL"}}, Case{{0, 2}, {"WIDE"}}, Case{{0, 1, 2}, {}}}) {
        selectRows(tab, deletion.rows);
        QCOMPARE(tab->deleteSelected(), QString());
        QCOMPARE(entryNames(tab), deletion.left);
        undoAll();
        QCOMPARE(entryNames(tab), names);
        QCOMPARE(fileBytes(library), original);
    }

    // Rename: a taken name and one too long are refused; undone, the old name is back.
    tab->selectRow(1);
    QCOMPARE(tab->renameSelected("Broad"), QString());
    QCOMPARE(entryNames(tab), QStringList({"FRAME", "Broad", "TALL"}));
    QCOMPARE(tab->selectedRows(), QList<int>{1}); // the renamed entry stays selected
    QVERIFY(tab->renameSelected("tall").contains("exists already"));
    QVERIFY(tab->renameSelected(QString(32, QLatin1Char('n'))).contains("cannot be stored"));
    tab->selectRow(0);
    // The only entry with this name is the one being renamed, so it does not count as taken.
    QCOMPARE(tab->renameSelected("frame"), QString()); // letter case only
    // Broad and frame are the two commands; the two refused names between them left nothing
    // behind.
    QCOMPARE(tab->undoStack()->count(), 2);
    undoAll();
    QCOMPARE(fileBytes(library), original);

    // Replace: the new slide in the old place; a bitmap is not a slide.
    tab->selectRow(2);
    QCOMPARE(tab->replaceSelected(added), QString());
    QCOMPARE(entryNames(tab), names);
    QCOMPARE(tab->document()->entries[2].size, fileBytes(added).size());
    // TALL is the last entry and its data close the file, so after the replacement the file must
    // end with exactly the new slide's bytes.
    QVERIFY(fileBytes(library).endsWith(fileBytes(added)));
    tab->selectRow(0);
    QVERIFY(tab->replaceSelected(bitmap).contains("not a slide"));
    QCOMPARE(tab->undoStack()->count(), 1);
    window.action("undo")->trigger();
    QCOMPARE(fileBytes(library), original);
    window.action("redo")->trigger();
    QVERIFY(fileBytes(library).endsWith(fileBytes(added)));
    undoAll();
    QCOMPARE(fileBytes(library), original);
    // Nothing is left beside the library.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files).size(), 5);
}

// Checks the refusal in two places: the actions are disabled, and the tab's own methods refuse as
// well when called without going through an action.
void ManagerWindowTest::slideFilesAndReadOnlyFilesRefuseChanges()
{
    dzm::MainWindow window;
    window.show();
    window.openPaths({m_slide});
    dzm::DocumentTab* tab = window.currentTab();
    for (const char* name : {"add", "delete", "rename", "replace"})
        QVERIFY2(!window.action(name)->isEnabled(), name);
    // A disabled action tells in its status tip why it is disabled.
    QVERIFY(window.action("rename")->statusTip().contains("no entries"));
    QVERIFY(tab->addFiles({m_slide}).contains("no entries"));
    QVERIFY(tab->renameSelected("other").contains("no entries"));

    QTemporaryDir dir;
    const QString library = dir.filePath("readonly.lib");
    QVERIFY(QFile::copy(m_imageLibrary, library));
    // Write permission is taken away before the file is opened, because the tab is expected to
    // know from the start that it is read-only.
    QVERIFY(QFile::setPermissions(library, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
    const QByteArray before = fileBytes(library);
    window.openPaths({library});
    tab = window.currentTab();
    QVERIFY(tab->document()->readOnly);
    QVERIFY(window.windowTitle().contains("read-only"));
    QVERIFY(!tab->problemBanner()->isHidden());
    QVERIFY(!window.action("add")->isEnabled());
    QVERIFY(!window.action("rename")->isEnabled());
    // A selected entry makes sure that the refusals below come from the file being read-only, not
    // from an empty selection.
    tab->selectRow(0);
    QVERIFY(tab->deleteSelected().contains("read-only"));
    QVERIFY(tab->renameSelected("other").contains("read-only"));
    QVERIFY(tab->replaceSelected(m_slide).contains("read-only"));
    QCOMPARE(fileBytes(library), before);
}

void ManagerWindowTest::changeByAnotherProgramIsNoticed()
{
    QTemporaryDir dir;
    const QString library = dir.filePath("shared.lib");
    QVERIFY(QFile::copy(m_imageLibrary, library));
    QFile::setPermissions(library, QFile::ReadOwner | QFile::WriteOwner);
    const QString added = write(dir, "extra.sld", frameSlide(50, 50, 6));
    dzm::MainWindow window;
    window.show();
    window.openPaths({library});
    dzm::DocumentTab* tab = window.currentTab();
    QCOMPARE(tab->model()->rowCount(), 3);
    // Nothing tells the tab of this change; it has to notice it on its own and read the directory
    // again while the test waits.
    QCOMPARE(dz::addImageLibEntry(library, "extra", added, 2), dz::ChangeCode::Done);
    QTRY_COMPARE(tab->model()->rowCount(), 4);
    // The second change shows that the file is still watched after the first one was noticed.
    QCOMPARE(dz::deleteImageLibEntry(library, "door"), dz::ChangeCode::Done);
    QTRY_COMPARE(tab->model()->rowCount(), 3);
    QCOMPARE(tab->document()->entries.first().name, QString("logo"));
}

namespace {

// Makes the command on the second entry (or adds window.sld); the reason when not made.
QString makeCommand(dzm::DocumentTab* tab, const QString& command, const QString& added, const QString& replacement)
{
    if (command == "add")
        return tab->addFiles({added});
    tab->selectRow(1);
    if (command == "delete")
        return tab->deleteSelected();
    if (command == "replace")
        return tab->replaceSelected(replacement);
    return tab->renameSelected("emblem");
}

} // namespace

void ManagerWindowTest::undoAndRedoRoundTrip_data()
{
    QTest::addColumn<bool>("slideLibrary");
    QTest::addColumn<QString>("command");
    // Two kinds of library with four commands each make eight rows.
    for (bool slideLibrary : {false, true}) {
        for (const char* command : {"add", "delete", "replace", "rename"})
            QTest::addRow("%s %s", slideLibrary ? "slide library" : "image library", command) << slideLibrary << command;
    }
}

// Undo, redo and undo again give the file back byte for byte each time.
void ManagerWindowTest::undoAndRedoRoundTrip()
{
    QFETCH(bool, slideLibrary);
    QFETCH(QString, command);
    QTemporaryDir dir;
    const QString library = dir.filePath(slideLibrary ? "copy.slb" : "copy.lib");
    QVERIFY(QFile::copy(slideLibrary ? m_slideLibrary : m_imageLibrary, library));
    QFile::setPermissions(library, QFile::ReadOwner | QFile::WriteOwner);
    const QByteArray original = fileBytes(library);
    const QString added = write(dir, "window.sld", frameSlide(300, 200, 4));
    const QString replacement = write(dir, "other.sld", frameSlide(60, 40, 2));
    dzm::MainWindow window;
    window.show();
    window.openPaths({library});
    dzm::DocumentTab* tab = window.currentTab();
    // The tab reports a failed undo or redo by this signal, so a count of 0 at the end means that
    // each step was carried out.
    QSignalSpy problems(tab, &dzm::DocumentTab::problem);

    QCOMPARE(makeCommand(tab, command, added, replacement), QString());
    const QByteArray changed = fileBytes(library);
    QVERIFY(changed != original);
    window.action("undo")->trigger();
    const QByteArray undone = fileBytes(library);
    // An image library takes a deleted entry back at its end only.
    if (slideLibrary || command != "delete")
        QCOMPARE(undone, original);
    // This holds even where undo moved the entry. Deleting logo from door, logo, plan leaves door,
    // plan; undo gives door, plan, logo; deleting it again leaves door, plan, the same bytes as
    // the first time.
    window.action("redo")->trigger();
    QCOMPARE(fileBytes(library), changed);
    window.action("undo")->trigger();
    QCOMPARE(fileBytes(library), undone);
    QCOMPARE(problems.count(), 0);
    QVERIFY(!tab->undoStack()->canUndo());
}

void ManagerWindowTest::undoAndRedoLeaveAnotherProgramsChange_data()
{
    QTest::addColumn<bool>("slideLibrary");
    QTest::addColumn<QString>("command");
    QTest::addColumn<bool>("redo"); // undone first, and then redone
    QTest::addColumn<QString>("other"); // what another program does meanwhile
    // This is the name that the undo or redo depends on. After a rename to emblem, undo looks for
    // emblem and redo for logo, so these are the names that the other program touches.
    QTest::addColumn<QString>("entry"); // to the entry named so (image library's names)
    struct Row
    {
        const char* command;
        bool redo;
        const char* other;
        const char* entry;
    };
    // Each row meets the undo or redo in one of three ways: its entry has other bytes (replace),
    // is no longer there (delete, rename), or the name it needs is taken (add). Thus "delete,
    // undo, add logo" has a new logo where the deleted one should return.
    const Row rows[] = {
        {"add", false, "replace", "window"}, {"add", false, "delete", "window"},   {"add", true, "add", "window"},
        {"delete", false, "add", "logo"},    {"delete", true, "replace", "logo"},   {"replace", false, "replace", "logo"},
        {"replace", false, "delete", "logo"}, {"replace", true, "replace", "logo"}, {"rename", false, "replace", "emblem"},
        {"rename", false, "rename", "emblem"}, {"rename", true, "replace", "logo"}, {"rename", true, "add", "emblem"},
    };
    for (bool slideLibrary : {false, true}) {
        for (const Row& row : rows) {
            // The slide library's second entry is WIDE.
            const QString entry = slideLibrary && QString(row.entry) == "logo" ? QString("WIDE") : QString(row.entry);
            QTest::addRow("%s: %s, %s %s by another program, %s", slideLibrary ? "slide library" : "image library",
                          row.command, row.other, qPrintable(entry), row.redo ? "redo" : "undo")
                << slideLibrary << row.command << row.redo << row.other << entry;
        }
    }
}

// An undo or redo after another program changed the entry is refused: the file
// stays as the other program left it, and the reason names the entry. The model
// is not read again first: a change on a network share gives no signal.
void ManagerWindowTest::undoAndRedoLeaveAnotherProgramsChange()
{
    QFETCH(bool, slideLibrary);
    QFETCH(QString, command);
    QFETCH(bool, redo);
    QFETCH(QString, other);
    QFETCH(QString, entry);
    QTemporaryDir dir;
    const QString library = dir.filePath(slideLibrary ? "copy.slb" : "copy.lib");
    QVERIFY(QFile::copy(slideLibrary ? m_slideLibrary : m_imageLibrary, library));
    QFile::setPermissions(library, QFile::ReadOwner | QFile::WriteOwner);
    const QString added = write(dir, "window.sld", frameSlide(300, 200, 4));
    const QString replacement = write(dir, "mine.sld", frameSlide(60, 40, 2));
    // This slide differs in size and colour from the original entries and from the slides of the
    // window's own command, so their change is a real one even when it replaces.
    const QString theirs = write(dir, "theirs.sld", frameSlide(70, 90, 6));
    dzm::MainWindow window;
    window.show();
    window.openPaths({library});
    dzm::DocumentTab* tab = window.currentTab();
    QSignalSpy problems(tab, &dzm::DocumentTab::problem);
    QCOMPARE(makeCommand(tab, command, added, replacement), QString());
    // For redo the command is undone first, so that the other program's change falls between the
    // undo and the redo.
    if (redo)
        window.action("undo")->trigger();
    QCOMPARE(problems.count(), 0);

    QVERIFY(changeElsewhere(library, slideLibrary, other, entry, theirs));
    // The expected result is the file as the other program left it, not the state before or after
    // the window's own command.
    const QByteArray theirBytes = fileBytes(library);
    // No event loop runs between their change and this step, so the tab still holds its old
    // directory. The conflict has to be found by looking at the file itself.
    window.action(redo ? "redo" : "undo")->trigger();
    QCOMPARE(fileBytes(library), theirBytes);
    // The refusal must be reported exactly once, with the reason as the signal's first argument.
    QCOMPARE(problems.count(), 1);
    const QString reason = problems.first().first().toString();
    QVERIFY2(reason.contains(entry) && reason.contains("another program"), qPrintable(reason));
    // No backup or temporary file is left beside the library.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files).size(), 4);
}

void ManagerWindowTest::deleteRightAfterAnotherProgramsChange_data()
{
    QTest::addColumn<bool>("slideLibrary");
    QTest::newRow("image library") << false;
    QTest::newRow("slide library") << true;
}

// Another program makes the first entry longer and gives the second other bytes;
// a delete of the second before the window read the file again keeps the bytes
// the file holds, not those at the offsets the window knew: its undo stores
// exactly them.
void ManagerWindowTest::deleteRightAfterAnotherProgramsChange()
{
    QFETCH(bool, slideLibrary);
    QTemporaryDir dir;
    const QString library = dir.filePath(slideLibrary ? "copy.slb" : "copy.lib");
    QVERIFY(QFile::copy(slideLibrary ? m_slideLibrary : m_imageLibrary, library));
    QFile::setPermissions(library, QFile::ReadOwner | QFile::WriteOwner);
    const QStringList names = slideLibrary ? QStringList{"FRAME", "WIDE"} : QStringList{"door", "logo"};
    // Two hundred vectors make this slide much longer than the entry it replaces, so the data of
    // the entries behind it move to other offsets in the file.
    SlideWriter longer{500, 500};
    for (int i = 0; i < 200; ++i)
        longer.vector(i, 0, 500 - i, 500);
    longer.end();
    const QString first = write(dir, "longer.sld", longer.bytes());
    const QString second = write(dir, "second.sld", frameSlide(123, 45, 3));
    dzm::MainWindow window;
    window.show();
    window.openPaths({library});
    dzm::DocumentTab* tab = window.currentTab();
    QSignalSpy problems(tab, &dzm::DocumentTab::problem);

    QVERIFY(changeElsewhere(library, slideLibrary, "replace", names[0], first));
    QVERIFY(changeElsewhere(library, slideLibrary, "replace", names[1], second));
    const QByteArray theirs = fileBytes(library);
    // The tab still has the directory it read at opening, so row 1 stands for the right name but
    // for an outdated place and length in the file.
    tab->selectRow(1);
    QCOMPARE(tab->deleteSelected(), QString());
    QVERIFY(dz::readLibraryDirectory(library).find(names[1]) < 0);
    window.action("undo")->trigger();
    QCOMPARE(problems.count(), 0);
    // The bytes brought back must be the other program's second slide, neither the original entry
    // nor a piece cut out at the old offset.
    QCOMPARE(entryData(library, names[1]), fileBytes(second));
    // Only a slide library puts the entry back in its old place; an image library appends it, so
    // there the file as a whole may differ.
    if (slideLibrary)
        QCOMPARE(fileBytes(library), theirs);
}

// Every real library shows its directory, and every entry can be selected.
void ManagerWindowTest::realLibrariesOpenWithTheirDirectory()
{
    // The real files are optional: without them the test is skipped with the reason given.
    if (!testsupport::realDataMissing().isEmpty())
        QSKIP(qPrintable(testsupport::realDataMissing()));
    dzm::MainWindow window;
    window.show();
    const QDir realData(testsupport::realDataDir());
    for (const QFileInfo& info : realData.entryInfoList(QDir::Files, QDir::Name)) {
        window.openPaths({info.filePath()});
        dzm::DocumentTab* tab = window.currentTab();
        const dz::LibraryDirectory directory = dz::readLibraryDirectory(info.filePath());
        // A file that is no library, such as a single slide, has no directory to compare with; it
        // is only opened and selected.
        if (directory.kind != dz::LibraryKind::Neither)
            QCOMPARE(tab->model()->rowCount(), directory.entries.size());
        // At most the first 12 tiles of a file are selected, which keeps the time for large
        // libraries in bounds.
        for (int row = 0; row < std::min(tab->model()->rowCount(), 12); ++row)
            tab->selectRow(row);
        // Waiting for the last thumbnail here shows that every one requested comes to an end,
        // whatever the file holds.
        QTRY_COMPARE(tab->model()->thumbnailsWaiting(), 0);
        window.action("close")->trigger();
    }
}

// Libraries and slides with bytes overwritten and cut anywhere: every one opens
// and every entry is shown or explained.
void ManagerWindowTest::damagedBytesNeverStopTheWindow()
{
    // With a fixed seed each run damages the same bytes, so a failure in some round can be brought
    // about again.
    QRandomGenerator random(0xda3a6e);
    const QByteArray originals[] = {fileBytes(m_slide), fileBytes(m_slideLibrary), fileBytes(m_imageLibrary)};
    dzm::MainWindow window;
    window.show();
    QTemporaryDir dir;
    for (int round = 0; round < 60; ++round) {
        // The rounds take the three files in turn, which gives each of them 20 of the 60 rounds.
        QByteArray bytes = originals[round % 3];
        // The upper bound is not included: 1 to 11 bytes are overwritten. A byte may happen to get
        // its old value or be hit twice.
        for (int flips = random.bounded(1, 12); flips > 0; --flips)
            bytes[random.bounded(bytes.size())] = char(random.bounded(256));
        // About one file in three is also cut, to any length from 0 to one byte less than it had,
        // so an empty file is possible.
        if (random.bounded(3) == 0)
            bytes.truncate(random.bounded(bytes.size()));
        // A name for each round means that the window meets a new path each time, and a failing
        // file can be told by its number.
        const QString path = write(dir, QString("damaged-%1.dat").arg(round), bytes);
        window.openPaths({path});
        dzm::DocumentTab* tab = window.currentTab();
        for (int row = 0; row < tab->model()->rowCount(); ++row) {
            tab->selectRow(row);
            // Something must come of every tile: a slide, a message or a picture. A bitmap entry
            // is let through without any of these.
            QVERIFY(tab->slideView()->slide() || !tab->slideView()->message().isEmpty()
                    || !tab->slideView()->frame().isNull() || tab->document()->entries[row].kind == dzm::EntryKind::Bitmap);
        }
        QTRY_COMPARE(tab->model()->thumbnailsWaiting(), 0);
        window.action("close")->trigger();
    }
}

// Export writes what the library's writers write; the clipboard gets an image and
// SVG; printing makes a PDF page a slide.
void ManagerWindowTest::exportsCopiesAndPrints()
{
    QTemporaryDir dir;
    const std::shared_ptr<const dzm::Document> document = dzm::Document::open(m_imageLibrary);
    const dzm::DrawSettings settings;
    // The suffix of the path selects the format. Entry 0 is the slide door, which can be written
    // in all four.
    for (const char* suffix : {"png", "svg", "pdf", "dxf"}) {
        const QString path = dir.filePath(QStringLiteral("door.") + suffix);
        QCOMPARE(dzm::exportEntry(*document, 0, path, settings), QString());
        QVERIFY(QFileInfo(path).size() > 100);
    }
    const QImage png(dir.filePath("door.png"));
    QCOMPARE(png.size(), QSize(201, 301));
    QVERIFY(inkOf(png) > 0);
    // AC1015 is the version mark that a DXF file carries in its header.
    QVERIFY(fileBytes(dir.filePath("door.dxf")).contains("AC1015"));
    QCOMPARE(dzm::exportEntry(*document, 1, dir.filePath("logo.png"), settings), QString());
    // A bitmap keeps its own size in pixels; the extra pixel for the end point applies to slides
    // only.
    QCOMPARE(QImage(dir.filePath("logo.png")).size(), QSize(40, 30));
    // A bitmap has no vectors to write as SVG. The refusal gives a reason and must not leave an
    // empty or half-written file behind.
    QVERIFY(dzm::exportEntry(*document, 1, dir.filePath("logo.svg"), settings).contains("bitmap"));
    QVERIFY(!QFileInfo::exists(dir.filePath("logo.svg")));

    QMimeData data;
    // Two forms are offered at once, so that a program without SVG can still paste the picture.
    QCOMPARE(dzm::entryMimeData(*document, 0, settings, &data), QString());
    QVERIFY(data.hasImage());
    QVERIFY(data.data("image/svg+xml").startsWith("<?xml"));

    QPrinter printer(QPrinter::HighResolution);
    // Printing into a PDF file needs no printer on the machine that runs the tests.
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(dir.filePath("printed.pdf"));
    QCOMPARE(dzm::printEntries(*document, {0}, settings, printer), QString());
    QVERIFY(fileBytes(dir.filePath("printed.pdf")).startsWith("%PDF"));
}

void ManagerWindowTest::namesAreBytes_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("change");
    QTest::addColumn<int>("row");
    // Two files, two changes and four rows make 16 cases, so each entry is once the target of each
    // change in each kind of library.
    for (const char* file : {"names.slb", "names.lib"}) {
        for (const char* change : {"delete", "rename"}) {
            for (int row = 0; row < 4; ++row)
                QTest::addRow("%s %s %d", file, change, row) << file << change << row;
        }
    }
}

// The entries 0xFF and 0xE9, and TÄR and TÜR in Latin-1: a change of one tile
// changes that entry, and its undo gives the library back.
void ManagerWindowTest::namesAreBytes()
{
    QFETCH(QString, file);
    QFETCH(QString, change);
    QFETCH(int, row);
    // None of these bytes is valid UTF-8 where it stands. Decoded as such, the first two names
    // would both become one replacement character and the last two would both be T, that
    // character, R; a change made by name could then hit the wrong entry.
    const QList<QByteArray> names{"\xff", "\xe9", "T\xc4R", "T\xdcR"};
    QList<NamedBytes> entries;
    for (int i = 0; i < names.size(); ++i)
        entries << entry(names.at(i), frameSlide(100 + 10 * i, 80, i + 1));
    QTemporaryDir dir;
    const bool slideKind = file.endsWith(QLatin1String(".slb"));
    const QString library = write(dir, file, slideKind ? slideLibrary(entries) : imageLibrary(entries));
    QVERIFY(!library.isEmpty());
    const QByteArray original = fileBytes(library);
    // Reads the names as bytes from the file itself, so the check does not depend on how the
    // window decodes or shows them.
    const auto stored = [&]() {
        QList<QByteArray> bytes;
        for (const dz::LibraryEntry& listed : dz::readLibraryDirectory(library).entries)
            bytes << listed.storedName;
        return bytes;
    };
    dzm::MainWindow window;
    window.show();
    window.openPaths({library});
    dzm::DocumentTab* tab = window.currentTab();
    // The name shown for the tile must turn back into exactly the stored bytes, or the changes
    // below could not find their entry.
    QCOMPARE(dz::nameToBytes(tab->document()->entries.at(row).name), names.at(row));

    tab->selectRow(row);
    QList<QByteArray> expected = names;
    // The new name is not valid UTF-8 either, so the way from the entered text to the stored bytes
    // is tested too.
    const QByteArray newBytes("N\xd6");
    if (change == QLatin1String("delete")) {
        QCOMPARE(tab->deleteSelected(), QString());
        expected.removeAt(row);
    } else {
        QCOMPARE(tab->renameSelected(dz::nameFromBytes(newBytes)), QString());
        expected[row] = newBytes;
    }
    QCOMPARE(stored(), expected);
    window.action("undo")->trigger();
    // The undone command can be redone only if the undo went through and was not refused.
    QVERIFY(tab->undoStack()->canRedo());
    // An image library takes an entry back at its end.
    if (!slideKind && change == QLatin1String("delete"))
        QCOMPARE(stored(), expected + QList<QByteArray>{names.at(row)});
    else
        QCOMPARE(fileBytes(library), original);
}

void ManagerWindowTest::pluralFormsWithoutATranslation_data()
{
    // Neither locale is expected to have a translation of its own, and for both the English plural
    // forms must be used.
    QTest::addColumn<QLocale>("locale");
    QTest::newRow("C") << QLocale::c();
    QTest::newRow("untranslated language") << QLocale(QLocale::Finnish);
}

// The info panel's data size and the library's reasons in plural forms, not "byte(s)".
void ManagerWindowTest::pluralFormsWithoutATranslation()
{
    QFETCH(QLocale, locale);
    QVERIFY(dzm::installTranslations(locale));
    // Both texts are fetched while the tested locale is installed and compared only after English
    // is back. A failing QCOMPARE leaves the function at once and would otherwise leave the later
    // tests with the wrong language.
    const QString panel = dzm::Text::tr("%n byte(s)", nullptr, 5);
    const QString reason = QCoreApplication::translate("dozuvoze", "has no entries, but %n byte(s) follow its header",
                                                       nullptr, 1);
    QVERIFY(dzm::installTranslations(QLocale(QLocale::English)));
    // With 5 the noun takes its plural; with 1 below, the noun is singular and the verb changes
    // with it, from "follow" to "follows".
    QCOMPARE(panel, QString("5 bytes"));
    QCOMPARE(reason, QString("has no entries, but 1 byte follows its header"));
}

// Collects the texts from the manager's sources with lupdate and looks each of them up in the two
// catalogues, so a new text without a translation fails the test by itself.
void ManagerWindowTest::everyTextIsTranslated()
{
    if (!kLupdatePath)
        QSKIP("lupdate is not installed");
    QTemporaryDir work;
    const QString fromSources = work.filePath("sources.ts");
    QProcess lupdate;
    // The catalogue is written to a new file in the temporary directory, so the ones in the source
    // tree are not touched and old entries in them cannot hide a missing text.
    lupdate.start(QString::fromLocal8Bit(kLupdatePath), {QStringLiteral(DOZUVOZE_SOURCE_DIR "/manager"), "-ts",
                                                         fromSources, "-no-obsolete", "-locations", "none", "-silent"});
    // Allows two minutes, and a program that could not be started fails here as well.
    QVERIFY(lupdate.waitForFinished(120000) && lupdate.exitCode() == 0);
    bool readSources = false, readGerman = false, readEnglish = false;
    const auto sources = readCatalogue(fromSources, &readSources);
    const auto german = readCatalogue(QStringLiteral(DOZUVOZE_SOURCE_DIR "/translations/dozuvoze-manager_de.ts"), &readGerman);
    const auto english = readCatalogue(QStringLiteral(DOZUVOZE_SOURCE_DIR "/translations/dozuvoze-manager_en.ts"), &readEnglish);
    QVERIFY(readSources && readGerman && readEnglish);
    // Guards against an extraction that found next to nothing: with an empty list the loop below
    // would pass without having checked any text.
    QVERIFY(sources.size() > 100);
    QStringList untranslated;
    for (auto it = sources.constBegin(); it != sources.constEnd(); ++it) {
        // A text that is missing, unfinished or translated with nothing gives an empty list in
        // each case.
        if (german.value(it.key()).isEmpty())
            untranslated << "de: " + it.key();
        // English needs a catalogue entry only for texts with a number, and then both forms,
        // singular and plural; other texts are shown as they stand in the source.
        if (it.key().contains(QLatin1String("%n")) && english.value(it.key()).size() != 2)
            untranslated << "en: " + it.key();
    }
    // Gathering the texts first lets one failed run list everything that is left to translate.
    QVERIFY2(untranslated.isEmpty(), qPrintable(untranslated.join(QLatin1Char('\n'))));
}

// Makes a main function with a QApplication, which widgets need. The moc file is included below
// because the test class, with its Q_OBJECT, is declared in a source file and not in a header.
QTEST_MAIN(ManagerWindowTest)
#include "tst_manager_window.moc"
