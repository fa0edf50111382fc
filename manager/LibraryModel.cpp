/*
 * Lists the entries of one document for Qt views and draws their thumbnails on worker threads.
 * data() answers from the entry, and when a picture is missing it queues the row through
 * request(); dispatch() starts workers while the pool has room, and each result comes back to the
 * model's thread through deliver(), which fills the caches and starts the next job. Queue, caches
 * and counters are touched on the model's thread alone, so they need no lock. A generation number
 * marks each job, so that results drawn for an earlier document, size or settings are dropped.
 */
#include "LibraryModel.h"

#include <QtConcurrent/QtConcurrentRun>

#include <QBuffer>
#include <QImageReader>
#include <QLocale>
#include <QMetaObject>
#include <QRunnable>

namespace dzm {

LibraryModel::LibraryModel(QObject* parent) : QAbstractListModel(parent)
{
    // At least one thread: with a limit of 0 dispatch() would start nothing and the queue would
    // never empty.
    m_pool.setMaxThreadCount(std::max(1, QThread::idealThreadCount()));
}

LibraryModel::~LibraryModel()
{
    // Deliveries are queued to this thread and cannot run during the wait, so only jobs already
    // started are waited for.
    m_queue.clear();
    m_pool.waitForDone();
}

// The caches are keyed by row, so they are emptied inside the reset, before a view can ask for
// rows of the new document. Workers still drawing keep the old document alive through their own
// shared pointer.
void LibraryModel::setDocument(std::shared_ptr<const Document> document)
{
    beginResetModel();
    m_document = std::move(document);
    restartThumbnails();
    endResetModel();
}

void LibraryModel::reload()
{
    if (m_document)
        setDocument(Document::open(m_document->path));
}

void LibraryModel::restartThumbnails()
{
    // Results still being drawn carry the old number and deliver() drops them. m_running is left
    // as it is, since those workers go on and each delivery counts one down.
    ++m_generation;
    m_queue.clear();
    m_requested.clear();
    m_thumbnails.clear();
    m_problems.clear();
    m_warnings.clear();
    m_dimensions.clear();
}

void LibraryModel::setThumbnailSize(const QSize& size)
{
    if (size == m_thumbnailSize || size.isEmpty())
        return;
    m_thumbnailSize = size;
    restartThumbnails();
    if (rowCount() > 0)
        emit dataChanged(index(0), index(rowCount() - 1), {Qt::DecorationRole, Qt::SizeHintRole});
}

void LibraryModel::setDrawSettings(const DrawSettings& settings)
{
    if (settings == m_settings)
        return;
    m_settings = settings;
    // Slide dimensions depend on these settings as the pictures do, so the cached sizes go too and
    // the change is announced for every column.
    restartThumbnails();
    if (rowCount() > 0)
        emit dataChanged(index(0), index(rowCount() - 1, ColumnCount - 1), {Qt::DecorationRole, DimensionsRole});
}

void LibraryModel::setVisibleRows(int first, int last)
{
    m_firstVisible = first;
    m_lastVisible = last;
    // Twice the tiles in view always fit, so that they never push each other out.
    const qint64 perThumbnail = qint64(m_thumbnailSize.width()) * m_thumbnailSize.height() * 4;
    // At 4 bytes a pixel a 128 x 96 thumbnail takes 49152 bytes; with rows 0 to 19 in view the
    // floor is 2 * 20 * 49152 = 1966080 bytes. An empty range such as 0 to -1 gives 0.
    m_thumbnails.setFloor(2 * std::max(0, last - first + 1) * perThumbnail);
    // What scrolled away before a worker took it is not drawn.
    for (auto it = m_queue.begin(); it != m_queue.end();) {
        if (*it < first || *it > last) {
            // Forgetting the request lets the row be queued again when it scrolls back.
            m_requested.remove(*it);
            it = m_queue.erase(it);
        } else {
            ++it;
        }
    }
}

int LibraryModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() || !m_document ? 0 : m_document->entries.size();
}

int LibraryModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant LibraryModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QVariant();
    switch (section) {
    case NameColumn: return Text::tr("Name");
    case TypeColumn: return Text::tr("Type");
    case SizeColumn: return Text::tr("Size (bytes)");
    case DimensionsColumn: return Text::tr("Dimensions");
    default: return QVariant();
    }
}

QString LibraryModel::typeText(const Entry& entry) const
{
    switch (entry.kind) {
    case EntryKind::Slide: return Text::tr("slide");
    case EntryKind::Bitmap: return Text::tr("bitmap");
    case EntryKind::Metafile: return Text::tr("metafile");
    case EntryKind::Unknown: break;
    }
    return Text::tr("unknown type %1").arg(entry.typeCode);
}

// Callers must have checked the document and the row. The result is kept even when it is empty, so
// an entry that cannot be read is tried once and not at each repaint.
QSize LibraryModel::dimensions(int row) const
{
    const auto found = m_dimensions.constFind(row);
    if (found != m_dimensions.constEnd())
        return *found;
    const Entry& entry = m_document->entries[row];
    QSize size;
    if (entry.damage.isEmpty() && entry.kind == EntryKind::Slide) {
        std::shared_ptr<LoadedSlide> slide;
        if (m_document->loadSlide(row, &slide).isEmpty() && slide->drawProblem.isEmpty())
            slide->slide.ownSize(m_settings.trueShape && !m_settings.hostView ? dz::SlideAspect::Header
                                                                             : dz::SlideAspect::Square,
                                 &size);
    } else if (entry.damage.isEmpty() && entry.kind == EntryKind::Bitmap) {
        // The bitmap's header says it: nothing is decoded.
        QByteArray bytes;
        if (m_document->entryBytes(row, &bytes).isEmpty()) {
            QBuffer buffer(&bytes);
            QImageReader reader(&buffer);
            size = reader.size();
        }
    }
    if (!size.isValid())
        size = QSize();
    m_dimensions.insert(row, size);
    return size;
}

