/*
 * Builds and runs the page of one open document: a tile view and a list over the same proxy and
 * selection model, beside a slide viewer and an information pane. The model holds the document and
 * the proxy filters and sorts it, so a view's row must be mapped to a source row before it indexes
 * the document's entries. A change of selection leads to showSelection, which loads the first
 * chosen entry. Edits are commands that are applied to the file first and pushed on the undo stack
 * once they succeed; they and the file watcher lead to reload, which finds the chosen entry again
 * by name.
 */
#include "DocumentTab.h"

#include "EditCommands.h"
#include "EntryFiles.h"
#include "SlideView.h"

#include <QDir>
#include <QDrag>
#include <QDragEnterEvent>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPainter>
#include <QRegularExpression>
#include <QScrollBar>
#include <QSettings>
#include <QSlider>
#include <QSortFilterProxyModel>
#include <QSplitter>
#include <QStackedWidget>
#include <QStyledItemDelegate>
#include <QTextBrowser>
#include <QTreeView>
#include <QUndoStack>
#include <QUrl>
#include <QVBoxLayout>

namespace dzm {
namespace {

// Pixels. sizeHint and paint both build on these two, so a change here moves the cell and its
// contents together.
constexpr int kNameHeight = 18;
constexpr int kTilePadding = 6;

// URLs that are not local files are left out, so the result can be empty although the data holds
// URLs; dropEvent relies on this to refuse such a drop.
QStringList localFiles(const QMimeData* data)
{
    QStringList paths;
    for (const QUrl& url : data->urls()) {
        if (url.isLocalFile())
            paths << url.toLocalFile();
    }
    return paths;
}

// Paints a tile: the thumbnail or a placeholder, the name under it, and a mark
// in the corner for bitmaps (B), metafiles (M) and damaged entries (!).
class TileDelegate : public QStyledItemDelegate
{
public:
    explicit TileDelegate(QObject* parent) : QStyledItemDelegate(parent) {}
    // Width of the picture in pixels; its height is three quarters of it. TileView::setTileSize
    // changes it and must renew the grid afterwards.
    int side = 128;

    QSize sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const override
    {
        // The arguments are not used, so setTileSize can call this with empty ones. A side of 128
        // gives 128 + 12 = 140 wide and 96 + 18 + 12 = 126 high.
        return QSize(side + 2 * kTilePadding, side * 3 / 4 + kNameHeight + 2 * kTilePadding);
    }

    // Draws the cell from the back to the front: selection, picture or placeholder, frame, badge,
    // name. What to draw comes from the model's roles, and the painter's state is saved and
    // restored because the view uses the same painter for the next tile.
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        painter->save();
        const QRect tile = option.rect.adjusted(2, 2, -2, -2);
        if (option.state & QStyle::State_Selected)
            painter->fillRect(tile, option.palette.highlight());
        // The tile is already 2 pixels inside the cell, hence the - 2: the picture starts 6 pixels
        // from the cell's edge, which leaves 6 on the right as well (6 + 128 + 6 = 140).
        const QRect picture(tile.left() + kTilePadding - 2, tile.top() + kTilePadding - 2, side, side * 3 / 4);
        const QImage thumbnail = index.data(Qt::DecorationRole).value<QImage>();
        const QString damage = index.data(LibraryModel::DamageRole).toString();
        const QString noThumbnail = index.data(LibraryModel::ThumbnailProblemRole).toString();
        const QString warning = index.data(LibraryModel::WarningRole).toString();
        const auto kind = EntryKind(index.data(LibraryModel::KindRole).toInt());
        if (!thumbnail.isNull()) {
            painter->drawImage(picture.topLeft(), thumbnail);
        } else {
            painter->fillRect(picture, QColor(0xe4, 0xe4, 0xe4));
            painter->setPen(QColor(0x60, 0x60, 0x60));
            // The order of the tests matters: damage is named before the type, and "drawing…" is
            // left for an entry with no thumbnail yet and no reason why it has none.
            QString text;
            if (!damage.isEmpty())
                text = Text::tr("damaged");
            else if (kind == EntryKind::Metafile)
                text = Text::tr("metafile");
            else if (!noThumbnail.isEmpty())
                text = noThumbnail;
            else
                text = Text::tr("drawing…");
            painter->drawText(picture.adjusted(4, 4, -4, -4), Qt::AlignCenter | Qt::TextWordWrap, text);
        }
        painter->setPen(QColor(0xa0, 0xa0, 0xa0));
        // A one-pixel pen draws a rectangle's right and bottom edges one pixel beyond its size;
        // the - 1 keeps the frame on the picture.
        painter->drawRect(picture.adjusted(0, 0, -1, -1));
        QString mark;
        QColor markColour(0x30, 0x60, 0xb0);
        // The red mark wins over the type's letter. A warning alone is enough for it, so a slide
        // that has a thumbnail can carry it too.
        if (!damage.isEmpty() || !noThumbnail.isEmpty() || !warning.isEmpty()) {
            mark = QStringLiteral("!");
            markColour = QColor(0xc0, 0x20, 0x20);
        } else if (kind == EntryKind::Bitmap) {
            mark = QStringLiteral("B");
        } else if (kind == EntryKind::Metafile) {
            mark = QStringLiteral("M");
        }
        if (!mark.isEmpty()) {
            const QRect badge(picture.left() + 2, picture.top() + 2, 16, 16);
            painter->fillRect(badge, markColour);
            painter->setPen(Qt::white);
            painter->drawText(badge, Qt::AlignCenter, mark);
        }
        const QRect nameRect(tile.left(), picture.bottom() + 2, tile.width(), kNameHeight);
        painter->setPen(option.state & QStyle::State_Selected ? option.palette.highlightedText().color()
                                                              : option.palette.text().color());
        // A long name loses its middle, so that both its start and its end, where numbered names
        // differ, stay readable.
        painter->drawText(nameRect, Qt::AlignHCenter | Qt::AlignVCenter,
                          option.fontMetrics.elidedText(index.data().toString(), Qt::ElideMiddle, nameRect.width()));
        painter->restore();
    }
};

// Sorts by name (letter case ignored) or size; entries that compare equal keep
// the directory's order.
class EntryProxy : public QSortFilterProxyModel
{
public:
    using QSortFilterProxyModel::QSortFilterProxyModel;

protected:
    // Gets indexes of the source model, so row() is the position in the directory. The column
    // sorted by picks the rule; a pair that ties under it falls through to the row comparison at
    // the end.
    bool lessThan(const QModelIndex& left, const QModelIndex& right) const override
    {
        // The list's columns sort by what they show; the name column as the tiles.
        if (left.column() == LibraryModel::TypeColumn) {
            const int order = QString::localeAwareCompare(left.data(LibraryModel::TypeRole).toString(),
                                                          right.data(LibraryModel::TypeRole).toString());
            if (order != 0)
                return order < 0;
        } else if (left.column() == LibraryModel::DimensionsColumn) {
            const QSize a = left.data(LibraryModel::DimensionsRole).toSize();
            const QSize b = right.data(LibraryModel::DimensionsRole).toSize();
            // The products are taken in 64 bits: 65536 x 65536 is 2 to the power 32, which an int
            // cannot hold. Equal areas are told apart by width: 200 x 300 and 300 x 200 both give
            // 60000, and the narrower one counts as less.
            const qint64 areaA = qint64(a.width()) * a.height(), areaB = qint64(b.width()) * b.height();
            if (areaA != areaB)
                return areaA < areaB;
            if (a.width() != b.width())
                return a.width() < b.width();
        } else if (left.column() == LibraryModel::SizeColumn || sortRole() == LibraryModel::SizeRole) {
            // Reached from the list's size column, and also from the name column when the tiles'
            // menu has set the size role, since setSortRole sorts by column 0 in either case.
            const qint64 a = left.data(LibraryModel::SizeRole).toLongLong();
            const qint64 b = right.data(LibraryModel::SizeRole).toLongLong();
            if (a != b)
                return a < b;
        } else {
            const int order = QString::localeAwareCompare(left.data(LibraryModel::NameRole).toString().toCaseFolded(),
                                                          right.data(LibraryModel::NameRole).toString().toCaseFolded());
            if (order != 0)
                return order < 0;
        }
        // A strict comparison even for ties: an entry is not less than itself, which the sort
        // requires.
        return left.row() < right.row();
    }
};

// The list's rows: text only, the thumbnails are the tiles'.
class ListDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override
    {
        // The base fills the option from the model, thumbnail included, so the picture is taken
        // out after this call and not before it. Both the flag and the icon go, so no room is kept
        // for it.
        QStyledItemDelegate::initStyleOption(option, index);
        option->features &= ~QStyleOptionViewItem::HasDecoration;
        option->icon = QIcon();
    }
};

} // namespace

