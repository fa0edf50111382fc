#include "DocumentTab.h"

#include "EditCommands.h"
#include "SlideView.h"

#include <QDragEnterEvent>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPainter>
#include <QScrollBar>
#include <QSlider>
#include <QSortFilterProxyModel>
#include <QSplitter>
#include <QStyledItemDelegate>
#include <QTextBrowser>
#include <QUndoStack>
#include <QVBoxLayout>

namespace dzm {
namespace {

constexpr int kNameHeight = 18;
constexpr int kTilePadding = 6;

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
    int side = 128;

    QSize sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const override
    {
        return QSize(side + 2 * kTilePadding, side * 3 / 4 + kNameHeight + 2 * kTilePadding);
    }

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        painter->save();
        const QRect tile = option.rect.adjusted(2, 2, -2, -2);
        if (option.state & QStyle::State_Selected)
            painter->fillRect(tile, option.palette.highlight());
        const QRect picture(tile.left() + kTilePadding - 2, tile.top() + kTilePadding - 2, side, side * 3 / 4);
        const QImage thumbnail = index.data(Qt::DecorationRole).value<QImage>();
        const QString damage = index.data(LibraryModel::DamageRole).toString();
        const QString noThumbnail = index.data(LibraryModel::ThumbnailProblemRole).toString();
        const auto kind = EntryKind(index.data(LibraryModel::KindRole).toInt());
        if (!thumbnail.isNull()) {
            painter->drawImage(picture.topLeft(), thumbnail);
        } else {
            painter->fillRect(picture, QColor(0xe4, 0xe4, 0xe4));
            painter->setPen(QColor(0x60, 0x60, 0x60));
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
        painter->drawRect(picture.adjusted(0, 0, -1, -1));
        QString mark;
        QColor markColour(0x30, 0x60, 0xb0);
        if (!damage.isEmpty() || !noThumbnail.isEmpty()) {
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
        painter->drawText(nameRect, Qt::AlignHCenter | Qt::AlignVCenter,
                          option.fontMetrics.elidedText(index.data().toString(), Qt::ElideMiddle, nameRect.width()));
        painter->restore();
    }
};

} // namespace

TileView::TileView(QWidget* parent) : QListView(parent)
{
    setViewMode(QListView::IconMode);
    setResizeMode(QListView::Adjust);
    setMovement(QListView::Static);
    setUniformItemSizes(true);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setAcceptDrops(true);
    setDragDropMode(QAbstractItemView::DropOnly);
    setItemDelegate(new TileDelegate(this));
    setAccessibleName(Text::tr("Entries"));
    setTileSize(128);
}

void TileView::setTileSize(int side)
{
    auto* delegate = static_cast<TileDelegate*>(itemDelegate());
    delegate->side = side;
    setGridSize(delegate->sizeHint(QStyleOptionViewItem(), QModelIndex()));
    doItemsLayout();
}

void TileView::dragEnterEvent(QDragEnterEvent* event)
{
    if (event->mimeData()->hasUrls())
        event->acceptProposedAction();
}

void TileView::dragMoveEvent(QDragMoveEvent* event)
{
    if (event->mimeData()->hasUrls())
        event->acceptProposedAction();
}

void TileView::dropEvent(QDropEvent* event)
{
    const QStringList paths = localFiles(event->mimeData());
    if (paths.isEmpty())
        return;
    event->acceptProposedAction();
    emit filesDropped(paths);
}

void TileView::scrollContentsBy(int dx, int dy)
{
    QListView::scrollContentsBy(dx, dy);
    emit visibleRangeChanged();
}

void TileView::resizeEvent(QResizeEvent* event)
{
    QListView::resizeEvent(event);
    emit visibleRangeChanged();
}

DocumentTab::DocumentTab(const QString& path, QWidget* parent)
    : QWidget(parent), m_path(QFileInfo(path).absoluteFilePath()), m_model(new LibraryModel(this)),
      m_proxy(new QSortFilterProxyModel(this)), m_tiles(new TileView), m_view(new SlideView),
      m_info(new QTextBrowser), m_banner(new QLabel), m_filter(new QLineEdit), m_size(new QSlider(Qt::Horizontal)),
      m_count(new QLabel), m_undo(new QUndoStack(this))
{
    m_banner->setObjectName(QStringLiteral("problemBanner"));
    m_banner->setWordWrap(true);
    m_banner->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_banner->setStyleSheet(QStringLiteral("QLabel { background: #fbe3e3; color: #801010; padding: 6px; }"));
    m_banner->setAccessibleName(Text::tr("Problems of the file"));
    m_filter->setPlaceholderText(Text::tr("Filter by name"));
    m_filter->setAccessibleName(Text::tr("Filter by name"));
    m_filter->setClearButtonEnabled(true);
    m_size->setRange(48, 320);
    m_size->setValue(128);
    m_size->setAccessibleName(Text::tr("Thumbnail size"));
    m_size->setToolTip(Text::tr("Thumbnail size"));
    m_size->setMaximumWidth(200);
    m_info->setAccessibleName(Text::tr("Slide information"));
    m_info->setMinimumWidth(200);

    m_proxy->setSourceModel(m_model);
    m_proxy->setFilterRole(LibraryModel::NameRole);
    m_proxy->setFilterCaseSensitivity(Qt::CaseInsensitive);
    m_tiles->setModel(m_proxy);

    auto* bar = new QHBoxLayout;
    bar->addWidget(m_filter, 1);
    bar->addWidget(new QLabel(Text::tr("Size")));
    bar->addWidget(m_size);
    bar->addWidget(m_count);
    auto* left = new QWidget;
    auto* leftLayout = new QVBoxLayout(left);
    leftLayout->setContentsMargins(0, 0, 0, 0);
    leftLayout->addLayout(bar);
    leftLayout->addWidget(m_tiles, 1);
    auto* right = new QSplitter(Qt::Horizontal);
    right->addWidget(m_view);
    right->addWidget(m_info);
    right->setStretchFactor(0, 3);
    right->setStretchFactor(1, 1);
    auto* split = new QSplitter(Qt::Horizontal);
    split->setObjectName(QStringLiteral("documentSplitter"));
    split->addWidget(left);
    split->addWidget(right);
    split->setStretchFactor(0, 2);
    split->setStretchFactor(1, 3);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addWidget(m_banner);
    layout->addWidget(split, 1);

    connect(m_filter, &QLineEdit::textChanged, this, [this](const QString& text) {
        m_proxy->setFilterFixedString(text);
        updateVisibleRows();
        m_count->setText(Text::tr("%1 of %2").arg(m_proxy->rowCount()).arg(m_model->rowCount()));
    });
    connect(m_size, &QSlider::valueChanged, this, [this](int side) {
        m_tiles->setTileSize(side);
        m_model->setThumbnailSize(QSize(side, side * 3 / 4));
        updateVisibleRows();
    });
    connect(m_tiles->selectionModel(), &QItemSelectionModel::selectionChanged, this, &DocumentTab::showSelection);
    connect(m_tiles, &TileView::visibleRangeChanged, this, &DocumentTab::updateVisibleRows);
    connect(m_tiles, &TileView::filesDropped, this, [this](const QStringList& paths) {
        if (!editingProblem().isEmpty()) {
            emit openRequested(paths);
            return;
        }
        const QString problem = addFiles(paths);
        if (!problem.isEmpty())
            emit this->problem(problem);
    });
    connect(m_view, &SlideView::cursorSlidePoint, this, &DocumentTab::cursorSlidePoint);
    connect(m_model, &QAbstractItemModel::modelReset, this, [this]() {
        updateBanner();
        m_count->setText(Text::tr("%1 of %2").arg(m_proxy->rowCount()).arg(m_model->rowCount()));
        QTimer::singleShot(0, this, &DocumentTab::updateVisibleRows);
        emit documentChanged();
    });
    // A change is a new file renamed into place: the watcher sees the old one go.
    m_reloadTimer.setSingleShot(true);
    m_reloadTimer.setInterval(150);
    connect(&m_reloadTimer, &QTimer::timeout, this, &DocumentTab::reload);
    connect(&m_watcher, &QFileSystemWatcher::fileChanged, this, [this]() { m_reloadTimer.start(); });

    m_model->setThumbnailSize(QSize(m_size->value(), m_size->value() * 3 / 4));
    m_model->setDocument(Document::open(m_path));
    watch();
    if (m_model->rowCount() > 0)
        selectRow(0);
    else
        showSelection();
}

DocumentTab::~DocumentTab() = default;

void DocumentTab::watch()
{
    if (!m_watcher.files().isEmpty())
        m_watcher.removePaths(m_watcher.files());
    if (QFileInfo::exists(m_path))
        m_watcher.addPath(m_path);
}

void DocumentTab::reload()
{
    const QList<int> selected = selectedRows();
    const QString selectedName = selected.isEmpty() ? QString() : m_model->document()->entries[selected.first()].name;
    m_model->reload();
    watch();
    const std::shared_ptr<const Document> document = m_model->document();
    int row = -1;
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
    if (last < 0) {
        first = 0;
        last = m_proxy->rowCount() - 1;
    } else {
        // The last row of tiles in view may be partly empty.
        const int perRow = std::max(1, area.width() / std::max(1, m_tiles->gridSize().width()));
        last = std::min(m_proxy->rowCount() - 1, last + perRow);
    }
    int sourceFirst = INT_MAX, sourceLast = -1;
    for (int row = first; row <= last; ++row) {
        const int source = m_proxy->mapToSource(m_proxy->index(row, 0)).row();
        sourceFirst = std::min(sourceFirst, source);
        sourceLast = std::max(sourceLast, source);
    }
    m_model->setVisibleRows(sourceLast < 0 ? 0 : sourceFirst, sourceLast);
}

QList<int> DocumentTab::selectedRows() const
{
    QList<int> rows;
    for (const QModelIndex& index : m_tiles->selectionModel()->selectedIndexes())
        rows << m_proxy->mapToSource(index).row();
    std::sort(rows.begin(), rows.end());
    return rows;
}

void DocumentTab::selectRow(int row)
{
    const QModelIndex index = m_proxy->mapFromSource(m_model->index(row));
    if (!index.isValid())
        return;
    m_tiles->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect);
    m_tiles->scrollTo(index);
}

