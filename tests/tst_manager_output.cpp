// dozuvoze-manager's output and layout, offscreen: entries exported at their own
// size or a chosen one, on a chosen or transparent ground; several into a folder,
// one file each named by its entry, existing files left alone unless replacing is
// agreed; the export dialog's choices; printing one or many entries a page, with
// or without names, on the printer's page and orientation; the list view beside
// the tiles, its columns, its header sorting and the selection it shares; and the
// view, the panes and the window kept for the next start.

#include "DocumentTab.h"
#include "Exporting.h"
#include "LibraryModel.h"
#include "MainWindow.h"
#include "ManagerTestHelpers.h"
#include "OutputDialogs.h"
#include "SlideView.h"
#include "TestWriters.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QHeaderView>
#include <QPrinter>
#include <QPushButton>
#include <QRegularExpression>
#include <QSettings>
#include <QSignalSpy>
#include <QSpinBox>
#include <QSplitter>
#include <QStackedWidget>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTreeView>
#include <QtTest>

using namespace testwriters;
using namespace managertests;

namespace {

// A frame with its diagonals and extra vectors: entries of different sizes.
QByteArray frameSlide(int highX, int highY, int colour, int extra = 0)
{
    SlideWriter writer{uint16_t(highX), uint16_t(highY)};
    writer.colour(colour).vector(0, 0, highX, highY).vector(0, highY, highX, 0);
    writer.vector(0, 0, highX, 0).vector(highX, 0, highX, highY).vector(highX, highY, 0, highY).vector(0, highY, 0, 0);
    for (int i = 0; i < extra; ++i)
        writer.vector(i, 0, i, highY);
    writer.end();
    return writer.bytes();
}

// The offscreen platform tells that it cannot size windows to their hints.
QtMessageHandler previousHandler = nullptr;
void quietPlatform(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (message.contains(QLatin1String("propagateSizeHints")))
        return;
    previousHandler(type, context, message);
}

// The path written, or empty when it could not be.
QString write(const QString& path, const QByteArray& bytes)
{
    return writeFile(path, bytes) ? path : QString();
}

QStringList shownNames(const dzm::DocumentTab* tab)
{
    QStringList names;
    const QAbstractItemModel* shown = tab->listView()->model();
    for (int row = 0; row < shown->rowCount(); ++row)
        names << shown->index(row, 0).data(dzm::LibraryModel::NameRole).toString();
    return names;
}

// The pages of a PDF as Qt writes them: one page object each.
int pdfPages(const QByteArray& pdf)
{
    return pdf.count("/Type /Page\n");
}

void selectAll(dzm::DocumentTab* tab)
{
    tab->tileView()->selectAll();
}

} // namespace

class ManagerOutputTest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void exportChoices_data();
    void exportChoices();
    void severalEntriesGoIntoAFolder();
    void exportDialogOffersTheChoices();
    void printLayouts_data();
    void printLayouts();
    void listViewBesideTheTiles();
    void listSortsByItsHeaders_data();
    void listSortsByItsHeaders();
    void layoutKeptAcrossStarts();
    void framesAreMeasured();

private:
    QTemporaryDir m_dir;
    QTemporaryDir m_settingsDir;
    QString m_slideLibrary;
    QString m_imageLibrary;
};

