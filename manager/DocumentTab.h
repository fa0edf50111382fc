#ifndef DOZUVOZE_MANAGER_DOCUMENTTAB_H
#define DOZUVOZE_MANAGER_DOCUMENTTAB_H

// One opened file in a tab: what is wrong with it (if anything), its entries as
// tiles with a name filter and a thumbnail size, the selected slide in the viewer
// with its header and counts beside it, and its changes with their undo stack.
// A file changed by another program is noticed and read again.

#include "LibraryModel.h"
#include "ManagerCore.h"

#include <QFileSystemWatcher>
#include <QListView>
#include <QTimer>
#include <QTemporaryDir>
#include <QWidget>
#include <functional>

class QLabel;
class QLineEdit;
class QSlider;
class QSortFilterProxyModel;
class QSplitter;
class QStackedWidget;
class QTreeView;
class QTextBrowser;
class QUndoStack;

namespace dzm {

class SlideView;

// The tile list: thumbnails with names, marks for bitmaps, metafiles and damage.
class TileView : public QListView
{
    Q_OBJECT
public:
    explicit TileView(QWidget* parent = nullptr);
    void setTileSize(int side);
    // Makes what a drag of the selected tiles carries; null when nothing can go.
    std::function<QMimeData*()> dragData;

signals:
    void filesDropped(const QStringList& paths);
    void visibleRangeChanged();
    void fullViewRequested();

protected:
    void startDrag(Qt::DropActions supportedActions) override;
    void keyPressEvent(QKeyEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    void resizeEvent(QResizeEvent* event) override;
};

class DocumentTab : public QWidget
{
    Q_OBJECT
public:
    explicit DocumentTab(const QString& path, QWidget* parent = nullptr);
    ~DocumentTab() override;

    QString path() const { return m_path; }
    std::shared_ptr<const Document> document() const { return m_model->document(); }
    LibraryModel* model() const { return m_model; }
    TileView* tileView() const { return m_tiles; }
    // The entries as rows of name, type, size and dimensions, sorted by a click on
    // a header; its selection is the tiles'.
    QTreeView* listView() const { return m_list; }
    void setListView(bool list);
    bool isListView() const { return m_listShown; }
    // The panes' sizes, kept in the settings for the tabs opened next.
    void saveLayout() const;
    QSplitter* splitter() const { return m_split; }
    QSplitter* viewerSplitter() const { return m_viewerSplit; }
    SlideView* slideView() const { return m_view; }
    QUndoStack* undoStack() const { return m_undo; }
    QLabel* problemBanner() const { return m_banner; }
    // What is wrong with the entry in the viewer, above it.
    QLabel* entryBanner() const { return m_entryBanner; }
    // Sorts the tiles by a role of LibraryModel (NameRole, SizeRole), or in the
    // directory's order for -1.
    void setSortRole(int role);
    int sortRole() const { return m_sortRole; }
    QLineEdit* filterEdit() const { return m_filter; }
    QSlider* sizeSlider() const { return m_size; }

    // Source rows of the selected tiles, in directory order.
    QList<int> selectedRows() const;
    void selectRow(int row);
    void setDrawSettings(const DrawSettings& settings);
    // Why the entries cannot be changed here, or empty.
    QString editingProblem() const;

    // The viewer alone, without tiles and information; a slide file has no tiles.
    void setFullView(bool full);
    bool fullView() const { return m_fullView; }

    // The selected entries as files in a folder of this tab (kept while it is
    // open), with their names; the reasons of those that could not be written.
    QStringList selectedAsFiles(QStringList* names, QStringList* problems);
    // What a drag of the selected tiles carries: their files' URLs, and the
    // picture of the first one.
    QMimeData* dragData();

    // The changes, each one command on the undo stack (several made at once as
    // one); the reason when not made.
    QString addFiles(const QStringList& paths);
    // Adds the files under the names given, one for each.
    QString addFiles(const QStringList& paths, const QStringList& names);
    QString deleteSelected();
    // Replaces the one selected entry by the file source.
    QString replaceSelected(const QString& source);
    // Moves the one selected entry of a slide library by delta places.
    QString moveSelected(int delta);
    // Gives the one selected entry the name newName.
    QString renameSelected(const QString& newName);
    // The name of the one selected entry; the reason in problem when not one is selected.
    QString selectedName(QString* problem) const;
    void reload();

signals:
    void cursorSlidePoint(const QString& text);
    void openRequested(const QStringList& paths);
    void fullViewRequested();
    void documentChanged();
    void problem(const QString& text);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void showSelection();
    void setEntryBanner(const QString& text);
    void applyFilter(const QString& text);
    void updateBanner();
    void updateVisibleRows();
    void watch();

    QString m_path;
    LibraryModel* m_model;
    QSortFilterProxyModel* m_proxy;
    TileView* m_tiles;
    QTreeView* m_list;
    QStackedWidget* m_entryStack;
    bool m_listShown = false;
    QSplitter* m_split = nullptr;
    QSplitter* m_viewerSplit = nullptr;
    QWidget* m_tilePane = nullptr;
    SlideView* m_view;
    QTextBrowser* m_info;
    QLabel* m_banner;
    QLabel* m_entryBanner;
    int m_sortRole = -1;
    QLineEdit* m_filter;
    QSlider* m_size;
    QLabel* m_count;
    QUndoStack* m_undo;
    QFileSystemWatcher m_watcher;
    QTimer m_reloadTimer;
    DrawSettings m_settings;
    bool m_fullView = false;
    // The names of the entries the user selected, kept across filtering.
    QStringList m_chosen;
    bool m_filtering = false;
    std::unique_ptr<QTemporaryDir> m_outgoing;
};

} // namespace dzm

#endif