void DocumentTab::setDrawSettings(const DrawSettings& settings)
{
    m_settings = settings;
    m_model->setDrawSettings(settings);
    m_view->setDrawSettings(settings);
}

void DocumentTab::showSelection()
{
    const std::shared_ptr<const Document> document = m_model->document();
    const QList<int> rows = selectedRows();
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
    if (!entry.damage.isEmpty()) {
        m_view->setMessage(entry.damage);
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
    if (!problem.isEmpty()) {
        m_view->setMessage(Text::tr("The slide %1 cannot be read: %2").arg(entry.name, problem));
        m_info->clear();
        return;
    }
    m_view->setSlide(slide);
    m_info->setHtml(slideInfoHtml(*slide));
}

QString DocumentTab::editingProblem() const
{
    return editingUnavailable(*m_model->document());
}

namespace {

LibraryType libraryType(const Document& document)
{
    return document.kind == Document::Kind::SlideLibrary ? LibraryType::Slide : LibraryType::Image;
}

} // namespace

QString DocumentTab::addFiles(const QStringList& paths)
{
    const QString unavailable = editingProblem();
    if (!unavailable.isEmpty())
        return unavailable;
    const LibraryType library = libraryType(*m_model->document());
    QStringList problems;
    auto report = [this](const QString& text) { emit problem(text); };
    auto done = [this]() { reload(); };
    for (const QString& source : paths) {
        unsigned short type = dz::kEntryTypeSlide;
        QString why;
        // A slide library's change API tells a slide itself.
        if (library == LibraryType::Image && !entryTypeOfFile(source, &type, &why)) {
            problems << Text::tr("%1: %2").arg(QFileInfo(source).fileName(), why);
            continue;
        }
        const QString name = QFileInfo(source).completeBaseName();
        auto* command = new AddEntryCommand(library, m_path, name, QFileInfo(source).absoluteFilePath(), type, report, done);
        if (!command->apply(&why)) {
            problems << Text::tr("%1: %2").arg(QFileInfo(source).fileName(), why);
            delete command;
            continue;
        }
        m_undo->push(command);
    }
    return problems.join(QLatin1Char('\n'));
}

QString DocumentTab::deleteSelected()
{
    const QString unavailable = editingProblem();
    if (!unavailable.isEmpty())
        return unavailable;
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
        if (!command->saved())
            why = Text::tr("its content could not be kept for undo");
        else if (command->apply(&why))
            m_undo->push(command);
        if (!why.isEmpty()) {
            delete command;
            problems << Text::tr("%1: %2").arg(name, why);
        }
    }
    m_undo->endMacro();
    return problems.join(QLatin1Char('\n'));
}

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