void ManagerOutputTest::initTestCase()
{
    previousHandler = qInstallMessageHandler(quietPlatform);
    QVERIFY(m_dir.isValid() && m_settingsDir.isValid());
    QStandardPaths::setTestModeEnabled(true);
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_settingsDir.path());
    QApplication::setOrganizationName(QStringLiteral("DoZuvoze-tests"));
    QApplication::setApplicationName(QStringLiteral("dozuvoze-manager-output-test"));
    qApp->setProperty("dozuvozeManagerQuiet", true);
    QVERIFY(dzm::installTranslations(QLocale(QLocale::English)));
    // Sizes in bytes: WIDE < FRAME < TALL; areas: TALL < WIDE < FRAME.
    m_slideLibrary = write(m_dir.filePath("symbols.slb"),
                           slideLibrary({entry("FRAME", frameSlide(400, 300, 1, 4)), entry("WIDE", frameSlide(900, 100, 3)),
                                         entry("TALL", frameSlide(100, 700, 5, 9))}));
    m_imageLibrary = write(m_dir.filePath("pictures.lib"),
                           imageLibrary({entry("door", frameSlide(200, 300, 2), 2),
                                         entry("logo", bmpFile(QSize(40, 30), qRgb(200, 30, 30)), 0),
                                         entry("plan", placeableMetafile(), 1)}));
    QVERIFY(!m_slideLibrary.isEmpty() && !m_imageLibrary.isEmpty());
}

void ManagerOutputTest::init()
{
    QSettings().clear();
}

void ManagerOutputTest::exportChoices_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QColor>("background");
    QTest::addColumn<bool>("transparent");
    QTest::addColumn<QSize>("written");
    QTest::addColumn<QColor>("corner");
    const QColor clear(0, 0, 0, 0);
    QTest::newRow("own size") << 0 << QSize() << QColor(Qt::white) << false << QSize(201, 301) << QColor(Qt::white);
    QTest::newRow("fitted into a size") << 0 << QSize(64, 48) << QColor(Qt::white) << false << QSize(64, 48)
                                        << QColor(Qt::white);
    QTest::newRow("on a background") << 0 << QSize(64, 48) << QColor(Qt::blue) << false << QSize(64, 48)
                                     << QColor(Qt::blue);
    QTest::newRow("transparent") << 0 << QSize(64, 48) << QColor(Qt::white) << true << QSize(64, 48) << clear;
    QTest::newRow("bitmap scaled keeping its shape") << 1 << QSize(80, 80) << QColor(Qt::white) << false
                                                     << QSize(80, 60) << QColor(200, 30, 30);
}

// The picture has the size asked for, and its ground (a corner, where no line of
// the slide falls: beside its left edge) is the background or clear.
void ManagerOutputTest::exportChoices()
{
    QFETCH(int, row);
    QFETCH(QSize, size);
    QFETCH(QColor, background);
    QFETCH(bool, transparent);
    QFETCH(QSize, written);
    QFETCH(QColor, corner);
    QTemporaryDir out;
    const std::shared_ptr<const dzm::Document> document = dzm::Document::open(m_imageLibrary);
    dzm::ExportChoice choice;
    choice.size = size;
    choice.background = background;
    choice.transparent = transparent;
    const QString path = out.filePath("out.png");
    QCOMPARE(dzm::exportEntry(*document, row, path, dzm::DrawSettings(), choice), QString());
    const QImage image(path);
    QCOMPARE(image.size(), written);
    const QColor found = image.pixelColor(2, image.height() / 2);
    if (corner.alpha() == 0)
        QCOMPARE(found.alpha(), 0);
    else
        QCOMPARE(found.rgba(), corner.rgba());
    QVERIFY(image.hasAlphaChannel() == transparent);
}