// Sets up a grid of fixed places whose tiles can be dragged out as files and which takes files
// dropped on it.
TileView::TileView(QWidget* parent) : QListView(parent)
{
    setViewMode(QListView::IconMode);
    setResizeMode(QListView::Adjust);
    setMovement(QListView::Static);
    // The view may measure one tile and use its size for all; this holds because sizeHint does not
    // depend on the entry.
    setUniformItemSizes(true);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    // Drops are taken by the viewport: a view that does not take them hands them to
    // the window, which opens the files.
    setDragDropMode(QAbstractItemView::DragDrop);
    setDragEnabled(true);
    setAcceptDrops(true);
    viewport()->setAcceptDrops(true);
    setDefaultDropAction(Qt::CopyAction);
    setItemDelegate(new TileDelegate(this));
    setAccessibleName(Text::tr("Entries"));
    // Must follow setItemDelegate: setTileSize writes into the delegate installed there.
    setTileSize(128);
}

// Takes the picture's width in pixels. The cast relies on the view keeping the TileDelegate from
// the constructor. The grid has a size of its own, so it is set again from the delegate's new hint
// before the tiles are laid out.
void TileView::setTileSize(int side)
{
    auto* delegate = static_cast<TileDelegate*>(itemDelegate());
    delegate->side = side;
    setGridSize(delegate->sizeHint(QStyleOptionViewItem(), QModelIndex()));
    doItemsLayout();
}

namespace {

// A drop copies: the files dropped stay where they are.
void acceptAsCopy(QDropEvent* event)
{
    // The source may propose a move, after which it could delete its files. The action is
    // therefore set to copy, and accept() is used because acceptProposedAction() would put the
    // proposed one back.
    if (event->possibleActions() & Qt::CopyAction) {
        event->setDropAction(Qt::CopyAction);
        event->accept();
    } else {
        // The source allows no copy, so its own proposal is taken.
        event->acceptProposedAction();
    }
}

} // namespace

// Decides by the URLs alone, without asking the base class, which would look at what the model
// accepts. source() is the widget that started a drag within this program and null for a drag from
// outside, so tiles from another tab are welcome.
void TileView::dragEnterEvent(QDragEnterEvent* event)
{
    // Tiles dragged onto their own view would add themselves again.
    if (event->mimeData()->hasUrls() && event->source() != this)
        acceptAsCopy(event);
    else
        event->ignore();
}

// Repeats the test of dragEnterEvent, because each move is accepted or refused anew and the base
// class would refuse by the model's rules.
void TileView::dragMoveEvent(QDragMoveEvent* event)
{
    if (event->mimeData()->hasUrls() && event->source() != this)
        acceptAsCopy(event);
    else
        event->ignore();
}

// Hands the paths on by signal and leaves the model alone: the constructor of DocumentTab connects
// the signal to adding or opening the files. A drop that has only remote URLs passes the enter
// test but yields no paths, and is refused here.
void TileView::dropEvent(QDropEvent* event)
{
    const QStringList paths = localFiles(event->mimeData());
    if (paths.isEmpty() || event->source() == this) {
        event->ignore();
        return;
    }
    acceptAsCopy(event);
    emit filesDropped(paths);
}

// Replaces the base class's drag of model data by one of files, which the dragData callback writes
// before the drag begins. No callback, or null from it, means no drag. The supported actions
// passed in are not used: a copy is all that is offered.
void TileView::startDrag(Qt::DropActions)
{
    QMimeData* data = dragData ? dragData() : nullptr;
    if (!data)
        return;
    // The view is the drag's source, which the drag and drop handlers above compare with. The drag
    // takes ownership of the data and Qt deletes the drag itself, so nothing is released here.
    auto* drag = new QDrag(this);
    drag->setMimeData(data);
    const QModelIndex current = currentIndex();
    const QImage picture = current.data(Qt::DecorationRole).value<QImage>();
    // The picture under the cursor fits a box of 96 x 72 and keeps its proportions: a thumbnail of
    // 128 x 96 fills it exactly.
    if (!picture.isNull())
        drag->setPixmap(QPixmap::fromImage(picture.scaled(96, 72, Qt::KeepAspectRatio, Qt::SmoothTransformation)));
    drag->exec(Qt::CopyAction, Qt::CopyAction);
}

