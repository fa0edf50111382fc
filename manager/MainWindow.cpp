/*
 * Shows each opened file in a tab of its own and turns menu, toolbar, drop and context-menu
 * commands into calls on the current tab. The actions are made once, before anything looks them up
 * by object name, and the menus and the toolbar share them. Handlers mostly take the current tab,
 * ask in a dialog, do the work, and pass the returned string to tell() when it is not empty, since
 * an empty one means success. Drawing settings, sort order and the tile or list choice are held by
 * the window and pushed to every tab, so that the tabs look alike.
 */
#include "MainWindow.h"

#include "DocumentTab.h"
#include "EditCommands.h"
#include "EntryFiles.h"
#include "Exporting.h"
#include "OutputDialogs.h"
#include "SlideView.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QColorDialog>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QHeaderView>
#include <QFileDialog>
#include <QFileInfo>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QMessageBox>
#include <QMimeData>
#include <QPageSetupDialog>
#include <QPrintDialog>
#include <QPrinter>
#include <QSettings>
#include <QStatusBar>
#include <QTabBar>
#include <QTreeView>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolBar>
#include <QUndoGroup>
#include <QUndoStack>
#include <QVBoxLayout>

#include <algorithm>

namespace dzm {
namespace {

// addRecent() drops the oldest paths beyond this count.
constexpr int kMaxRecent = 10;

// Both cases are listed because some platforms match these patterns by case.
QString openFilter()
{
    return Text::tr("Slides and libraries (*.sld *.SLD *.slb *.SLB *.lib *.LIB *.ilb *.ILB);;All files (*)");
}

} // namespace

// The order matters: the stored settings are read before createActions(), which takes the checked
// states from them, and the window state is restored after it, because the toolbar must exist by
// then. The tab signals are connected after that too, as their handlers look up actions.
MainWindow::MainWindow(QWidget* parent)
    : QMainWindow(parent), m_tabs(new QTabWidget), m_undoGroup(new QUndoGroup(this)), m_cursorLabel(new QLabel),
      m_zoomLabel(new QLabel)
{
    setObjectName(QStringLiteral("managerWindow"));
    setWindowTitle(Text::tr("DoZuvoze Manager"));
    setAcceptDrops(true);
    m_tabs->setDocumentMode(true);
    m_tabs->setTabsClosable(true);
    m_tabs->setMovable(true);
    m_tabs->setAccessibleName(Text::tr("Opened files"));
    setCentralWidget(m_tabs);
    statusBar()->addPermanentWidget(m_cursorLabel);
    statusBar()->addPermanentWidget(m_zoomLabel);
    m_cursorLabel->setAccessibleName(Text::tr("Slide coordinates under the cursor"));
    m_zoomLabel->setAccessibleName(Text::tr("Zoom"));

    QSettings settings;
    m_settings.hostView = settings.value(QStringLiteral("view/hostView"), false).toBool();
    m_settings.trueShape = settings.value(QStringLiteral("view/trueShape"), true).toBool();
    m_settings.background = settings.value(QStringLiteral("view/background"), QColor(Qt::white)).value<QColor>();
    // A stored value that is no colour would leave an invalid one, so white takes its place.
    if (!m_settings.background.isValid())
        m_settings.background = Qt::white;
    m_listView = settings.value(QStringLiteral("view/asList"), false).toBool();
    // Exports begin with the view's background; after that the choice made in the export dialog
    // counts.
    m_exportChoice.background = m_settings.background;
    m_exportSuffix = settings.value(QStringLiteral("export/format"), QStringLiteral("png")).toString();
    // Stored text that is no number reads as 0 and becomes 1, and 40 becomes 12, so a page has
    // between 1 and 144 places.
    m_printLayout.columns = std::clamp(settings.value(QStringLiteral("print/columns"), 1).toInt(), 1, 12);
    m_printLayout.rows = std::clamp(settings.value(QStringLiteral("print/rows"), 1).toInt(), 1, 12);
    m_printLayout.names = settings.value(QStringLiteral("print/names"), true).toBool();
    createActions();
    resize(1100, 720);
    // With nothing stored the restore fails and the size set above stays.
    restoreGeometry(settings.value(QStringLiteral("window/geometry")).toByteArray());
    restoreState(settings.value(QStringLiteral("window/state")).toByteArray());

    // Full view belongs to the tab it was opened on, so a change of tab ends it first. Undo and
    // redo then follow the new tab's stack; with no tab left, closeTab() has already taken the
    // last stack out of the group.
    connect(m_tabs, &QTabWidget::currentChanged, this, [this]() {
        setFullView(false);
        if (DocumentTab* tab = currentTab())
            m_undoGroup->setActiveStack(tab->undoStack());
        updateActions();
        updateTitle();
    });
    connect(m_tabs, &QTabWidget::tabCloseRequested, this, &MainWindow::closeTab);
    updateActions();
}

MainWindow::~MainWindow() = default;

// Searches the window's descendants by object name and gives null for a name that was not made,
// which callers here use unchecked. Names must therefore be unique and match those in
// createActions().
QAction* MainWindow::action(const QString& name) const
{
    return findChild<QAction*>(name);
}

// Makes the actions menu by menu, then builds the toolbar and the tile menu from them by name, so
// those two must come after the last make().
void MainWindow::createActions()
{
    // Makes an action owned by the window under a name that action() can find. Adding it to the
    // window itself keeps its shortcut working while the menu bar is hidden in full view.
    auto make = [this](const QString& name, const QString& text, auto slot, QKeySequence keys = QKeySequence()) {
        auto* action = new QAction(text, this);
        action->setObjectName(name);
        if (!keys.isEmpty())
            action->setShortcut(keys);
        // triggered passes the checked state: setHostView takes it as its argument, and slots
        // without parameters ignore it.
        connect(action, &QAction::triggered, this, slot);
        addAction(action);
        return action;
    };
    QMenu* file = menuBar()->addMenu(Text::tr("&File"));
    QAction* open = make(QStringLiteral("open"), Text::tr("&Open…"), &MainWindow::openDialog,
                         QKeySequence(QKeySequence::Open));
    open->setIcon(QIcon::fromTheme(QStringLiteral("document-open")));
    file->addAction(open);
    QAction* newLibrary = make(QStringLiteral("newLibrary"), Text::tr("&New Slide Library…"),
                               &MainWindow::newLibraryDialog, QKeySequence(QKeySequence::New));
    newLibrary->setIcon(QIcon::fromTheme(QStringLiteral("document-new")));
    newLibrary->setToolTip(Text::tr("Write a new slide library of slide files"));
    file->addAction(newLibrary);
    m_recentMenu = file->addMenu(Text::tr("Open &Recent"));
    updateRecentMenu();
    file->addSeparator();
    file->addAction(make(QStringLiteral("export"), Text::tr("&Export Selection…"), &MainWindow::exportSelection,
                         QKeySequence(Qt::CTRL | Qt::Key_E)));
    file->addAction(make(QStringLiteral("exportSlide"), Text::tr("Export as &Slide…"), &MainWindow::exportSlideDialog,
                         QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_E)));
    QAction* print = make(QStringLiteral("print"), Text::tr("&Print…"), &MainWindow::printDialog,
                          QKeySequence(QKeySequence::Print));
    print->setIcon(QIcon::fromTheme(QStringLiteral("document-print")));
    print->setToolTip(Text::tr("Print the selected entries on any printer, one or many a page"));
    file->addAction(print);
    file->addAction(make(QStringLiteral("pageSetup"), Text::tr("Page Set&up…"), &MainWindow::pageSetupDialog));
    file->addAction(make(QStringLiteral("printPdf"), Text::tr("Print to P&DF…"), &MainWindow::printToPdf,
                         QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_P)));
    file->addSeparator();
    // The index is looked up when the action is triggered; with no tab it is -1 and closeTab()
    // does nothing.
    file->addAction(make(QStringLiteral("close"), Text::tr("&Close"), [this]() { closeTab(m_tabs->currentIndex()); },
                         QKeySequence(QKeySequence::Close)));
    file->addAction(make(QStringLiteral("quit"), Text::tr("&Quit"), &QWidget::close, QKeySequence(QKeySequence::Quit)));

    QMenu* edit = menuBar()->addMenu(Text::tr("&Edit"));
    // The undo group makes these two, so their text and enabled state follow the active stack and
    // updateActions() leaves them alone.
    QAction* undo = m_undoGroup->createUndoAction(this, Text::tr("&Undo"));
    undo->setObjectName(QStringLiteral("undo"));
    undo->setShortcut(QKeySequence::Undo);
    QAction* redo = m_undoGroup->createRedoAction(this, Text::tr("&Redo"));
    redo->setObjectName(QStringLiteral("redo"));
    redo->setShortcut(QKeySequence::Redo);
    edit->addAction(undo);
    edit->addAction(redo);
    edit->addSeparator();
    edit->addAction(make(QStringLiteral("copy"), Text::tr("&Copy"), &MainWindow::copySelection,
                         QKeySequence(QKeySequence::Copy)));
    m_copyMenu = edit->addMenu(Text::tr("Copy &to Library"));
    m_copyMenu->setObjectName(QStringLiteral("copyToMenu"));
    // Filled each time it opens, since the open tabs, the selection and what can be edited change
    // in between.
    connect(m_copyMenu, &QMenu::aboutToShow, this, [this]() { fillCopyMenu(m_copyMenu, false); });
    m_moveMenu = edit->addMenu(Text::tr("Mo&ve to Library"));
    m_moveMenu->setObjectName(QStringLiteral("moveToMenu"));
    connect(m_moveMenu, &QMenu::aboutToShow, this, [this]() { fillCopyMenu(m_moveMenu, true); });
    edit->addSeparator();
    edit->addAction(make(QStringLiteral("add"), Text::tr("&Add Files…"), &MainWindow::addFilesDialog,
                         QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_A)));
    edit->addAction(make(QStringLiteral("delete"), Text::tr("&Delete"), &MainWindow::deleteSelected,
                         QKeySequence(QKeySequence::Delete)));
    edit->addAction(make(QStringLiteral("rename"), Text::tr("Re&name…"), &MainWindow::renameDialog,
                         QKeySequence(Qt::Key_F2)));
    edit->addAction(make(QStringLiteral("replace"), Text::tr("Re&place…"), &MainWindow::replaceDialog));
    edit->addSeparator();
    edit->addAction(make(QStringLiteral("moveUp"), Text::tr("Move &Up"), [this]() { moveSelected(-1); },
                         QKeySequence(Qt::ALT | Qt::Key_Up)));
    edit->addAction(make(QStringLiteral("moveDown"), Text::tr("Move Do&wn"), [this]() { moveSelected(1); },
                         QKeySequence(Qt::ALT | Qt::Key_Down)));

    QMenu* view = menuBar()->addMenu(Text::tr("&View"));
    // Turns a SlideView slot into one that finds the current tab when triggered, so that one
    // action serves all tabs.
    auto onView = [this](void (SlideView::*slot)()) {
        return [this, slot]() {
            if (DocumentTab* tab = currentTab())
                (tab->slideView()->*slot)();
        };
    };
    view->addAction(make(QStringLiteral("zoomIn"), Text::tr("Zoom &In"), onView(&SlideView::zoomIn),
                         QKeySequence(QKeySequence::ZoomIn)));
    view->addAction(make(QStringLiteral("zoomOut"), Text::tr("Zoom &Out"), onView(&SlideView::zoomOut),
                         QKeySequence(QKeySequence::ZoomOut)));
    view->addAction(make(QStringLiteral("fit"), Text::tr("&Fit to Window"), onView(&SlideView::fit),
                         QKeySequence(Qt::CTRL | Qt::Key_0)));
    view->addAction(make(QStringLiteral("actualSize"), Text::tr("&Actual Size"), onView(&SlideView::actualSize),
                         QKeySequence(Qt::CTRL | Qt::Key_1)));
    // Toggles by m_fullView and not by the check mark, which setFullView() sets afterwards to
    // match.
    QAction* full = make(QStringLiteral("fullView"), Text::tr("F&ull View"), [this]() { setFullView(!m_fullView); },
                         QKeySequence(Qt::Key_F11));
    full->setCheckable(true);
    full->setIcon(QIcon::fromTheme(QStringLiteral("view-fullscreen")));
    full->setToolTip(Text::tr("Show the slide over the whole window; Escape returns"));
    view->addAction(full);
    // Put in no menu: it exists for the Escape key. It is enabled only in full view, so that at
    // other times Escape reaches other widgets, such as the filter.
    QAction* leave = make(QStringLiteral("leaveFullView"), Text::tr("Leave Full View"), [this]() { setFullView(false); },
                          QKeySequence(Qt::Key_Escape));
    leave->setEnabled(false);
    view->addSeparator();
    QAction* host = make(QStringLiteral("hostView"), Text::tr("&Host View"), &MainWindow::setHostView);
    host->setCheckable(true);
    // setChecked() does not emit triggered, so showing the stored state does not run
    // setHostView().
    host->setChecked(m_settings.hostView);
    host->setToolTip(Text::tr("Draw as the host application draws: its fitting and colour 0 as black"));
    view->addAction(host);
    // True shape or square units: one of two, as a group.
    auto* shape = new QActionGroup(this);
    QAction* trueShape = make(QStringLiteral("trueShape"), Text::tr("&True Shape"), [this]() { setTrueShape(true); });
    trueShape->setToolTip(Text::tr("Draw slide units as wide as the slide's header says its screen's pixels were"));
    QAction* square = make(QStringLiteral("squareUnits"), Text::tr("&Square Units"), [this]() { setTrueShape(false); });
    square->setToolTip(Text::tr("Draw slide units as wide as they are high"));
    // An action group is exclusive by default, so checking one of the two unchecks the other.
    for (QAction* choice : {trueShape, square}) {
        choice->setCheckable(true);
        shape->addAction(choice);
        view->addAction(choice);
    }
    (m_settings.trueShape ? trueShape : square)->setChecked(true);
    view->addAction(make(QStringLiteral("background"), Text::tr("&Background Colour…"), &MainWindow::chooseBackground));
    view->addSeparator();
    // Tiles or a list: one of two, for every tab.
    auto* shownAs = new QActionGroup(this);
    QAction* asTiles = make(QStringLiteral("viewTiles"), Text::tr("As T&iles"), [this]() { setListView(false); },
                            QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_1));
    asTiles->setToolTip(Text::tr("Show the entries as thumbnails"));
    QAction* asList = make(QStringLiteral("viewList"), Text::tr("As &List"), [this]() { setListView(true); },
                           QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_2));
    asList->setToolTip(Text::tr("Show the entries as a list of names, types, sizes and dimensions"));
    for (QAction* choice : {asTiles, asList}) {
        choice->setCheckable(true);
        shownAs->addAction(choice);
        view->addAction(choice);
    }
    (m_listView ? asList : asTiles)->setChecked(true);
    view->addSeparator();
    // The tiles' order: one of three, for every tab.
    QMenu* sort = view->addMenu(Text::tr("So&rt Tiles"));
    auto* sortGroup = new QActionGroup(this);
    // The number is the model role to sort by; -1 stands for the directory's own order.
    const QList<QPair<const char*, QPair<QString, int>>> orders{
        {"sortDirectory", {Text::tr("In &Directory Order"), -1}},
        {"sortName", {Text::tr("By &Name"), int(LibraryModel::NameRole)}},
        {"sortSize", {Text::tr("By &Size"), int(LibraryModel::SizeRole)}},
    };
    for (const auto& order : orders) {
        const int role = order.second.second;
        QAction* choice = make(QLatin1String(order.first), order.second.first, [this, role]() { setSortRole(role); });
        choice->setCheckable(true);
        choice->setChecked(role == m_sortRole);
        sortGroup->addAction(choice);
        sort->addAction(choice);
    }

    QMenu* help = menuBar()->addMenu(Text::tr("&Help"));
    help->addAction(make(QStringLiteral("shortcuts"), Text::tr("&Keyboard Shortcuts"), &MainWindow::showShortcuts));
    help->addAction(make(QStringLiteral("about"), Text::tr("&About DoZuvoze Manager"), &MainWindow::showAbout));

    // These went straight into their menus above, so they are fetched by name to get their icons.
    action(QStringLiteral("export"))->setIcon(QIcon::fromTheme(QStringLiteral("document-export")));
    action(QStringLiteral("add"))->setIcon(QIcon::fromTheme(QStringLiteral("list-add")));
    action(QStringLiteral("delete"))->setIcon(QIcon::fromTheme(QStringLiteral("edit-delete")));
    action(QStringLiteral("zoomIn"))->setIcon(QIcon::fromTheme(QStringLiteral("zoom-in")));
    action(QStringLiteral("zoomOut"))->setIcon(QIcon::fromTheme(QStringLiteral("zoom-out")));
    action(QStringLiteral("fit"))->setIcon(QIcon::fromTheme(QStringLiteral("zoom-fit-best")));
    m_toolBar = addToolBar(Text::tr("Main Toolbar"));
    // saveState() and restoreState() recognise the toolbar by its object name; under a changed
    // name its stored place is lost.
    m_toolBar->setObjectName(QStringLiteral("mainToolBar"));
    m_toolBar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    // A null name stands for a separator.
    for (const char* name : std::initializer_list<const char*>{"open", "newLibrary", nullptr, "add", "delete", "export", nullptr, "zoomIn", "zoomOut",
                             "fit", "fullView"}) {
        if (name)
            m_toolBar->addAction(action(QLatin1String(name)));
        else
            m_toolBar->addSeparator();
    }

    // The tiles' context menu: the same actions.
    m_tileMenu = new QMenu(this);
    m_tileMenu->setObjectName(QStringLiteral("tileMenu"));
    for (const char* name : std::initializer_list<const char*>{"fullView", nullptr, "copy", "export", "exportSlide", nullptr, "add", "rename", "replace",
                             "moveUp", "moveDown", "delete"}) {
        if (name)
            m_tileMenu->addAction(action(QLatin1String(name)));
        else
            m_tileMenu->addSeparator();
    }
    // Both go in front of Add, the second between the first and Add, so the menu reads copy, move,
    // add.
    m_tileMenu->insertMenu(action(QStringLiteral("add")), m_copyMenu);
    m_tileMenu->insertMenu(action(QStringLiteral("add")), m_moveMenu);
}