Qt::ItemFlags LibraryModel::flags(const QModelIndex& index) const
{
    return QAbstractListModel::flags(index) | Qt::ItemIsDragEnabled;
}

QVariant LibraryModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || !m_document || index.row() >= m_document->entries.size())
        return QVariant();
    const Entry& entry = m_document->entries[index.row()];
    // The other columns have their own text; roles not handled by column, such as KindRole, answer
    // alike for the whole row.
    if (index.column() != NameColumn && role == Qt::DisplayRole) {
        switch (index.column()) {
        case TypeColumn: return typeText(entry);
        case SizeColumn: return QLocale().toString(entry.size);
        case DimensionsColumn: {
            const QSize size = dimensions(index.row());
            return size.isEmpty() ? QString() : Text::tr("%1 × %2").arg(size.width()).arg(size.height());
        }
        default: return QVariant();
        }
    }
    if (index.column() != NameColumn && role == Qt::TextAlignmentRole)
        return index.column() == TypeColumn ? QVariant() : QVariant(int(Qt::AlignRight | Qt::AlignVCenter));
    // The list's other columns carry no picture.
    if (index.column() != NameColumn && role == Qt::DecorationRole)
        return QVariant();
    switch (role) {
    case Qt::DisplayRole:
    case NameRole:
        return entry.name;
    case Qt::ToolTipRole: {
        const QString kind = typeText(entry);
        // %n takes an int, so larger sizes are capped. Both strings go into one arg() call, so
        // that a name holding %2 is not filled in by the second.
        QString tip = Text::tr("%1: %2, %n byte(s)", nullptr, int(std::min<qint64>(entry.size, INT_MAX)))
                          .arg(entry.name, kind);
        if (!entry.damage.isEmpty())
            tip += QLatin1Char('\n') + entry.damage;
        else if (m_warnings.contains(index.row()))
            tip += QLatin1Char('\n') + m_warnings.value(index.row());
        return tip;
    }
    case Qt::AccessibleTextRole:
        return entry.name;
    case KindRole:
        return int(entry.kind);
    case DamageRole:
        return entry.damage;
    case WarningRole:
        return m_warnings.value(index.row());
    case SizeRole:
        return entry.size;
    case DimensionsRole:
        return dimensions(index.row());
    case TypeRole:
        return typeText(entry);
    case ThumbnailProblemRole:
        return m_problems.value(index.row());
    // A row with a recorded problem is not asked for again until restartThumbnails() clears it;
    // otherwise each repaint would draw it in vain.
    case Qt::DecorationRole: {
        if (const QImage* found = m_thumbnails.find(index.row()))
            return *found;
        if (!m_problems.contains(index.row()))
            request(index.row());
        return QVariant();
    }
    default:
        return QVariant();
    }
}

// m_requested holds the rows queued or being drawn, so repeated painting adds no second job. With
// all workers busy, requests for 3, 4 and 5 are taken as 5, 4, 3.
void LibraryModel::request(int row) const
{
    if (m_requested.contains(row))
        return;
    m_requested.insert(row, true);
    m_queue.push_front(row);
    dispatch();
}

void LibraryModel::dispatch() const
{
    while (m_running < m_pool.maxThreadCount() && !m_queue.empty()) {
        const int row = m_queue.front();
        m_queue.pop_front();
        ++m_running;
        // The worker gets copies of what it needs and reads no member, since members can change on
        // the model's thread meanwhile.
        const std::shared_ptr<const Document> document = m_document;
        const QSize size = m_thumbnailSize;
        const DrawSettings settings = m_settings;
        const quint64 generation = m_generation;
        // The model waits for its workers before it goes, so the pointer outlives them;
        // a delivery still queued then goes with the model.
        LibraryModel* model = const_cast<LibraryModel*>(this);
        // Through QtConcurrent, a template: QThreadPool::start(std::function) is compiled
        // into Qt with its own standard library, which a libc++ build cannot call.
        QtConcurrent::run(&m_pool, [=]() {
            QImage image;
            QString warning;
            const QString problem = drawThumbnail(*document, row, size, settings, &image, &warning);
            QMetaObject::invokeMethod(model, [=]() { model->deliver(generation, row, image, problem, warning); },
                                      Qt::QueuedConnection);
        });
    }
}

void LibraryModel::deliver(quint64 generation, int row, const QImage& image, const QString& problem,
                           const QString& warning)
{
    // Counted down for dropped results as well: the worker is free whatever it drew.
    --m_running;
    if (generation == m_generation && m_requested.contains(row)) {
        // Asked for again once the cache lets it go.
        m_requested.remove(row);
        if (problem.isEmpty())
            m_thumbnails.insert(row, image);
        else
            m_problems.insert(row, problem);
        if (!warning.isEmpty())
            m_warnings.insert(row, warning);
        const QModelIndex changed = index(row);
        emit dataChanged(changed, changed, {Qt::DecorationRole, ThumbnailProblemRole, WarningRole});
    }
    // dispatch() may start new jobs, so the idle check comes after it.
    dispatch();
    if (m_running == 0 && m_queue.empty())
        emit thumbnailsIdle();
}

} // namespace dzm