// Return and Enter on a current tile ask for the full view and stop here; without a current tile,
// and for other keys, the base class acts.
void TileView::keyPressEvent(QKeyEvent* event)
{
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && currentIndex().isValid()) {
        emit fullViewRequested();
        event->accept();
        return;
    }
    QListView::keyPressEvent(event);
}

// The signal comes after the base class has moved the contents, because updateVisibleRows asks
// which tiles now lie under given points.
void TileView::scrollContentsBy(int dx, int dy)
{
    QListView::scrollContentsBy(dx, dy);
    emit visibleRangeChanged();
}

// As with scrolling, the base class goes first so that the listener sees the new viewport.
void TileView::resizeEvent(QResizeEvent* event)
{
    QListView::resizeEvent(event);
    emit visibleRangeChanged();
}

// Builds the page, connects it, and loads the document last, so that the slots are in place when
// the model reports it. The path is made absolute at once and so does not depend on later changes
// of the working directory. Widgets created here without a parent get one when they are put into a
// layout, a stack or a splitter.
DocumentTab::DocumentTab(const QString& path, QWidget* parent)
    : QWidget(parent), m_path(QFileInfo(path).absoluteFilePath()), m_model(new LibraryModel(this)),
      m_proxy(new EntryProxy(this)), m_tiles(new TileView), m_list(new QTreeView), m_entryStack(new QStackedWidget),
      m_view(new SlideView),
      m_info(new QTextBrowser), m_banner(new QLabel), m_entryBanner(new QLabel),
      m_filter(new QLineEdit), m_size(new QSlider(Qt::Horizontal)),
      m_count(new QLabel), m_undo(new QUndoStack(this))
{
    m_banner->setObjectName(QStringLiteral("problemBanner"));
    m_banner->setWordWrap(true);
    m_banner->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_banner->setStyleSheet(QStringLiteral("QLabel { background: #fbe3e3; color: #801010; padding: 6px; }"));
    m_banner->setAccessibleName(Text::tr("Problems of the file"));
    m_entryBanner->setObjectName(QStringLiteral("entryBanner"));
    m_entryBanner->setWordWrap(true);
    m_entryBanner->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_entryBanner->setStyleSheet(QStringLiteral("QLabel { background: #fff1cc; color: #604000; padding: 6px; }"));
    m_entryBanner->setAccessibleName(Text::tr("Problems of the entry"));
    m_entryBanner->hide();
    m_filter->setPlaceholderText(Text::tr("Filter by name"));
    m_filter->setAccessibleName(Text::tr("Filter by name"));
    m_filter->setClearButtonEnabled(true);
    m_filter->setToolTip(Text::tr("Shows the entries whose names hold the text, or, with * or ?, match it whole, "
                                  "ignoring letter case. Escape clears it."));
    // Lets eventFilter see Escape before the line edit does.
    m_filter->installEventFilter(this);
    m_size->setRange(48, 320);
    // Set before valueChanged is connected, so no slot runs; setTileSize in the view and
    // setThumbnailSize below must be given the same starting value.
    m_size->setValue(128);
    m_size->setAccessibleName(Text::tr("Thumbnail size"));
    m_size->setToolTip(Text::tr("Thumbnail size"));
    m_size->setMaximumWidth(200);
    m_info->setAccessibleName(Text::tr("Slide information"));
    m_info->setMinimumWidth(200);

    m_proxy->setSourceModel(m_model);
    // The filter looks at the full name and not at a displayed text.
    m_proxy->setFilterRole(LibraryModel::NameRole);
    m_proxy->setFilterCaseSensitivity(Qt::CaseInsensitive);
    m_tiles->setModel(m_proxy);
    // Must match the list's behaviour below: the selection is shared, and the list needs whole
    // rows in it.
    m_tiles->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_tiles->dragData = [this]() { return dragData(); };
    m_list->setObjectName(QStringLiteral("entryList"));
    m_list->setAccessibleName(Text::tr("Entries as a list"));
    m_list->setRootIsDecorated(false);
    m_list->setUniformRowHeights(true);
    m_list->setAllColumnsShowFocus(true);
    m_list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_list->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_list->setItemDelegate(new ListDelegate(m_list));
    m_list->setModel(m_proxy);
    // One selection for both views: what is chosen in one is chosen in the other.
    QItemSelectionModel* ownSelection = m_list->selectionModel();
    // Possible only now that both views have the proxy as their model: setModel gives a view a new
    // selection model, and a shared one must belong to the same model as the view.
    m_list->setSelectionModel(m_tiles->selectionModel());
    // setSelectionModel does not delete the one it replaces, hence the pointer taken before the
    // switch.
    delete ownSelection;
    // No order until a header is clicked: the directory's, or the tiles' menu's.
    m_list->header()->setSortIndicator(-1, Qt::AscendingOrder);
    // Turning sorting on sorts at once by the header's indicator, so the indicator has to be
    // cleared before this call.
    m_list->setSortingEnabled(true);
    m_list->header()->setSectionsClickable(true);
    m_list->header()->setStretchLastSection(false);
    m_list->header()->setSectionResizeMode(LibraryModel::NameColumn, QHeaderView::Stretch);
    for (int column = LibraryModel::TypeColumn; column < LibraryModel::ColumnCount; ++column)
        m_list->header()->setSectionResizeMode(column, QHeaderView::ResizeToContents);
    m_entryStack->addWidget(m_tiles);
    m_entryStack->addWidget(m_list);

    auto* bar = new QHBoxLayout;
    bar->addWidget(m_filter, 1);
    bar->addWidget(new QLabel(Text::tr("Size")));
    bar->addWidget(m_size);
    bar->addWidget(m_count);
    auto* left = m_tilePane = new QWidget;
    auto* leftLayout = new QVBoxLayout(left);
    leftLayout->setContentsMargins(0, 0, 0, 0);
    leftLayout->addLayout(bar);
    leftLayout->addWidget(m_entryStack, 1);
    auto* viewer = new QWidget;
    auto* viewerLayout = new QVBoxLayout(viewer);
    viewerLayout->setContentsMargins(0, 0, 0, 0);
    viewerLayout->setSpacing(2);
    viewerLayout->addWidget(m_entryBanner);
    viewerLayout->addWidget(m_view, 1);
    auto* right = m_viewerSplit = new QSplitter(Qt::Horizontal);
    right->setObjectName(QStringLiteral("viewerSplitter"));
    right->addWidget(viewer);
    right->addWidget(m_info);
    right->setStretchFactor(0, 3);
    right->setStretchFactor(1, 1);
    auto* split = m_split = new QSplitter(Qt::Horizontal);
    split->setObjectName(QStringLiteral("documentSplitter"));
    split->addWidget(left);
    split->addWidget(right);
    split->setStretchFactor(0, 2);
    split->setStretchFactor(1, 3);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addWidget(m_banner);
    layout->addWidget(split, 1);
    const QSettings settings;
    // Comes after the panes are added, because the state is a list of sizes for existing panes.
    // When nothing has been saved, restoreState refuses the value and the stretch factors decide.
    split->restoreState(settings.value(QStringLiteral("layout/documentSplitter")).toByteArray());
    right->restoreState(settings.value(QStringLiteral("layout/viewerSplitter")).toByteArray());
    for (QSplitter* each : {split, right})
        connect(each, &QSplitter::splitterMoved, this, &DocumentTab::saveLayout);

    connect(m_filter, &QLineEdit::textChanged, this, &DocumentTab::applyFilter);
    connect(m_tiles, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex& index) {
        if (index.isValid())
            emit fullViewRequested();
    });
    connect(m_tiles, &TileView::fullViewRequested, this, &DocumentTab::fullViewRequested);
    // The list has no key handling of its own here: activated covers its Enter key as well as the
    // mouse.
    connect(m_list, &QAbstractItemView::activated, this, [this](const QModelIndex& index) {
        if (index.isValid())
            emit fullViewRequested();
    });
    // Runs when the user picks a header; setSortRole blocks the signal while it moves the
    // indicator itself. The type and dimensions columns are remembered as the name role, and no
    // column as -1.
    connect(m_list->header(), &QHeaderView::sortIndicatorChanged, this, [this](int column) {
        // The name header sorts by name, whatever order the tiles' menu chose.
        m_sortRole = column < 0 ? -1 : column == LibraryModel::SizeColumn ? int(LibraryModel::SizeRole)
                                                                         : int(LibraryModel::NameRole);
        // With the size role left in place, lessThan would compare sizes for the name column too.
        if (column == LibraryModel::NameColumn && m_proxy->sortRole() != LibraryModel::NameRole)
            m_proxy->setSortRole(LibraryModel::NameRole);
        if (m_tiles->currentIndex().isValid())
            m_list->scrollTo(m_tiles->currentIndex());
    });
    // The tiles, the thumbnails and the range of rows to draw change together: a side of 200 asks
    // the model for 200 x 150, the same shape the delegate leaves room for.
    connect(m_size, &QSlider::valueChanged, this, [this](int side) {
        m_tiles->setTileSize(side);
        m_model->setThumbnailSize(QSize(side, side * 3 / 4));
        updateVisibleRows();
    });
    connect(m_tiles->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this]() {
        // The chosen names are recorded only for changes outside applyFilter. A filter drops rows
        // from the selection by itself, and recording that would lose the choice it is meant to
        // restore.
        if (!m_filtering) {
            m_chosen.clear();
            const std::shared_ptr<const Document> document = m_model->document();
            for (int row : selectedRows())
                m_chosen << document->entries[row].name;
        }
        showSelection();
    });
    connect(m_tiles, &TileView::visibleRangeChanged, this, &DocumentTab::updateVisibleRows);
    connect(m_tiles, &TileView::filesDropped, this, [this](const QStringList& paths) {
        // When the document cannot be edited, dropped files are not an error: they are passed on
        // to be opened.
        if (!editingProblem().isEmpty()) {
            emit openRequested(paths);
            return;
        }
        const QString problem = addFiles(paths);
        if (!problem.isEmpty())
            emit this->problem(problem);
    });
    connect(m_view, &SlideView::cursorSlidePoint, this, &DocumentTab::cursorSlidePoint);
    // Connected after setSourceModel, so the proxy has dealt with the reset before this slot reads
    // its row count.
    connect(m_model, &QAbstractItemModel::modelReset, this, [this]() {
        updateBanner();
        m_count->setText(Text::tr("%1 of %2").arg(m_proxy->rowCount()).arg(m_model->rowCount()));
        // Put off until control is back in the event loop, when the views have had the chance to
        // take in the new rows; asking for tile positions inside the reset would be too early.
        QTimer::singleShot(0, this, &DocumentTab::updateVisibleRows);
        emit documentChanged();
    });
    // A change is a new file renamed into place: the watcher sees the old one go.
    m_reloadTimer.setSingleShot(true);
    // Every further signal starts the 150 ms anew, so a burst of changes ends in one reload.
    m_reloadTimer.setInterval(150);
    connect(&m_reloadTimer, &QTimer::timeout, this, &DocumentTab::reload);
    connect(&m_watcher, &QFileSystemWatcher::fileChanged, this, [this]() { m_reloadTimer.start(); });

    // The slider's first value went out before its signal was connected, so the model is told
    // here: 128 gives 128 x 96.
    m_model->setThumbnailSize(QSize(m_size->value(), m_size->value() * 3 / 4));
    m_model->setDocument(Document::open(m_path));
    // A slide file is its one slide: no tiles to choose from.
    m_tilePane->setVisible(m_model->document()->kind != Document::Kind::SlideFile);
    watch();
    // Selecting a row reaches showSelection through selectionChanged; with no rows there is no
    // such signal, so it is called directly.
    if (m_model->rowCount() > 0)
        selectRow(0);
    else
        showSelection();
}