void ManagerOutputTest::severalEntriesGoIntoAFolder()
{
    QTemporaryDir out;
    const QString library = write(m_dir.filePath("slashes.slb"),
                                  slideLibrary({entry("A/B", frameSlide(100, 100, 1)), entry("A_B", frameSlide(50, 50, 2)),
                                                entry("C", frameSlide(60, 40, 3))}));
    dzm::MainWindow window;
    window.show();
    window.openPaths({library});
    dzm::DocumentTab* tab = window.currentTab();
    selectAll(tab);
    QCOMPARE(tab->selectedRows().size(), 3);
    // A file there already: nothing is written, and the reason names it.
    QVERIFY(!write(out.filePath("C.png"), "keep").isEmpty());
    const QString refused = window.exportSelectedTo(out.path(), "png", dzm::ExportChoice(), false);
    QVERIFY2(refused.contains("C.png"), qPrintable(refused));
    QCOMPARE(fileBytes(out.filePath("C.png")), QByteArray("keep"));
    QVERIFY(!QFileInfo::exists(out.filePath("A_B.png")));
    // Agreed: each entry by its name; two names that make one file name, one written.
    const QString written = window.exportSelectedTo(out.path(), "png", dzm::ExportChoice(), true);
    QVERIFY2(written.contains("A_B: ") && written.contains("written already"), qPrintable(written));
    QCOMPARE(QImage(out.filePath("A_B.png")).size(), QSize(101, 101));
    QCOMPARE(QImage(out.filePath("C.png")).size(), QSize(61, 41));
    QCOMPARE(QDir(out.path()).entryList(QDir::Files).size(), 2);
    // One entry goes to the file named, in the format asked.
    tab->selectRow(2);
    QCOMPARE(window.exportSelectedTo(out.filePath("one.svg"), "svg", dzm::ExportChoice(), false), QString());
    QVERIFY(fileBytes(out.filePath("one.svg")).startsWith("<?xml"));
    QVERIFY(window.exportSelectedTo(out.filePath("one.svg"), "svg", dzm::ExportChoice(), false).contains("one.svg"));
}

void ManagerOutputTest::exportDialogOffersTheChoices()
{
    dzm::ExportChoice start;
    start.background = Qt::yellow;
    dzm::ExportDialog dialog(3, start, "pdf");
    QVERIFY(dialog.windowTitle().contains("3"));
    QCOMPARE(dialog.suffix(), QString("pdf"));
    // Own size at first; transparency only where the format has it.
    QVERIFY(dialog.ownSizeBox()->isChecked() && !dialog.widthBox()->isEnabled());
    QVERIFY(!dialog.transparentBox()->isEnabled());
    dialog.setSuffix("png");
    QVERIFY(dialog.transparentBox()->isEnabled());
    dialog.ownSizeBox()->setChecked(false);
    dialog.widthBox()->setValue(320);
    dialog.heightBox()->setValue(200);
    dialog.transparentBox()->setChecked(true);
    dzm::ExportChoice chosen = dialog.choice();
    QCOMPARE(chosen.size, QSize(320, 200));
    QCOMPARE(chosen.background, QColor(Qt::yellow));
    QVERIFY(chosen.transparent);
    dialog.setSuffix("dxf");
    QVERIFY(!dialog.choice().transparent);
    for (QWidget* control : {static_cast<QWidget*>(dialog.formatBox()), static_cast<QWidget*>(dialog.widthBox()),
                             static_cast<QWidget*>(dialog.heightBox()), static_cast<QWidget*>(dialog.backgroundButton())})
        QVERIFY(!control->accessibleName().isEmpty());
}

void ManagerOutputTest::printLayouts_data()
{
    QTest::addColumn<int>("columns");
    QTest::addColumn<int>("rows");
    QTest::addColumn<bool>("names");
    QTest::addColumn<bool>("landscape");
    QTest::addColumn<int>("pages");
    QTest::newRow("one a page") << 1 << 1 << false << false << 2;
    QTest::newRow("one a page, named") << 1 << 1 << true << false << 2;
    QTest::newRow("sheet of two across") << 2 << 1 << true << false << 1;
    QTest::newRow("sheet of many, landscape") << 3 << 3 << true << true << 1;
}