// Enables commands by the state of the current tab, so it must run after a change of tab or
// document. Commands such as export stay enabled with nothing selected; their handlers check for
// that.
void MainWindow::updateActions()
{
    DocumentTab* tab = currentTab();
    const bool open = tab != nullptr;
    for (const char* name : {"export", "exportSlide", "print", "printPdf", "close", "copy", "zoomIn", "zoomOut", "fit", "actualSize",
                             "fullView"})
        action(QLatin1String(name))->setEnabled(open);
    // An empty reason means the library can be changed. Any other text disables the commands and
    // becomes their status tip, so the user learns why.
    const QString editing = open ? tab->editingProblem() : Text::tr("No library is open.");
    for (const char* name : {"add", "delete", "rename", "replace", "moveUp", "moveDown"}) {
        QAction* change = action(QLatin1String(name));
        change->setEnabled(editing.isEmpty());
        change->setStatusTip(editing);
    }
}

// Enters or leaves full view for the current tab; without a tab it can only leave. A call that
// changes nothing returns early: entering twice would otherwise record the hidden toolbar and the
// full-screen state as the ones to go back to.
void MainWindow::setFullView(bool full)
{
    DocumentTab* shown = currentTab();
    if (!shown)
        full = false;
    if (full == m_fullView)
        return;
    m_fullView = full;
    // Every tab is told, so the one left behind by a tab change drops its full view too.
    for (int i = 0; i < m_tabs->count(); ++i)
        tab(i)->setFullView(full && tab(i) == shown);
    if (full) {
        // Both are remembered before they change: a toolbar the user had hidden stays hidden
        // afterwards, and a maximised window returns to maximised.
        m_toolBarShown = m_toolBar->isVisible();
        m_stateBeforeFullView = windowState();
        setWindowState(windowState() | Qt::WindowFullScreen);
    } else {
        setWindowState(m_stateBeforeFullView);
    }
    m_toolBar->setVisible(!full && m_toolBarShown);
    menuBar()->setVisible(!full);
    statusBar()->setVisible(!full);
    m_tabs->tabBar()->setVisible(!full);
    // The check mark is set here because full view also ends without its action, by Escape or a
    // change of tab.
    action(QStringLiteral("fullView"))->setChecked(full);
    action(QStringLiteral("leaveFullView"))->setEnabled(full);
}

