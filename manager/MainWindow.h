#ifndef DOZUVOZE_MANAGER_MAINWINDOW_H
#define DOZUVOZE_MANAGER_MAINWINDOW_H

// The manager's window: opened files in tabs, the menus and their standard
// shortcuts, recent files, drag and drop, and the window's state kept in QSettings.

#include "Exporting.h"
#include "ManagerCore.h"

#include <QMainWindow>
#include <QSettings>
#include <memory>

class QAction;
class QLabel;
class QMenu;
class QPrinter;
class QTabWidget;
class QToolBar;
class QUndoGroup;

namespace dzm {

class DocumentTab;

class MainWindow : public QMainWindow
{
    Q_OBJECT
public:
    explicit MainWindow(QWidget* parent = nullptr);
    ~MainWindow() override;

    // Opens each file in a tab of its own (or shows its tab when open already).
    void openPaths(const QStringList& paths);
    DocumentTab* currentTab() const;
    int tabCount() const;
    DocumentTab* tab(int index) const;
    QAction* action(const QString& name) const;
    DrawSettings drawSettings() const { return m_settings; }
    // Messages also go to the status bar; tests read the last one.
    QString lastMessage() const { return m_lastMessage; }
    QToolBar* toolBar() const { return m_toolBar; }
    // The menu of the tiles' context menu: the commands on entries.
    QMenu* tileMenu() const { return m_tileMenu; }

    // The current tab's viewer over the whole window (F11; Escape leaves).
    void setFullView(bool full);
    bool fullView() const { return m_fullView; }
    // Where a file dialog starts: the folder last used, else the open file's.
    QString dialogFolder() const;
    // Writes a new slide library of the slide files and opens it; the reason when not.
    QString createSlideLibrary(const QString& target, const QStringList& slides);
    // Saves the selected entries of the current tab as files: one to target, several
    // into the folder target; the reason when not.
    QString saveSelectedEntries(const QString& target);
    // Adds the selected entries of the current tab to the library of tab target;
    // a move then deletes them here.
    QString copySelectionTo(DocumentTab* target, bool move = false);
    // Exports the selected entries of the current tab in the format suffix names:
    // one to the file target, several into the folder target, each named by its
    // entry; files there already are replaced only with overwrite.
    QString exportSelectedTo(const QString& target, const QString& suffix, const ExportChoice& choice,
                             bool overwrite);
    // Prints the selected entries of the current tab as layout places them.
    QString printSelection(QPrinter& printer, const PrintLayout& layout);
    // The printer the print dialog, page setup and PDF printing share.
    QPrinter& printer();
    PrintLayout printLayout() const { return m_printLayout; }
    void setPrintLayout(const PrintLayout& layout);
    ExportChoice exportChoice() const { return m_exportChoice; }

    // The entries of every tab as a list with columns instead of tiles; kept.
    void setListView(bool list);
    bool listView() const { return m_listView; }

protected:
    void closeEvent(QCloseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void createActions();
    void updateActions();
    void updateTitle();
    void updateRecentMenu();
    void addRecent(const QString& path);
    void tell(const QString& text);
    void openDialog();
    void addFilesDialog();
    void deleteSelected();
    void renameDialog();
    void replaceDialog();
    void exportSelection();
    void copySelection();
    void printToPdf();
    void printDialog();
    void pageSetupDialog();
    void chooseBackground();
    void setHostView(bool host);
    void setTrueShape(bool trueShape);
    void setSortRole(int role);
    void closeTab(int index);
    void rememberFolder(const QString& path);
    void newLibraryDialog();
    void exportSlideDialog();
    void fillCopyMenu(QMenu* menu, bool move);
    void moveSelected(int delta);
    void showAbout();
    void showShortcuts();

    QTabWidget* m_tabs;
    QUndoGroup* m_undoGroup;
    QMenu* m_recentMenu = nullptr;
    QMenu* m_copyMenu = nullptr;
    QMenu* m_moveMenu = nullptr;
    QMenu* m_tileMenu = nullptr;
    QToolBar* m_toolBar = nullptr;
    bool m_fullView = false;
    Qt::WindowStates m_stateBeforeFullView;
    bool m_toolBarShown = true;
    QLabel* m_cursorLabel;
    QLabel* m_zoomLabel;
    DrawSettings m_settings;
    int m_sortRole = -1;
    QString m_lastMessage;
    ExportChoice m_exportChoice;
    QString m_exportSuffix = QStringLiteral("png");
    PrintLayout m_printLayout;
    std::unique_ptr<QPrinter> m_printer;
    bool m_listView = false;
    // Kept open, so that what opening a file records (recent files, the folder)
    // is written to disk later by Qt, not before the window shows the file.
    QSettings m_store;
};

} // namespace dzm

#endif