// The image library's slide and bitmap print; its metafile is named in the reason.
void ManagerOutputTest::printLayouts()
{
    QFETCH(int, columns);
    QFETCH(int, rows);
    QFETCH(bool, names);
    QFETCH(bool, landscape);
    QFETCH(int, pages);
    QTemporaryDir out;
    dzm::MainWindow window;
    window.show();
    window.openPaths({m_imageLibrary});
    selectAll(window.currentTab());
    QPrinter& printer = window.printer();
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(out.filePath("printed.pdf"));
    printer.setPageOrientation(landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
    dzm::PrintLayout layout;
    layout.columns = columns;
    layout.rows = rows;
    layout.names = names;
    const QString problem = window.printSelection(printer, layout);
    QVERIFY2(problem.startsWith("plan: "), qPrintable(problem));
    const QByteArray pdf = fileBytes(out.filePath("printed.pdf"));
    QVERIFY(pdf.startsWith("%PDF"));
    QCOMPARE(pdfPages(pdf), pages);
    // Names are text: only then does the PDF carry a font.
    QCOMPARE(pdf.contains("/FontDescriptor"), names);
    const QRegularExpressionMatch box = QRegularExpression(QStringLiteral("/MediaBox \\[0 0 ([\\d.]+) ([\\d.]+)\\]"))
                                            .match(QString::fromLatin1(pdf.constData(), pdf.size()));
    QVERIFY(box.hasMatch());
    QCOMPARE(box.captured(1).toDouble() > box.captured(2).toDouble(), landscape);
}

void ManagerOutputTest::listViewBesideTheTiles()
{
    dzm::MainWindow window;
    window.resize(1100, 720);
    window.show();
    window.openPaths({m_imageLibrary});
    dzm::DocumentTab* tab = window.currentTab();
    QVERIFY(tab->tileView()->isVisible() && !tab->listView()->isVisible());
    window.action("viewList")->trigger();
    QVERIFY(window.listView() && tab->listView()->isVisible() && !tab->tileView()->isVisible());
    QVERIFY(window.action("viewList")->isChecked() && !window.action("viewList")->shortcut().isEmpty());

    const QAbstractItemModel* model = tab->listView()->model();
    QCOMPARE(model->columnCount(), 4);
    QStringList headers;
    for (int column = 0; column < 4; ++column)
        headers << model->headerData(column, Qt::Horizontal).toString();
    QCOMPARE(headers, QStringList({"Name", "Type", "Size (bytes)", "Dimensions"}));
    const auto cell = [&](int row, int column) { return model->index(row, column).data().toString(); };
    QCOMPARE(cell(0, 0), QString("door"));
    QCOMPARE(cell(0, 1), QString("slide"));
    QCOMPARE(cell(0, 3), QString("201 × 301"));
    QCOMPARE(cell(1, 1), QString("bitmap"));
    QCOMPARE(cell(1, 3), QString("40 × 30"));
    QCOMPARE(cell(2, 1), QString("metafile"));
    QCOMPARE(cell(2, 3), QString());
    QCOMPARE(cell(1, 2), QLocale().toString(tab->document()->entries[1].size));
    // The list shows text only: no thumbnail is asked for by it.
    QVERIFY(!model->index(0, 1).data(Qt::DecorationRole).isValid());

    // A click on a row selects it for the tiles and the viewer too.
    QTreeView* list = tab->listView();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier,
                      list->visualRect(model->index(1, 2)).center());
    QCOMPARE(tab->selectedRows(), QList<int>{1});
    QVERIFY(tab->tileView()->selectionModel()->isSelected(tab->tileView()->model()->index(1, 0)));
    QVERIFY(!tab->slideView()->slide());
    tab->selectRow(0);
    QVERIFY(list->selectionModel()->isRowSelected(0, QModelIndex()));
    QCOMPARE(tab->selectedRows(), QList<int>{0});
    QVERIFY(tab->slideView()->slide());

    window.action("viewTiles")->trigger();
    QVERIFY(tab->tileView()->isVisible() && !list->isVisible());
    QCOMPARE(tab->selectedRows(), QList<int>{0});
}

void ManagerOutputTest::listSortsByItsHeaders_data()
{
    QTest::addColumn<int>("column");
    QTest::addColumn<QStringList>("ascending");
    QTest::newRow("name") << int(dzm::LibraryModel::NameColumn) << QStringList{"FRAME", "TALL", "WIDE"};
    QTest::newRow("size") << int(dzm::LibraryModel::SizeColumn) << QStringList{"WIDE", "FRAME", "TALL"};
    QTest::newRow("dimensions") << int(dzm::LibraryModel::DimensionsColumn) << QStringList{"TALL", "WIDE", "FRAME"};
}