void MainWindow::updateTitle()
{
    DocumentTab* tab = currentTab();
    if (!tab) {
        setWindowTitle(Text::tr("DoZuvoze Manager"));
        return;
    }
    const QString name = QFileInfo(tab->path()).fileName();
    setWindowTitle(tab->document()->readOnly ? Text::tr("%1 (read-only) – DoZuvoze Manager").arg(name)
                                             : Text::tr("%1 – DoZuvoze Manager").arg(name));
}

// Null when no tab is open; handlers check for that before they use it.
DocumentTab* MainWindow::currentTab() const
{
    return qobject_cast<DocumentTab*>(m_tabs->currentWidget());
}

int MainWindow::tabCount() const
{
    return m_tabs->count();
}

// Null for an index out of range, -1 included; closeTab() relies on that.
DocumentTab* MainWindow::tab(int index) const
{
    return qobject_cast<DocumentTab*>(m_tabs->widget(index));
}

// Opens each path in its own tab, or brings forward the tab that shows it already. Paths that are
// no files are collected and told together at the end, so that one bad path does not stop the rest
// and no message box for it comes between them.
void MainWindow::openPaths(const QStringList& paths)
{
    QStringList refused;
    for (const QString& given : paths) {
        // Tabs are compared by this path, so a relative name and the full one meet in the same
        // tab. Symbolic links are not resolved: a file reached through a link counts as another.
        const QString path = QFileInfo(given).absoluteFilePath();
        // What is not a file gets no tab: only the reason.
        if (!QFileInfo(path).isFile()) {
            refused << Text::tr("%1 cannot be opened: %2").arg(QFileInfo(path).fileName(), Document::open(path)->problem);
            continue;
        }
        bool shown = false;
        for (int i = 0; i < m_tabs->count() && !shown; ++i) {
            if (tab(i)->path() == path) {
                m_tabs->setCurrentIndex(i);
                shown = true;
            }
        }
        if (shown)
            continue;
        auto* document = new DocumentTab(path);
        // Set before the tab is added, so that it starts with the look the other tabs have.
        document->setDrawSettings(m_settings);
        document->setSortRole(m_sortRole);
        document->setListView(m_listView);
        connect(document, &DocumentTab::cursorSlidePoint, m_cursorLabel, &QLabel::setText);
        // The factor is shown as a rounded percentage: 0.333 gives 33 %.
        connect(document->slideView(), &SlideView::zoomChanged, this, [this](double zoom) {
            m_zoomLabel->setText(Text::tr("%1 %").arg(qRound(zoom * 100)));
        });
        connect(document, &DocumentTab::openRequested, this, &MainWindow::openPaths);
        connect(document, &DocumentTab::fullViewRequested, this, [this]() { setFullView(true); });
        const QList<QAbstractItemView*> entryViews{document->tileView(), document->listView()};
        // The tile view and the list view get the same menu. The actions are refreshed just before
        // it opens, and the position is mapped from the viewport, since a scroll area reports it
        // in viewport coordinates.
        for (QAbstractItemView* entries : entryViews) {
            entries->setContextMenuPolicy(Qt::CustomContextMenu);
            connect(entries, &QWidget::customContextMenuRequested, this, [this, entries](const QPoint& at) {
                updateActions();
                m_tileMenu->popup(entries->viewport()->mapToGlobal(at));
            });
        }
        connect(document, &DocumentTab::problem, this, &MainWindow::tell);
        connect(document, &DocumentTab::documentChanged, this, [this]() {
            updateActions();
            updateTitle();
        });
        // The stack joins the group before addTab(), because the first tab added becomes current
        // at once and the handler then makes its stack the active one.
        m_undoGroup->addStack(document->undoStack());
        const int index = m_tabs->addTab(document, QFileInfo(path).fileName());
        m_tabs->setTabToolTip(index, path);
        m_tabs->setCurrentIndex(index);
        // An unreadable file still gets its tab but does not enter the recent list.
        if (document->document()->kind != Document::Kind::Unreadable)
            addRecent(path);
        rememberFolder(path);
    }
    updateActions();
    updateTitle();
    if (!refused.isEmpty())
        tell(refused.join(QLatin1Char('\n')));
}