DocumentTab::~DocumentTab() = default;

// Returning true keeps the key from going further. When the filter is already empty, Escape takes
// its usual way.
bool DocumentTab::eventFilter(QObject* watched, QEvent* event)
{
    // Escape in the filter clears it.
    if (watched == m_filter && event->type() == QEvent::KeyPress
        && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape && !m_filter->text().isEmpty()) {
        m_filter->clear();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

// Called after each reload as well as at the start: the watcher drops a file that is removed or
// renamed over, so the path has to be added again. The first test avoids passing removePaths an
// empty list, about which Qt warns.
void DocumentTab::watch()
{
    if (!m_watcher.files().isEmpty())
        m_watcher.removePaths(m_watcher.files());
    if (QFileInfo::exists(m_path))
        m_watcher.addPath(m_path);
}

// Reads the file again and chooses the same entry by name, since its row may have changed. If the
// name is gone, the row at the same place is taken, held to the last one: row 5 of a library that
// now has 4 entries becomes row 3. Serves the timer and the callbacks of the edit commands.
void DocumentTab::reload()
{
    // Must be read before the model reloads, which replaces the document and with it the rows that
    // the selection refers to.
    const QList<int> selected = selectedRows();
    const QString selectedName = selected.isEmpty() ? QString() : m_model->document()->entries[selected.first()].name;
    m_model->reload();
    watch();
    const std::shared_ptr<const Document> document = m_model->document();
    int row = -1;
    // Without a former selection the name is empty and the loop does not run; the first entry is
    // then chosen below.
    for (int i = 0; i < document->entries.size() && !selectedName.isEmpty(); ++i) {
        if (document->entries[i].name == selectedName) {
            row = i;
            break;
        }
    }
    if (row < 0 && !document->entries.isEmpty())
        row = std::min(selected.isEmpty() ? 0 : selected.first(), int(document->entries.size()) - 1);
    if (row >= 0)
        selectRow(row);
    else
        showSelection();
}

// Filters the proxy and puts the selection back from m_chosen, which still holds names that an
// earlier filter hid. With A and B chosen, a filter that shows A alone selects A, and clearing it
// selects both again.
void DocumentTab::applyFilter(const QString& text)
{
    // Plain text is looked for anywhere in a name; with wildcards a name must
    // match whole, letter case ignored, as the readers match names.
    const bool wildcard = text.contains(QLatin1Char('*')) || text.contains(QLatin1Char('?'))
        || text.contains(QLatin1Char('['));
    // The converted wildcard is anchored at both ends, while escape makes every character of plain
    // text literal. So "door" finds "mydoor1", "door*" does not, and a dot in plain text matches
    // only a dot.
    const QString pattern = wildcard ? QRegularExpression::wildcardToRegularExpression(text)
                                     : QRegularExpression::escape(text);
    // Stays set until the selection is back in place; see the selectionChanged slot in the
    // constructor.
    m_filtering = true;
    m_proxy->setFilterRegularExpression(QRegularExpression(pattern, QRegularExpression::CaseInsensitiveOption));
    // The entries chosen before stay chosen where they are still shown.
    QItemSelection kept;
    QModelIndex current;
    const std::shared_ptr<const Document> document = m_model->document();
    for (int row = 0; row < document->entries.size(); ++row) {
        if (!m_chosen.contains(document->entries[row].name))
            continue;
        // An invalid index means that the filter hides this entry.
        const QModelIndex index = m_proxy->mapFromSource(m_model->index(row));
        if (!index.isValid())
            continue;
        kept.select(index, index);
        // The first entry still shown, in the directory's order, becomes the current one.
        if (!current.isValid())
            current = index;
    }
    if (current.isValid()) {
        // The current index moves without touching the selection; the whole set is then selected
        // in one step, which replaces whatever the filter left.
        m_tiles->selectionModel()->setCurrentIndex(current, QItemSelectionModel::NoUpdate);
        m_tiles->selectionModel()->select(kept, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        m_tiles->scrollTo(current);
    }
    m_filtering = false;
    // Needed for the case where no selection signal came, so that the viewer agrees with what is
    // selected now.
    showSelection();
    updateVisibleRows();
    m_count->setText(Text::tr("%1 of %2").arg(m_proxy->rowCount()).arg(m_model->rowCount()));
}

// Takes LibraryModel::NameRole or SizeRole, or a negative value for the directory's order; the
// order is ascending.
void DocumentTab::setSortRole(int role)
{
    m_sortRole = role;
    // The list's header shows the order without sorting again.
    {
        // An unblocked signal would make the tree view sort by its column and would run the
        // constructor's slot, which sets m_sortRole too.
        const QSignalBlocker quiet(m_list->header());
        m_list->header()->setSortIndicator(role < 0 ? -1
                                           : role == LibraryModel::SizeRole ? int(LibraryModel::SizeColumn)
                                                                            : int(LibraryModel::NameColumn),
                                           Qt::AscendingOrder);
    }
    if (role < 0) {
        // Column -1 puts the proxy back to the order of its source, which is the directory's.
        m_proxy->sort(-1);
        m_proxy->invalidate();
    } else {
        m_proxy->setSortRole(role);
        // Column 0 also for sizes: there lessThan goes by the sort role.
        m_proxy->sort(0, Qt::AscendingOrder);
    }
    if (m_tiles->currentIndex().isValid())
        m_tiles->scrollTo(m_tiles->currentIndex());
    updateVisibleRows();
}

// Both views follow the one current index, so the entry at hand is scrolled into sight in
// whichever is shown. The size slider is off for the list, which has no pictures.
void DocumentTab::setListView(bool list)
{
    m_listShown = list;
    m_entryStack->setCurrentWidget(list ? static_cast<QWidget*>(m_list) : m_tiles);
    m_size->setEnabled(!list);
    const QModelIndex current = m_tiles->currentIndex();
    if (current.isValid()) {
        m_tiles->scrollTo(current);
        m_list->scrollTo(current);
    }
    updateVisibleRows();
}

// Writes the same keys the constructor reads, so the last splitter moved in one tab sets the
// layout of tabs opened later.
void DocumentTab::saveLayout() const
{
    QSettings settings;
    settings.setValue(QStringLiteral("layout/documentSplitter"), m_split->saveState());
    settings.setValue(QStringLiteral("layout/viewerSplitter"), m_viewerSplit->saveState());
}

// Hides the tiles and the information for the full view and brings them back after it. The
// selection is settled before the panes are hidden, and the keyboard focus goes to the pane that
// is then in use.
void DocumentTab::setFullView(bool full)
{
    m_fullView = full;
    // The full view shows a slide: the tile at the cursor when none is chosen.
    if (full && selectedRows().isEmpty() && m_proxy->rowCount() > 0) {
        // Both the current index and the first row belong to the proxy, whereas selectRow takes a
        // row of the document, hence the mapping.
        const QModelIndex current = m_tiles->currentIndex();
        selectRow(m_proxy->mapToSource(current.isValid() ? current : m_proxy->index(0, 0)).row());
    }
    m_tilePane->setVisible(!full && m_model->document()->kind != Document::Kind::SlideFile);
    m_info->setVisible(!full);
    // Back from the full view, a slide file has no tile pane to give the focus to, so it stays
    // where it is.
    if (full)
        m_view->setFocus();
    else if (m_tilePane->isVisible())
        (m_listShown ? static_cast<QWidget*>(m_list) : m_tiles)->setFocus();
}

// An empty text hides the banner, which is how showSelection clears it.
void DocumentTab::setEntryBanner(const QString& text)
{
    m_entryBanner->setText(text);
    m_entryBanner->setVisible(!text.isEmpty());
}

// Writes each selected entry into a new temporary folder and returns the paths written. One
// entry's failure is added to problems and the others go on, so both lists can be filled. names
// may be null and, if given, runs parallel to the paths; problems must not be null.
QStringList DocumentTab::selectedAsFiles(QStringList* names, QStringList* problems)
{
    const std::shared_ptr<const Document> document = m_model->document();
    // Made at the first use and kept with the tab, not with one call: the receiving program may
    // read the files after the drop is over. QTemporaryDir removes the folder when it is
    // destroyed.
    if (!m_outgoing)
        m_outgoing = std::make_unique<QTemporaryDir>();
    QStringList paths;
    if (!m_outgoing->isValid()) {
        *problems << Text::tr("no temporary folder can be made: %1").arg(m_outgoing->errorString());
        return paths;
    }
    // Each drag or copy in a folder of its own: names may repeat across them.
    QDir folder(m_outgoing->path());
    // Takes the first free number: with folders 0 and 1 present, the files go into 2.
    int serial = 0;
    while (folder.exists(QString::number(serial)))
        ++serial;
    if (!folder.mkdir(QString::number(serial)) || !folder.cd(QString::number(serial))) {
        *problems << Text::tr("no temporary folder can be made");
        return paths;
    }
    for (int row : selectedRows()) {
        const Entry& entry = document->entries[row];
        const QString target = folder.filePath(entryFileName(entry));
        // Different entries can lead to the same file name; the first one written stays and the
        // later one is reported.
        if (QFileInfo::exists(target)) {
            *problems << Text::tr("%1: another entry of this name is written already").arg(entry.name);
            continue;
        }
        const QString problem = writeEntryFile(*document, row, target);
        if (!problem.isEmpty()) {
            *problems << Text::tr("%1: %2").arg(entry.name, problem);
            continue;
        }
        paths << target;
        if (names)
            *names << entry.name;
    }
    return paths;
}

// Returns data the caller owns, or null when not one file could be written. Problems with some
// entries are reported, and the rest are still dragged.
QMimeData* DocumentTab::dragData()
{
    QStringList problems;
    const QStringList paths = selectedAsFiles(nullptr, &problems);
    if (!problems.isEmpty())
        emit problem(problems.join(QLatin1Char('\n')));
    if (paths.isEmpty())
        return nullptr;
    auto* data = new QMimeData;
    QList<QUrl> urls;
    for (const QString& path : paths)
        urls << QUrl::fromLocalFile(path);
    data->setUrls(urls);
    // The first one as a picture too, for programs that take no files: a bitmap
    // itself, a slide as its thumbnail.
    const QList<int> rows = selectedRows();
    if (!rows.isEmpty()) {
        QImage picture;
        // loadBitmap returns an empty text on success. For an entry that is no bitmap it is not
        // called at all, and when it fails the thumbnail serves instead.
        if (m_model->document()->entries[rows.first()].kind != EntryKind::Bitmap
            || !m_model->document()->loadBitmap(rows.first(), &picture).isEmpty())
            picture = m_model->index(rows.first()).data(Qt::DecorationRole).value<QImage>();
        if (!picture.isNull())
            data->setImageData(picture);
    }
    return data;
}

// A document that cannot be read shows its problem alone, without the read-only line. With no
// lines the banner is hidden.
void DocumentTab::updateBanner()
{
    const std::shared_ptr<const Document> document = m_model->document();
    QStringList lines;
    if (!document->problem.isEmpty())
        lines << Text::tr("%1: %2").arg(QFileInfo(m_path).fileName(), document->problem);
    if (document->readOnly && document->kind != Document::Kind::Unreadable)
        lines << Text::tr("Opened read-only: the file may not be written.");
    m_banner->setText(lines.join(QLatin1Char('\n')));
    m_banner->setVisible(!lines.isEmpty());
}

// Tells the model which of its rows are in view. It probes five points of the tiles' viewport,
// widens the result by a row of tiles, and translates it to source rows.
void DocumentTab::updateVisibleRows()
{
    const QRect area = m_tiles->viewport()->rect();
    int first = INT_MAX, last = -1;
    // Tiles are laid out row by row: the first and last one in view bound the rest.
    for (const QPoint& corner : {area.topLeft(), area.topRight(), area.bottomLeft(), area.bottomRight(), area.center()}) {
        const QModelIndex index = m_tiles->indexAt(corner);
        if (index.isValid()) {
            first = std::min(first, index.row());
            last = std::max(last, index.row());
        }
    }
    // No tile under any of the points, as can happen before the layout: every row the filter lets
    // through is then taken.
    if (last < 0) {
        first = 0;
        last = m_proxy->rowCount() - 1;
    } else {
        // The last row of tiles in view may be partly empty.
        const int perRow = std::max(1, area.width() / std::max(1, m_tiles->gridSize().width()));
        // In a viewport 700 wide with cells of 140 there are 5 to a row, so a last hit at 12 is
        // widened to 17, or to the last row if that comes first.
        last = std::min(m_proxy->rowCount() - 1, last + perRow);
    }
    // Neighbours in a sorted view can lie far apart in the directory: shown rows that map to 7, 2
    // and 40 give the range 2 to 40, which takes in rows that are not in view.
    int sourceFirst = INT_MAX, sourceLast = -1;
    for (int row = first; row <= last; ++row) {
        const int source = m_proxy->mapToSource(m_proxy->index(row, 0)).row();
        sourceFirst = std::min(sourceFirst, source);
        sourceLast = std::max(sourceLast, source);
    }
    // With no rows at all the range is 0 to -1, which is empty.
    m_model->setVisibleRows(sourceLast < 0 ? 0 : sourceFirst, sourceLast);
}

// Returns rows of the document, not of the view, in ascending order. first() is therefore the
// entry that stands earliest in the directory, however the views are sorted.
QList<int> DocumentTab::selectedRows() const
{
    QList<int> rows;
    // A row chosen in the list is chosen in each column: the name's counts.
    for (const QModelIndex& index : m_tiles->selectionModel()->selectedIndexes()) {
        if (index.column() == LibraryModel::NameColumn)
            rows << m_proxy->mapToSource(index).row();
    }
    std::sort(rows.begin(), rows.end());
    return rows;
}

// Takes a row of the document and makes it the sole selection. A row the filter hides leaves the
// selection as it was. The Rows flag covers every column, as the list needs.
void DocumentTab::selectRow(int row)
{
    const QModelIndex index = m_proxy->mapFromSource(m_model->index(row));
    if (!index.isValid())
        return;
    m_tiles->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    m_tiles->scrollTo(index);
    m_list->scrollTo(index);
}

// Thumbnails and the viewer get the same settings, so that a tile looks like the slide it opens.
void DocumentTab::setDrawSettings(const DrawSettings& settings)
{
    m_settings = settings;
    m_model->setDrawSettings(settings);
    m_view->setDrawSettings(settings);
}

// Fills the viewer, the information and the entry's banner for the first selected entry. The cases
// are tested from the general to the particular and each returns: unreadable document, no
// selection, damage, bitmap, other types that are not slides, then slides.
void DocumentTab::showSelection()
{
    const std::shared_ptr<const Document> document = m_model->document();
    const QList<int> rows = selectedRows();
    // Cleared before any of the returns, so that no message about an earlier entry stays.
    setEntryBanner(QString());
    if (document->kind == Document::Kind::Unreadable) {
        m_view->setMessage(Text::tr("%1 cannot be shown: %2").arg(QFileInfo(m_path).fileName(), document->problem));
        m_info->clear();
        return;
    }
    if (rows.isEmpty()) {
        m_view->setMessage(document->entries.isEmpty() ? Text::tr("The library holds no entries.")
                                                       : Text::tr("Select an entry to view it."));
        m_info->clear();
        return;
    }
    const int row = rows.first();
    const Entry& entry = document->entries[row];
    // Tested before the type, so that no attempt is made to load a damaged entry.
    if (!entry.damage.isEmpty()) {
        setEntryBanner(Text::tr("%1 is damaged: %2").arg(entry.name, entry.damage));
        m_view->setMessage(entry.damage);
        // Names and messages are escaped because setHtml would take a "<" in a name for a tag.
        // Both texts go into one arg call, so a "%2" inside the name is not replaced.
        m_info->setHtml(QStringLiteral("<b>%1</b><p>%2</p>").arg(entry.name.toHtmlEscaped(), entry.damage.toHtmlEscaped()));
        return;
    }
    if (entry.kind == EntryKind::Bitmap) {
        QImage bitmap;
        const QString problem = document->loadBitmap(row, &bitmap);
        if (problem.isEmpty())
            m_view->setBitmap(bitmap);
        else
            m_view->setMessage(Text::tr("The bitmap %1 cannot be shown: %2").arg(entry.name, problem));
        m_info->setHtml(Text::tr("<b>%1</b><p>Bitmap, %2 x %3 pixels</p>")
                            .arg(entry.name.toHtmlEscaped())
                            .arg(bitmap.width())
                            .arg(bitmap.height()));
        return;
    }
    if (entry.kind != EntryKind::Slide) {
        m_view->setMessage(entry.kind == EntryKind::Metafile ? Text::tr("Metafiles are not drawn.")
                                                             : Text::tr("An entry of an unknown type."));
        m_info->setHtml(QStringLiteral("<b>%1</b>").arg(entry.name.toHtmlEscaped()));
        return;
    }
    std::shared_ptr<LoadedSlide> slide;
    const QString problem = document->loadSlide(row, &slide);
    // A slide that cannot be read has nothing to show. One that was read but has a drawing problem
    // or a warning goes on to the viewer, with the banner above it.
    if (!problem.isEmpty()) {
        setEntryBanner(Text::tr("%1 cannot be read: %2").arg(entry.name, problem));
        m_view->setMessage(Text::tr("The slide %1 cannot be read: %2").arg(entry.name, problem));
        m_info->clear();
        return;
    }
    if (!slide->drawProblem.isEmpty())
        setEntryBanner(Text::tr("%1 cannot be drawn: %2").arg(entry.name, slide->drawProblem));
    else if (!slide->warning.isEmpty())
        setEntryBanner(Text::tr("%1 is damaged: %2").arg(entry.name, slide->warning));
    m_view->setSlide(slide);
    m_info->setHtml(slideInfoHtml(*slide));
}

// An empty text means the document can be edited. The methods that change the file ask this first
// and return the text unchanged.
QString DocumentTab::editingProblem() const
{
    return editingUnavailable(*m_model->document());
}

namespace {

// Every kind other than a slide library gives Image, so the edit methods call this only after
// editingProblem has come back empty.
LibraryType libraryType(const Document& document)
{
    return document.kind == Document::Kind::SlideLibrary ? LibraryType::Slide : LibraryType::Image;
}

} // namespace

QString DocumentTab::addFiles(const QStringList& paths)
{
    QStringList names;
    // Only the last suffix is cut off: "door.v2.sld" gives the entry name "door.v2".
    for (const QString& source : paths)
        names << QFileInfo(source).completeBaseName();
    return addFiles(paths, names);
}

// Adds paths[i] under names[i]; what one list has beyond the other is left out. Each file is tried
// on its own, and the result holds one line for each that failed, or is empty.
QString DocumentTab::addFiles(const QStringList& paths, const QStringList& names)
{
    const QString unavailable = editingProblem();
    if (!unavailable.isEmpty())
        return unavailable;
    const LibraryType library = libraryType(*m_model->document());
    QStringList problems;
    // The commands keep these two callbacks and can use them on a later undo or redo, long after
    // this method has returned. They hold the tab's address, and the undo stack is a child of the
    // tab.
    auto report = [this](const QString& text) { emit problem(text); };
    auto done = [this]() { reload(); };
    QList<AddEntryCommand*> made;
    for (int i = 0; i < paths.size() && i < names.size(); ++i) {
        const QString& source = paths[i];
        unsigned short type = dz::kEntryTypeSlide;
        QString why;
        // A slide library's change API tells a slide itself.
        if (library == LibraryType::Image && !entryTypeOfFile(source, &type, &why)) {
            problems << Text::tr("%1: %2").arg(QFileInfo(source).fileName(), why);
            continue;
        }
        const QString& name = names[i];
        auto* command = new AddEntryCommand(library, m_path, name, QFileInfo(source).absoluteFilePath(), type, report, done);
        // Applied before it is pushed, because a failure can still be reported here and the
        // command dropped, while push() has no way to refuse one.
        if (!command->apply(&why)) {
            problems << Text::tr("%1: %2").arg(QFileInfo(source).fileName(), why);
            delete command;
            continue;
        }
        made << command;
    }
    // Files added together are undone together.
    if (made.size() > 1)
        m_undo->beginMacro(Text::tr("Add %n entry(s)", nullptr, made.size()));
    // push() calls the command's redo() at once, here for a change that apply() has already made,
    // and the stack owns the command from then on. The pushes wait until all files were tried,
    // since only then is it known whether a macro is needed and what number it names.
    for (AddEntryCommand* command : made)
        m_undo->push(command);
    if (made.size() > 1)
        m_undo->endMacro();
    return problems.join(QLatin1Char('\n'));
}

// Deletes the selected entries one by one under a single undo step. A failure is reported by name
// and does not stop the others.
QString DocumentTab::deleteSelected()
{
    const QString unavailable = editingProblem();
    if (!unavailable.isEmpty())
        return unavailable;
    // Holding the pointer keeps this state of the document alive while the commands reload the
    // model.
    const std::shared_ptr<const Document> document = m_model->document();
    const QList<int> rows = selectedRows();
    if (rows.isEmpty())
        return Text::tr("No entry is selected.");
    // An emptied library takes entries again (the library's add), so deleting the
    // last entry can be undone.
    const LibraryType library = libraryType(*document);
    QStringList problems;
    auto report = [this](const QString& text) { emit problem(text); };
    auto done = [this]() { reload(); };
    // The names are taken before the first change reloads the document. Each
    // delete keeps the bytes it removed, read by the library under its lock: the
    // document may already be older than the file.
    QStringList names;
    for (int row : rows)
        names << document->entries[row].name;
    m_undo->beginMacro(Text::tr("Delete %n entry(s)", nullptr, names.size()));
    for (const QString& name : names) {
        auto* command = new DeleteEntryCommand(library, m_path, name, report, done);
        QString why;
        // Checked before apply(), because a delete without the kept content could not be undone.
        if (!command->saved())
            why = Text::tr("its content could not be kept for undo");
        else if (command->apply(&why))
            m_undo->push(command);
        // An empty text stands for success. A command that failed was not pushed, so it is still
        // owned here.
        if (!why.isEmpty()) {
            delete command;
            problems << Text::tr("%1: %2").arg(name, why);
        }
    }
    m_undo->endMacro();
    return problems.join(QLatin1Char('\n'));
}

// Gives the name when exactly one entry is selected; otherwise an empty string, with the reason in
// problem, which must not be null.
QString DocumentTab::selectedName(QString* problem) const
{
    const QList<int> rows = selectedRows();
    if (rows.size() != 1) {
        *problem = rows.isEmpty() ? Text::tr("No entry is selected.") : Text::tr("Select one entry only.");
        return QString();
    }
    problem->clear();
    return m_model->document()->entries[rows.first()].name;
}

// Puts the content of source in place of the one selected entry's and keeps its name. Returns an
// empty text on success, like the other edit methods.
QString DocumentTab::replaceSelected(const QString& source)
{
    const QString unavailable = editingProblem();
    if (!unavailable.isEmpty())
        return unavailable;
    QString why;
    const QString name = selectedName(&why);
    if (name.isEmpty())
        return why;
    const LibraryType library = libraryType(*m_model->document());
    unsigned short type = dz::kEntryTypeSlide;
    // Only an image library needs the file's type worked out; for a slide library the preset slide
    // type stands.
    if (library == LibraryType::Image && !entryTypeOfFile(source, &type, &why))
        return Text::tr("%1: %2").arg(QFileInfo(source).fileName(), why);
    // The old bytes are kept for the undo as the library reads them under its lock.
    auto* command = new ReplaceEntryCommand(library, m_path, name, QFileInfo(source).absoluteFilePath(), type,
                                            [this](const QString& text) { emit problem(text); },
                                            [this]() { reload(); });
    if (!command->saved())
        why = Text::tr("its content could not be kept for undo");
    else if (command->apply(&why))
        m_undo->push(command);
    if (!why.isEmpty()) {
        delete command;
        return Text::tr("%1: %2").arg(name, why);
    }
    return QString();
}

// Moves the selected entry by delta places in the directory, whatever order the views show.
QString DocumentTab::moveSelected(int delta)
{
    const QString unavailable = editingProblem();
    if (!unavailable.isEmpty())
        return unavailable;
    QString why;
    const QString name = selectedName(&why);
    if (name.isEmpty())
        return why;
    if (m_model->document()->kind != Document::Kind::SlideLibrary)
        return Text::tr("Only the entries of a slide library can be moved: an image library adds at its end only.");
    const int from = selectedRows().first();
    const int to = from + delta;
    // A move beyond either end is no error and leaves no undo step: the first entry with a delta
    // of -1 would go to -1, so nothing happens.
    if (to < 0 || to >= m_model->rowCount())
        return QString();
    auto* command = new MoveEntryCommand(m_path, name, from, to, [this](const QString& text) { emit problem(text); },
                                         [this]() { reload(); });
    if (!command->apply(&why)) {
        delete command;
        return Text::tr("%1: %2").arg(name, why);
    }
    m_undo->push(command);
    return QString();
}

// Gives the one selected entry a new name. The same name again counts as success and makes no undo
// step.
QString DocumentTab::renameSelected(const QString& newName)
{
    const QString unavailable = editingProblem();
    if (!unavailable.isEmpty())
        return unavailable;
    QString why;
    const QString name = selectedName(&why);
    if (name.isEmpty())
        return why;
    if (newName == name)
        return QString();
    // Read before apply(), because the reload that follows the change replaces the rows and the
    // selection.
    const int row = selectedRows().first();
    auto* command = new RenameEntryCommand(libraryType(*m_model->document()), m_path, name, newName,
                                           [this](const QString& text) { emit problem(text); },
                                           [this]() { reload(); });
    if (!command->apply(&why)) {
        delete command;
        return Text::tr("%1: %2").arg(name, why);
    }
    m_undo->push(command);
    // The reload looked for the old name; the entry kept its place.
    if (row < m_model->rowCount())
        selectRow(row);
    return QString();
}

} // namespace dzm