// A click on a header sorts, a second reverses; the tiles follow, the selection stays.
void ManagerOutputTest::listSortsByItsHeaders()
{
    QFETCH(int, column);
    QFETCH(QStringList, ascending);
    dzm::MainWindow window;
    window.show();
    window.openPaths({m_slideLibrary});
    window.setListView(true);
    dzm::DocumentTab* tab = window.currentTab();
    QCOMPARE(shownNames(tab), QStringList({"FRAME", "WIDE", "TALL"}));
    tab->selectRow(1);
    QHeaderView* header = tab->listView()->header();
    QTest::mouseClick(header->viewport(), Qt::LeftButton, Qt::NoModifier,
                      QPoint(header->sectionViewportPosition(column) + header->sectionSize(column) / 2,
                             header->height() / 2));
    QCOMPARE(shownNames(tab), ascending);
    QTest::mouseClick(header->viewport(), Qt::LeftButton, Qt::NoModifier,
                      QPoint(header->sectionViewportPosition(column) + header->sectionSize(column) / 2,
                             header->height() / 2));
    QStringList descending = ascending;
    std::reverse(descending.begin(), descending.end());
    QCOMPARE(shownNames(tab), descending);
    QCOMPARE(tab->selectedRows(), QList<int>{1});
    QCOMPARE(tab->tileView()->model(), tab->listView()->model());
}

void ManagerOutputTest::layoutKeptAcrossStarts()
{
    QList<int> sizes;
    {
        dzm::MainWindow window;
        window.resize(1000, 700);
        window.show();
        window.openPaths({m_slideLibrary});
        window.setListView(true);
        QSplitter* split = window.currentTab()->splitter();
        split->setSizes({250, split->width() - 250 - split->handleWidth()});
        sizes = split->sizes();
        window.close();
    }
    dzm::MainWindow again;
    again.show();
    QCOMPARE(again.size(), QSize(1000, 700));
    QVERIFY(again.listView() && again.action("viewList")->isChecked());
    again.openPaths({m_slideLibrary});
    dzm::DocumentTab* tab = again.currentTab();
    QVERIFY(tab->isListView() && tab->listView()->isVisible());
    QTRY_COMPARE(tab->splitter()->sizes(), sizes);
}

// Each change of the view is timed to its first paint and to its sharp frame,
// which comes no sooner; a change while a frame is drawn is timed afresh.
void ManagerOutputTest::framesAreMeasured()
{
    dzm::MainWindow window;
    window.show();
    window.openPaths({m_slideLibrary});
    dzm::SlideView* view = window.currentTab()->slideView();
    QTRY_VERIFY(view->frameCurrent());
    QSignalSpy painted(view, &dzm::SlideView::framePainted);
    view->zoomBy(4, QPointF(view->width() / 2.0, view->height() / 2.0));
    view->pan(-30, -20);
    QTRY_VERIFY(!painted.isEmpty() && painted.last().at(1).toBool());
    QTRY_VERIFY(view->frameCurrent());
    const QList<QVariant> first = painted.first();
    const QList<QVariant> sharp = painted.last();
    QVERIFY(first.at(0).toDouble() >= 0);
    QVERIFY(sharp.at(0).toDouble() >= first.at(0).toDouble());
    // One sharp frame for the view as it ended, at most one stand-in before it.
    int sharpFrames = 0;
    for (const QList<QVariant>& each : painted)
        sharpFrames += each.at(1).toBool();
    QCOMPARE(sharpFrames, 1);
    QVERIFY(painted.size() <= 2);
    // Nothing more until the view changes again.
    painted.clear();
    view->update();
    QTest::qWait(50);
    QVERIFY(painted.isEmpty());
}

QTEST_MAIN(ManagerOutputTest)
#include "tst_manager_output.moc"