// The start folder for file dialogs: the last one used if it still exists, else the folder of the
// current file, else the home folder.
QString MainWindow::dialogFolder() const
{
    const QString last = m_store.value(QStringLiteral("dialogs/lastFolder")).toString();
    if (!last.isEmpty() && QFileInfo(last).isDir())
        return last;
    if (DocumentTab* shown = currentTab())
        return QFileInfo(shown->path()).absolutePath();
    return QDir::homePath();
}

// Takes a file or a folder. A save target that does not exist yet is no folder, so its parent is
// stored: /a/b/new.slb gives /a/b, while an existing folder /a/b is stored as itself.
void MainWindow::rememberFolder(const QString& path)
{
    const QFileInfo info(path);
    m_store.setValue(QStringLiteral("dialogs/lastFolder"), info.isDir() ? info.absoluteFilePath() : info.absolutePath());
}

// Writes first and opens the result only when that worked; a reason for failure goes back to the
// caller to show.
QString MainWindow::createSlideLibrary(const QString& target, const QStringList& slides)
{
    const QString problem = writeNewSlideLibrary(target, slides);
    if (problem.isEmpty())
        openPaths({target});
    return problem;
}

void MainWindow::newLibraryDialog()
{
    const QStringList slides = QFileDialog::getOpenFileNames(this, Text::tr("Slides for the New Library"),
                                                             dialogFolder(), Text::tr("Slides (*.sld *.SLD);;All files (*)"));
    if (slides.isEmpty())
        return;
    // Remembered now, so that the save dialog starts beside the chosen slides.
    rememberFolder(slides.first());
    QString target = QFileDialog::getSaveFileName(this, Text::tr("New Slide Library"),
                                                  QDir(dialogFolder()).filePath(Text::tr("untitled.slb")),
                                                  Text::tr("Slide libraries (*.slb *.SLB)"));
    if (target.isEmpty())
        return;
    // A typed name of parts becomes parts.slb; one with any suffix, such as parts.lib, stays as
    // typed.
    if (QFileInfo(target).suffix().isEmpty())
        target += QStringLiteral(".slb");
    rememberFolder(target);
    const QString problem = createSlideLibrary(target, slides);
    if (!problem.isEmpty())
        tell(problem);
}

// The target is the file itself for one selected entry and a folder for several, where each file
// is named by entryFileName(). A failed entry does not stop the others; the reasons come back one
// a line, each led by the entry's name.
QString MainWindow::saveSelectedEntries(const QString& target)
{
    DocumentTab* shown = currentTab();
    if (!shown)
        return Text::tr("No library is open.");
    const QList<int> rows = shown->selectedRows();
    if (rows.isEmpty())
        return Text::tr("No entry is selected.");
    const std::shared_ptr<const Document> document = shown->document();
    QStringList problems;
    for (int row : rows) {
        const Entry& entry = document->entries[row];
        const QString path = rows.size() == 1 ? target : QDir(target).filePath(entryFileName(entry));
        const QString problem = writeEntryFile(*document, row, path);
        if (!problem.isEmpty())
            problems << Text::tr("%1: %2").arg(entry.name, problem);
    }
    return problems.join(QLatin1Char('\n'));
}

// Asks for a file or a folder by the same rule as saveSelectedEntries(), which reads the selection
// again. The two must agree on when a single entry is meant, or a folder would be taken for a file
// name.
void MainWindow::exportSlideDialog()
{
    DocumentTab* shown = currentTab();
    if (!shown)
        return;
    const QList<int> rows = shown->selectedRows();
    if (rows.isEmpty()) {
        tell(Text::tr("No entry is selected."));
        return;
    }
    QString target;
    if (rows.size() == 1) {
        const Entry& entry = shown->document()->entries[rows.first()];
        target = QFileDialog::getSaveFileName(this, Text::tr("Export %1").arg(entry.name),
                                              QDir(dialogFolder()).filePath(entryFileName(entry)),
                                              entry.kind == EntryKind::Slide ? Text::tr("Slides (*.sld *.SLD)")
                                                                             : Text::tr("All files (*)"));
    } else {
        target = QFileDialog::getExistingDirectory(this, Text::tr("Export %n entry(s) into", nullptr, rows.size()),
                                                   dialogFolder());
    }
    if (target.isEmpty())
        return;
    rememberFolder(target);
    const QString problem = saveSelectedEntries(target);
    if (!problem.isEmpty())
        tell(problem);
    else
        statusBar()->showMessage(Text::tr("Exported %n entry(s).", nullptr, rows.size()), 5000);
}

void MainWindow::moveSelected(int delta)
{
    if (DocumentTab* shown = currentTab()) {
        const QString problem = shown->moveSelected(delta);
        if (!problem.isEmpty())
            tell(problem);
    }
}

// Hands the selected entries over as files together with their names, since addFiles() takes
// files. Returns the reasons, one a line; an empty string also comes back when there was nothing
// to do, as with no tab open or with the current tab as target.
QString MainWindow::copySelectionTo(DocumentTab* target, bool move)
{
    DocumentTab* shown = currentTab();
    if (!shown || !target || target == shown)
        return QString();
    QStringList names, problems;
    const QStringList files = shown->selectedAsFiles(&names, &problems);
    if (!files.isEmpty()) {
        const QString added = target->addFiles(files, names);
        if (!added.isEmpty())
            problems << added;
    }
    // Only what reached the other library goes here.
    if (move && problems.isEmpty() && !files.isEmpty()) {
        // One problem anywhere keeps the whole selection here: when one of three entries fails,
        // the others may end up in both libraries, but none is deleted.
        const QString deleted = shown->deleteSelected();
        if (!deleted.isEmpty())
            problems << deleted;
    }
    return problems.join(QLatin1Char('\n'));
}

// Offers the other open tabs as targets, apart from single slide files and unreadable ones.
// clear() deletes the actions made last time, so no pointer to them may be kept.
void MainWindow::fillCopyMenu(QMenu* menu, bool move)
{
    menu->clear();
    DocumentTab* shown = currentTab();
    for (int i = 0; i < m_tabs->count(); ++i) {
        DocumentTab* other = tab(i);
        if (other == shown || other->document()->kind == Document::Kind::SlideFile
            || other->document()->kind == Document::Kind::Unreadable)
            continue;
        QAction* copy = menu->addAction(QFileInfo(other->path()).fileName());
        copy->setToolTip(other->path());
        // The target must accept changes and something must be selected; a move also deletes here,
        // so this library must accept changes too.
        copy->setEnabled(other->editingProblem().isEmpty() && shown && !shown->selectedRows().isEmpty()
                         && (!move || shown->editingProblem().isEmpty()));
        connect(copy, &QAction::triggered, this, [this, other, move]() {
            // The tab may be gone by the time the action is triggered, so the pointer is only
            // compared with the open tabs until it is found among them.
            for (int j = 0; j < m_tabs->count(); ++j) {
                if (tab(j) == other) {
                    const QString problem = copySelectionTo(other, move);
                    if (!problem.isEmpty())
                        tell(problem);
                    return;
                }
            }
        });
    }
    // A disabled line keeps the menu from opening empty.
    if (menu->isEmpty())
        menu->addAction(Text::tr("No other library is open"))->setEnabled(false);
}

// The box is shown without waiting for it and deletes itself when closed, so each call makes a new
// one.
void MainWindow::showAbout()
{
    auto* box = new QMessageBox(QMessageBox::NoIcon, Text::tr("About DoZuvoze Manager"),
                                Text::tr("<h3>DoZuvoze Manager %1</h3><p>Browse, view and change slides, slide "
                                         "libraries and image libraries.</p>")
                                    .arg(QCoreApplication::applicationVersion().toHtmlEscaped()),
                                QMessageBox::Close, this);
    box->setObjectName(QStringLiteral("aboutBox"));
    box->setIconPixmap(windowIcon().pixmap(64, 64));
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->show();
}

// Builds the table from the window's own actions, so a new action with a name and a shortcut
// appears here by itself. The dialog does not block and deletes itself when closed.
void MainWindow::showShortcuts()
{
    auto* dialog = new QDialog(this);
    dialog->setObjectName(QStringLiteral("shortcutsDialog"));
    dialog->setWindowTitle(Text::tr("Keyboard Shortcuts"));
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    auto* table = new QTableWidget(0, 2, dialog);
    table->setHorizontalHeaderLabels({Text::tr("Command"), Text::tr("Keys")});
    table->verticalHeader()->hide();
    table->horizontalHeader()->setStretchLastSection(true);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    for (QAction* each : findChildren<QAction*>()) {
        // Menu titles, recent files and other actions without a name or a key are left out.
        if (each->shortcut().isEmpty() || each->objectName().isEmpty())
            continue;
        const int row = table->rowCount();
        table->insertRow(row);
        // Takes out the mnemonic mark, so that &Print… reads Print….
        table->setItem(row, 0, new QTableWidgetItem(QString(each->text()).remove(QLatin1Char('&'))));
        table->setItem(row, 1, new QTableWidgetItem(each->shortcut().toString(QKeySequence::NativeText)));
    }
    // These keys are not shortcuts of actions, so this list must be kept in step by hand.
    const QList<QPair<QString, QString>> more{
        {Text::tr("Full view of the tile"), Text::tr("Enter, double-click")},
        {Text::tr("Clear the filter"), Text::tr("Escape in the filter")},
        {Text::tr("Pan the slide"), Text::tr("Arrow keys, drag")},
    };
    for (const auto& extra : more) {
        const int row = table->rowCount();
        table->insertRow(row);
        table->setItem(row, 0, new QTableWidgetItem(extra.first));
        table->setItem(row, 1, new QTableWidgetItem(extra.second));
    }
    table->resizeColumnsToContents();
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, dialog);
    connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::close);
    auto* layout = new QVBoxLayout(dialog);
    layout->addWidget(table);
    layout->addWidget(buttons);
    dialog->resize(460, 480);
    dialog->show();
}

// The stack leaves the group before the tab goes, since after the last tab no other stack would
// take its place. removeTab() does not delete the widget; the deletion waits for the event loop,
// so that code of the tab that is still running can finish.
void MainWindow::closeTab(int index)
{
    DocumentTab* closing = tab(index);
    if (!closing)
        return;
    m_undoGroup->removeStack(closing->undoStack());
    m_tabs->removeTab(index);
    closing->deleteLater();
    updateActions();
    updateTitle();
}

// Moves the path to the front and keeps it only once. With 10 paths stored, a new one makes 11 and
// the last of the list is dropped.
void MainWindow::addRecent(const QString& path)
{
    QStringList recent = m_store.value(QStringLiteral("recentFiles")).toStringList();
    recent.removeAll(path);
    recent.prepend(path);
    while (recent.size() > kMaxRecent)
        recent.removeLast();
    m_store.setValue(QStringLiteral("recentFiles"), recent);
    updateRecentMenu();
}

// Builds the menu from the stored list. Each action has its own copy of the path, and a file that
// has since gone is refused by openPaths() with a reason.
void MainWindow::updateRecentMenu()
{
    m_recentMenu->clear();
    const QStringList recent = m_store.value(QStringLiteral("recentFiles")).toStringList();
    for (const QString& path : recent) {
        QAction* open = m_recentMenu->addAction(QDir::toNativeSeparators(path));
        connect(open, &QAction::triggered, this, [this, path]() { openPaths({path}); });
    }
    m_recentMenu->setEnabled(!recent.isEmpty());
}

// Shows a reason to the user. The status bar has one line, so line breaks become semicolons; the
// message box shows the text as it came and blocks until it is closed. With the quiet property set
// on the application no box opens, and the text is still kept in m_lastMessage.
void MainWindow::tell(const QString& text)
{
    m_lastMessage = text;
    statusBar()->showMessage(QString(text).replace(QLatin1Char('\n'), QLatin1String("; ")), 10000);
    if (!text.isEmpty() && !qApp->property("dozuvozeManagerQuiet").toBool())
        QMessageBox::warning(this, Text::tr("DoZuvoze Manager"), text);
}

// openPaths() remembers the folder, so it is not done here.
void MainWindow::openDialog()
{
    const QStringList paths = QFileDialog::getOpenFileNames(this, Text::tr("Open"), dialogFolder(), openFilter());
    if (!paths.isEmpty())
        openPaths(paths);
}

void MainWindow::addFilesDialog()
{
    DocumentTab* tab = currentTab();
    if (!tab)
        return;
    const QStringList paths = QFileDialog::getOpenFileNames(this, Text::tr("Add Files"), dialogFolder());
    if (paths.isEmpty())
        return;
    // Remembered before the files are added, so the next dialog starts here even when adding
    // fails.
    rememberFolder(paths.first());
    const QString problem = tab->addFiles(paths);
    if (!problem.isEmpty())
        tell(problem);
}

void MainWindow::deleteSelected()
{
    if (DocumentTab* tab = currentTab()) {
        const QString problem = tab->deleteSelected();
        if (!problem.isEmpty())
            tell(problem);
    }
}

void MainWindow::renameDialog()
{
    DocumentTab* tab = currentTab();
    if (!tab)
        return;
    QString problem;
    // An empty result means there is nothing to rename, and problem then holds the reason.
    const QString name = tab->selectedName(&problem);
    if (name.isEmpty()) {
        tell(problem);
        return;
    }
    bool accepted = false;
    const QString newName = QInputDialog::getText(this, Text::tr("Rename"), Text::tr("New name of %1:").arg(name),
                                                  QLineEdit::Normal, name, &accepted);
    // This tells cancelling apart from an empty name, which goes on to renameSelected() to be
    // judged there.
    if (!accepted)
        return;
    problem = tab->renameSelected(newName);
    if (!problem.isEmpty())
        tell(problem);
}

void MainWindow::replaceDialog()
{
    DocumentTab* tab = currentTab();
    if (!tab)
        return;
    QString problem;
    // Asked before the file dialog opens, so that no file is chosen in vain.
    const QString name = tab->selectedName(&problem);
    if (name.isEmpty()) {
        tell(problem);
        return;
    }
    const QString source = QFileDialog::getOpenFileName(this, Text::tr("Replace %1").arg(name), dialogFolder());
    if (source.isEmpty())
        return;
    rememberFolder(source);
    problem = tab->replaceSelected(source);
    if (!problem.isEmpty())
        tell(problem);
}

// Asks for the format and size, then for the target, then about files in the way, and leaves the
// writing to exportSelectedTo(). Cancelling at any of these steps writes nothing.
void MainWindow::exportSelection()
{
    DocumentTab* tab = currentTab();
    if (!tab)
        return;
    const QList<int> rows = tab->selectedRows();
    if (rows.isEmpty()) {
        tell(Text::tr("No entry is selected."));
        return;
    }
    ExportDialog choices(rows.size(), m_exportChoice, m_exportSuffix, this);
    if (choices.exec() != QDialog::Accepted)
        return;
    // Kept for the next export even if the target dialog is then cancelled. Only the format goes
    // into the settings; size and ground last as long as the window.
    m_exportChoice = choices.choice();
    m_exportSuffix = choices.suffix();
    QSettings().setValue(QStringLiteral("export/format"), m_exportSuffix);
    const std::shared_ptr<const Document> document = tab->document();
    QString target;
    bool overwrite = false;
    if (rows.size() == 1) {
        const Entry& entry = document->entries[rows.first()];
        // The file dialog asks before it replaces a file.
        target = QFileDialog::getSaveFileName(
            this, Text::tr("Export %1").arg(entry.name),
            QDir(dialogFolder()).filePath(entryBaseName(entry) + QLatin1Char('.') + m_exportSuffix),
            Text::tr("%1 files (*.%2)").arg(m_exportSuffix.toUpper(), m_exportSuffix));
        // A name typed without a suffix gets the chosen format's; one typed with
        // another suffix is written as that suffix says.
        if (!target.isEmpty() && QFileInfo(target).suffix().isEmpty())
            target += QLatin1Char('.') + m_exportSuffix;
        overwrite = true;
    } else {
        target = QFileDialog::getExistingDirectory(this, Text::tr("Export %n entry(s) into", nullptr, rows.size()),
                                                   dialogFolder());
    }
    if (target.isEmpty())
        return;
    rememberFolder(target);
    // Reached with several entries only, since for one the file dialog has asked. exportEntries()
    // names its files as exportTargets() does, so the question lists the very files that would be
    // replaced.
    if (!overwrite) {
        QStringList existing;
        for (const QString& path : exportTargets(*document, rows, target, m_exportSuffix)) {
            if (QFileInfo::exists(path))
                existing << QFileInfo(path).fileName();
        }
        if (!existing.isEmpty()) {
            const QString question = Text::tr("%n file(s) exist already in the folder: %1\nReplace them?", nullptr,
                                              existing.size())
                                         .arg(existing.join(QStringLiteral(", ")));
            // No is the default answer and gives up the whole export, also for the entries whose
            // files do not exist yet.
            if (QMessageBox::question(this, Text::tr("Replace Files"), question, QMessageBox::Yes | QMessageBox::No,
                                      QMessageBox::No)
                != QMessageBox::Yes)
                return;
            overwrite = true;
        }
    }
    // When no file of several was in the way, overwrite is still false, so one that appears in the
    // meantime is left alone and named in the reason.
    const QString problem = exportSelectedTo(target, m_exportSuffix, m_exportChoice, overwrite);
    if (!problem.isEmpty())
        tell(problem);
    else
        statusBar()->showMessage(Text::tr("Exported %n entry(s).", nullptr, rows.size()), 5000);
}

// The export without dialogs. With several entries selected the target is a folder and suffix
// picks the format; with one the target is the file, whose own suffix decides, and the suffix
// argument goes unused.
QString MainWindow::exportSelectedTo(const QString& target, const QString& suffix, const ExportChoice& choice,
                                     bool overwrite)
{
    DocumentTab* tab = currentTab();
    if (!tab)
        return Text::tr("No library is open.");
    const QList<int> rows = tab->selectedRows();
    if (rows.isEmpty())
        return Text::tr("No entry is selected.");
    const std::shared_ptr<const Document> document = tab->document();
    if (rows.size() > 1)
        return exportEntries(*document, rows, target, suffix, m_settings, choice, overwrite);
    // exportEntry() takes no overwrite flag, so the check is made here; exportEntries() is given
    // the flag instead.
    if (!overwrite && QFileInfo::exists(target))
        return Text::tr("%1 exists already and was left as it is").arg(QFileInfo(target).fileName());
    const QString problem = exportEntry(*document, rows.first(), target, m_settings, choice);
    return problem.isEmpty() ? QString() : Text::tr("%1: %2").arg(document->entries[rows.first()].name, problem);
}

// Copies the first selected entry only, however many are selected.
void MainWindow::copySelection()
{
    DocumentTab* tab = currentTab();
    if (!tab || tab->selectedRows().isEmpty())
        return;
    auto* data = new QMimeData;
    const QString problem = entryMimeData(*tab->document(), tab->selectedRows().first(), m_settings, data);
    if (!problem.isEmpty()) {
        // The clipboard takes ownership only in setMimeData(), so on failure the data is still
        // this method's to delete.
        delete data;
        tell(problem);
        return;
    }
    QApplication::clipboard()->setMimeData(data);
}

// Made on first use and then kept, so that page setup, printing and printing to PDF share one page
// size and orientation.
QPrinter& MainWindow::printer()
{
    if (!m_printer)
        m_printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    return *m_printer;
}

// The constructor reads these keys back and brings columns and rows into 1 to 12.
void MainWindow::setPrintLayout(const PrintLayout& layout)
{
    m_printLayout = layout;
    QSettings settings;
    settings.setValue(QStringLiteral("print/columns"), layout.columns);
    settings.setValue(QStringLiteral("print/rows"), layout.rows);
    settings.setValue(QStringLiteral("print/names"), layout.names);
}

// Takes the printer as a parameter, so that it serves paper and PDF alike. The document name is
// set first, because it must be known when printing starts.
QString MainWindow::printSelection(QPrinter& target, const PrintLayout& layout)
{
    DocumentTab* tab = currentTab();
    if (!tab)
        return Text::tr("No library is open.");
    target.setDocName(QFileInfo(tab->path()).fileName());
    return printEntries(*tab->document(), tab->selectedRows(), m_settings, target, layout);
}

void MainWindow::printDialog()
{
    DocumentTab* tab = currentTab();
    if (!tab)
        return;
    QPrinter& chosen = printer();
    // A printer, not the PDF file a print to PDF left.
    chosen.setOutputFormat(QPrinter::NativeFormat);
    QPrintDialog dialog(&chosen, this);
    dialog.setWindowTitle(Text::tr("Print %n entry(s)", nullptr, tab->selectedRows().size()));
    // Starts from the last layout. The panel is read only after the dialog was accepted and while
    // the dialog still exists; cancelling keeps the old layout.
    auto* layout = new PrintLayoutPanel(m_printLayout);
    dialog.setOptionTabs({layout});
    if (dialog.exec() != QDialog::Accepted)
        return;
    setPrintLayout(layout->layout());
    const QString problem = printSelection(chosen, m_printLayout);
    if (!problem.isEmpty())
        tell(problem);
}

// The dialog writes its choice into the shared printer, so its result needs no reading here, and
// the choice holds for later prints as long as that printer is kept.
void MainWindow::pageSetupDialog()
{
    QPageSetupDialog dialog(&printer(), this);
    dialog.exec();
}

void MainWindow::printToPdf()
{
    DocumentTab* tab = currentTab();
    if (!tab)
        return;
    // parts.v2.slb suggests parts.v2.pdf, since only the last suffix is cut off.
    const QString path = QFileDialog::getSaveFileName(
        this, Text::tr("Print to PDF"), QDir(dialogFolder()).filePath(QFileInfo(tab->path()).completeBaseName() + QStringLiteral(".pdf")),
        Text::tr("PDF (*.pdf)"));
    if (path.isEmpty())
        return;
    rememberFolder(path);
    // The page size and orientation of the page setup, into a file.
    QPrinter& pdf = printer();
    pdf.setOutputFormat(QPrinter::PdfFormat);
    pdf.setOutputFileName(path);
    const QString problem = printSelection(pdf, m_printLayout);
    // The printer is shared, so it must not go on pointing at this file; printDialog() sets the
    // output format back itself.
    pdf.setOutputFileName(QString());
    if (!problem.isEmpty())
        tell(problem);
}

// An invalid colour means the dialog was cancelled, and nothing changes. Otherwise the colour is
// stored at once and handed to every tab.
void MainWindow::chooseBackground()
{
    const QColor colour = QColorDialog::getColor(m_settings.background, this, Text::tr("Background Colour"));
    if (!colour.isValid())
        return;
    m_settings.background = colour;
    QSettings().setValue(QStringLiteral("view/background"), colour);
    for (int i = 0; i < m_tabs->count(); ++i)
        tab(i)->setDrawSettings(m_settings);
}

// The true shape setting is left as it is, so it applies again when host view is turned off.
void MainWindow::setHostView(bool host)
{
    m_settings.hostView = host;
    QSettings().setValue(QStringLiteral("view/hostView"), host);
    for (int i = 0; i < m_tabs->count(); ++i)
        tab(i)->setDrawSettings(m_settings);
}

// Unlike the other view choices this one is not written to the settings. Tabs opened later get it
// from openPaths().
void MainWindow::setSortRole(int role)
{
    m_sortRole = role;
    for (int i = 0; i < m_tabs->count(); ++i)
        tab(i)->setSortRole(role);
}

// Checks the matching action as well, so that the menu is right when the call does not come from
// it. setChecked() does not emit triggered, so this method is not called again.
void MainWindow::setListView(bool list)
{
    m_listView = list;
    QSettings().setValue(QStringLiteral("view/asList"), list);
    action(list ? QStringLiteral("viewList") : QStringLiteral("viewTiles"))->setChecked(true);
    for (int i = 0; i < m_tabs->count(); ++i)
        tab(i)->setListView(list);
}

// Tabs are given the full settings and not just the change, so m_settings must be updated before
// the loop.
void MainWindow::setTrueShape(bool trueShape)
{
    m_settings.trueShape = trueShape;
    QSettings().setValue(QStringLiteral("view/trueShape"), trueShape);
    for (int i = 0; i < m_tabs->count(); ++i)
        tab(i)->setDrawSettings(m_settings);
}

// Writes the keys the constructor restores the window from. The close is not refused here for any
// reason.
void MainWindow::closeEvent(QCloseEvent* event)
{
    if (DocumentTab* shown = currentTab())
        shown->saveLayout();
    QSettings settings;
    settings.setValue(QStringLiteral("window/geometry"), saveGeometry());
    settings.setValue(QStringLiteral("window/state"), saveState());
    event->accept();
}

// Accepts anything with URLs for now; dropEvent() sorts out those that are not local files.
void MainWindow::dragEnterEvent(QDragEnterEvent* event)
{
    if (event->mimeData()->hasUrls())
        event->acceptProposedAction();
}

// Opens the local files among the dropped URLs; a drop of web addresses alone is not accepted.
// Acceptance comes before openPaths(), which can block on a message box.
void MainWindow::dropEvent(QDropEvent* event)
{
    QStringList paths;
    for (const QUrl& url : event->mimeData()->urls()) {
        if (url.isLocalFile())
            paths << url.toLocalFile();
    }
    if (!paths.isEmpty()) {
        event->acceptProposedAction();
        openPaths(paths);
    }
}

} // namespace dzm
